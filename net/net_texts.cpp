// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_texts.h"

#include "net/wire_receiver.h"

// Turns result codes and values into the Russian status lines and chat captions of network play,
// keeping no state between calls. In both switches one outcome breaks out to the return at the
// end, so a value outside the enum gets a text too. RouterAnswer() has the most cases: besides the
// outcome, it looks at which fields of the result are filled in.
QString NetTexts::ConnectFailure(Winsock::ConnectFailure reason)
{
    switch (reason) {
    case Winsock::ConnectFailure::Refused:
        return QStringLiteral("Нет соединения: компьютер соперника отказал в соединении");
    case Winsock::ConnectFailure::HostNotFound: return QStringLiteral("Нет соединения: компьютер соперника не найден");
    case Winsock::ConnectFailure::Unreachable: return QStringLiteral("Нет соединения: компьютер соперника недоступен");
    case Winsock::ConnectFailure::NoAnswer: break;
    }
    return QStringLiteral("Нет соединения: компьютер соперника не отвечает");
}

QString NetTexts::WaitingForNumber()
{
    return QStringLiteral("Соперник загадывает число");
}

QString NetTexts::ChatCut()
{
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

QString NetTexts::AddressWithPort(const QString& address, quint16 port)
{
    // Port 0 stands for no port to name. With address A, 183 gives just A, while 5000 gives "A
    // (порт 5000)".
    if (port == UsualPort || port == 0)
        return address;
    return QStringLiteral("%1 (порт %2)").arg(address).arg(port);
}

QString NetTexts::RouterAnswer(const PortMapResult& result, quint16 listeningPort)
{
    switch (result.outcome) {
    case PortMapOutcome::Opened:
        return QStringLiteral("Роутер открыл порт. Адрес для соперника из интернета: %1")
            .arg(AddressWithPort(result.outsideAddress, result.outsidePort));
    case PortMapOutcome::NoRouter:
        return QStringLiteral("Ожидание соперника. Роутер не ответил: подключиться можно только из локальной сети");
    case PortMapOutcome::Refused:
        // Many routers open no port below 1024 to a program.
        if (result.reason.isEmpty())
            return QStringLiteral("Роутер не открыл порт %1").arg(listeningPort);
        // Reached only with a reason given: port 183 gets the reason and the advice, port 5000 the
        // reason alone. Port 1024 itself counts as high here.
        if (listeningPort < 1024)
            return QStringLiteral("Роутер не открыл порт %1 (%2): задайте обеим копиям порт выше 1024")
                .arg(listeningPort)
                .arg(result.reason);
        // The port goes in first because it is only digits; a reason inserted before it could
        // contain "%1" and have the port written into it.
        return QStringLiteral("Роутер не открыл порт %1: %2").arg(listeningPort).arg(result.reason);
    case PortMapOutcome::SharedOutside:
        // An empty address would leave a hole in the second text, so it has its own wording.
        if (result.outsideAddress.isEmpty())
            return QStringLiteral("У роутера нет своего адреса в интернете: пусть сервером будет соперник");
        return QStringLiteral("Внешний адрес роутера %1 не виден из интернета: пусть сервером будет соперник")
            .arg(result.outsideAddress);
    case PortMapOutcome::BadAnswer: break;
    }
    return QStringLiteral("Роутер ответил непонятно (%1): порт не открыт").arg(result.reason);
}
