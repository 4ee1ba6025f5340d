#pragma once

#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A fake APRS-IS server for tests, listening on a loopback address of the test's own
// (127.0.0.1 by default) on a port the system picks. By default it speaks as a server
// does: its banner first, then to the login line a "# Parse errors on filter" line
// for each refused filter term and the logresp, verified when the passcode belongs to
// the callsign. A script makes it misbehave. It records what each client sent and when
// the client closed the connection.
class FakeAprsIsServer : public QObject
{
    Q_OBJECT
public:
    enum class After
    {
        Banner,    // sends the banner, then nothing more
        Login,     // closes the connection when the login line arrives
        Reply,     // closes the connection right after its reply
        StaysOpen, // replies, and keeps the connection open
    };
    struct Script
    {
        QByteArrayList banner{"# test-server 1.0 on 127.0.0.1\r\n"};
        QByteArrayList beforeReply;  // lines sent after the login line, before the reply
        QByteArrayList refusedTerms; // filter terms it cannot parse
        bool takesFilters = true;    // false: "# No user-specified filters on this port"
        QByteArray name = "T2TEST";
        After after = After::StaysOpen;
    };

    explicit FakeAprsIsServer(QObject *parent = nullptr);
    explicit FakeAprsIsServer(Script script, QObject *parent = nullptr);

    bool listen(const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:PORT", as --server and the Server field take it.
    QString hostAndPort() const;

    // Everything each client sent, one entry a connection.
    const QByteArrayList &received() const { return m_received; }
    // Connections whose client has closed them.
    int closedByClient() const { return m_closedByClient; }
    int connections() const { return int(m_received.size()); }

private:
    void accept();
    void answer(QTcpSocket *client, const QByteArray &loginLine);

    Script m_script;
    QTcpServer m_server;
    QByteArrayList m_received;
    int m_closedByClient = 0;
};
