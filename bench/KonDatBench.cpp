// The address book for a firm with 10,000 companies and 30,000 contact persons (a third of them
// with categories): how long the window takes to open in the company view and in the person view,
// and how long a category filter takes to answer, against the bare queries of the same rows on
// the same embedded engine. The program is started and logged in as ZeltoMain does; opening is
// timed from the click until the window is painted with its rows, on the first opening after the
// start and on later ones, beside the rows' floor (reading, no window). Targets: opening under
// 300 ms, the first opening too, the person view under 500 ms, a category filter under 200 ms.
//
//   bench_kondat [companies]
//   bench_kondat DATABASE.fdb      (a copy of an existing firm's database, e.g. /work/firm/firm.fdb)
#include "core/app/MainForm.h"
#include "BenchProgramm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/Database.h"
#include "projects/addresses/KonDatDialog.h"
#include "projects/addresses/KonDatStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <algorithm>
#include <cstdio>

namespace {

// The rows of the view read by bare queries, every field of every row fetched.
double bareQueries(zdb::Transaction& tr, bool personen)
{
    QElapsedTimer t;
    t.start();
    if (personen) {
        BenchLesen(tr, "SELECT KON_ID, LFB_STATUS, KON_FIRMA, KON_ORT, KON_TEL FROM KONLFB");
        BenchLesen(tr, "SELECT KOP_KONID, KOP_ID, KOP_NAME FROM KOPDATEN");
        BenchLesen(tr, "SELECT S.KAS_KOPID, S.KAS_KATID, K.KAT_NAME FROM KASDATEN S "
                             "JOIN KATDATEN K ON K.KAT_ID = S.KAS_KATID ORDER BY S.KAS_KOPID, K.KAT_NAME, K.KAT_ID");
    } else {
        BenchLesen(tr, "SELECT KON_ID, LFB_STATUS, KON_FIRMA, KON_ZUSATZ, KON_STRASSE, KON_PLZ, KON_ORT, "
                             "KON_TEL, KON_FAX FROM KONLFB");
    }
    tr.commitRetaining();
    return BenchMs(t);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    BenchProgrammApp app(argc, argv, dir);
    TStartUp start;
    firm::FirmScale umfang;
    const QString quelle = argc > 1 && QString(argv[1]).endsWith(".fdb", Qt::CaseInsensitive) ? QString(argv[1]) : QString();
    if (argc > 1 && quelle.isEmpty()) umfang.companies = atoi(argv[1]);

    try {
        const QString pfad = quelle.isEmpty() ? BenchFirma(dir, "kon.fdb", firm::Addresses, umfang)
                                              : BenchKopie(dir, quelle, "kon.fdb");
        double bareFirmen = 0;
        {
            // Before the start, on an attachment of its own: the person view for list type 1 of the
            // user "admin", who logs in as user 1 (one contact-person column among the company columns), and the floor.
            zdb::Database db;
            db.open(pfad);
            zdb::Transaction tr(db), proc(db);
            KonDatStore(tr, proc).AuswahlSpeichern(1, "KON", 1,
                {{1, {}, {}, 200}, {20, {}, {}, 150}, {5, {}, {}, 130}, {22, {}, {}, 110}, {26, {}, {}, 160}});
            tr.commit();
            proc.commit();
            zdb::Transaction lesen(db);
            bareQueries(lesen, false);   // warms the engine's cache as the program finds it
            bareFirmen = BenchBesteVon(3, [&] { return bareQueries(lesen, false); });
            lesen.commit();
        }

        const double gestartet = BenchProgrammStarten(start, dir, pfad);
        std::printf("the program started and logged in: %.0f ms\n", gestartet);
        QWidget* fenster = nullptr;
        const double oeffnen = BenchKlick(7, "Sg1", &fenster);
        BenchAlleSchliessen();
        const double spaeter = BenchBesteVon(3, [] {
            const double ms = BenchKlick(7, "Sg1");
            BenchAlleSchliessen();
            return ms;
        });
        BenchKlick(7, "Sg1", &fenster);
        auto* w = qobject_cast<TKonDatDlg*>(fenster);
        if (!w) throw zdb::Error("Die Adresskartei wurde nicht geöffnet.");
        auto* sg1 = w->findChild<StringGrid*>("Sg1");
        auto* cb0 = w->findChild<QComboBox*>("CB0");
        auto* clb1 = w->findChild<QListWidget*>("CLB1");
        const int zeilenFirmen = sg1->rowCount() - 2;
        const int firmen = int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM KONDATEN").toInt());
        const int kontakte = int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM KOPDATEN").toInt());
        QElapsedTimer t;

        // The person view: the median of five switches from the company view.
        QList<double> bare, mal;
        for (int i = 0; i < 5; ++i) {
            bare << bareQueries(DM1->IB1, true);
            if (i > 0) {
                cb0->setCurrentIndex(0);
                QCoreApplication::processEvents();
            }
            t.restart();
            cb0->setCurrentIndex(1);
            QCoreApplication::processEvents();
            mal << BenchMs(t);
        }
        std::sort(bare.begin(), bare.end());
        std::sort(mal.begin(), mal.end());
        const double barePersonen = bare[2];
        const double personen = mal[2];
        const int zeilenPersonen = sg1->rowCount() - 2;

        // The category filter as the user sets it: "Ohne Kategorie" cleared (the persons with a
        // category stay), then all cleared and one ticked (the persons of that category).
        auto eintrag = [clb1](const QString& name) {
            for (int i = 0; i < clb1->count(); ++i)
                if (clb1->item(i)->text() == name) return clb1->item(i);
            return static_cast<QListWidgetItem*>(nullptr);
        };
        const QString kategorie = zdb::selectValue(DM1->IB1, "SELECT KAT_NAME FROM KATDATEN WHERE KAT_ID = 5").toString();
        if (!eintrag("Ohne Kategorie") || !eintrag(kategorie)) throw zdb::Error("Die Kategorien fehlen in der Datenbank.");
        t.restart();
        eintrag("Ohne Kategorie")->setCheckState(Qt::Unchecked);
        QCoreApplication::processEvents();
        const qint64 filterOhne = t.elapsed();
        const int sichtbarOhne = w->SichtbareEintraege();
        w->findChild<QAction*>("PmAlleAus")->trigger();
        QCoreApplication::processEvents();
        t.restart();
        eintrag(kategorie)->setCheckState(Qt::Checked);
        QCoreApplication::processEvents();
        const qint64 filterEine = t.elapsed();
        const int sichtbarEine = w->SichtbareEintraege();
        const qint64 filter = qMax(filterOhne, filterEine);

        std::printf("address book, %d companies, %d contact persons\n", firmen, kontakte);
        BenchOeffnungen(qPrintable(QString("address book, company view (%1 rows)").arg(zeilenFirmen)), oeffnen, spaeter,
                        bareFirmen,
                        "the rows' floor (reading, no window): SELECT of the company view KONLFB, every field of every row "
                        "fetched, best of 3");
        BenchFigur(qPrintable(QString("person view, median of 5 (%1 rows)").arg(zeilenPersonen)), personen, barePersonen,
                   "SELECT of the companies (KONLFB), the persons and the category assignments, every field fetched");
        std::printf("category filter, one cleared (%d shown): %lld ms\n", sichtbarOhne, (long long)filterOhne);
        std::printf("category filter, one ticked (%d shown):  %lld ms\n", sichtbarEine, (long long)filterEine);
        std::printf("targets: open < 300 ms %s (first open %s), person view < 500 ms %s, filter < 200 ms %s\n",
                    oeffnen < 300 && spaeter < 300 ? "met" : "MISSED", oeffnen < 300 ? "met" : "MISSED",
                    personen < 500 ? "met" : "MISSED", filter < 200 ? "met" : "MISSED");
        BenchAlleSchliessen();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
