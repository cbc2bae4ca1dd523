// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

#include <functional>

class Discovery;
class QAbstractItemView;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

// The servers found on the local network, offered under the client's address box
// (TextIPAdver): Down opens the list, typing filters it, Enter or a click picks one and
// fills in its address. The box is watched for while it is on screen, that is in the
// client role with the set-up open. An address typed by hand is taken as typed.
class ServerList : public QObject {
    Q_OBJECT
public:
    // say speaks a text to a screen reader without moving the focus; it may be empty.
    using Say = std::function<void(const QString&)>;
    explicit ServerList(QLineEdit* addressBox, QObject* parent = nullptr, Say say = {});
    ~ServerList() override;

    // Not owned; nullptr for none.
    void SetDiscovery(Discovery* mechanism);

    // The port the picked server announced, while the box still holds the address it
    // filled in; 0 otherwise.
    qint32 PickedPort(const QString& host) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The model and the completer, at the box's first showing: most runs never show it.
    void Build();
    void Refresh();
    void Pick(const QModelIndex& index);
    void TellOpened();

    QLineEdit* box;   // outlives the list: the window deletes the list first
    Say say;
    QPointer<Discovery> discovery;
    QStandardItemModel* model = nullptr;
    QCompleter* completer = nullptr;
    QAbstractItemView* popup = nullptr;   // the completer's, once there is a server to list
    QString pickedAddress;
    qint32 pickedPort = 0;
};
