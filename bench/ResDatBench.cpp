// The absence planner of a firm: 200 staff in 12 departments, one of them with 60 active
// employees, and ten years of absences from the firm filler (a dozen and a few overlapping ones
// per employee and year). How
// long the planner takes to open on that department's month and to repaint it, against the bare
// queries of the same rows (employees, the month's absences, holidays, type colours) on the same
// embedded engine. Targets: open under 300 ms, repaint under 30 ms.
//
//   bench_resdat [staff] [years]
#include "FirmFiller.h"
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MonthPlanner.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FetStore.h"
#include "timerecording/absences/ResDatDialog.h"
#include "timerecording/absences/ResDatStore.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <cstdio>

namespace {

// The firm's staff and absences; then one department takes 60 of the active employees. Its name.
QString fuellen(const QString& pfad, int staff, int jahre, qint64* zeilen)
{
    firm::FirmScale scale;
    scale.staff = staff;
    scale.years = jahre;
    firm::FirmFiller f(pfad, scale);
    f.fill(firm::Staff | firm::Absences);
    *zeilen = 0;
    for (const firm::PartReport& r : f.report())
        if (r.name == "absences") *zeilen = r.rows;
    zdb::Database db;
    db.open(pfad);
    zdb::Transaction tr(db);
    zdb::execute(tr, "UPDATE MABDATEN SET MAB_GRPID = 2 WHERE MAB_GRPID = 1");
    zdb::execute(tr, "UPDATE MABDATEN SET MAB_GRPID = 1 WHERE MAB_ID IN "
                     "(SELECT FIRST 60 MAB_ID FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_ID)");
    const QString name = zdb::selectValue(tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = 1").toString();
    tr.commit();
    return name;
}

// The same rows by bare statements: the department's employees, the month's absences, its
// holidays and the type colours.
qint64 bare(const QString& abteilung, int jahr, int monat, int* absenzen)
{
    QElapsedTimer t;
    t.start();
    const QDate erster(jahr, monat, 1);
    int n = 0;
    zdb::Query m(DM1->IB1, "SELECT M.MAB_ID, M.MAB_NAME FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                           "WHERE M.MAB_AKTIV = '1' AND G.GRP_NAME = ? ORDER BY M.MAB_NAME");
    m.bind(0, abteilung);
    for (m.open(); !m.eof(); m.next()) ++n;
    zdb::Query a(DM1->IB1, "SELECT * FROM ABSDATEN WHERE ABS_START < ? AND ABS_ENDE >= ?");
    a.bind(0, QDateTime(erster.addMonths(1), QTime(0, 0))).bind(1, QDateTime(erster, QTime(0, 0)));
    *absenzen = 0;
    for (a.open(); !a.eof(); a.next()) {
        for (int i = 0; i < a.fieldCount(); ++i) (void)a.field(i);
        ++*absenzen;
    }
    zdb::Query f(DM1->IB1, "SELECT FET_TAG FROM FETDATEN WHERE FET_MONAT = ? AND (FET_JAHR = ? OR FET_JAHR = 0)");
    f.bind(0, monat).bind(1, jahr);
    for (f.open(); !f.eof(); f.next()) ++n;
    zdb::Query c(DM1->IB1, "SELECT ABT_ID, ABT_FARBE FROM ABTDATEN");
    for (c.open(); !c.eof(); c.next()) ++n;
    return t.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int staff = argc > 1 ? atoi(argv[1]) : 200;
    const int jahre = argc > 2 ? atoi(argv[2]) : 10;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchDatenbank(dir, "res.fdb");
        qint64 zeilen = 0;
        const QString abteilung = fuellen(pfad, staff, jahre, &zeilen);
        DBBez = pfad;
        CreateFmBldDlg();
        DM1 = new TDM1();
        DBMab = new TDBMab(*DM1);
        Men[14].MenRw = true;
        AktMenNr = 14;
        const QDate heute = QDate::currentDate();
        const int index = (heute.year() - 2016) * 12 + heute.month() - 1;

        int absenzen = 0;
        bare(abteilung, heute.year(), heute.month(), &absenzen);   // warm the cache as the window's run will be
        const qint64 bareUs = bare(abteilung, heute.year(), heute.month(), &absenzen);

        // Opening: the window, the department chosen, its month loaded and painted once.
        QElapsedTimer t;
        t.start();
        auto* w = new TResDatDlg(nullptr);
        const qint64 erstelltUs = t.nsecsElapsed() / 1000;
        w->resize(1500, 950);
        w->CB0->setCurrentIndex(w->CB0->findText(abteilung));
        w->LadeMitarbeiter();
        w->MonatWaehlen(index);
        w->show();
        w->Planner1->viewport()->repaint();
        QCoreApplication::processEvents();
        const qint64 oeffnenUs = t.nsecsElapsed() / 1000;

        // The data part alone: the rows and the month as a department change and a month change read them.
        t.restart();
        w->LadeMitarbeiter();
        w->MonatWaehlen(index);
        const qint64 datenUs = t.nsecsElapsed() / 1000;

        if (qEnvironmentVariableIsSet("ZELTO_BENCH_DETAIL")) {
            QElapsedTimer u;
            u.start();
            ResDatStore::Mitarbeiter(abteilung);
            std::printf("    employees %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            ResDatStore::LadeMonat(heute.year(), heute.month());
            std::printf("    month's absences %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            ResDatStore::Absenzen();
            std::printf("    copied %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            FetStore::TageImMonat(heute.year(), heute.month());
            ResDatStore::FeiertagsFarbe();
            ResDatStore::Farben();
            std::printf("    holidays and colours %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            w->LadeMitarbeiter();
            std::printf("    rows %.1f ms\n", u.nsecsElapsed() / 1e6);
            u.restart();
            w->MonatWaehlen(index);
            std::printf("    month %.1f ms\n", u.nsecsElapsed() / 1e6);
        }
        const int runden = 20;
        t.restart();
        for (int i = 0; i < runden; ++i) w->Planner1->viewport()->repaint();
        const qint64 malenUs = t.nsecsElapsed() / 1000 / runden;

        std::printf("absence planner, %d staff, %d years, %lld absences and holidays; department of %d, %d absences in the month\n",
                    staff, jahre, (long long)zeilen, w->Planner1->positionCount(), absenzen);
        std::printf("  open (window, month, first paint): %7.1f ms\n", oeffnenUs / 1000.0);
        std::printf("  reading rows and month:            %7.1f ms   bare queries %6.1f ms   ratio %.1f\n",
                    datenUs / 1000.0, bareUs / 1000.0, bareUs ? double(datenUs) / bareUs : 0.0);
        std::printf("  of it the window's creation:       %7.1f ms\n", erstelltUs / 1000.0);
        std::printf("  open against the bare queries:     ratio %.1f\n", bareUs ? double(oeffnenUs) / bareUs : 0.0);
        std::printf("  repaint:                           %7.2f ms\n", malenUs / 1000.0);
        std::printf("  targets: open < 300 ms %s, repaint < 30 ms %s\n", oeffnenUs < 300000 ? "met" : "MISSED",
                    malenUs < 30000 ? "met" : "MISSED");
        delete w;
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
