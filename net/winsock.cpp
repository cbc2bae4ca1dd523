// Placeholder until network play is built: a socket that is always closed.
#include "net/winsock.h"

Winsock::Winsock(QObject* parent) : QObject(parent) {}
Winsock::~Winsock() = default;
QString Winsock::LocalIP() const { return QStringLiteral("127.0.0.1"); }
qint32 Winsock::LocalPort() const { return localPort; }
void Winsock::SetLocalPort(qint32 port) { localPort = port; }
int Winsock::State() const { return sckClosed; }
bool Winsock::Listen() { return false; }
void Winsock::Connect(const QString&, qint32) {}
void Winsock::Accept(qint32) {}
void Winsock::SendData(const QString&) {}
QString Winsock::GetData() { return {}; }
void Winsock::Close() {}
