// The hours statistics of a year for the whole firm over a year cost table of 1,000,000 rows
// (default; hours of 200 staff in 12 departments on 8 overhead positions, hours without a
// position and 2,000 customer positions, one row in ten expenses), against the bare grouped query
// over the same rows on the same engine. Prints the times of the statistics (all employees, one
// department, one employee), of opening the window, of the bare query, and the ratio.
//
//   bench_zefsta [cost rows [picture.png]]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "core/print/PrintForms.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include "timerecording/statistics/ZefStaStore.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <ctime>

namespace {

const int kJahr = 2025;

// Wall time and the process's processor time (the embedded engine works in this process): on a
// machine busy with other work the processor time shows what the statement itself costs.
struct Messung {
    QElapsedTimer wand;
    std::clock_t cpu0;
    Messung() : cpu0(std::clock()) { wand.start(); }
    qint64 ms() const { return wand.elapsed(); }
    qint64 cpuMs() const { return qint64(std::clock() - cpu0) * 1000 / CLOCKS_PER_SEC; }
};
struct Zeit {
    qint64 ms = 0, cpu = 0;
};
Zeit zeit(const Messung& m) { return {m.ms(), m.cpuMs()}; }

// The firm's staff, the internal project's overhead positions, customer positions and `zeilen`
// booked rows of the year, written by the engine itself in one block.
void fuelleJahrKosten(zdb::Database& db, int zeilen)
{
    zdb::Transaction tr(db);
    zdb::execute(tr, "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                     "WHILE (i <= 12) DO BEGIN INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (:i, 'Abteilung ' || :i); i = i + 1; END "
                     "i = 1; WHILE (i <= 200) DO BEGIN "
                     "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) "
                     "VALUES (:i, 'Mitarbeiter ' || :i, 1000 + :i, 1 + MOD(:i, 12), '1'); i = i + 1; END "
                     "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (0, 0, 'Intern', 1); "
                     "i = 1; WHILE (i <= 8) DO BEGIN "
                     "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (:i, 0, LPAD(:i * 10, 3, '0'), "
                     "'Gemeinkosten ' || :i); i = i + 1; END "
                     "i = 1; WHILE (i <= 500) DO BEGIN "
                     "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (:i, 100000 + :i, 'Projekt ' || :i, 1); "
                     "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (100 + :i * 4, :i, '100', 'Planung'); "
                     "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (101 + :i * 4, :i, '200', 'Ausführung'); "
                     "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (102 + :i * 4, :i, '300', 'Leitung'); "
                     "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (103 + :i * 4, :i, '400', 'Abschluss'); "
                     "i = i + 1; END END");
    tr.commit();
    zdb::Transaction t2(db);
    zdb::execute(t2, QString("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE r INTEGER; DECLARE ppo INTEGER; BEGIN "
                             "WHILE (i < %1) DO BEGIN "
                             "r = MOD(i, 20); "
                             "IF (r < 3) THEN ppo = 1 + MOD(i / 7, 8); ELSE IF (r = 3) THEN ppo = NULL; "
                             "ELSE ppo = 104 + MOD(i / 13, 2000); "
                             "INSERT INTO J%2KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_ZPOID, JKO_BEZEICHNUNG, JKO_PPOID, "
                             "JKO_AZEIT, JKO_STD, JKO_STDSATZ1, JKO_STDSATZ2, JKO_SPESEN, JKO_KOSTEN, JKO_BUCHDAT) VALUES "
                             "(:i + 1, 1001 + MOD(:i, 200), %2, 1 + MOD(:i / 200, 52), :i + 1, 'Arbeit', :ppo, 1, "
                             "IIF(MOD(:i, 10) = 9, 25.50, 4.25), 110, 150, IIF(MOD(:i, 10) = 9, 1, 0), "
                             "IIF(MOD(:i, 10) = 9, 25.50, 467.50), '2025-06-01'); "
                             "i = i + 1; END END")
                         .arg(zeilen)
                         .arg(kJahr));
    t2.commit();
}

// The floor: the year's hours rows grouped by week and position, every group fetched.
Zeit bareAbfrage(zdb::Transaction& tr, qint64* gruppen)
{
    Messung m;
    *gruppen = BenchLesen(tr, "SELECT JKO_KW, JKO_PPOID, SUM(JKO_STD), SUM(JKO_KOSTEN) FROM J" + QString::number(kJahr) +
                                  "KOSTEN WHERE JKO_SPESEN = 0 GROUP BY JKO_KW, JKO_PPOID");
    return zeit(m);
}

Zeit statistik(int typ, const QString& schluessel, Decimal* stunden)
{
    ZefStaStore store(DM1->IB1);
    const std::vector<ZefStaPosition> pos = store.GkPositionen();
    Messung m;
    const ZefStatistik s = store.Rechne(kJahr, pos, typ, schluessel);
    const Zeit ms = zeit(m);
    Decimal summe(0, 2);
    for (int m = 0; m < 12; ++m) summe += s.GkSumme(m) + s.KundenStunden[size_t(m)];
    *stunden = summe;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int zeilen = argc > 1 ? atoi(argv[1]) : 1000000;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "zefsta.fdb");
        DBBez = pfad;
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        DBPro->CheckJahrKosten(QString::number(kJahr));
        QElapsedTimer tf;
        tf.start();
        fuelleJahrKosten(DM1->DBProf, zeilen);
        std::printf("filled %d cost rows in %lld ms\n", zeilen, static_cast<long long>(tf.elapsed()));
        CreatePrintForms(nullptr);
        // The number formats of a workstation of the firm.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        AktMenNr = 23;
        Men[23].MenRw = true;
        TZefStaDlg::Heute = [] { return QDate(kJahr, 12, 31); };

        qint64 gruppen = 0;
        const Zeit tKalt = bareAbfrage(DM1->IB1, &gruppen);   // reads the table into the cache once
        const Zeit tBar = bareAbfrage(DM1->IB1, &gruppen);
        Decimal h;
        const Zeit tAlle = statistik(0, {}, &h);
        const Decimal alle = h;
        const Zeit tAbteilung = statistik(1, "3", &h);
        const Decimal abteilung = h;
        const Zeit tEiner = statistik(2, "1005", &h);
        const Decimal einer = h;

        Messung m;
        auto* fenster = new TZefStaDlg(nullptr);
        fenster->resize(1500, 800);
        fenster->show();
        QApplication::processEvents();
        const Zeit tFenster = zeit(m);
        // With a file name as second argument: a picture of the window on these rows.
        if (argc > 2) {
            fenster->Filter = {1, "3"};
            fenster->Rechne();
            QApplication::processEvents();
            fenster->grab().save(QString::fromLocal8Bit(argv[2]));
            fenster->ZeigeGraphik(true);
            QApplication::processEvents();
            fenster->grab().save(QString::fromLocal8Bit(argv[2]).replace(".png", "-graphik.png"));
        }
        delete fenster;

        auto zeile = [](const char* was, const Zeit& z, const QString& dazu = {}) {
            std::printf("%-58s %6lld ms (processor %6lld ms)%s\n", was, static_cast<long long>(z.ms),
                        static_cast<long long>(z.cpu), qPrintable(dazu));
        };
        std::printf("cost rows %d, groups of the bare query %lld\n", zeilen, static_cast<long long>(gruppen));
        zeile("bare grouped query, first read:", tKalt);
        zeile("bare grouped query:", tBar);
        zeile("statistics, all employees:", tAlle, "  " + alle.toString() + " hours");
        zeile("statistics, one department:", tAbteilung, "  " + abteilung.toString() + " hours");
        zeile("statistics, one employee:", tEiner, "  " + einer.toString() + " hours");
        zeile("window opened (positions, years, statistics, grid, chart):", tFenster);
        auto quote = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
        std::printf("ratio statistics (all) / bare query: %.2f (processor %.2f)\n", quote(tAlle.ms, tBar.ms),
                    quote(tAlle.cpu, tBar.cpu));
        std::printf("ratio window / bare query: %.2f (processor %.2f)\n", quote(tFenster.ms, tBar.ms),
                    quote(tFenster.cpu, tBar.cpu));
        FreePrintForms();
        delete DBPro;
        delete DM1;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
