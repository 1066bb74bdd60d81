#pragma once
// A stand-in for a running copy of a program, listening on its single-start guard in a thread of
// its own (so that the test may block on a second copy meanwhile). It answers a second start as
// a running copy does ("ok"), as one on its way out ("ending"), or not at all, and may go away
// after a while as an ending copy does.
#include "platform/SingleInstance.h"
#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <atomic>

class FirstCopy : public QThread {
public:
    enum class Answers { Ok, Ending, Nothing };
    // goneAfterMs < 0: stays until the object goes.
    FirstCopy(const QString& guard, Answers answers, int goneAfterMs = -1)
        : m_sock(SingleInstance::socketName(guard)), m_answers(answers), m_goneAfter(goneAfterMs)
    {
        start();
        while (!m_ready.load()) QThread::msleep(5);
    }
    ~FirstCopy() override
    {
        quit();
        wait();
    }
    bool listening() const { return m_listening.load(); }
    int asked() const { return m_asked.load(); }
    bool gone() const { return m_gone.load(); }

protected:
    void run() override
    {
        QLocalServer server;
        QLocalServer::removeServer(m_sock);
        m_listening = server.listen(m_sock);
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            while (QLocalSocket* c = server.nextPendingConnection()) {
                QObject::connect(c, &QLocalSocket::readyRead, c, [this, c] {
                    if (!c->readAll().contains("raise")) return;
                    ++m_asked;
                    if (m_answers == Answers::Ok) c->write("ok\n");
                    if (m_answers == Answers::Ending) c->write("ending\n");
                    c->flush();
                });
            }
        });
        if (m_goneAfter >= 0)
            QTimer::singleShot(m_goneAfter, &server, [&] {
                // A process that ends drops its connections with its socket.
                for (QLocalSocket* c : server.findChildren<QLocalSocket*>()) c->abort();
                server.close();
                m_gone = true;
            });
        m_ready = true;
        exec();
    }

private:
    QString m_sock;
    Answers m_answers;
    int m_goneAfter;
    std::atomic<bool> m_ready{false}, m_listening{false}, m_gone{false};
    std::atomic<int> m_asked{0};
};

// A folder of temporary files of its own for the guards of a test: a copy of the program that the
// same account runs meanwhile is no part of the test.
class OwnTempDir {
public:
    OwnTempDir() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~OwnTempDir() { if (m_old.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", m_old); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
