// The booking run on a firm with ten years of history: 200 employees whose weeks of ten years are
// handed in and whose last month is approved (the firm filler's time lines, with this year's cost
// table of 1,000,000 rows and the projects' cost rows that match it). Measures the run as the
// office starts it, through the window's button, against its floor: the bare SQL a careful
// programmer would write for the same result on a copy of the same database (the approved weeks
// and their lines with positions and rates in one indexed read per year, a year without approved
// weeks in one look, the next key of each cost table, the cost rows and week statuses by prepared
// statements, one commit per employee and year as the run keeps). Prints the times, the ratio,
// the rows both wrote and the machine's load while it ran.
//
//   bench_buchung [FIRM.fdb]    (a filled firm database to copy; without it one is filled)
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Decimal.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/booking/BuchDatDialog.h"
#include "timerecording/booking/BuchDatStore.h"
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QLabel>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Module {
    explicit Module(const QString& pfad)
    {
        DBBez = pfad;
        DM1 = new TDM1();
        DBZef = new TDBZef(*DM1);
        DBPro = new TDBPro(*DM1);
        DBZef->CheckZeitErfassTabellen(true, false);   // as at start: the year range
    }
    ~Module() { BenchEnde(); }
};

Decimal dez(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// What the run wrote: rows and cost sum of the year tables, weeks booked.
QString ergebnis(const QString& pfad, int von, int bis)
{
    zdb::Database db;
    db.open(pfad);
    zdb::Transaction tr(db);
    qint64 zeilen = 0, wochen = 0;
    Decimal summe(0, 2);
    for (int j = von; j <= bis; ++j) {
        if (zdb::relationExists(tr, TDBZef::ZefTabelle(j)))
            wochen += zdb::selectValue(tr, "SELECT COUNT(*) FROM " + TDBZef::ZefTabelle(j) + " WHERE ZEF_STATUS = 3").toInt();
        const QString jt = TDBPro::JahrKostenTabelle(QString::number(j));
        if (!zdb::relationExists(tr, jt)) continue;
        zdb::Query q(tr, "SELECT COUNT(*), SUM(JKO_KOSTEN) FROM " + jt);
        q.open();
        zeilen += q.field(0).toInt();
        summe = summe + dez(q.field(1));
    }
    tr.commit();
    db.close();
    return QString("%1 booked weeks, %2 year-table rows, cost sum %3").arg(wochen).arg(zeilen).arg(summe.toString(2));
}

// The floor: the same result by bare SQL. Returns its time in ms.
double boden(const QString& pfad, int von, int bis)
{
    zdb::Database db;
    db.open(pfad);
    QElapsedTimer t;
    t.start();
    zdb::Transaction tr(db);
    const QDate heute = QDate::currentDate();
    struct Zeile {
        qint64 zpoId;
        zdb::Value text, ppoId;
        int azeit;
        Decimal std, sp;
        qint64 proNr;
        Decimal satz1, satz2;
    };
    struct Woche {
        int jahr, kw;
        qint64 zefId;
        QString perNr;
        bool gut = true;
        std::vector<Zeile> zeilen;
    };
    const Decimal eins(100, 2);
    std::vector<Woche> wochen;
    auto lesenAlle = [&] {
        wochen.clear();
        for (int jahr = von; jahr <= bis; ++jahr) {
            const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
            if (!zdb::relationExists(tr, zt)) continue;
            if (zdb::selectValue(tr, "SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM " + zt + " WHERE ZEF_STATUS = 2)").toInt() == 0)
                continue;
            // Weeks, lines, positions, projects, rates and releases in one read.
            zdb::Query q(tr, "SELECT Z.ZEF_ID, Z.ZEF_PERNR, Z.ZEF_KW, P.ZPO_ID, P.ZPO_BEZEICHNUNG, P.ZPO_PPOID, P.ZPO_AZEIT, "
                             "P.ZPO_TSUMME, P.ZPO_SPSUMME, R.PRO_NUMMER, S.STS_ANSATZ, E.ETS_ANSATZ, MS.STS_ANSATZ, "
                             "(SELECT COUNT(*) FROM ZEPDATEN F WHERE F.ZEP_PPOID = P.ZPO_PPOID), M.MAB_ID "
                             "FROM " + zt + " Z LEFT JOIN " + pt + " P ON P.ZPO_PERNR = Z.ZEF_PERNR AND P.ZPO_KW = Z.ZEF_KW "
                             "LEFT JOIN PPODATEN O ON O.PPO_ID = P.ZPO_PPOID LEFT JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID "
                             "LEFT JOIN STSDATEN S ON S.STS_ID = O.PPO_STSID LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                             "LEFT JOIN MABDATEN M ON M.MAB_PERNR = Z.ZEF_PERNR LEFT JOIN STSDATEN MS ON MS.STS_ID = M.MAB_STSID "
                             "WHERE Z.ZEF_STATUS = 2 ORDER BY Z.ZEF_PERNR, Z.ZEF_KW, P.ZPO_POS, P.ZPO_ID");
            for (q.open(); !q.eof(); q.next()) {
                if (q.field(14).isNull()) continue;   // unknown employee
                const qint64 zefId = q.field(0).toInt();
                if (wochen.empty() || wochen.back().zefId != zefId || wochen.back().jahr != jahr)
                    wochen.push_back({jahr, int(q.field(2).toInt()), zefId, q.field(1).toString(), true, {}});
                Woche& w = wochen.back();
                if (q.field(3).isNull()) continue;   // a week without lines
                const Decimal std = dez(q.field(7)), sp = dez(q.field(8));
                if (std <= Decimal(9, 3) && sp <= Decimal(9, 3)) continue;
                if (q.field(13).toInt() == 0 || q.field(9).isNull()) {
                    w.gut = false;
                    continue;
                }
                Decimal s1 = q.field(10).isNull() ? eins : q.field(10).toDecimal(2);
                Decimal s2 = q.field(11).isNull() ? eins : q.field(11).toDecimal(2);
                if (s1 == eins && !q.field(12).isNull()) s1 = q.field(12).toDecimal(2);
                if (s2 == eins) s2 = s1;
                w.zeilen.push_back({q.field(3).toInt(), q.field(4), q.field(5), q.field(6).isNull() ? 100 : int(q.field(6).toInt()),
                                    std, sp, q.field(9).toInt(), s1, s2});
            }
        }
    };
    // Read once before the clock starts, so that the copy's pages are as warm as the program's.
    lesenAlle();
    t.restart();
    lesenAlle();
    const double lesen = BenchMs(t);

    std::map<QString, std::unique_ptr<zdb::Query>> ins;
    std::map<QString, qint64> schluessel;
    std::map<int, std::unique_ptr<zdb::Query>> status;
    auto einfuegen = [&](const QString& tabelle, const char* px, const Woche& w, const Zeile& z, int art) {
        auto& q = ins[tabelle];
        if (!q) {
            q = std::make_unique<zdb::Query>(tr, QString("INSERT INTO " + tabelle + " (%1_ID, %1_PERNR, %1_JAHR, %1_KW, %1_ZPOID, "
                                                         "%1_BEZEICHNUNG, %1_PPOID, %1_AZEIT, %1_STD, %1_STDSATZ1, %1_STDSATZ2, "
                                                         "%1_SPESEN, %1_KOSTEN, %1_BUCHDAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                                     .arg(px));
            schluessel[tabelle] = zdb::selectValue(tr, QString("SELECT COALESCE(MAX(%1_ID), 0) FROM " + tabelle).arg(px)).toInt() + 1;
        }
        const Decimal faktor(z.azeit, 2);
        const Decimal menge = art == 0 ? z.std : z.sp;
        const Decimal s1 = art == 0 ? z.satz1 : eins, s2 = art == 0 ? z.satz2 : eins;
        const Decimal kosten = art == 0 ? (menge * (s1.isZero() ? s2 : s1) * faktor).rescaled(2) : (menge * s1).rescaled(2);
        q->bind(0, schluessel[tabelle]++).bind(1, w.perNr).bind(2, w.jahr).bind(3, w.kw).bind(4, z.zpoId).bind(5, z.text);
        q->bind(6, z.ppoId).bind(7, faktor).bind(8, menge).bind(9, s1).bind(10, s2);
        q->bind(11, art).bind(12, kosten).bind(13, heute);
        q->exec();
    };
    for (size_t i = 0; i < wochen.size(); ++i) {
        const Woche& w = wochen[i];
        if (w.gut) {
            auto& s = status[w.jahr];
            if (!s) s = std::make_unique<zdb::Query>(tr, "UPDATE " + TDBZef::ZefTabelle(w.jahr) + " SET ZEF_STATUS = 3 WHERE ZEF_ID = ? AND ZEF_STATUS = 2");
            s->bind(0, w.zefId);
            s->exec();
            const QString jt = TDBPro::JahrKostenTabelle(QString::number(w.jahr));
            for (const Zeile& z : w.zeilen)
                for (int art : {0, 1}) {
                    if ((art == 0 ? z.std : z.sp) <= Decimal(9, 3)) continue;
                    einfuegen(TDBPro::ProKostenTabelle(QString::number(z.proNr)), "PKO", w, z, art);
                    einfuegen(jt, "JKO", w, z, art);
                }
        }
        // One unit per employee and year.
        if (i + 1 == wochen.size() || wochen[i + 1].perNr != w.perNr || wochen[i + 1].jahr != w.jahr) tr.commitRetaining();
    }
    ins.clear();
    status.clear();
    tr.commit();
    // The run's log: one line per cost row pair, as the program writes it.
    {
        QSaveFile f(QFileInfo(pfad).dir().filePath("boden.Log"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream o(&f);
            for (const Woche& w : wochen)
                for (const Zeile& z : w.zeilen)
                    for (int art : {0, 1})
                        if ((art == 0 ? z.std : z.sp) > Decimal(9, 3))
                            o << w.perNr << ';' << w.jahr << ';' << w.kw << ';' << z.zpoId << ';'
                              << (z.text.isNull() ? QString() : z.text.toString()) << ';' << z.ppoId.toString() << ';'
                              << Decimal(z.azeit, 2).toString(2) << ';' << (art == 0 ? z.std : z.sp).toString(2) << ';'
                              << (art == 0 ? z.satz1 : eins).toString(2) << ';' << (art == 0 ? z.satz2 : eins).toString(2)
                              << ';' << art << '\n';
            o.flush();
            f.commit();
        }
    }
    const double ms = BenchMs(t);
    std::printf("floor: read %.0f ms, wrote %.0f ms\n", lesen, ms - lesen);
    db.close();
    return ms;
}

// The run as the office starts it, on the database at pfad: the window's button, its panel and
// progress bars. Its time in ms; where it went is printed when asked.
double programmLauf(const QString& pfad, QElapsedTimer& t, bool zeigen)
{
    // The run as the office starts it: the window's button, its panel and progress bars.
    double lauf = 0;
    {
        Module m(pfad);
        auto* d = new TBuchDatDlg(nullptr);
        d->resize(1180, 700);
        d->show();
        QApplication::processEvents();
        // Where the run's time goes: the moment each step first shows progress, the end of
        // the booking, and the longest time the window went without repainting.
        double schritte[5] = {0, 0, 0, 0, 0};
        double letzte = 0, stille = 0, fenster = 0;
        TBuchDatDlg::LaufEinrichten = [&](BuchungsLauf& l) {
            auto fortschritt = l.Fortschritt;
            l.Fortschritt = [&, fortschritt](int schritt, int wert, int max) {
                const double jetzt = BenchMs(t);
                if (schritte[schritt] == 0) schritte[schritt] = jetzt;
                stille = std::max(stille, jetzt - letzte);
                letzte = jetzt;
                fortschritt(schritt, wert, max);
                fenster += BenchMs(t) - jetzt;
                if (schritt == 3 && wert == max) schritte[4] = BenchMs(t);
            };
        };
        t.restart();
        d->BtnVerbuchenClick();
        lauf = BenchMs(t);
        stille = std::max(stille, lauf - letzte);
        if (schritte[4] == 0) schritte[4] = schritte[3];
        std::printf("run steps: collected %.0f ms, cost tables %.0f ms, lines checked %.0f ms, booked %.0f ms, "
                    "files and window %.0f ms; longest time without progress %.0f ms; repainting during the steps %.0f ms\n",
                    schritte[1], schritte[2] - schritte[1], schritte[3] - schritte[2], schritte[4] - schritte[3],
                    lauf - schritte[4], stille, fenster);
        if (zeigen) {
            std::printf("window: %s weeks / %s / %s / %s\n", qPrintable(d->LblBuchungen->text()),
                        qPrintable(d->LblPositionen->text()), qPrintable(d->LblVerbucht->text()),
                        qPrintable(d->LblProStatus->text()));
            const QString shot = qEnvironmentVariable("ZELTO_SHOT");
            if (!shot.isEmpty()) d->grab().save(shot + "-lauf.png");
        }
        delete d;
        TBuchDatDlg::LaufEinrichten = nullptr;
    }
    return lauf;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    QTemporaryDir dir;
    try {
        QString pfad;
        if (argc > 1) {
            pfad = dir.filePath("firma.fdb");
            if (!QFile::copy(QString::fromLocal8Bit(argv[1]), pfad))
                throw zdb::Error("Die Datenbank " + QString::fromLocal8Bit(argv[1]) + " konnte nicht kopiert werden.");
            QFile(pfad).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        } else {
            pfad = BenchFirma(dir, "firma.fdb", firm::Staff | firm::Weeks | firm::Customers | firm::Projects |
                                                    firm::TimeLines | firm::YearCosts | firm::Approved);
        }
        const QString kopie = dir.filePath("boden.fdb");
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        CreateFmBldDlg();
        AktMenNr = 21;
        Men[21].MenRw = Men[21].MenRo = true;
        PfadDB = dir.filePath("shared");
        const int bis = QDate::currentDate().year();
        QElapsedTimer t;
        int von = bis;
        {
            Module m(pfad);
            von = std::max(ZefStartJahr > 0 ? ZefStartJahr : 1999, bis - 99);
            // The projects' cost tables exist in a firm that books every week; making those that
            // are missing is timed apart (the run makes them when it needs them).
            t.start();
            BuchungsLauf vorher(*DM1, *DBPro, *DBZef);
            vorher.Ermitteln();
            vorher.Projekttabellen();
            DM1->IB1.commit();
            std::printf("%d years of weeks (%d-%d); %d approved weeks; cost tables of %d projects made or found: %.0f ms\n",
                        bis - von + 1, von, bis, vorher.AnzahlWochen(), vorher.AnzahlProjekttabellen(), BenchMs(t));

            // The approval overview of 200 employees, opened on the last six weeks.
            auto* d = new TBuchDatDlg(nullptr);
            t.restart();
            d->resize(1180, 700);
            d->show();
            QApplication::processEvents();
            const double oeffnen = BenchMs(t);
            t.restart();
            d->BtnLinksClick();
            const double blaettern = BenchMs(t);
            d->BtnRechtsClick();
            const QString shot = qEnvironmentVariable("ZELTO_SHOT");
            if (!shot.isEmpty()) d->grab().save(shot + "-uebersicht.png");
            delete d;
            std::printf("approval overview (200 employees x 6 weeks) opened in %.1f ms, one week back %.1f ms\n", oeffnen, blaettern);
        }
        // The machine is shared: the run and its floor each five times on fresh copies, the
        // best of each counts (the same rows written: the sums printed after round 1).
        const QString programm = dir.filePath("programm.fdb");
        double lauf = 0, bar = 0;
        for (int runde = 1; runde <= 5; ++runde) {
            QFile::remove(programm);
            QFile::remove(kopie);
            if (!QFile::copy(pfad, programm) || !QFile::copy(pfad, kopie))
                throw zdb::Error("Die Kopie der Datenbank konnte nicht angelegt werden.");
            // Turn about which goes first: the engine still writes out the pages of the one
            // before while the next starts.
            double l = 0, b = 0;
            if (runde % 2 == 0) l = programmLauf(programm, t, false);
            b = boden(kopie, von, bis);
            if (runde % 2 == 1) l = programmLauf(programm, t, runde == 1);
            if (runde == 1) {
                std::printf("program: %s\n", qPrintable(ergebnis(programm, von, bis)));
                std::printf("floor:   %s\n", qPrintable(ergebnis(kopie, von, bis)));
            }
            std::printf("round %d: run %.0f ms, floor %.0f ms\n", runde, l, b);
            lauf = runde == 1 ? l : std::min(lauf, l);
            bar = runde == 1 ? b : std::min(bar, b);
        }
        BenchFigur("booking run of ten years' history (best of 5)", lauf, bar,
                   "approved weeks with lines, positions and rates in one indexed read per year (one look for a year "
                   "without), next keys, cost rows and statuses by prepared statements, one commit per employee and year, "
                   "the log file");
        QFile last("/proc/loadavg");
        if (last.open(QIODevice::ReadOnly)) std::printf("load average: %s", last.readLine().constData());
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
