/*
 * Accepts each connection on a listener bound to a system-chosen port, sends the script's banner,
 * and collects everything the client sends into that connection's own entry of m_received. The
 * first newline in a connection's bytes triggers answer() once, and answer() follows the script:
 * stay silent, hang up, or parse the login words, report refused filter terms and write the
 * logresp line. A server-side close is marked on the socket so that only closes the client started
 * are counted.
 */
#include "fakeaprsisserver.h"

#include "aprs/passcode.h"

#include <QTcpSocket>

FakeAprsIsServer::FakeAprsIsServer(QObject *parent) : FakeAprsIsServer(Script(), parent) {}

FakeAprsIsServer::FakeAprsIsServer(Script script, QObject *parent)
    : QObject(parent), m_script(std::move(script))
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeAprsIsServer::accept);
}

bool FakeAprsIsServer::listen(const QHostAddress &address)
{
    // Port 0 lets the system pick a free port, which port() and hostAndPort() read back after a
    // successful listen.
    return m_server.listen(address, 0);
}

QString FakeAprsIsServer::hostAndPort() const
{
    return QStringLiteral("%1:%2").arg(m_server.serverAddress().toString()).arg(port());
}

void FakeAprsIsServer::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        // The index is fixed when the connection is accepted, so each socket's lambda appends to
        // its own entry even as later connections lengthen the list.
        const int index = int(m_received.size());
        m_received << QByteArray();
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            if (!client->property("closedByServer").toBool())
                ++m_closedByClient;
            client->deleteLater();
        });
        connect(client, &QTcpSocket::readyRead, this, [this, client, index] {
            // Checking before the append makes answer() run only on the read that first brings a
            // newline; later lines are recorded but never answered.
            const bool hadLine = m_received[index].contains('\n');
            m_received[index] += client->readAll();
            if (!hadLine && m_received[index].contains('\n'))
                answer(client, m_received[index].left(m_received[index].indexOf('\n')));
        });
        for (const QByteArray &line : m_script.banner)
            client->write(line);
    }
}

void FakeAprsIsServer::answer(QTcpSocket *client, const QByteArray &loginLine)
{
    switch (m_script.after) {
    case After::Banner:
        return;
    case After::Login:
        // This marker makes the disconnected handler skip counting this close as the client's.
        client->setProperty("closedByServer", true);
        client->disconnectFromHost();
        return;
    case After::Reply:
    case After::StaysOpen:
        break;
    }
    // "user CALL pass PASSCODE vers SOFTWARE VERSION filter TERMS..."
    const QByteArrayList words = loginLine.trimmed().split(' ');
    // value() gives an empty array when the line has too few words, so a short login yields an
    // empty callsign or passcode rather than an out-of-range access.
    const QByteArray login = words.value(1);
    const QByteArray passcode = words.value(3);
    const int filter = int(words.indexOf("filter"));
    if (filter >= 0) {
        if (!m_script.takesFilters)
            client->write("# No user-specified filters on this port\r\n");
        for (const QByteArray &term : words.mid(filter + 1)) {
            if (m_script.refusedTerms.contains(term))
                client->write("# Parse errors on filter: '" + term + "'\r\n");
        }
    }
    for (const QByteArray &line : m_script.beforeReply)
        client->write(line);
    // A passcode of -1 is never verified; any other must equal the decimal passcode computed for
    // the callsign.
    const bool verified =
        passcode != "-1" &&
        passcode == QByteArray::number(Aprs::passcode(QString::fromLatin1(login)));
    client->write("# logresp " + login + (verified ? " verified" : " unverified") + ", server " +
                  m_script.name + "\r\n");
    if (m_script.after == After::Reply) {
        client->setProperty("closedByServer", true);
        client->disconnectFromHost();
    }
}
