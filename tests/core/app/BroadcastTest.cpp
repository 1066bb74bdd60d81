// The per-user broadcast: every receiver of a name is reached, others and left-over sockets not.
#include "support/ViewerTestEnv.h"
#include "platform/Broadcast.h"
#include <QtTest/QSignalSpy>
#include <QtNetwork/QLocalServer>
#include <gtest/gtest.h>

using viewertest::waitFor;

TEST(Broadcast, ReachesEveryReceiverOfItsNameOnly)
{
    viewertest::Env env;
    Broadcast a("Our broadcast message"), b("Our broadcast message"), other("Another message");
    ASSERT_TRUE(a.listen());
    ASSERT_TRUE(b.listen());
    ASSERT_TRUE(other.listen());
    QSignalSpy sa(&a, &Broadcast::received), sb(&b, &Broadcast::received), so(&other, &Broadcast::received);

    EXPECT_EQ(Broadcast::send("Our broadcast message"), 2);
    EXPECT_TRUE(waitFor([&] { return sa.count() == 1 && sb.count() == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(so.count(), 0);
    EXPECT_EQ(sa.count(), 1);

    // The folder is this user's alone.
    const QFileInfo fi(Broadcast::folder("Our broadcast message"));
    EXPECT_TRUE(fi.isDir());
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(Broadcast, NobodyListeningAndLeftOverSockets)
{
    viewertest::Env env;
    EXPECT_EQ(Broadcast::send("Our broadcast message"), 0);  // no folder yet

    Broadcast receiver("Our broadcast message");
    ASSERT_TRUE(receiver.listen());
    const QString dir = Broadcast::folder("Our broadcast message");
    // A socket file whose program ended without removing it: bound once, listened on by nobody now.
    const QString stale = dir + "/99999999-1";
    {
        QLocalServer s;
        ASSERT_TRUE(s.listen(dir + "/bound"));
        ASSERT_TRUE(QFile::rename(dir + "/bound", stale));
        s.close();
    }
    ASSERT_TRUE(QFileInfo::exists(stale));
    QSignalSpy got(&receiver, &Broadcast::received);
    EXPECT_EQ(Broadcast::send("Our broadcast message"), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(waitFor([&] { return got.count() == 1; }, 5000));
}
