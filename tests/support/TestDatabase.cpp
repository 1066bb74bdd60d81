#include "support/TestDatabase.h"
#include <QtCore/QFile>

TestDatabase::TestDatabase()
{
    m_path = m_dir.filePath("test.fdb");
    if (!QFile::copy(QStringLiteral(ZELTO_TEMPLATE_DB), m_path))
        throw std::runtime_error("template database missing: " ZELTO_TEMPLATE_DB);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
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
    db.reset();
    tdb.reset();
}

QString dbScriptDir() { return QStringLiteral(ZELTO_DB_SCRIPTS); }
QString binDir() { return QStringLiteral(ZELTO_BIN_DIR); }
