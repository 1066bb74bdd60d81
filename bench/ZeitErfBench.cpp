// The week sheet on a firm's data: 200 employees in 12 departments, 10 years of week rows with
// four lines a week on 1,000 project positions. Measures opening the sheet and paging one week
// forward against the bare queries that read the same rows (week row, lines with position and
// project, holidays, employee). Prints the times and their ratios.
//
//   bench_zeiterf [runs]
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/sheet/ZeitErfDialog.h"
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMitarbeiter = 200;
constexpr int kJahre = 10;
constexpr int kProjekte = 200;
constexpr int kPositionen = 5;

QString perNr(int i) { return QString("P%1").arg(i, 4, 10, QChar('0')); }

// The firm: departments, employees, projects with positions, the yearly tables with their week
// rows, and four lines a week for every employee up to this week.
void FirmaFuellen(zdb::Database& db, int bisJahr, const QDate& heute)
{
    {
        zdb::Transaction tr(db);
        zdb::Query g(tr, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)");
        for (int i = 1; i <= 12; ++i) { g.bind(0, i).bind(1, QString("Abteilung %1").arg(i)); g.exec(); }
        zdb::Query m(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_AKTIV, MAB_GRPID, MAB_ZRFID, MAB_EINTRITT) "
                         "VALUES (?, ?, ?, '1', ?, 2, ?)");
        for (int i = 1; i <= kMitarbeiter; ++i) {
            m.bind(0, i).bind(1, QString("Mitarbeiter %1").arg(i, 3, 10, QChar('0'))).bind(2, perNr(i)).bind(3, 1 + i % 12)
                .bind(4, QDate(bisJahr - kJahre, 1, 1));
            m.exec();
        }
        zdb::Query p(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (?, ?, ?, 1, 5)");
        zdb::Query pp(tr, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (?, ?, ?, ?, 'T')");
        for (int i = 0; i < kProjekte; ++i) {
            p.bind(0, i).bind(1, 1000 + i).bind(2, QString("Projekt %1").arg(i));
            p.exec();
            for (int k = 0; k < kPositionen; ++k) {
                pp.bind(0, i * kPositionen + k + 1).bind(1, i).bind(2, QString("%1").arg(k * 10, 3, 10, QChar('0')))
                    .bind(3, QString("Position %1").arg(k));
                pp.exec();
            }
        }
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {QString::number(bisJahr - kJahre + 1)});
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 61", {QString::number(bisJahr)});
        tr.commit();
    }
    DM1->IBQSys.open();
    DBZef->CheckZeitErfassTabellen(true, true);

    int heuteJahr = 0;
    const int heuteKw = Kw::DatumToKw(heute, heuteJahr);
    for (int jahr = bisJahr - kJahre + 1; jahr <= heuteJahr; ++jahr) {
        const int wochen = jahr == heuteJahr ? heuteKw - 1 : Kw::AnzahlWochen(jahr);
        zdb::Transaction tr(db);
        // Four lines of 2 h a day, Monday to Friday: 40 h a week, as target.
        zdb::Query q(tr, "EXECUTE BLOCK (P VARCHAR(12) = ?, ID0 INTEGER = ?, W INTEGER = ?, S INTEGER = ?) AS "
                         "DECLARE K INTEGER = 1; DECLARE L INTEGER; "
                         "BEGIN WHILE (K <= W) DO BEGIN L = 0; WHILE (L < 4) DO BEGIN "
                         "INSERT INTO " + TDBZef::ZpoTabelle(jahr) + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, "
                         "ZPO_BEZEICHNUNG, ZPO_AZEIT, ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME) VALUES "
                         "(:ID0 + (:K - 1) * 4 + :L, :L, :P, :K, MOD(:S * 7 + :K * 3 + :L * 11, 1000) + 1, 'Arbeit', 100, "
                         "2, 2, 2, 2, 2, 10); L = L + 1; END K = K + 1; END END");
        q.prepare();
        for (int i = 1; i <= kMitarbeiter; ++i) {
            q.bind(0, perNr(i)).bind(1, (i - 1) * 53 * 4 + 1).bind(2, wochen).bind(3, i);
            q.exec();
        }
        zdb::execute(tr, "UPDATE " + TDBZef::ZefTabelle(jahr) + " SET ZEF_SOLLSTD = 40, ZEF_STATUS = 2, "
                         "ZEF_ISTSTD = CASE WHEN ZEF_KW <= ? THEN 40 ELSE 0 END", {wochen});
        tr.commit();
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The rows one load of the sheet reads, by bare statements.
void bar(zdb::Transaction& tr, int jahr, int kw, const QString& nr)
{
    zdb::Query w(tr, "SELECT * FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = ? AND ZEF_KW = ?");
    w.bind(0, nr).bind(1, kw);
    for (w.open(); !w.eof(); w.next()) for (int i = 0; i < w.fieldCount(); ++i) (void)w.field(i);
    zdb::Query z(tr, "SELECT Z.*, P.PPO_POS, P.PPO_BEZEICHNUNG, P.PPO_DLPOS, R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG "
                     "FROM " + TDBZef::ZpoTabelle(jahr) + " Z LEFT JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID "
                     "LEFT JOIN PRODATEN R ON P.PPO_PROID = R.PRO_ID WHERE Z.ZPO_PERNR = ? AND Z.ZPO_KW = ?");
    z.bind(0, nr).bind(1, kw);
    for (z.open(); !z.eof(); z.next()) for (int i = 0; i < z.fieldCount(); ++i) (void)z.field(i);
    zdb::Query f(tr, "SELECT FET_JAHR, FET_MONAT, FET_TAG FROM FETDATEN WHERE FET_JAHR IN (0, ?)");
    f.bind(0, jahr);
    for (f.open(); !f.eof(); f.next()) (void)f.field(0);
    zdb::Query m(tr, "SELECT MAB_ID, MAB_NAME, MAB_ZRFID, MAB_STARTZEF, MAB_EINTRITT FROM MABDATEN WHERE MAB_PERNR = ?");
    m.bind(0, nr);
    for (m.open(); !m.eof(); m.next()) (void)m.field(0);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int laeufe = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "firma.fdb");
        const QDate heute = QDate::currentDate();
        const int bisJahr = heute.year() + 1;
        DBBez = pfad;
        DM1 = new TDM1();
        DBZef = new TDBZef(*DM1);
        QElapsedTimer t;
        t.start();
        FirmaFuellen(DM1->DBProf, bisJahr, heute);
        std::printf("filled: %d employees, %d years, in %lld ms\n", kMitarbeiter, kJahre, static_cast<long long>(t.elapsed()));

        AktMenNr = 12;
        Men[12].MenRw = Men[12].MenRo = true;
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        std::vector<double> oeffnen, blaettern, barOeffnen, barBlaettern;
        for (int r = 0; r < laeufe; ++r) {
            AktPwPerNr = perNr(1 + (r * 37) % kMitarbeiter);
            ZefModus = 0;
            t.restart();
            auto* f = new TZeitErfDlg(nullptr);
            f->resize(1300, 800);
            f->show();
            QApplication::processEvents();
            oeffnen.push_back(t.nsecsElapsed() / 1e6);
            f->GeheZu(heute.year(), 10);
            t.restart();
            f->BtnRechtsClick();
            blaettern.push_back(t.nsecsElapsed() / 1e6);
            f->close();
            QApplication::processEvents();

            int jahr = 0;
            const int kw = Kw::DatumToKw(heute, jahr);
            t.restart();
            bar(DM1->IB1, jahr, kw, AktPwPerNr);
            barOeffnen.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            bar(DM1->IB1, heute.year(), 11, AktPwPerNr);
            barBlaettern.push_back(t.nsecsElapsed() / 1e6);
        }
        // The carry-forward over a year against the bare reading and updating of the same rows.
        std::vector<double> tragen, barTragen;
        const int jahrV = heute.year() - 1;
        for (int r = 0; r < laeufe; ++r) {
            const QString nr = perNr(1 + (r * 53) % kMitarbeiter);
            t.restart();
            DBZef->UpdateGlazFerienJahr(nr, jahrV, 1, false);
            tragen.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            {
                const QString zt = TDBZef::ZefTabelle(jahrV);
                std::vector<std::pair<qint64, Decimal>> zeilen;
                zdb::Query q(DM1->IB1, "SELECT ZEF_ID, ZEF_ISTSTD, ZEF_SOLLSTD FROM " + zt + " WHERE ZEF_PERNR = ? ORDER BY ZEF_KW");
                q.bind(0, nr);
                for (q.open(); !q.eof(); q.next()) zeilen.push_back({q.field(0).toInt(), q.field(1).toDecimal(2) - q.field(2).toDecimal(2)});
                zdb::Query u(DM1->IB1, "UPDATE " + zt + " SET ZEF_GLAZALT = ?, ZEF_GLAZNEU = ?, ZEF_FERALT = ?, ZEF_FERNEU = ? WHERE ZEF_ID = ?");
                u.prepare();
                Decimal s(0, 2);
                for (const auto& z : zeilen) {
                    const Decimal alt = s;
                    s += z.second;
                    u.bind(0, alt).bind(1, s).bind(2, Decimal(0, 2)).bind(3, Decimal(0, 2)).bind(4, z.first);
                    u.exec();
                }
                DM1->IB1.commitRetaining();
            }
            barTragen.push_back(t.nsecsElapsed() / 1e6);
        }
        const double tr = median(tragen), btr = median(barTragen);
        std::printf("carry-forward over a year (median): %.1f ms; bare read and updates: %.1f ms; ratio %.2f\n", tr, btr,
                    btr > 0 ? tr / btr : 0.0);

        const double o = median(oeffnen), b = median(blaettern), bo = median(barOeffnen), bb = median(barBlaettern);
        std::printf("open the sheet (median of %d): %.1f ms; bare queries of its rows: %.2f ms; ratio %.1f\n", laeufe, o,
                    bo, bo > 0 ? o / bo : 0.0);
        std::printf("page one week forward: %.1f ms; bare queries of its rows: %.2f ms; ratio %.1f\n", b, bb,
                    bb > 0 ? b / bb : 0.0);
        delete DBZef;
        DBZef = nullptr;
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
