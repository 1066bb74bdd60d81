// Opening the project cost overview on a project with many cost rows (default 200,000: hours of
// 100 employees over three years on 15 service positions, one row in ten expenses, and external
// costs), against the bare queries that read the same rows on the same engine. Prints the time
// of the overview's computation, of opening the window, of the bare queries and the ratio.
//
//   bench_kosub [cost rows]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/print/PrintForms.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "projects/costs/KosUbDialog.h"
#include "projects/costs/KosUbStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const int kProNr = 1000;
const int kJahre[3] = {2023, 2024, 2025};

void fuelle(zdb::Database& db, int zeilen)
{
    zdb::Transaction tr(db);
    zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (1, ?, 'Gross', 1, 5)",
                 {kProNr});
    for (int i = 1; i <= 20; ++i)
        zdb::execute(tr, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_HWSATZ) "
                         "VALUES (?, 1, ?, ?, ?, 15)",
                     {i, QString("%1").arg(i * 10, 3, 10, QChar('0')), QString("Position %1").arg(i), i <= 15 ? "1" : "0"});
    zdb::execute(tr, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Alle')");
    {
        zdb::Query q(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (?, ?, ?, 1, '1')");
        for (int i = 1; i <= 100; ++i) {
            q.bind(0, i).bind(1, QString("Mitarbeiter %1").arg(i)).bind(2, QString::number(1000 + i));
            q.exec();
        }
    }
    {
        zdb::Query q(tr, "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_DATUM, HWK_TEXT, HWK_BETRAG) "
                         "VALUES (?, 1, ?, 4, ?, 'Material', 100)");
        for (int i = 1; i <= 2000; ++i) {
            q.bind(0, i).bind(1, 16 + i % 5).bind(2, QDate(2023, 1, 2).addDays(i % 1000));
            q.exec();
        }
    }
    tr.commit();
    zdb::Transaction t2(db);
    zdb::Query k(t2, "INSERT INTO P" + QString::number(kProNr) + "KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, "
                     "PKO_PPOID, PKO_AZEIT, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN) VALUES (?, ?, ?, ?, ?, ?, 1, 95, 140, ?, ?)");
    zdb::Query z[3] = {zdb::Query(t2), zdb::Query(t2), zdb::Query(t2)};
    for (int j = 0; j < 3; ++j)
        z[j].setSql("INSERT INTO " + TDBZef::ZpoTabelle(kJahre[j]) + " (ZPO_ID, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_TMO, "
                    "ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR) VALUES (?, ?, 'Arbeit', ?, ?, NULL, ?, NULL)");
    for (int i = 1; i <= zeilen; ++i) {
        const int j = i % 3;
        const int kw = 1 + (i / 3) % 52;
        const int ppo = 1 + i % 15;
        const bool spesen = i % 10 == 0;
        k.bind(0, i).bind(1, QString::number(1001 + i % 100)).bind(2, kJahre[j]).bind(3, kw).bind(4, spesen ? 0 : i);
        k.bind(5, ppo).bind(6, spesen ? 1 : 0).bind(7, Decimal(spesen ? 2550 : 0, 2));
        k.exec();
        if (!spesen) {
            z[j].bind(0, i).bind(1, ppo).bind(2, Decimal(200, 2)).bind(3, Decimal(350, 2)).bind(4, Decimal(100, 2));
            z[j].exec();
        }
    }
    t2.commit();
}

// The rows the overview needs, read by bare statements: every field of every row fetched.
qint64 bareAbfragen(zdb::Transaction& tr, qint64* gelesen)
{
    const QString kosten = "P" + QString::number(kProNr) + "KOSTEN";
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    auto lies = [&](const QString& sql) { n += BenchLesen(tr, sql); };
    lies("SELECT PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, PKO_AZEIT, PKO_KOSTEN FROM " + kosten + " WHERE PKO_SPESEN <> 0");
    for (int j : kJahre)
        lies("SELECT K.PKO_ID, K.PKO_PERNR, K.PKO_KW, K.PKO_PPOID, K.PKO_AZEIT, K.PKO_STDSATZ1, Z.ZPO_BEZEICHNUNG, "
             "Z.ZPO_TMO, Z.ZPO_TDI, Z.ZPO_TMI, Z.ZPO_TDO, Z.ZPO_TFR, Z.ZPO_TSA, Z.ZPO_TSO FROM " + kosten + " K JOIN " +
             TDBZef::ZpoTabelle(j) + " Z ON Z.ZPO_ID = K.PKO_ZPOID WHERE K.PKO_JAHR = " + QString::number(j) +
             " AND K.PKO_SPESEN = 0");
    lies("SELECT HWK_PPOID, HWK_DATUM, HWK_TEXT, HWK_BETRAG FROM HWKDATEN WHERE HWK_PROID = 1 AND HWK_HSTID = 4");
    *gelesen = n;
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int zeilen = argc > 1 ? atoi(argv[1]) : 200000;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "kosub.fdb");
        {
            zdb::Database db;
            db.open(pfad);
            zdb::Transaction tr(db);
            zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '2023' WHERE SYS_ID = 60");
            zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '2025' WHERE SYS_ID = 61");
            tr.commit();
        }
        DBBez = pfad;
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        DBZef = new TDBZef(*DM1);
        DBZef->CheckZeitErfassTabellen(true, false);
        DBPro->CheckProKosten(QString::number(kProNr));
        fuelle(DM1->DBProf, zeilen);
        CreatePrintForms(nullptr);

        PfadDB = dir.path();
        AktPwPerNr = "1";
        QDir().mkpath(PfadDB + "/Profiles");
        LineFile::write(PfadDB + "/Profiles/1KosFilter.Ini",
                        {"StartDatum = 01.01.2023", "EndDatum = 31.12.2025", "AktProId = 1"});

        qint64 gelesen = 0;
        const qint64 tBar = bareAbfragen(DM1->IB1, &gelesen);

        KosUbStore store(DM1->IB1);
        KosFilter f;
        store.LadeFilter(f);
        QElapsedTimer t;
        t.start();
        const KosUebersicht u = store.ZeigeKosten(f);
        const qint64 tStore = t.elapsed();

        t.restart();
        auto* fenster = new TKosUbDlg(nullptr);
        fenster->show();
        QApplication::processEvents();
        const qint64 tFenster = t.elapsed();
        const size_t angezeigt = fenster->Zeilen().size();
        delete fenster;

        std::printf("cost rows %d, rows read by the bare queries %lld, overview lines %zu (window %zu)\n", zeilen,
                    static_cast<long long>(gelesen), u.Zeilen.size(), angezeigt);
        std::printf("overview computed: %lld ms\n", static_cast<long long>(tStore));
        std::printf("window opened (filter files, overview, grid): %lld ms\n", static_cast<long long>(tFenster));
        std::printf("bare queries: %lld ms\n", static_cast<long long>(tBar));
        std::printf("ratio window / bare queries: %.2f\n", tBar > 0 ? double(tFenster) / double(tBar) : 0.0);
        FreePrintForms();
        delete DBZef;
        delete DBPro;
        delete DM1;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
