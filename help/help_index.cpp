// SPDX-License-Identifier: GPL-3.0-or-later
// tsif_help_index STAGE_DIR: writes the help file's own full-text index, the object a
// Windows help viewer and other CHM viewers search, as STAGE_DIR/$FIftiMain, and names it
// in STAGE_DIR/Tsifrolov.hhp for the second run of the help compiler. chmcmd's own index
// holds only ASCII words; this one holds every word of the pages (their titles and texts,
// in lower case) in Windows-1251, the file's code page. The pages are those of the first
// compiled file's topic list (STAGE_DIR/Tsifrolov.chm), which numbers them for the index.
//
// The layout: a 0x400-byte header, then for each leaf node the location lists of its
// words followed by the node (4096 bytes: a next-leaf offset, the free space, then entries
// of a prefix-shared word, its context, the document count and where its list lies), and
// last, when there are several leaves, one index node naming each leaf by its last word.
//
// tsif_help_index --finish STAGE_DIR: the second compile holds chmcmd's index beside this
// one under the same name; its directory entry is renamed to /$FIftiMaio (same length,
// same place in the sorted directory), so that every viewer finds this one alone.
#include "help/help_content.h"
#include "help/help_index_format.h"
#include "base/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

using Locations = std::map<int, std::vector<quint32>>;   // topic → word positions

std::optional<QByteArray> ReadObject(chmFile* chm, const char* name)
{
    chmUnitInfo unit{};
    if (chm_resolve_object(chm, name, &unit) != CHM_RESOLVE_SUCCESS || unit.length > 16 * 1024 * 1024)
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), '\0');
    if (unit.length > 0
        && chm_retrieve_object(chm, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, LONGINT64(unit.length))
               != LONGINT64(unit.length))
        return std::nullopt;
    return bytes;
}

// Bits written from the most significant one down, each document's list ending on a byte.
class BitWriter {
public:
    void Put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current = quint8(current << 1 | ((value >> i) & 1));
            if (++used == 8)
                Flush();
        }
    }
    void Flush()
    {
        if (used == 0)
            return;
        bytes.append(char(current << (8 - used)));
        current = 0;
        used = 0;
    }
    QByteArray bytes;

private:
    quint8 current = 0;
    int used = 0;
};

// Scale 2, root r: below 2^r a 0 bit and r bits; above, as many 1 bits as the value has
// bits beyond r, a 0 bit, and the value's bits but its leading one.
void PutScaleRoot(BitWriter& out, quint32 value, int root)
{
    int bits = 0;
    for (quint32 v = value; v; v >>= 1)
        ++bits;
    if (bits <= root) {
        out.Put(0, 1);
        out.Put(value, root);
        return;
    }
    const int prefix = bits - root;
    out.Put((1u << prefix) - 1, prefix);
    out.Put(0, 1);
    out.Put(value, bits - 1);
}

// The 7-bit groups of a count, lowest first, each but the last with its top bit set.
void PutCount(QByteArray& out, quint32 value)
{
    do {
        const quint8 low = value & 0x7F;
        value >>= 7;
        out.append(char(value ? low | 0x80 : low));
    } while (value);
}

void PutLe(QByteArray& out, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char(value >> (8 * i)));
}

void SetLe(QByteArray& out, qsizetype at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        out[at + i] = char(value >> (8 * i));
}

// A word after the one before it in the same node: how much of that one it repeats.
int Shared(const QByteArray& word, const QByteArray& last)
{
    if (word == last)
        return int(word.size());
    int n = 0;
    while (n < word.size() && n < last.size() && word[n] == last[n])
        ++n;
    return n;
}

QList<QString> Words(const QString& text)
{
    QList<QString> words;
    QString word;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    return words;
}

// The directory's variable-length numbers: 7-bit groups, highest first.
quint64 DirectoryNumber(const QByteArray& b, qsizetype& at, qsizetype end)
{
    quint64 v = 0;
    while (at < end) {
        const quint8 c = quint8(b[at++]);
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80))
            break;
    }
    return v;
}

int Finish(const QDir& stage)
{
    const qint64 ours = QFileInfo(stage.filePath(QStringLiteral("$FIftiMain"))).size();
    QFile file(stage.filePath(QStringLiteral("Tsifrolov.chm")));
    if (ours <= 0 || !file.open(QIODevice::ReadWrite))
        return 1;
    QByteArray chm = file.readAll();
    auto le = [&](qsizetype at, int size) {
        quint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | quint8(chm.at(at + i));
        return v;
    };
    const qsizetype directory = qsizetype(le(0x48, 8));
    const qsizetype chunks = directory + qsizetype(le(directory + 8, 4));
    const qsizetype chunkSize = qsizetype(le(directory + 0x10, 4));
    const qsizetype count = qsizetype(le(directory + 0x2C, 4));
    const QByteArray name = "/$FIftiMain";
    int renamed = 0;
    for (qsizetype c = 0; c < count; ++c) {
        const qsizetype chunk = chunks + c * chunkSize;
        if (chm.mid(chunk, 4) != "PMGL")
            continue;
        const qsizetype end = chunk + chunkSize - qsizetype(le(chunk + 4, 4));
        for (qsizetype at = chunk + 0x14; at < end;) {
            const qsizetype length = qsizetype(DirectoryNumber(chm, at, end));
            const qsizetype nameAt = at;
            at += length;
            DirectoryNumber(chm, at, end);   // section
            DirectoryNumber(chm, at, end);   // offset
            const quint64 size = DirectoryNumber(chm, at, end);
            if (chm.mid(nameAt, length) == name && size != quint64(ours)) {
                chm[nameAt + length - 1] = 'o';
                ++renamed;
            }
        }
    }
    if (renamed != 1) {
        std::fprintf(stderr, "tsif_help_index: found %d other full-text indexes, not one\n", renamed);
        return 1;
    }
    return file.seek(0) && file.write(chm) == chm.size() && file.flush() ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--finish") == 0)
        return Finish(QDir(QFile::decodeName(argv[2])));
    if (argc != 2) {
        std::fprintf(stderr, "usage: tsif_help_index [--finish] STAGE_DIR\n");
        return 2;
    }
    const QDir stage(QFile::decodeName(argv[1]));
    chmFile* chm = chm_open(QFile::encodeName(stage.filePath(QStringLiteral("Tsifrolov.chm"))).constData());
    if (!chm) {
        std::fprintf(stderr, "tsif_help_index: no compiled help file in %s\n", argv[1]);
        return 1;
    }
    const QByteArray topicList = ReadObject(chm, "/#TOPICS").value_or(QByteArray());
    const QByteArray urlTable = ReadObject(chm, "/#URLTBL").value_or(QByteArray());
    const QByteArray urlStrings = ReadObject(chm, "/#URLSTR").value_or(QByteArray());
    chm_close(chm);

    // Each topic's page, read from the sources the file was compiled from.
    std::map<QByteArray, Locations> inText, inTitle;   // word in Windows-1251 → where
    const QList<QString> pages = HelpTopicPages(topicList, urlTable, urlStrings);
    for (int topic = 0; topic < int(pages.size()); ++topic) {
        QFile page(stage.filePath(pages[topic]));
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tsif_help_index: topic %d, %s, not found\n", topic, qPrintable(pages[topic]));
            return 1;
        }
        const QString html = DecodeHelpText(page.readAll(), "windows-1251");
        quint32 at = 0;
        for (const QString& w : Words(PageText(html)))
            inText[EncodeCp1251(w).left(HelpIndex::MaxWord)][topic].push_back(at++);
        at = 0;
        for (const QString& w : Words(PageTitle(html)))
            inTitle[EncodeCp1251(w).left(HelpIndex::MaxWord)][topic].push_back(at++);
    }
    struct Entry {
        QByteArray word;
        bool title;
        const Locations* where;
    };
    std::vector<Entry> entries;
    std::map<QByteArray, bool> all;
    for (const auto& [w, _] : inText)
        all[w] = true;
    for (const auto& [w, _] : inTitle)
        all[w] = true;
    quint32 occurrences = 0, distinctLength = 0, longest = 0;
    for (const auto& [w, _] : all) {
        if (const auto t = inText.find(w); t != inText.end())
            entries.push_back({w, false, &t->second});
        if (const auto t = inTitle.find(w); t != inTitle.end())
            entries.push_back({w, true, &t->second});
        distinctLength += quint32(w.size());
        longest = std::max(longest, quint32(w.size()));
    }

    QByteArray file(HelpIndex::HeaderSize, '\0');
    QByteArray leaf;
    QByteArray last;
    qsizetype previousLeaf = -1;
    std::vector<std::pair<QByteArray, quint32>> leaves;   // last word, offset
    quint32 freeInLast = 0;
    auto flushLeaf = [&] {
        const quint32 offset = quint32(file.size());
        if (previousLeaf >= 0)
            SetLe(file, previousLeaf, offset, 4);
        freeInLast = quint32(HelpIndex::NodeSize - leaf.size());
        SetLe(leaf, 6, freeInLast, 2);
        leaf.append(QByteArray(HelpIndex::NodeSize - leaf.size(), '\0'));
        file.append(leaf);
        leaves.emplace_back(last, offset);
        previousLeaf = offset;
        leaf.clear();
        last.clear();
    };
    for (const Entry& e : entries) {
        BitWriter wlc;
        int lastTopic = 0;
        for (const auto& [topic, positions] : *e.where) {
            PutScaleRoot(wlc, quint32(topic - lastTopic), HelpIndex::DocRoot);
            lastTopic = topic;
            PutScaleRoot(wlc, quint32(positions.size()), HelpIndex::CountRoot);
            quint32 lastAt = 0;
            for (quint32 at : positions) {
                PutScaleRoot(wlc, at - lastAt, HelpIndex::LocationRoot);
                lastAt = at;
            }
            wlc.Flush();
            occurrences += quint32(positions.size());
        }
        auto entryBytes = [&] {
            QByteArray b;
            const int shared = Shared(e.word, last);
            b.append(char(e.word.size() - shared + 1));
            b.append(char(shared));
            b.append(e.word.mid(shared));
            b.append(char(e.title ? 1 : 0));
            PutCount(b, quint32(e.where->size()));
            PutLe(b, quint32(file.size()), 4);   // where the list goes, just below
            PutLe(b, 0, 2);
            PutCount(b, quint32(wlc.bytes.size()));
            return b;
        };
        if (leaf.isEmpty())
            leaf = QByteArray(HelpIndex::LeafHeader, '\0');
        // The list's offset counts in the entry's size; one more leaf costs nothing here.
        if (leaf.size() + entryBytes().size() > HelpIndex::NodeSize) {
            flushLeaf();
            leaf = QByteArray(HelpIndex::LeafHeader, '\0');
        }
        const QByteArray entry = entryBytes();
        file.append(wlc.bytes);
        leaf.append(entry);
        last = e.word;
    }
    if (!leaf.isEmpty())
        flushLeaf();
    int depth = 1;
    if (leaves.size() > 1) {
        QByteArray node(2, '\0');
        QByteArray before;
        for (const auto& [word, offset] : leaves) {
            const int shared = Shared(word, before);
            node.append(char(word.size() - shared + 1));
            node.append(char(shared));
            node.append(word.mid(shared));
            PutLe(node, offset, 4);
            PutLe(node, 0, 2);
            before = word;
        }
        if (node.size() > HelpIndex::NodeSize) {
            std::fprintf(stderr, "tsif_help_index: more words than one index node holds\n");
            return 1;
        }
        SetLe(node, 0, quint32(HelpIndex::NodeSize - node.size()), 2);
        node.append(QByteArray(HelpIndex::NodeSize - node.size(), '\0'));
        file.append(node);
        depth = 2;
    }

    const quint32 root = quint32(file.size() - HelpIndex::NodeSize);
    SetLe(file, 0x00, 0x00280000, 4);
    SetLe(file, 0x04, quint32(pages.size()), 4);
    SetLe(file, 0x08, root, 4);
    SetLe(file, 0x10, quint32(leaves.size()), 4);
    SetLe(file, 0x14, root, 4);
    SetLe(file, 0x18, quint32(depth), 2);
    SetLe(file, 0x1A, 7, 4);
    file[0x1E] = 2;
    file[0x1F] = char(HelpIndex::DocRoot);
    file[0x20] = 2;
    file[0x21] = char(HelpIndex::CountRoot);
    file[0x22] = 2;
    file[0x23] = char(HelpIndex::LocationRoot);
    SetLe(file, 0x2E, HelpIndex::NodeSize, 4);
    SetLe(file, 0x36, 1, 4);
    SetLe(file, 0x3A, 5, 4);
    SetLe(file, 0x3E, longest, 4);
    SetLe(file, 0x42, occurrences, 4);
    SetLe(file, 0x46, quint32(all.size()), 4);
    SetLe(file, 0x52, distinctLength, 4);
    SetLe(file, 0x56, freeInLast, 4);
    SetLe(file, 0x5E, quint32(pages.size() - 1), 4);
    SetLe(file, HelpIndex::CodePageAt, 1251, 4);
    SetLe(file, HelpIndex::LcidAt, 0x419, 4);

    QFile out(stage.filePath(QStringLiteral("$FIftiMain")));
    QFile project(stage.filePath(QStringLiteral("Tsifrolov.hhp")));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.flush()
        || !project.open(QIODevice::Append) || project.write("\r\n$FIftiMain\r\n") < 0) {
        std::fprintf(stderr, "tsif_help_index: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
