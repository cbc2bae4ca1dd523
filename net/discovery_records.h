// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records of discovery that cross the network module's boundary: data and inline code
// only.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a listening server tells the local network about itself.
struct ServerAnnouncement {
    QString host;       // this computer's name
    quint16 port = 0;   // the TCP port it listens on
    int digits = 0;     // the number length of the game it offers
    QString version;    // the program's version, "1.4.11"
    // Chosen at random by the mechanism for each time of listening: tells one server heard
    // over several interfaces or families from two computers of the same name and port.
    QByteArray id;
};

// A server seen on the local network. The address is where its announcement came from,
// never a text taken from the announcement.
struct FoundServer {
    QString host;      // plain text, already cleaned and capped
    QString address;   // as the system writes it: "192.0.2.7", "fe80::1%eth0"
    quint16 port = 0;
    int digits = 0;
    QString version;

    // Inline, so that the module, which shares this record, needs nothing of the program.
    QString AddressText() const { return address; }
    // "host (address) — N цифр", "1 цифра", "2 цифры". The host name is isolated, so that a
    // right-to-left name reorders itself alone and not the address and count after it.
    QString Label() const
    {
        const QString word = digits == 1                  ? QStringLiteral("цифра")
                             : digits >= 2 && digits <= 4 ? QStringLiteral("цифры")
                                                          : QStringLiteral("цифр");
        return QChar(0x2068) + host + QChar(0x2069) + QStringLiteral(" (") + AddressText() + QStringLiteral(") — ")
               + QString::number(digits) + u' ' + word;
    }
};
