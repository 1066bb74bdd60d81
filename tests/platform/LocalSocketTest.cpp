// The program's local sockets speak with Qt's own local sockets, are their owner's alone and go
// with their listener.
#include "platform/LocalSocket.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <gtest/gtest.h>

namespace {

// Listener and peer share this thread, so their signals come only while events are processed here;
// a plain sleep would leave both idle. ok is called once more for the result after the loop has
// seen it true, so a condition with side effects must stay true when repeated.
template <class F> bool waitFor(F ok, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!ok() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ok();
}

} // namespace

TEST(LocalSocket, ListenerAnswersAQtPeerAndIsTheOwnersAlone)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("hier");
    QByteArray bekommen;
    {
        local::Listener l;
        ASSERT_TRUE(l.listen(pfad));
        EXPECT_FALSE(local::Listener().listen(pfad));   // taken
        const QFileInfo fi(pfad);
        EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther), 0);
        QObject::connect(&l, &local::Listener::connected, [&](local::Connection* c) {
            // c is captured by value because the parameter is gone when this outer handler
            // returns, while the inner one runs later. The bytes are added up since a stream may
            // deliver them in pieces.
            QObject::connect(c, &local::Connection::received, [&, c](const QByteArray& d) {
                bekommen += d;
                c->answer("ok\n");
            });
        });
        QLocalSocket qt;
        qt.connectToServer(pfad);
        ASSERT_TRUE(qt.waitForConnected(2000));
        qt.write("raise\n");
        qt.flush();
        EXPECT_TRUE(waitFor([&] { return bekommen == "raise\n"; }));
        EXPECT_TRUE(waitFor([&] { return qt.bytesAvailable() >= 3 || qt.waitForReadyRead(10); }));
        EXPECT_EQ(qt.readAll(), "ok\n");
    }
    EXPECT_FALSE(QFileInfo::exists(pfad));   // gone with its listener
}

TEST(LocalSocket, ClientTellsNobodyFromAListenerAndReadsItsAnswer)
{
    QTemporaryDir dir;
    local::Client c;
    EXPECT_EQ(c.connectTo(dir.filePath("fehlt"), 200), local::Client::Result::NobodyListens);
    // A socket file nobody listens on any more (its program ended without removing it).
    {
        QLocalServer s;
        ASSERT_TRUE(s.listen(dir.filePath("alt")));
        // The server remembers the name alt and removes only that when it closes, so the renamed
        // socket file outlives it with nobody behind it.
        ASSERT_TRUE(QFile::rename(dir.filePath("alt"), dir.filePath("verlassen")));
    }
    EXPECT_EQ(c.connectTo(dir.filePath("verlassen"), 200), local::Client::Result::NobodyListens);
    local::removeSocket(dir.filePath("verlassen"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("verlassen")));

    QLocalServer qt;
    ASSERT_TRUE(qt.listen(dir.filePath("qt")));
    QObject::connect(&qt, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = qt.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [s] {
            if (s->readAll().contains('\n')) s->write("ending\n");
        });
    });
    ASSERT_EQ(c.connectTo(dir.filePath("qt"), 500), local::Client::Result::Connected);
    ASSERT_TRUE(c.write("raise\n", 500));
    QByteArray antwort;
    // The Qt server answers from this same thread, so each wait is kept to 10 ms and events run in
    // between. Pieces are joined until the line end is there.
    EXPECT_TRUE(waitFor([&] { antwort += c.readLine(10); return antwort.contains('\n'); }));
    EXPECT_EQ(antwort, "ending\n");
    // Nothing more comes: the wait ends at its limit.
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(c.readLine(100).isEmpty());
    // 10 ms less than the limit, to allow for coarse timers.
    EXPECT_GE(t.elapsed(), 90);
}
