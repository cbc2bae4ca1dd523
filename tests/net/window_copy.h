// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One copy of the program with the real main window: its own directory, settings file and
// identity, every message box recorded and answered OK (Yes to a question). Each box runs a
// nested event loop while it is open, as a real one does. No test macros, so benchmarks use
// it too.

#include "settings/settings_file.h"
#include "tests/ui/control_lookup.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/multi_line_text_box.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A loopback port nobody listens on at the moment.
inline qint32 FreeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct WindowCopy {
    QTemporaryDir dir;
    AppIdentity id{dir.path(), QStringLiteral("tsifrolov"), QStringLiteral("tsifrolov"), 1, 4, 11};
    std::unique_ptr<FormMain> form;
    QStringList boxes;
    // Runs while a box is open, inside its event loop; the box closes when it returns.
    std::function<void(const QString&)> whileBoxOpen;

    WindowCopy(bool server, qint32 port, const QString& length = QStringLiteral("4"))
    {
        SettingsFile file(id);
        SettingsRecord r;
        file.DefaultSettings(r);
        r.LocalPortNum = port;
        r.OptionServer = server;
        r.TextIPAdver = QStringLiteral("127.0.0.1");
        r.TextLenOfNum = length;
        file.WriteSettings(r);
        form = std::make_unique<FormMain>(id);
        form->SetMessageBoxHandler([this](const MsgRequest& request) {
            boxes << request.text;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                if (whileBoxOpen)
                    whileBoxOpen(request.text);
                loop.quit();
            });
            loop.exec();
            return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
        });
        form->show();
    }

    template <class T> T* Get(const char* name) const { return Control<T>(form.get(), name); }
    QString Status() const { return Get<QLabel>("LabelStatus_0")->text(); }
    bool Shown(const char* frame) const { return Get<QGroupBox>(frame)->isVisible(); }
    const GameData& Game() const { return form->Game(); }
    const GameSession& Session() const { return form->Session(); }
    MultiLineTextBox* Chat() const { return Get<MultiLineTextBox>("TextMessageFromMe"); }
    MultiLineTextBox* Received() const { return Get<MultiLineTextBox>("TextMessageFromAdver"); }

    void SetUp() { Get<QAction>("MnuGameNewNet")->trigger(); }
    void PressConnection() { Get<QPushButton>("CommandConnection")->click(); }
    void Connect()
    {
        SetUp();
        PressConnection();
    }
};
