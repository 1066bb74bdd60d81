/*
 * Receivers register through the file system alone: the socket file that listen() creates in the
 * message's folder is what send() finds and connects to. Both sides derive that folder from the
 * message text through folder(), so they need no other agreement. One newline stands for one
 * message, and each newline that arrives becomes one received() signal.
 */
#include "platform/Broadcast.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include "platform/LocalSocket.h"
#include <unistd.h>

namespace {

// Keeps several receivers in one process apart: process 812 makes 812-1, then 812-2.
int g_nextReceiver = 0;

// The folder of this user's receivers; made when missing, accepted only when it is ours.
bool ensureFolder(const QString& dir)
{
    QDir().mkpath(dir);
    const QString base = QFileInfo(dir).absolutePath();
    // mkpath() also succeeds on a folder that exists already, whoever owns it, so both levels are
    // checked for their owner.
    for (const QString& d : {base, dir}) {
        QFileInfo fi(d);
        if (!fi.isDir() || fi.ownerId() != uint(getuid())) return false;
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

} // namespace

Broadcast::Broadcast(const QString& message, QObject* parent) : QObject(parent), m_message(message) {}

Broadcast::~Broadcast() = default;   // the receiver's socket file goes with it

QString Broadcast::folder(const QString& message)
{
    QString name;
    for (QChar c : message) name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    // Different texts can give the same cleaned name ("a b" and "a_b" both give a_b); the hash of
    // the full text separates them.
    const QByteArray hash = QCryptographicHash::hash(message.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QDir::tempPath() + QString("/zelto-%1/bc-%2-%3").arg(uint(getuid())).arg(name, QString::fromLatin1(hash));
}

bool Broadcast::listen()
{
    if (isListening()) return true;
    const QString dir = folder(m_message);
    if (!ensureFolder(dir)) return false;
    const QString path = dir + QString("/%1-%2").arg(QCoreApplication::applicationPid()).arg(++g_nextReceiver);
    local::removeSocket(path);  // left by an ended program with the same process id
    auto* server = new local::Listener(this);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &local::Listener::connected, this, [this](local::Connection* c) {
        connect(c, &local::Connection::received, this, [this](const QByteArray& data) {
            // Data may arrive in any portions: "\n\n" in one piece gives two signals.
            const int n = int(data.count('\n'));
            for (int i = 0; i < n; ++i) emit received();
        });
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
    // Sockets are listed only with QDir::System; Files alone would leave them out.
    const QStringList names = QDir(dir).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir + '/' + name;
        local::Client s;
        const local::Client::Result r = s.connectTo(path, 200);
        if (r != local::Client::Result::Connected) {
            // A receiver that is merely slow keeps its file, or later sends could not find it.
            if (r == local::Client::Result::NobodyListens) local::removeSocket(path);  // nobody listens there any more
            continue;
        }
        s.write("\n", 200);
        s.close();
        ++reached;
    }
    return reached;
}
