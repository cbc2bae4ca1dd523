// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/winsock.h"

#include "net/net_module.h"
#include "net/wire_codec.h"

#include <QTimer>

// Passes socket calls on to an engine that Ready() creates on first need, turning text into wire
// bytes and back. Listen and Connect create it; the other calls settle for a default while there
// is none. The engine reports back through SocketEvents, which this object re-emits as signals.
Winsock::Winsock(QObject* parent) : QObject(parent)
{}

Winsock::~Winsock()
{
    // The peer learns of the end like any other close.
    Close();
    engine.reset();
}

bool Winsock::Ready()
{
    if (engine)
        return true;
    const NetEngine* module = NetModule::Engine();
    if (!module)
        return false;
    engine.reset(module->NewSocket(*this));
    return true;
}

QString Winsock::UnavailableText()
{
    return NetModule::UnavailableText();
}

QString Winsock::LocalIP() const
{
    const NetEngine* module = NetModule::Engine();
    return module ? module->LocalIP() : QStringLiteral("127.0.0.1");
}

int Winsock::State() const
{
    if (engine)
        return engine->State();
    // The flag counts only while there is no engine; afterwards the engine's own state answers.
    return failed ? sckError : sckClosed;
}

bool Winsock::Listen()
{
    // Cleared before Ready(), so a missing module is not taken for a refused port.
    listenDenied = false;
    if (!Ready())
        return false;
    failed = false;
    return engine->Listen(localPort, &listenDenied);
}

void Winsock::Connect(const QString& remoteHost, qint32 remotePort)
{
    if (Ready()) {
        engine->Connect(remoteHost, remotePort, connectTimeoutMs);
        return;
    }
    // Reported from the event loop, as every other failure of an attempt.
    failed = true;
    QTimer::singleShot(0, this, [this] {
        // A Close() in the meantime clears the flag, and an engine created since then reports for
        // itself; either way this stale failure is dropped.
        if (failed && !engine)
            emit ConnectFailed(ConnectFailure::Unreachable);
    });
}

void Winsock::Accept(qint32 requestId)
{
    if (engine)
        engine->Accept(requestId);
}

void Winsock::SendData(const QString& text)
{
    if (engine)
        engine->Write(WireCodec::Encode(text));
}

QString Winsock::GetData(qint64 maxBytes)
{
    return engine ? WireCodec::Decode(engine->Read(maxBytes)) : QString();
}

qint64 Winsock::BytesAvailable() const
{
    return engine ? engine->BytesAvailable() : 0;
}

void Winsock::Close()
{
    failed = false;
    if (!engine)
        return;
    // Read before the engine closes, since afterwards it would no longer show what was open; a
    // second Close() thus emits nothing.
    const bool open = engine->State() != sckClosed;
    engine->Close();
    if (open)
        emit ClosedHere();
}
