// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/server_list.h"

#include "net/discovery.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

namespace {
constexpr int kAddressRole = Qt::UserRole;
constexpr int kPortRole = Qt::UserRole + 1;

// Matches on the whole line shown ("host (address) — N цифр") but fills in the address only.
class AddressCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;
    QString pathFromIndex(const QModelIndex& index) const override { return index.data(kAddressRole).toString(); }
};
}

ServerList::ServerList(QLineEdit* addressBox, QObject* parent, Say sayText)
    : QObject(parent), box(addressBox), say(std::move(sayText))
{
    // A hand-typed change is the user's own address again.
    connect(box, &QLineEdit::textEdited, this, [this] {
        pickedAddress.clear();
        pickedPort = 0;
    });
    box->installEventFilter(this);
}

void ServerList::Build()
{
    model = new QStandardItemModel(this);
    completer = new AddressCompleter(model, this);
    completer->setObjectName(QStringLiteral("ServerListCompleter"));
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCompletionRole(Qt::DisplayRole);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(8);
    box->setCompleter(completer);
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, &ServerList::Pick);
}

ServerList::~ServerList()
{
    box->removeEventFilter(this);
    if (discovery) {
        disconnect(discovery, nullptr, this, nullptr);
        discovery->StopWatching();
    }
}

void ServerList::SetDiscovery(Discovery* mechanism)
{
    if (discovery) {
        discovery->StopWatching();
        disconnect(discovery, nullptr, this, nullptr);
    }
    discovery = mechanism;
    if (discovery) {
        connect(discovery, &Discovery::ServersChanged, this, &ServerList::Refresh);
        if (box->isVisible())
            discovery->StartWatching();
    }
    Refresh();
}

qint32 ServerList::PickedPort(const QString& host) const
{
    return !pickedAddress.isEmpty() && host == pickedAddress ? pickedPort : 0;
}

bool ServerList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box) {
        switch (event->type()) {
        case QEvent::Show:
            if (!model) {
                Build();
                Refresh();
            }
            if (discovery)
                discovery->StartWatching();
            break;
        case QEvent::Hide:
            if (discovery)
                discovery->StopWatching();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && model && model->rowCount() > 0
                && !popup->isVisible()) {
                // The text may be an address typed earlier that matches none: then all are shown.
                completer->setCompletionPrefix(box->text());
                if (completer->completionCount() == 0)
                    completer->setCompletionPrefix(QString());
                completer->complete();
                return true;
            }
            break;
        }
        default: break;
        }
    }
    // The list opens under the box while the focus stays in the box: a screen reader is
    // told of it by what it says, not by a focus move.
    if (watched == popup && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &ServerList::TellOpened);
    return QObject::eventFilter(watched, event);
}

void ServerList::TellOpened()
{
    if (say && popup && popup->isVisible())
        say(popup->accessibleName() + QStringLiteral(": ") + QString::number(completer->completionCount()));
}

void ServerList::Refresh()
{
    if (!model)
        return;   // the box has not been on screen yet; its first showing fills the list
    const QList<FoundServer> servers = discovery ? discovery->Servers() : QList<FoundServer>();
    // In place, so that the row under the user's arrow keys stays where it is.
    auto key = [](const QString& address, qint32 port) { return address + u'#' + QString::number(port); };
    QStringList wanted;
    for (const FoundServer& s : servers)
        wanted << key(s.AddressText(), s.port);
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const QModelIndex i = model->index(row, 0);
        if (!wanted.contains(key(i.data(kAddressRole).toString(), i.data(kPortRole).toInt())))
            model->removeRow(row);
    }
    for (const FoundServer& s : servers) {
        const QString k = key(s.AddressText(), s.port);
        QStandardItem* item = nullptr;
        for (int row = 0; row < model->rowCount() && !item; ++row)
            if (key(model->item(row)->data(kAddressRole).toString(), model->item(row)->data(kPortRole).toInt()) == k)
                item = model->item(row);
        if (!item) {
            item = new QStandardItem;
            item->setEditable(false);
            item->setData(s.AddressText(), kAddressRole);
            item->setData(int(s.port), kPortRole);
            model->appendRow(item);
        }
        if (item->text() != s.Label())
            item->setText(s.Label());
    }
    if (model->rowCount() == 0) {
        if (popup)
            popup->hide();
        return;
    }
    // The completer opens no list view for an empty model: it is made for the first server.
    if (!popup) {
        popup = completer->popup();
        popup->setObjectName(QStringLiteral("ServerListPopup"));
        popup->setAccessibleName(QStringLiteral("Серверы в локальной сети"));
        popup->installEventFilter(this);
    }
    // The popup takes the box's width; the lines are longer than an address, so it widens
    // to the longest of them, within reason.
    const QFontMetrics metrics(popup->font());
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(model->item(row)->text()));
    popup->setMinimumWidth(qMin(
        widest + 4 * metrics.averageCharWidth() + popup->verticalScrollBar()->sizeHint().width(), 3 * box->width()));
}

void ServerList::Pick(const QModelIndex& index)
{
    pickedAddress = index.data(kAddressRole).toString();
    pickedPort = index.data(kPortRole).toInt();
    box->setText(pickedAddress);
    // The focus never left the box, so nothing tells a screen reader that it is back there
    // once the list has closed: it names the window instead. Tell it, with the address.
    QTimer::singleShot(0, box, [b = box] {
        if (!QAccessible::isActive() || !b->hasFocus())
            return;
        QAccessibleEvent focus(b, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    });
}
