#pragma once
// Gives each test a fresh database: a copy of the template built from db/ for this build.
#include "platform/db/Database.h"
#include <QtCore/QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class TestDatabase {
public:
    TestDatabase();                  // copies the template into a temporary folder
    ~TestDatabase();
    // Where the databases of this test program go instead: a folder that a Firebird server reads
    // and the server's "host/port" (the server tests). `prepare` runs on each new database (its
    // connection string) before the test uses it. An empty host: the embedded engine again.
    struct Server {
        QString host, folder;
        std::function<void(const QString&)> prepare;
    };
    static void placeOnServer(const Server& server);
    static bool onServer();
    // The connection string: a file path, or "host/port:path" on a server.
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // A new attachment of its own to the test's database.
    std::unique_ptr<zdb::Database> attach() const;
private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_serverFile;   // the database file on the server, removed at the end
};

// A fixture with a fresh database and one open attachment `db`.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<zdb::Database> db;
};

// Folder of the repository's db/ scripts and of the built programs.
QString dbScriptDir();
QString binDir();
