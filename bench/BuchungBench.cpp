// The booking run on a firm's data: 200 employees with 52 approved weeks of five lines each
// (the firm filler's "approved" part, on 10,000 projects). Measures opening the approval overview
// and the run itself, against the same cost rows and week statuses written by bare prepared
// statements into a copy of the same database. Prints the times, their ratios and the machine's
// load while it ran.
//
//   bench_buchung
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/booking/BuchDatDialog.h"
#include "timerecording/booking/BuchDatStore.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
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
    ~Module()
    {
        delete DBPro;
        DBPro = nullptr;
        delete DBZef;
        DBZef = nullptr;
        delete DM1;
        DM1 = nullptr;
    }
};

// The rows of the run written the bare way: per week its status and its rows, keys counted on
// from the highest, one commit per week (the same unit the run keeps); or all in one commit.
double bar(const QString& pfad, const std::vector<BuchWoche>& wochen, bool jeWoche)
{
    zdb::Database db;
    db.open(pfad);
    zdb::Transaction tr(db);
    std::map<QString, std::unique_ptr<zdb::Query>> ins;
    std::map<QString, qint64> schluessel;
    std::map<int, std::unique_ptr<zdb::Query>> status;
    // Keys and statements are ready before the clock starts.
    for (const BuchWoche& w : wochen) {
        if (!status[w.jahr])
            status[w.jahr] = std::make_unique<zdb::Query>(tr, "UPDATE " + TDBZef::ZefTabelle(w.jahr) +
                                                                  " SET ZEF_STATUS = 3 WHERE ZEF_ID = ? AND ZEF_STATUS = 2");
    }
    auto tabelle = [&](const QString& t, const char* px) -> zdb::Query& {
        auto& q = ins[t];
        if (!q) {
            q = std::make_unique<zdb::Query>(tr, QString("INSERT INTO " + t + " (%1_ID, %1_PERNR, %1_JAHR, %1_KW, %1_ZPOID, "
                                                         "%1_BEZEICHNUNG, %1_PPOID, %1_AZEIT, %1_STD, %1_STDSATZ1, %1_STDSATZ2, "
                                                         "%1_SPESEN, %1_KOSTEN, %1_BUCHDAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                                     .arg(px));
            q->prepare();
            schluessel[t] = zdb::selectValue(tr, QString("SELECT COALESCE(MAX(%1_ID), 0) FROM " + t).arg(px)).toInt() + 1;
        }
        return *q;
    };
    // The project table of each row: its position's project number.
    std::map<qint64, QString> projekt;
    {
        zdb::Query q(tr, "SELECT O.PPO_ID, R.PRO_NUMMER FROM PPODATEN O JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID");
        for (q.open(); !q.eof(); q.next()) projekt[q.field(0).toInt()] = TDBPro::ProKostenTabelle(q.field(1).toString());
    }
    for (const BuchWoche& w : wochen)
        for (const BuchEintrag& e : w.eintraege) {
            tabelle(projekt[e.ppoId.toInt()], "PKO");
            tabelle(TDBPro::JahrKostenTabelle(QString::number(e.jahr)), "JKO");
        }
    QElapsedTimer t;
    t.start();
    for (const BuchWoche& w : wochen) {
        if (!w.gebucht) continue;
        status[w.jahr]->bind(0, w.zefId);
        status[w.jahr]->exec();
        for (const BuchEintrag& e : w.eintraege) {
            for (const auto& [name, px] : {std::pair<QString, const char*>{projekt[e.ppoId.toInt()], "PKO"},
                                           {TDBPro::JahrKostenTabelle(QString::number(e.jahr)), "JKO"}}) {
                zdb::Query& q = *ins[name];
                q.bind(0, schluessel[name]++).bind(1, e.perNr).bind(2, e.jahr).bind(3, e.kw).bind(4, e.zpoId).bind(5, e.text);
                q.bind(6, e.ppoId).bind(7, e.faktor).bind(8, e.menge).bind(9, e.satz1).bind(10, e.satz2);
                q.bind(11, e.art).bind(12, e.kosten()).bind(13, e.datum);
                q.exec();
            }
        }
        if (jeWoche) tr.commitRetaining();
    }
    tr.commit();
    const double ms = BenchMs(t);
    ins.clear();
    status.clear();
    db.close();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    QTemporaryDir dir;
    try {
        const QString pfad = BenchFirma(dir, "firma.fdb", firm::Staff | firm::Weeks | firm::Customers | firm::Projects |
                                                              firm::Approved);
        const QString kopie = dir.filePath("bar.fdb");
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        CreateFmBldDlg();
        AktMenNr = 21;
        Men[21].MenRw = Men[21].MenRo = true;
        PfadDB = dir.filePath("shared");
        QElapsedTimer t;
        {
            Module m(pfad);
            // The projects' cost tables exist in a firm that books every week; making them is
            // timed apart (the run makes those that are missing).
            t.start();
            BuchungsLauf vorher(*DM1, *DBPro, *DBZef);
            vorher.Ermitteln();
            vorher.Projekttabellen();
            DM1->IB1.commit();
            std::printf("cost tables of %d projects and the year made: %.0f ms\n", vorher.AnzahlProjekttabellen(), BenchMs(t));

            // The approval overview of 200 employees, opened on last year's weeks.
            auto* d = new TBuchDatDlg(nullptr);
            t.restart();
            d->resize(1180, 700);
            d->show();
            QApplication::processEvents();
            const double oeffnen = BenchMs(t);
            for (int i = 0; i < 55; ++i) d->BtnLinksClick();   // into last year's approved weeks
            QApplication::processEvents();
            t.restart();
            d->BtnLinksClick();
            const double blaettern = BenchMs(t);
            const QString shot = qEnvironmentVariable("ZELTO_SHOT");
            if (!shot.isEmpty()) d->grab().save(shot + "-uebersicht.png");
            delete d;
            std::printf("approval overview (%d employees x 6 weeks) opened in %.1f ms, one week back %.1f ms\n",
                        200, oeffnen, blaettern);
        }
        const QString kopie2 = dir.filePath("bar2.fdb");
        if (!QFile::copy(pfad, kopie) || !QFile::copy(pfad, kopie2))
            throw zdb::Error("Die Kopie der Datenbank konnte nicht angelegt werden.");

        // The run as the office starts it: the window's button, its panel and progress bars.
        std::vector<BuchWoche> wochen;
        double lauf = 0;
        {
            Module m(pfad);
            auto* d = new TBuchDatDlg(nullptr);
            d->resize(1180, 700);
            d->show();
            QApplication::processEvents();
            TBuchDatDlg::LaufEinrichten = [&](BuchungsLauf& l) {
                auto fortschritt = l.Fortschritt;
                l.Fortschritt = [&, fortschritt](int schritt, int wert, int max) {
                    fortschritt(schritt, wert, max);
                    if (schritt == 3 && wert == max) wochen = l.Wochen();   // every week tried
                };
            };
            t.restart();
            d->BtnVerbuchenClick();
            lauf = BenchMs(t);
            int gebucht = 0, eintraege = 0;
            for (const BuchWoche& w : wochen)
                if (w.gebucht) ++gebucht, eintraege += int(w.eintraege.size());
            std::printf("booked %d weeks, %d entries (%d rows): %s / %s / %s\n", gebucht, eintraege, 2 * eintraege,
                        qPrintable(d->LblBuchungen->text()), qPrintable(d->LblVerbucht->text()), qPrintable(d->LblProStatus->text()));
            const QString shot = qEnvironmentVariable("ZELTO_SHOT");
            if (!shot.isEmpty()) {
                d->grab().save(shot + "-lauf.png");
                d->BtnZurueckClick();
                for (int i = 0; i < 55; ++i) d->BtnLinksClick();
                QApplication::processEvents();
                d->grab().save(shot + "-danach.png");
            }
            delete d;
        }
        const double barWoche = bar(kopie, wochen, true);
        BenchFigur("booking run", lauf, barWoche,
                   "the same cost rows and week statuses by bare prepared statements, one commit per week");
        const double barEins = bar(kopie2, wochen, false);
        BenchFigur("booking run", lauf, barEins, "the same cost rows and week statuses by bare prepared statements, one commit");
        QFile last("/proc/loadavg");
        if (last.open(QIODevice::ReadOnly)) std::printf("load average: %s", last.readLine().constData());
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
