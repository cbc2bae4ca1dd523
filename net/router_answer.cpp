// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/router_answer.h"

bool ReadIPv4(const QByteArray& text, quint32* address)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    quint32 value = 0;
    int parts = 0;
    int digits = 0;
    quint32 part = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '.';
        if (c >= '0' && c <= '9') {
            // "010" could be read as octal elsewhere; an address naming it is no plain one.
            if (digits == 1 && part == 0)
                return false;
            part = part * 10 + quint32(c - '0');
            if (++digits > 3 || part > 255)
                return false;
        } else if (c == '.') {
            if (digits == 0 || ++parts > 4)
                return false;
            value = (value << 8) | part;
            digits = 0;
            part = 0;
        } else {
            return false;
        }
    }
    if (parts != 4)
        return false;
    *address = value;
    return true;
}

OutsideAddressKind ClassifyOutsideAddress(const QByteArray& text)
{
    quint32 a = 0;
    if (!ReadIPv4(text, &a))
        return OutsideAddressKind::Invalid;
    const auto in = [a](quint32 net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    if (in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16))
        return OutsideAddressKind::Private;
    if (in(0x64400000, 10))
        return OutsideAddressKind::Shared;
    if (in(0x00000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16) || a >= 0xE0000000)
        return OutsideAddressKind::Reserved;
    return OutsideAddressKind::Public;
}

bool MappingIsOurs(const QByteArray& internalClient, const QByteArray& internalPort, const QByteArray& ownAddress,
                   quint16 ownPort)
{
    quint32 client = 0;
    quint32 own = 0;
    if (!ReadIPv4(internalClient, &client) || !ReadIPv4(ownAddress, &own) || client != own)
        return false;
    // Plain decimal as the address is: no sign, no leading zero.
    if (internalPort.isEmpty() || internalPort.size() > 5 || (internalPort.size() > 1 && internalPort[0] == '0'))
        return false;
    quint32 port = 0;
    for (const char c : internalPort) {
        if (c < '0' || c > '9')
            return false;
        // Five digits reach 99999 at most, which fits; kept in 32 bits, 65616 stays unequal to
        // port 80 instead of wrapping round to it.
        port = port * 10 + quint32(c - '0');
    }
    return port == ownPort;
}

QString PlainReason(const QByteArray& text, int maxChars)
{
    QString out;
    for (const char c : text) {
        if (out.size() >= maxChars)
            break;
        // Works byte by byte, so a UTF-8 letter of two bytes becomes two question marks.
        out += (c >= 0x20 && c < 0x7F) ? QChar(QLatin1Char(c)) : QChar(u'?');
    }
    return out.trimmed();
}
