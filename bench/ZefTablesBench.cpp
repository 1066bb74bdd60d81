// Preparing the yearly time tables of a firm (28 years, 200 personnel numbers) on an empty
// embedded database, against the same week rows inserted by one bare prepared statement in one
// transaction on the same engine. Prints both times and their ratio.
//
//   bench_zeftables [years] [staff]
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

QString neueDatenbank(const QTemporaryDir& dir, const QString& name)
{
    zdb::NewDatabaseOptions o;
    o.connection = dir.filePath(name);
    o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
    o.adminLogin = "admin";
    zdb::createNewDatabase(o);
    return o.connection;
}

void mitarbeiter(zdb::Database& db, int anzahl)
{
    zdb::Transaction tr(db);
    zdb::Query q(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_AKTIV) VALUES (?, ?, ?, '1')");
    for (int i = 1; i <= anzahl; ++i) {
        q.bind(0, i).bind(1, QString("Mitarbeiter %1").arg(i)).bind(2, QString("P%1").arg(i, 4, 10, QChar('0')));
        q.exec();
    }
    tr.commit();
}

// The check of the program's start, on its own data modules.
qint64 programm(const QString& path, int jahre, int anzahl, qint64* zeilen, qint64* zweiterStart)
{
    const int bis = QDate::currentDate().year() + 1;
    {
        zdb::Database db;
        db.open(path);
        mitarbeiter(db, anzahl);
        zdb::Transaction tr(db);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {QString::number(bis - jahre + 1)});
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 61", {QString::number(bis)});
        tr.commit();
    }
    DBBez = path;
    DM1 = new TDM1();
    DBZef = new TDBZef(*DM1);
    QElapsedTimer t;
    t.start();
    DBZef->CheckZeitErfassTabellen(true, true);
    const qint64 ms = t.elapsed();
    t.restart();
    DBZef->CheckZeitErfassTabellen(true, true);
    *zweiterStart = t.elapsed();
    *zeilen = 0;
    for (int j = bis - jahre + 1; j <= bis; ++j)
        *zeilen += zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM " + TDBZef::ZefTabelle(j)).toInt();
    delete DBZef;
    DBZef = nullptr;
    delete DM1;
    DM1 = nullptr;
    return ms;
}

// The same rows by one prepared statement in one transaction, into one table of the same layout.
qint64 bar(const QString& path, qint64 zeilen)
{
    zdb::Database db;
    db.open(path);
    {
        zdb::Transaction tr(db);
        zdb::execute(tr,
                     "CREATE TABLE ZBARDATEN (ZEF_ID INTEGER NOT NULL PRIMARY KEY, ZEF_PERNR VARCHAR(12), "
                     "ZEF_KW INTEGER, ZEF_STATUS INTEGER, ZEF_PRUEFER VARCHAR(30), ZEF_PRUEDAT TIMESTAMP, "
                     "ZEF_SOLLSTD NUM12_2, ZEF_ISTSTD NUM12_2, ZEF_ABZSTD NUM12_2, ZEF_GLAZALT NUM12_2, "
                     "ZEF_GLAZNEU NUM12_2, ZEF_FERIST NUM12_2, ZEF_FERALT NUM12_2, ZEF_FERNEU NUM12_2, "
                     "CONSTRAINT ZBARDATEN_PERKW UNIQUE (ZEF_PERNR, ZEF_KW))");
        tr.commit();
    }
    QElapsedTimer t;
    t.start();
    zdb::Transaction tr(db);
    zdb::Query q(tr, "INSERT INTO ZBARDATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS, ZEF_SOLLSTD, ZEF_ISTSTD, "
                     "ZEF_GLAZALT, ZEF_GLAZNEU, ZEF_FERALT, ZEF_FERNEU) VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0)");
    q.prepare();
    for (qint64 i = 0; i < zeilen; ++i) {
        // Personnel numbers repeat per "year" so that the rows have the same shape as the program's.
        const qint64 satz = i / 53;
        q.bind(0, i + 1).bind(1, QString("P%1-%2").arg(satz % 201).arg(satz / 201)).bind(2, int(i % 53) + 1);
        q.exec();
    }
    tr.commit();
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int jahre = argc > 1 ? atoi(argv[1]) : 28;
    const int anzahl = argc > 2 ? atoi(argv[2]) : 200;

    QTemporaryDir dir;
    try {
        const QString a = neueDatenbank(dir, "programm.fdb");
        const QString b = neueDatenbank(dir, "bar.fdb");
        qint64 zeilen = 0, zweiter = 0;
        const qint64 tProgramm = programm(a, jahre, anzahl, &zeilen, &zweiter);
        const qint64 tBar = bar(b, zeilen);
        std::printf("years %d, personnel numbers %d (+ the empty one), week rows %lld\n", jahre, anzahl,
                    static_cast<long long>(zeilen));
        std::printf("program (tables of %d years + rows): %lld ms\n", jahre, static_cast<long long>(tProgramm));
        std::printf("bare prepared insert, one transaction: %lld ms\n", static_cast<long long>(tBar));
        std::printf("ratio: %.2f\n", tBar > 0 ? double(tProgramm) / double(tBar) : 0.0);
        std::printf("second start, nothing missing: %lld ms\n", static_cast<long long>(zweiter));
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
