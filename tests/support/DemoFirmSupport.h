#pragma once
// The database of scripts/run.sh in a test: the example firm's rows, then what zelto-demo adds as
// of `heute`, with the shared folder that run.sh hands it.
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "demo/DemoFirm.h"
#include "platform/db/SchemaScript.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <gtest/gtest.h>

class TDBPro;

// Fails the running test (and returns false) when the script cannot be read or nothing was added.
inline bool MakeDemoFirm(zdb::Database& db, TDM1& dm, TDBPro& pro, const QDate& heute)
{
    QFile sql(QStringLiteral(ZELTO_DB_SCRIPTS) + "/demo/Beispielfirma.sql");
    if (!sql.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "Beispielfirma.sql not readable";
        return false;
    }
    zdb::runSqlScript(db, QString::fromUtf8(sql.readAll()), "Beispielfirma.sql");
    dm.IBQSys.close();
    dm.IBQSys.open();
    const bool fertig = CompleteDemoFirm(dm, *DBMab, pro, *DBZef, heute, PfadDB);
    EXPECT_TRUE(fertig) << "the demo firm was not completed";
    return fertig;
}
