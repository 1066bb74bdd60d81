#include "platform/SingleInstance.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLockFile>
#include <QtCore/QThread>
#include "platform/LocalSocket.h"
#include <unistd.h>

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}
SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName(const QString& name)
{
    return QString("zelto-%1-%2").arg(name).arg(uint(getuid()));
}

QString SingleInstance::failedText()
{
    return QString::fromUtf8("Zelto kann nicht starten: eine andere Kopie des Programms läuft noch, "
                             "antwortet aber nicht (sie wird wohl gerade beendet). Bitte starten Sie "
                             "Zelto in einigen Sekunden erneut.");
}

void SingleInstance::setEnding() { m_ending = true; }

bool SingleInstance::tryBecomePrimary() { return claim() == Role::Primary; }

namespace {

// How long a new copy waits for the guard to take its connection. Nobody listening means no
// socket, or one refused (a file left by a crashed copy is stale); any other failure (a copy
// too busy to accept) is a copy that is there.
constexpr int kConnectMs = 500;

}  // namespace

SingleInstance::Answer SingleInstance::askRunningCopy(const QString& sock, int confirmMs)
{
    local::Client probe;
    switch (probe.connectTo(sock, kConnectMs)) {
    case local::Client::Result::Connected: break;
    case local::Client::Result::NobodyListens: return Answer::NoOne;
    case local::Client::Result::NotAccepted: return Answer::Silent;
    }
    probe.write("raise\n", kConnectMs);
    // No answer in time, or the copy went meanwhile: silent.
    const QByteArray reply = probe.readLine(confirmMs);
    probe.close();
    if (reply.startsWith("ok")) return Answer::Confirmed;
    if (reply.startsWith("ending")) return Answer::Ending;
    return Answer::Silent;
}

bool SingleInstance::listen(const QString& sock)
{
    m_server = new local::Listener(this);
    if (!m_server->listen(sock)) return false;
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SingleInstance::setEnding);
    connect(m_server, &local::Listener::connected, this, [this](local::Connection* c) {
        connect(c, &local::Connection::received, this, [this, c](const QByteArray& data) {
            if (!data.contains("raise")) return;
            if (!m_ending) emit activationRequested();
            c->answer(m_ending ? "ending\n" : "ok\n");
        });
    });
    return true;
}

SingleInstance::Role SingleInstance::claim(int confirmMs, int waitMs)
{
    const QString sock = socketName(m_name);
    // Two copies started at once must not both take the socket: the step from "nobody listens"
    // to listening is done under a lock file beside it.
    QLockFile lock(QDir(QDir::tempPath()).filePath(sock + ".lock"));
    lock.setStaleLockTime(0);   // a lock is stale only when its process is gone
    QElapsedTimer t;
    t.start();
    for (;;) {
        switch (askRunningCopy(sock, confirmMs)) {
        case Answer::Confirmed:
            return Role::HandedOver;
        case Answer::NoOne:
            if (lock.tryLock(200)) {
                // Asked again under the lock: another new copy may have taken the socket meanwhile.
                local::Client again;
                if (again.connectTo(sock, kConnectMs) == local::Client::Result::NobodyListens) {
                    local::removeSocket(sock);
                    const bool ok = listen(sock);
                    lock.unlock();
                    if (!ok) {
                        // Cannot guard, but this copy may still run.
                        delete m_server;
                        m_server = nullptr;
                    }
                    return Role::Primary;
                }
                lock.unlock();
            }
            break;
        case Answer::Ending:
        case Answer::Silent:
            break;   // the running copy is on its way out: wait until it has gone
        }
        if (t.elapsed() >= waitMs) return Role::Failed;
        QThread::msleep(100);
    }
}
