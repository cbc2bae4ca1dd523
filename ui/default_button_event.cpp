// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/default_button_event.h"

#include <QAccessible>
#include <QWidget>

#ifdef TSIF_HAVE_QTDBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace tsif_atspi {

// An accessible object on the bus: the bus name of its application and its path, the
// (so) structure of the accessibility protocol.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& a, const ObjectReference& r)
{
    a.beginStructure();
    a << r.service << r.path;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, ObjectReference& r)
{
    a.beginStructure();
    a >> r.service >> r.path;
    a.endStructure();
    return a;
}

}   // namespace tsif_atspi

Q_DECLARE_METATYPE(tsif_atspi::ObjectReference)

namespace {

using tsif_atspi::ObjectReference;

// The connection Qt's own bridge opened to the accessibility bus, registered under this
// name; events must come from it, since a reader knows objects by their sender.
const QString BridgeConnection = QStringLiteral("a11y");

void SendIsDefault(const QDBusConnection& bus, QWidget* button, bool isDefault)
{
    QAccessibleInterface* iface = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    if (!iface || !iface->isValid())
        return;
    // The bridge's path of an object is made of its accessible id.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    const ObjectReference self{bus.baseService(), QDBusObjectPath(path)};
    const ObjectReference application{bus.baseService(),
                                      QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    // Event name, detail1 (the new value), detail2, the object itself as the event's data,
    // the application: the arguments the bridge gives its own state changes.
    signal << QStringLiteral("is-default") << int(isDefault ? 1 : 0) << 0
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(self))) << QVariant::fromValue(application);
    bus.send(signal);   // queued, never waits for the bus
}

}   // namespace

void TellDefaultButtonChange(QWidget* lost, QWidget* gained)
{
    if (!QAccessible::isActive() || lost == gained)
        return;
    const QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected())
        return;
    static const bool registered = [] {
        qDBusRegisterMetaType<ObjectReference>();
        return true;
    }();
    (void)registered;
    SendIsDefault(bus, lost, false);
    SendIsDefault(bus, gained, true);
}

#else

void TellDefaultButtonChange(QWidget*, QWidget*)
{}

#endif
