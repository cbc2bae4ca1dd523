// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_texts.h"

#include "net/wire_receiver.h"

// Supplies the fixed Russian status texts and captions of network play, keeping no state, so calls
// need no order.
QString NetTexts::ConnectFailure(Winsock::ConnectFailure reason)
{
    switch (reason) {
    case Winsock::ConnectFailure::Refused:
        return QStringLiteral("Нет соединения: компьютер соперника отказал в соединении");
    case Winsock::ConnectFailure::HostNotFound:
        return QStringLiteral("Нет соединения: компьютер соперника не найден");
    case Winsock::ConnectFailure::Unreachable:
        return QStringLiteral("Нет соединения: компьютер соперника недоступен");
    case Winsock::ConnectFailure::NoAnswer:
        // Leaves the switch for the text below, which also covers a value outside the four cases,
        // so every path returns.
        break;
    }
    return QStringLiteral("Нет соединения: компьютер соперника не отвечает");
}

QString NetTexts::WaitingForNumber()
{
    return QStringLiteral("Соперник загадывает число");
}

QString NetTexts::ChatCut()
{
    // The limit comes from the receiver's own constant, so the number shown follows it when it
    // changes.
    return QStringLiteral("Сообщение соперника длиннее %1 знаков: конец отброшен").arg(WireReceiver::MaxChatLength);
}

QString NetTexts::ChatWaitingCaption()
{
    return QStringLiteral("Чат ждёт: текст похож на ход ");
}

QString NetTexts::ChatCaption()
{
    return QStringLiteral("Чат ");
}
