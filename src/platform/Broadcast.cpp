#include "platform/Broadcast.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <unistd.h>

namespace {

int g_nextReceiver = 0;

// The folder of this user's receivers; made when missing, accepted only when it is ours.
bool ensureFolder(const QString& dir)
{
    QDir().mkpath(dir);
    const QString base = QFileInfo(dir).absolutePath();
    for (const QString& d : {base, dir}) {
        QFileInfo fi(d);
        if (!fi.isDir() || fi.ownerId() != uint(getuid())) return false;
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

} // namespace

Broadcast::Broadcast(const QString& message, QObject* parent) : QObject(parent), m_message(message) {}

Broadcast::~Broadcast()
{
    if (m_server) m_server->close();  // removes the socket file
}

QString Broadcast::folder(const QString& message)
{
    QString name;
    for (QChar c : message) name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    const QByteArray hash = QCryptographicHash::hash(message.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QDir::tempPath() + QString("/zelto-%1/bc-%2-%3").arg(uint(getuid())).arg(name, QString::fromLatin1(hash));
}

bool Broadcast::listen()
{
    if (isListening()) return true;
    const QString dir = folder(m_message);
    if (!ensureFolder(dir)) return false;
    const QString path = dir + QString("/%1-%2").arg(QCoreApplication::applicationPid()).arg(++g_nextReceiver);
    QLocalServer::removeServer(path);  // left by an ended program with the same process id
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = m_server->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                const int n = int(c->readAll().count('\n'));
                for (int i = 0; i < n; ++i) emit received();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return true;
}

bool Broadcast::isListening() const { return m_server && m_server->isListening(); }

int Broadcast::send(const QString& message)
{
    const QString dir = folder(message);
    QFileInfo fi(dir);
    if (!fi.isDir() || fi.ownerId() != uint(getuid())) return 0;
    int reached = 0;
    const QStringList names = QDir(dir).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir + '/' + name;
        QLocalSocket s;
        s.connectToServer(path);
        if (!s.waitForConnected(200)) {
            const auto err = s.error();
            if (err == QLocalSocket::ConnectionRefusedError || err == QLocalSocket::ServerNotFoundError)
                QFile::remove(path);  // nobody listens there any more
            continue;
        }
        s.write("\n");
        s.waitForBytesWritten(200);
        s.disconnectFromServer();
        ++reached;
    }
    return reached;
}
