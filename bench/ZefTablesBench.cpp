// Preparing the yearly time tables of a firm (28 years, 200 staff) on a database without them:
// the program's start-up check, against the same tables made by bare DDL in one transaction and
// their week rows written by one set-based INSERT ... SELECT per year, on the same engine.
//
//   bench_zeftables [years] [staff]
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

void jahresBereich(const QString& path, int von, int bis)
{
    zdb::Database db;
    db.open(path);
    zdb::Transaction tr(db);
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {QString::number(von)});
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 61", {QString::number(bis)});
    tr.commit();
}

qint64 wochenZeilen(zdb::Transaction& tr, int von, int bis)
{
    qint64 n = 0;
    for (int j = von; j <= bis; ++j) n += zdb::selectValue(tr, "SELECT COUNT(*) FROM " + TDBZef::ZefTabelle(j)).toInt();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int jahre = argc > 1 ? atoi(argv[1]) : 28;
    firm::FirmScale umfang;
    if (argc > 2) umfang.staff = atoi(argv[2]);
    const int bis = QDate::currentDate().year() + 1;
    const int von = bis - jahre + 1;

    QTemporaryDir dir;
    try {
        // The program: the staff are there, the tables are not.
        const QString a = BenchFirma(dir, "programm.fdb", firm::Staff, umfang);
        jahresBereich(a, von, bis);
        DBBez = a;
        DM1 = new TDM1();
        DBZef = new TDBZef(*DM1);
        QElapsedTimer t;
        t.start();
        DBZef->CheckZeitErfassTabellen(true, true);
        const double tProgramm = BenchMs(t);
        t.restart();
        DBZef->CheckZeitErfassTabellen(true, true);
        const double zweiter = BenchMs(t);
        const qint64 zeilen = wochenZeilen(DM1->IB1, von, bis);
        BenchEnde();

        // The floor: the same tables in one transaction (made before the staff, so that only the
        // empty personnel number gets its rows there), then the staff's week rows set-based.
        const QString b = BenchDatenbank(dir, "boden.fdb");
        jahresBereich(b, von, bis);
        DBBez = b;
        DM1 = new TDM1();
        DBZef = new TDBZef(*DM1);
        t.restart();
        DBZef->CheckZeitErfassTabellen(true, false);
        const double tDdl = BenchMs(t);
        BenchEnde();
        {
            firm::FirmFiller f(b, umfang);
            f.fill(firm::Staff);
        }
        zdb::Database db;
        db.open(b);
        {
            zdb::Transaction tr(db);
            zdb::execute(tr, "CREATE TABLE KWLISTE (KW INTEGER NOT NULL PRIMARY KEY)");
            tr.commit();
            zdb::Transaction t2(db);
            zdb::execute(t2, "EXECUTE BLOCK AS DECLARE K INTEGER = 1; BEGIN WHILE (K <= 53) DO BEGIN "
                             "INSERT INTO KWLISTE (KW) VALUES (:K); K = K + 1; END END");
            t2.commit();
        }
        t.restart();
        zdb::Transaction tr(db);
        for (int j = von; j <= bis; ++j) {
            const QString z = TDBZef::ZefTabelle(j);
            const qint64 id0 = zdb::selectValue(tr, "SELECT COALESCE(MAX(ZEF_ID), 0) FROM " + z).toInt();
            zdb::execute(tr, "INSERT INTO " + z + " (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS, ZEF_SOLLSTD, ZEF_ISTSTD, "
                             "ZEF_GLAZALT, ZEF_GLAZNEU, ZEF_FERALT, ZEF_FERNEU) "
                             "SELECT CAST(? AS INTEGER) + (M.MAB_ID - 1) * 53 + W.KW, M.MAB_PERNR, W.KW, 0, 0, 0, 0, 0, 0, 0 "
                             "FROM MABDATEN M CROSS JOIN KWLISTE W ORDER BY M.MAB_ID, W.KW",
                         {id0});
            // Each year committed on its own, as the program does: one transaction of 300,000
            // inserts keeps an undo log that slows every further statement.
            tr.commitRetaining();
        }
        tr.commit();
        const double tInsert = BenchMs(t);
        zdb::Transaction t3(db);
        const qint64 zeilenBoden = wochenZeilen(t3, von, bis);
        t3.commit();

        std::printf("years %d, staff %d, week rows %lld (floor %lld)\n", jahre, umfang.staff, static_cast<long long>(zeilen),
                    static_cast<long long>(zeilenBoden));
        BenchFigur("tables and week rows prepared", tProgramm, tDdl + tInsert,
                   "the same tables by DDL in one transaction, then one INSERT ... SELECT per year (staff x weeks)");
        std::printf("  floor's parts: tables %.1f ms, week rows %.1f ms\n", tDdl, tInsert);
        std::printf("second start, nothing missing: %.1f ms\n", zweiter);
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
