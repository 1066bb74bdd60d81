/*
 * Copies the template database to a separate file for each TestDatabase and opens attachments to
 * it. placeOnServer() sets a target for the whole process that the constructor reads, so it
 * affects only databases created afterwards.
 */
#include "support/TestDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

namespace {
TestDatabase::Server g_server;
int g_serverCount = 0;
}

void TestDatabase::placeOnServer(const Server& server) { g_server = server; }
bool TestDatabase::onServer() { return !g_server.host.isEmpty(); }

TestDatabase::TestDatabase()
{
    // Process id and counter keep names apart between and within programs: process 4711 gets
    // zelto-test-4711-1.fdb, then zelto-test-4711-2.fdb.
    if (onServer()) {
        // The server runs as this user: a copy of the template in its folder is its database.
        m_serverFile = QString("%1/zelto-test-%2-%3.fdb").arg(g_server.folder).arg(QCoreApplication::applicationPid()).arg(++g_serverCount);
        // QFile::copy() does not overwrite, so a leftover file of the same name has to go first.
        QFile::remove(m_serverFile);
        if (!QFile::copy(QStringLiteral(ZELTO_TEMPLATE_DB), m_serverFile))
            throw std::runtime_error("template database missing or server folder not writable: " ZELTO_TEMPLATE_DB);
        QFile::setPermissions(m_serverFile, QFile::ReadOwner | QFile::WriteOwner);
        m_path = g_server.host + ":" + m_serverFile;
        if (g_server.prepare) g_server.prepare(m_path);
        return;
    }
    m_path = m_dir.filePath("test.fdb");
    if (!QFile::copy(QStringLiteral(ZELTO_TEMPLATE_DB), m_path))
        throw std::runtime_error("template database missing: " ZELTO_TEMPLATE_DB);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase()
{
    if (!m_serverFile.isEmpty()) QFile::remove(m_serverFile);
}

std::unique_ptr<zdb::Database> TestDatabase::attach() const
{
    auto db = std::make_unique<zdb::Database>();
    db->open(m_path);
    return db;
}

void DbTest::SetUp()
{
    tdb = std::make_unique<TestDatabase>();
    db = tdb->attach();
}

void DbTest::TearDown()
{
    // The attachment goes first, because destroying tdb removes the database file beneath it.
    db.reset();
    tdb.reset();
}

QString dbScriptDir() { return QStringLiteral(ZELTO_DB_SCRIPTS); }
QString binDir() { return QStringLiteral(ZELTO_BIN_DIR); }
