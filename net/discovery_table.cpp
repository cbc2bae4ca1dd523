// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/discovery_table.h"

#include <QStringDecoder>

#include <algorithm>

namespace {
// Turns a server's announcement into a datagram and back, and keeps the list of servers built from
// the datagrams received. Offer is the way in: it decodes a datagram, checks it against its
// sender, looks for an entry with the same id, then for one with the same sender and port, and
// only then adds a new one. Expire drops entries by the lastSeen that Offer stamps, so both must
// be given times of the same clock. Encode and Decode have to agree on the field names and limits.
const QByteArray kBye = QByteArrayLiteral("bye");

// An empty value is refused up front because the loop would let it through. Signs and spaces,
// which toInt would accept, fail here.
bool AllDigits(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QByteArray FamilyName(QAbstractSocket::NetworkLayerProtocol family)
{
    return family == QAbstractSocket::IPv6Protocol ? QByteArrayLiteral("IPv6") : QByteArrayLiteral("IPv4");
}

// IPv4 arriving on a dual-stack socket shows as ::ffff:a.b.c.d; it is the same sender.
QHostAddress Plain(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}
}

QString AnnouncementCodec::CleanHost(const QString& host)
{
    // Printable ASCII and Cyrillic letters need no look-up, and a name made of them only is
    // taken whole: under a flood this runs for every datagram.
    const auto plain = [](char16_t u) {
        return (u >= 0x20 && u < 0x7f) || (u >= 0x400 && u < 0x482) || (u >= 0x48a && u < 0x530);
    };
    // The cut counts UTF-16 units, not bytes, and is made before the scan, so a very long name
    // costs no more than 63 steps.
    const QStringView head = QStringView(host).left(MaxHostLength);
    if (std::all_of(head.begin(), head.end(), [&](QChar c) { return plain(c.unicode()); }))
        return head.toString();
    QString clean;
    clean.reserve(head.size());
    for (QChar c : host) {
        if (clean.size() >= MaxHostLength)
            break;
        if (plain(c.unicode())) {
            clean.append(c);
            continue;
        }
        const auto category = c.category();
        const bool hidden = category == QChar::Other_Control || category == QChar::Other_Format
                            || category == QChar::Other_Surrogate || category == QChar::Other_PrivateUse
                            || category == QChar::Other_NotAssigned || category == QChar::Separator_Line
                            || category == QChar::Separator_Paragraph;
        clean.append(hidden ? QChar(u'?') : c);
    }
    return clean;
}

// Host, version and id are cut to the limits Decode enforces, so an over-long value is shortened
// here instead of making receivers refuse the datagram.
QByteArray AnnouncementCodec::Encode(const QByteArray& tag, const ServerAnnouncement& a,
                                     QAbstractSocket::NetworkLayerProtocol family, bool bye)
{
    const QByteArray host = CleanHost(a.host).toUtf8();
    QByteArray out = tag + '\n';
    out += "host=" + host + '\n';
    out += "family=" + FamilyName(family) + '\n';
    out += "port=" + QByteArray::number(a.port) + '\n';
    out += "digits=" + QByteArray::number(a.digits) + '\n';
    out += "version=" + a.version.left(MaxVersionLength).toLatin1() + '\n';
    out += "id=" + a.id.left(MaxIdLength) + '\n';
    if (bye)
        out += kBye + '\n';
    return out;
}

std::optional<AnnouncementCodec::Parsed> AnnouncementCodec::Decode(const QByteArray& tag, const QByteArray& datagram)
{
    if (datagram.size() > MaxDatagram || tag.isEmpty())
        return std::nullopt;
    // Views into the datagram, not copies: under a flood this runs for every datagram.
    const QByteArrayView all(datagram);
    qsizetype lineEnd = all.indexOf('\n');
    // The whole first line must equal the tag, not just begin with it: "TSIFROLOV/10" does not
    // pass for "TSIFROLOV/1".
    if (all.first(lineEnd < 0 ? all.size() : lineEnd) != QByteArrayView(tag))
        return std::nullopt;
    Parsed p;
    std::optional<QByteArrayView> host, family, port, digits, version, id;
    int lines = 1;
    // Here `at` stands on the newline before the line to be read. The newline that ends Encode's
    // output therefore yields one last empty line, which is skipped below.
    for (qsizetype at = lineEnd; at >= 0 && at < all.size();) {
        const qsizetype next = all.indexOf('\n', at + 1);
        const QByteArrayView line = all.sliced(at + 1, (next < 0 ? all.size() : next) - at - 1);
        at = next;
        // The tag line and empty lines count too: a farewell from Encode comes to 9, being the
        // tag, six fields, "bye" and the empty end. The rest leaves room for unknown keys.
        if (++lines > 16)
            return std::nullopt;
        if (line.isEmpty())
            continue;
        // Tested before the search for '=', since "bye" has none and would be refused as
        // malformed.
        if (line == QByteArrayView(kBye)) {
            p.bye = true;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return std::nullopt;
        const QByteArrayView key = line.first(eq), value = line.sliced(eq + 1);
        // An optional tells a key that is absent from one with an empty value, which the checks
        // for a repeated and a missing key both rely on.
        std::optional<QByteArrayView>* slot = key == "host"      ? &host
                                              : key == "family"  ? &family
                                              : key == "port"    ? &port
                                              : key == "digits"  ? &digits
                                              : key == "version" ? &version
                                              : key == "id"      ? &id
                                                                 : nullptr;
        if (!slot)
            continue;
        if (*slot)
            return std::nullopt;   // a key twice
        *slot = value;
    }
    if (!host || !family || !port || !digits || !version || !id)
        return std::nullopt;

    // Stateless makes a sequence broken off at the end of the value an error, instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString hostText = utf8.decode(*host);
    if (utf8.hasError() || hostText.isEmpty() || hostText.size() > MaxHostLength)
        return std::nullopt;
    if (*family == "IPv4")
        p.family = QAbstractSocket::IPv4Protocol;
    else if (*family == "IPv6")
        p.family = QAbstractSocket::IPv6Protocol;
    else
        return std::nullopt;
    // The length limits come before toInt, so the largest port text, "99999", still fits an int
    // and is left to the range check. A digits value of "08" is refused for its length.
    if (!AllDigits(*port) || port->size() > 5 || !AllDigits(*digits) || digits->size() > 1)
        return std::nullopt;
    const int portValue = port->toInt();
    const int digitsValue = digits->toInt();
    if (portValue < 1 || portValue > 65535 || digitsValue < 1 || digitsValue > 8)
        return std::nullopt;
    if (version->size() > MaxVersionLength)
        return std::nullopt;
    for (char c : *version)
        if ((c < '0' || c > '9') && c != '.')
            return std::nullopt;

    if (id->isEmpty() || id->size() > MaxIdLength)
        return std::nullopt;
    for (char c : *id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;

    // Copied out of the datagram, because the table keeps the id after the datagram is gone.
    p.announcement.id = id->toByteArray();
    p.announcement.host = CleanHost(hostText);
    p.announcement.port = quint16(portValue);
    p.announcement.digits = digitsValue;
    p.announcement.version = QString::fromLatin1(*version);
    return p;
}

bool DiscoveryTable::Offer(const QByteArray& tag, const QByteArray& datagram, const QHostAddress& from, qint64 now)
{
    const auto parsed = AnnouncementCodec::Decode(tag, datagram);
    if (!parsed)
        return false;
    const QHostAddress sender = Plain(from);
    // The family named must be the one it came over: the address shown is the sender's.
    if (sender.protocol() != parsed->family)
        return false;
    const ServerAnnouncement& a = parsed->announcement;
    if (a.id == ownId)
        return false;
    const auto same = [&](const Entry& e) { return e.id == a.id; };
    const auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it != entries.end()) {
        Entry& e = *it;
        if (parsed->bye) {
            entries.erase(it);
            return true;
        }
        // The address moves only from IPv6 to IPv4, never back, so a server heard over both does
        // not flicker between two addresses.
        const bool toIPv4 =
            e.sender.protocol() == QAbstractSocket::IPv6Protocol && sender.protocol() == QAbstractSocket::IPv4Protocol;
        // Worked out before the fields are overwritten. A plain repeat gives false and merely
        // renews lastSeen.
        const bool changed =
            toIPv4 || e.server.host != a.host || e.server.digits != a.digits || e.server.port != a.port;
        if (toIPv4) {
            e.sender = sender;
            e.server.address = sender.toString();
        }
        e.server.host = a.host;
        e.server.port = a.port;
        e.server.digits = a.digits;
        e.server.version = a.version;
        e.lastSeen = now;
        return changed;
    }
    // A farewell from an unknown id must stop here, or it would be entered below as a live server.
    if (parsed->bye)
        return false;
    // A copy listening anew on the address and port of one that ended without a word.
    const auto previous = std::find_if(entries.begin(), entries.end(),
                                       [&](const Entry& e) { return e.sender == sender && e.server.port == a.port; });
    // Replacing in place does not lengthen the list, so neither the entry limit nor the rate limit
    // applies.
    if (previous != entries.end()) {
        *previous = {FoundServer{a.host, sender.toString(), a.port, a.digits, a.version}, sender, a.id, now};
        return true;
    }
    if (entries.size() >= MaxEntries)
        return false;
    // A flood of made-up servers fills the list slowly and never pushes out one already seen.
    if (now - windowStart >= 1000 || now < windowStart) {
        windowStart = now;
        newInWindow = 0;
    }
    if (newInWindow >= NewEntriesPerSecond)
        return false;
    ++newInWindow;
    entries.append({FoundServer{a.host, sender.toString(), a.port, a.digits, a.version}, sender, a.id, now});
    return true;
}

bool DiscoveryTable::Expire(qint64 now)
{
    const qsizetype before = entries.size();
    // With a lifetime of 4000, an entry last heard 4000 ms ago stays and one at 4001 goes.
    entries.removeIf([&](const Entry& e) { return now - e.lastSeen > lifetime; });
    return entries.size() != before;
}

QList<FoundServer> DiscoveryTable::Servers() const
{
    QList<FoundServer> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out << e.server;
    return out;
}
