// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The accessibility bus of a session of the test's own (reader_session.sh), listened to as
// a screen reader's library listens: the reader asks the registry for the events, and Qt's
// own AT-SPI bridge in this process sends them.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>

#include <tuple>

// One event signal as the reader got it: org.a11y.atspi.Event.<kind>.<member>(kind,
// detail1, detail2, data, application).
struct BusEvent {
    QString path;
    QString interface;
    QString member;
    QString kind;   // "focused", "showing", ...
    int detail1 = -1;
    int detail2 = -1;
    QString dataPath;   // the object the data refers to, where it is a reference
};

class ReaderBus : public QObject {
    Q_OBJECT
public:
    QList<BusEvent> heard;

    // Empty once the reader listens, else why it does not.
    QString Listen()
    {
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (!address.isValid())
            return QStringLiteral("no accessibility bus: ") + address.error().message();
        reader = QDBusConnection::connectToBus(address.value(), QStringLiteral("reader"));
        if (!reader.isConnected())
            return QStringLiteral("no connection to the accessibility bus");
        for (const char* kind : {"Object", "Focus", "Window"}) {
            const QString interface = QStringLiteral("org.a11y.atspi.Event.") + QLatin1String(kind);
            for (const QString& member : Members(kind))
                reader.connect(QString(), QString(), interface, member, this, SLOT(Take(QDBusMessage)));
        }
        // What a reader registers for; the registry tells the application, which then sends.
        for (const char* event : {"object:", "focus:", "window:"}) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            call << QString::fromLatin1(event) << QStringList() << QString();
            const QDBusMessage answer = reader.call(call);
            if (answer.type() == QDBusMessage::ErrorMessage)
                return QStringLiteral("the registry refused: ") + answer.errorMessage();
        }
        return QString();
    }

    // Every signal sent before this returns has reached the reader: the bus answers the
    // reader's call only after what it took before.
    void Settle()
    {
        reader.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }

    // Where the bridge puts an object on the bus.
    static QString PathOf(QAccessibleInterface* iface)
    {
        return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
    }
    static QString PathOf(QObject* o) { return PathOf(QAccessible::queryAccessibleInterface(o)); }

    // The paths told that they took the focus, in order.
    QStringList FocusedPaths() const
    {
        QStringList paths;
        for (const BusEvent& e : heard)
            if (e.member == QLatin1String("StateChanged") && e.kind == QLatin1String("focused") && e.detail1 == 1)
                paths << e.path;
        return paths;
    }

    QString Dump() const
    {
        QStringList lines;
        for (const BusEvent& e : heard)
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(e.path, e.member, e.kind).arg(e.detail1).arg(e.dataPath);
        return lines.join(QLatin1Char('\n'));
    }

public slots:
    void Take(const QDBusMessage& m)
    {
        BusEvent e{m.path(), m.interface(), m.member(), {}, -1, -1, {}};
        const QList<QVariant> args = m.arguments();
        if (args.size() == 5) {
            e.kind = args[0].toString();
            e.detail1 = args[1].toInt();
            e.detail2 = args[2].toInt();
            const QVariant data = args[3].value<QDBusVariant>().variant();
            if (data.canConvert<QDBusArgument>()) {
                const QDBusArgument a = data.value<QDBusArgument>();
                if (a.currentSignature() == QLatin1String("(so)")) {
                    QString service;
                    QDBusObjectPath path;
                    a.beginStructure();
                    a >> service >> path;
                    a.endStructure();
                    e.dataPath = path.path();
                }
            }
        }
        heard << e;
    }

private:
    static QStringList Members(const char* kind)
    {
        if (qstrcmp(kind, "Focus") == 0)
            return {QStringLiteral("Focus")};
        if (qstrcmp(kind, "Window") == 0)
            return {QStringLiteral("Activate"), QStringLiteral("Deactivate")};
        return {QStringLiteral("StateChanged"), QStringLiteral("SelectionChanged"),
                QStringLiteral("ActiveDescendantChanged"), QStringLiteral("TextCaretMoved"),
                QStringLiteral("PropertyChange")};
    }

    QDBusConnection reader{QString()};
};
