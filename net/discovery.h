// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QByteArray>
#include <QObject>
#include <QString>

// What a listening server tells the local network about itself.
struct ServerAnnouncement {
    QString host;           // this computer's name
    quint16 port = 0;       // the TCP port it listens on
    int digits = 0;         // the number length of the game it offers
    QString version;        // the program's version, "1.4.11"
    // Chosen at random by the mechanism for each time of listening: tells one server heard
    // over several interfaces or families from two computers of the same name and port.
    QByteArray id;
};

// A server seen on the local network. The address is where its announcement came from,
// never a text taken from the announcement.
struct FoundServer {
    QString host;           // plain text, already cleaned and capped
    QString address;        // as the system writes it: "192.0.2.7", "fe80::1%eth0"
    quint16 port = 0;
    int digits = 0;
    QString version;

    QString AddressText() const;
    QString Label() const;  // "host (address) — N цифр", "1 цифра", "2 цифры"
};

// Finding a game on the local network: a listening server announces itself, a client
// watches for the announcements. Nothing of it touches the game's TCP connection.
class Discovery : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void StartAnnouncing(const ServerAnnouncement& announcement) = 0;
    virtual void StopAnnouncing() = 0;
    virtual bool Announcing() const = 0;

    virtual void StartWatching() = 0;
    virtual void StopWatching() = 0;
    virtual bool Watching() const = 0;
    virtual QList<FoundServer> Servers() const = 0;

signals:
    void ServersChanged();
};
