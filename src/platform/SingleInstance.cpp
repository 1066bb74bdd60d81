#include "platform/SingleInstance.h"
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}
SingleInstance::~SingleInstance() = default;

void SingleInstance::release()
{
    if (m_server) m_server->close();  // removes the socket file
}

QString SingleInstance::socketName(const QString& name)
{
    return QString("zelto-%1-%2").arg(name).arg(uint(getuid()));
}

bool SingleInstance::tryBecomePrimary()
{
    const QString sock = socketName(m_name);
    {
        QLocalSocket probe;
        probe.connectToServer(sock);
        if (probe.waitForConnected(500)) {
            probe.write("raise\n");
            probe.waitForBytesWritten(500);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(sock);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(sock)) return true;  // cannot guard, but this copy may still run
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = m_server->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().contains("raise")) emit activationRequested();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return true;
}
