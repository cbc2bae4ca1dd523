// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_index_format.h"

#include <algorithm>

namespace {

// Assembles a little-endian number from its highest byte down, so bytes 34 12 give 0x1234. A range
// outside the array gives 0, which the leaf walk below takes as the end of the chain.
quint32 Le(const QByteArray& b, qsizetype at, int size)
{
    if (at < 0 || at + size > b.size())
        return 0;
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// Seven bits a byte, lowest group first, until a byte without the high bit: 85 01 gives 5 + (1 <<
// 7) = 133. Leaves at just past the number.
quint32 Count(const QByteArray& b, qsizetype& at)
{
    quint32 v = 0;
    for (int shift = 0; at < b.size() && shift < 32; shift += 7) {
        const quint8 c = quint8(b[at++]);
        v |= quint32(c & 0x7F) << shift;
        if (!(c & 0x80))
            break;
    }
    return v;
}

class BitReader {
public:
    BitReader(const QByteArray& b, qsizetype from, qsizetype until) : bytes(b), at(from), end(std::min(until, b.size()))
    {}
    int Bit()
    {
        // Past the end every bit reads as 0, which also ends the run of ones in ScaleRoot.
        if (used == 8) {
            if (at >= end)
                return 0;
            current = quint8(bytes[at++]);
            used = 0;
        }
        return (current >> (7 - used++)) & 1;
    }
    // A run of ones ended by a zero gives the magnitude, then the low bits follow. With root 1, 0b
    // gives 0-1, 10b gives 2-3, and 110 01 gives a leading 1 followed by 01, or 5.
    quint32 ScaleRoot(int root)
    {
        int prefix = 0;
        while (Bit() && prefix < 32)
            ++prefix;
        quint32 v = prefix > 0 ? 1 : 0;
        for (int i = 0; i < root + std::max(prefix - 1, 0); ++i)
            v = v << 1 | quint32(Bit());
        return v;
    }
    void Align() { used = 8; }

private:
    const QByteArray& bytes;
    qsizetype at;
    qsizetype end;
    quint8 current = 0;
    int used = 8;
};

}   // namespace

QList<QString> HelpTopicPages(const QByteArray& topics, const QByteArray& urlTable, const QByteArray& urlStrings)
{
    QList<QString> pages;
    for (qsizetype at = 0; at + 16 <= topics.size(); at += 16) {
        const quint32 url = Le(topics, at + 8, 4);
        const quint32 local = Le(urlTable, qsizetype(url) + 8, 4);
        const qsizetype from = qsizetype(local) + 8;
        const qsizetype nul = urlStrings.indexOf('\0', from);
        // A topic without a name still takes its place, since the position in the list is the
        // topic number.
        pages.append(from < urlStrings.size() && nul > from ? QString::fromLatin1(urlStrings.mid(from, nul - from))
                                                            : QString());
    }
    return pages;
}

QMap<QByteArray, QList<int>> ReadHelpIndex(const QByteArray& index)
{
    QMap<QByteArray, QList<int>> words;
    if (index.size() < HelpIndex::HeaderSize || Le(index, 0, 4) != 0x00280000)
        return words;
    const int docRoot = quint8(index[0x1F]), countRoot = quint8(index[0x21]), locRoot = quint8(index[0x23]);
    // Down the first entries of the index nodes to the first leaf, then along the leaves.
    qsizetype node = Le(index, 0x08, 4);
    // The first entry's length byte counts one more than its word: at 6, five bytes start at node
    // + 4 and the child's offset stands at node + 9.
    for (quint32 depth = Le(index, 0x18, 2); depth > 1; --depth)
        node = node + 2 < index.size() ? Le(index, node + 4 + quint8(index[node + 2]) - 1, 4) : 0;
    // The cap ends a chain of leaves that loops back on itself.
    for (int leaves = 0; node > 0 && node + HelpIndex::NodeSize <= index.size() && leaves < 100000; ++leaves) {
        const qsizetype end = node + HelpIndex::NodeSize - Le(index, node + 6, 2);
        QByteArray last;
        for (qsizetype at = node + HelpIndex::LeafHeader; at + 2 < end;) {
            const int length = quint8(index[at]) - 1;
            const int shared = quint8(index[at + 1]);
            if (length < 0)
                return {};
            // A word keeps only what differs from the one before: after "help", shared 3 and "m"
            // make "helm".
            const QByteArray word = last.left(shared) + index.mid(at + 2, length);
            at += 2 + length + 1;   // the word, then its context
            const quint32 documents = Count(index, at);
            const quint32 list = Le(index, at, 4);
            at += 6;
            const quint32 listSize = Count(index, at);
            BitReader bits(index, list, qsizetype(list) + listSize);
            int topic = 0;
            for (quint32 d = 0; d < documents && d < 100000; ++d) {
                // Topics are stored as steps from the previous one: 3, then 2, means topics 3 and
                // 5.
                topic += int(bits.ScaleRoot(docRoot));
                const quint32 hits = bits.ScaleRoot(countRoot);
                // The locations are not kept, but their codes vary in length, so they must be read
                // to reach the next topic.
                for (quint32 h = 0; h < hits && h < 1000000; ++h)
                    bits.ScaleRoot(locRoot);
                bits.Align();
                // A word can have several entries; its topics merge without repeats.
                if (!words[word].contains(topic))
                    words[word].append(topic);
            }
            last = word;
        }
        node = Le(index, node, 4);
    }
    return words;
}
