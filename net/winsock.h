#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The window's one TCP socket: it listens, takes the accepted connection, connects,
// sends and receives; there is never more than one connection. Events arrive on the
// GUI thread through the event loop.
class Winsock : public QObject {
    Q_OBJECT
public:
    // State numbers of the classic socket control; the game relies on 0 and 7.
    enum StateCode {
        sckClosed = 0, sckOpen = 1, sckListening = 2, sckConnectionPending = 3,
        sckResolvingHost = 4, sckHostResolved = 5, sckConnecting = 6,
        sckConnected = 7, sckClosing = 8, sckError = 9
    };

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    QString LocalIP() const;
    qint32 LocalPort() const;
    void SetLocalPort(qint32 port);
    int State() const;

    bool Listen();                                   // false: the port cannot be used
    void Connect(const QString& remoteHost, qint32 remotePort);
    void Accept(qint32 requestId);
    void SendData(const QString& text);              // one message, Windows-1251 on the wire
    QString GetData();                               // everything that has arrived, decoded
    void Close();

signals:
    void ConnectionRequest(qint32 requestId);
    void DataArrival(qint32 bytesTotal);
    void Closed();                                   // the peer has closed the connection

private:
    qint32 localPort = 0;
};
