#include "BookingSupport.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <stdexcept>

namespace {

// Rows as zeilenVon gives them: pernr;year;week;zpoid;ppoid;factor;amount;rate1;rate2;kind;cost.
const QStringList kJahr2024{
    "100;2024;10;1;10;1.25;8.00;120.00;120.00;0;1200.00",   // 8 h x 120 x 1.25
    "100;2024;10;1;10;1.25;12.50;1.00;1.00;1;12.50",        // expenses: rates 1, no factor
    "200;2024;52;2;12;1.50;10.00;0.00;150.00;0;2250.00",    // internal rate 0: 10 h x 150 x 1.5
};
const QStringList kJahr2025{
    "100;2025;3;1;11;2.00;6.50;95.00;150.00;0;1235.00",     // internal rate 1: the employee's 95, x 2.0
    "100;2025;3;2;10;1.00;12.50;1.00;1.00;1;12.50",         // no hours: only the expenses row
    "300;2025;5;3;13;1.00;4.00;80.00;80.00;0;320.00",       // no rates on the position: the employee's
    "200;2025;7;4;13;1.00;3.00;1.00;1.00;0;3.00",           // no rate anywhere: rates 1 and 1
};

QStringList nur(const QStringList& zeilen, const QStringList& ppo)
{
    QStringList out;
    for (const QString& z : zeilen)
        if (ppo.contains(z.section(';', 4, 4))) out << z;
    return out;
}

} // namespace

TEST_F(BookingTest, RunBooksTheApprovedWeeksOfAllYearsIntoProjectAndYearTables)
{
    standardWochen();
    // A week handed in under a number that no employee has.
    ausfuehren("INSERT INTO Z25DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) VALUES (99999, '999', 4, 2)");
    BuchungsLauf l(*dm, *pro, *zef);
    lauf(l);

    EXPECT_EQ(l.AnzahlWochen(), 7);
    EXPECT_EQ(l.AnzahlPositionen(), 9);
    EXPECT_EQ(l.FehlerErmitteln(), 1);
    EXPECT_EQ(l.FehlerPruefen(), 1);
    EXPECT_EQ(l.VerbuchtePositionen(), 7);
    EXPECT_EQ(l.VerbuchteWochen(), 6);
    EXPECT_FALSE(l.Abgebrochen());

    EXPECT_EQ(zeilenVon("J2024KOSTEN"), kJahr2024);
    EXPECT_EQ(zeilenVon("J2025KOSTEN"), kJahr2025);
    // The project tables hold the same rows, each of its own positions.
    EXPECT_EQ(zeilenVon("P4711KOSTEN"), nur(kJahr2024, {"10", "11"}) + nur(kJahr2025, {"10", "11"}));
    EXPECT_EQ(zeilenVon("P4712KOSTEN"), nur(kJahr2024, {"12", "13"}) + nur(kJahr2025, {"12", "13"}));
    EXPECT_EQ(wert("SELECT MIN(JKO_BUCHDAT) FROM J2025KOSTEN").toDate(), QDate(2025, 6, 18));
    // A project's table booked into has its look-up indexes (made with its key only).
    for (const char* index : {"P4711KOSTEN_POS", "P4711KOSTEN_PERKW", "P4712KOSTEN_POS", "P4712KOSTEN_PERKW"})
        EXPECT_FALSE(wert(QString("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(index)).isNull()) << index;

    struct Woche { int jahr; const char* perNr; int kw; int status; };
    const Woche wochen[] = {
        {2024, "100", 10, 3}, {2024, "200", 52, 3}, {2025, "100", 3, 3}, {2025, "300", 5, 3},
        {2025, "300", 6, 3},   // no lines: booked, nothing written
        {2025, "200", 7, 3},   // a line without any rate: booked at rates 1 and 1
        {2025, "100", 8, 2},   // a line on a position not released: its other line is not booked either
        {2025, "100", 9, 1},   // in check
        {2025, "999", 4, 2},   // unknown employee
    };
    for (const Woche& w : wochen) EXPECT_EQ(statusVon(w.jahr, w.perNr, w.kw), w.status) << w.perNr << " " << w.kw;

    const QString report = l.Report().join('\n');
    EXPECT_TRUE(l.Report().first().startsWith("Fehlerreport vom 18.06.2025 10:25:33"));
    EXPECT_TRUE(report.contains(" Der Mitarbeiter mit der Personalnummer 999 ist in der Mitarbeiterverwaltung nicht erfasst !!"));
    EXPECT_TRUE(report.contains("Folgende Position konnte nicht verbucht werden:\n - Mitarbeiter : Amsler Anna\n"
                                " - Jahr        : 2025\n - Woche       : 8\n - Projekt     : 4712 Brücke\n"
                                " - Position    : 030\n - Grund       : Die Position ist nicht zur Zeiterfassung freigegeben."));
    EXPECT_FALSE(report.contains(" - Woche       : 7"));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());

    // A second run finds the weeks that still wait and books nothing twice.
    BuchungsLauf zweiter(*dm, *pro, *zef);
    lauf(zweiter);
    EXPECT_EQ(zweiter.AnzahlWochen(), 1);
    EXPECT_EQ(zweiter.VerbuchtePositionen(), 0);
    EXPECT_EQ(zeilenVon("J2025KOSTEN"), kJahr2025);

    // Once the position is released, the waiting week is booked whole.
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (14, 14)");
    BuchungsLauf dritter(*dm, *pro, *zef);
    lauf(dritter);
    EXPECT_EQ(statusVon(2025, "100", 8), 3);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN WHERE JKO_KW = 8"), 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM P4712KOSTEN WHERE PKO_KW = 8"), 1);
}

TEST_F(BookingTest, OnlyApprovedWeeksAreCollectedAndYearsWithoutThemAreLeftUntouched)
{
    // Every week table the program makes has its index on the status.
    for (const char* t : {"Z24DATEN", "Z25DATEN", "Z26DATEN"})
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
                         "WHERE I.RDB$RELATION_NAME = ? AND S.RDB$FIELD_NAME = 'ZEF_STATUS' AND S.RDB$FIELD_POSITION = 0",
                         {QString(t)}),
                  1)
            << t;

    // 2024: lines in weeks of every status but 2 (a year without approved weeks). 2025: one
    // approved week beside weeks of the other statuses of the same employee, in a week table
    // without the index (one made by an older program and not yet upgraded).
    struct Woche { int jahr; const char* perNr; int kw; int status; int zpoId; };
    const Woche wochen[] = {
        {2024, "100", 10, 0, 1}, {2024, "100", 11, 1, 2}, {2024, "200", 12, 3, 3}, {2024, "300", 13, 1, 4},
        {2025, "100", 2, 1, 1},  {2025, "100", 3, 2, 2},  {2025, "100", 4, 3, 3},  {2025, "200", 3, 0, 4},
    };
    for (const Woche& w : wochen) {
        zeile(w.jahr, w.zpoId, w.perNr, w.kw, 0, 10, "8.00", "5.00");
        status(w.jahr, w.perNr, w.kw, w.status);
    }
    ausfuehren("DROP INDEX Z25DATEN_STATUS");
    // The booked week's rows from an earlier run.
    pro->CheckJahrKosten("2025");
    ausfuehren("INSERT INTO J2025KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_ZPOID, JKO_PPOID, JKO_STD, JKO_KOSTEN) "
               "VALUES (1, '100', 2025, 4, 3, 10, 8, 960)");

    BuchungsLauf l(*dm, *pro, *zef);
    // The screen is kept alive while the weeks are collected: once per year, up to the end.
    QList<std::pair<int, int>> sammeln;
    l.Fortschritt = [&](int schritt, int wert, int max) {
        if (schritt == 0) sammeln << std::make_pair(wert, max);
    };
    lauf(l);
    EXPECT_EQ(l.AnzahlWochen(), 1);
    ASSERT_EQ(l.Wochen().size(), 1u);
    EXPECT_EQ(l.Wochen()[0].jahr, 2025);
    EXPECT_EQ(l.Wochen()[0].kw, 3);
    EXPECT_EQ(l.VerbuchtePositionen(), 2);
    EXPECT_EQ(sammeln.first(), std::make_pair(0, 2));
    EXPECT_EQ(sammeln.last(), std::make_pair(2, 2));

    for (const Woche& w : wochen)
        EXPECT_EQ(statusVon(w.jahr, w.perNr, w.kw), w.status == 2 ? 3 : w.status) << w.jahr << " " << w.perNr << " " << w.kw;
    // Nothing of 2024 was booked: its cost table was not even made.
    EXPECT_FALSE(zef->TabelleExistiert("J2024KOSTEN"));
    EXPECT_EQ(zeilenVon("J2025KOSTEN"), (QStringList{"100;2025;3;2;10;1.00;8.00;120.00;120.00;0;960.00",
                                                     "100;2025;3;2;10;1.00;5.00;1.00;1.00;1;5.00", "100;2025;4;3;10;;8.00;;;;960.00"}));
    EXPECT_EQ(zeilenVon("P4711KOSTEN").size(), 2);
    EXPECT_TRUE(l.Report().size() == 3) << l.Report().join('\n').toStdString();
}

TEST_F(BookingTest, RunStoppedInTheMiddleLeavesNoHalfBookedWeekAndTheNextRunCompletes)
{
    standardWochen();
    {
        BuchungsLauf l(*dm, *pro, *zef);
        // Ends the run inside the third week's unit, after its rows were written.
        l.VorWochenAbschluss = [](int gebucht) {
            if (gebucht == 2) throw std::runtime_error("Abbruch");
        };
        l.Ermitteln();
        l.Projekttabellen();
        l.Pruefen();
        EXPECT_THROW(l.Verbuchen(), std::runtime_error);
    }
    dm->IB1.commitRetaining();
    // Two weeks booked whole; the third (100, week 3 of 2025) and the rest untouched.
    EXPECT_EQ(zeilenVon("J2024KOSTEN"), kJahr2024);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN"), 0);
    EXPECT_EQ(statusVon(2025, "100", 3), 2);
    EXPECT_EQ(statusVon(2025, "300", 5), 2);
    // Seen from another workstation too: nothing of the third week was committed.
    EXPECT_EQ(testdb::anzahl(*db, "SELECT COUNT(*) FROM J2025KOSTEN"), 0);
    EXPECT_EQ(testdb::anzahl(*db, "SELECT COUNT(*) FROM Z24DATEN WHERE ZEF_STATUS = 3"), 2);

    BuchungsLauf zweiter(*dm, *pro, *zef);
    lauf(zweiter);
    EXPECT_EQ(zweiter.VerbuchteWochen(), 4);
    EXPECT_EQ(zeilenVon("J2024KOSTEN"), kJahr2024);
    EXPECT_EQ(zeilenVon("J2025KOSTEN"), kJahr2025);
    EXPECT_EQ(zeilenVon("P4711KOSTEN").size(), 4);
}

TEST_F(BookingTest, AFailedWeekStopsTheRunWithOneMessageAndKeepsTheBookedWeeks)
{
    standardWochen();
    BuchungsLauf l(*dm, *pro, *zef);
    l.VorWochenAbschluss = [](int gebucht) {
        if (gebucht == 1) throw zdb::Error("Platte voll");
    };
    lauf(l);
    EXPECT_TRUE(l.Abgebrochen());
    EXPECT_EQ(l.VerbuchteWochen(), 1);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(l.Report().join('\n').contains("abgebrochen"));
    EXPECT_EQ(statusVon(2024, "100", 10), 3);
    EXPECT_EQ(statusVon(2024, "200", 52), 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2024KOSTEN"), 2);
}

TEST_F(BookingTest, WeekChangedOrHeldByAnotherWorkstationDuringTheRunIsNotBooked)
{
    standardWochen();
    BuchungsLauf l(*dm, *pro, *zef);
    l.Ermitteln();
    l.Projekttabellen();
    l.Pruefen();
    // Meanwhile: one week is set back to "in check", another is being changed right now (its row
    // held by an open transaction), a line of a third is given more hours, and the approved week
    // without lines beside it gets a line on a position that is not released.
    anderswo("UPDATE Z24DATEN SET ZEF_STATUS = 1 WHERE ZEF_PERNR = '100' AND ZEF_KW = 10");
    auto halter = tdb->attach();
    zdb::Transaction haelt(*halter);
    zdb::execute(haelt, "UPDATE Z24DATEN SET ZEF_ISTSTD = 1 WHERE ZEF_PERNR = '200' AND ZEF_KW = 52");
    anderswo("UPDATE P25DATEN SET ZPO_TSUMME = 9 WHERE ZPO_ID = 3");
    anderswo("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_TSUMME) VALUES (30, '300', 6, 0, 14, 1)");
    l.Verbuchen();
    haelt.rollback();

    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(statusVon(2024, "100", 10), 1);
    EXPECT_EQ(statusVon(2024, "200", 52), 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2024KOSTEN"), 0);
    const QString report = l.Report().join('\n');
    EXPECT_TRUE(report.contains(" Die Woche 10/2024 von Amsler Anna wurde zwischenzeitlich"));
    EXPECT_TRUE(report.contains(" Die Woche 52/2024 von Brunner Beat wurde zwischenzeitlich"));
    // The week is booked with the lines as they are when it is booked.
    EXPECT_EQ(wert("SELECT JKO_STD FROM J2025KOSTEN WHERE JKO_ZPOID = 3").toString(), "9.00");
    EXPECT_EQ(wert("SELECT JKO_KOSTEN FROM J2025KOSTEN WHERE JKO_ZPOID = 3").toString(), "720.00");
    EXPECT_EQ(statusVon(2025, "300", 5), 3);
    // Its neighbour in the same unit cannot be booked now: it alone stays approved, without rows.
    EXPECT_EQ(statusVon(2025, "300", 6), 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN WHERE JKO_KW = 6"), 0);
    EXPECT_TRUE(report.contains(" - Mitarbeiter : Chappuis Carl\n - Jahr        : 2025\n - Woche       : 6"));
    EXPECT_EQ(l.VerbuchteWochen(), 3);
}

TEST_F(BookingTest, ALineMovedMeanwhileToAPositionNoOtherLineUsesIsBookedOnItsProject)
{
    standardWochen();
    position(15, 5, "030", 1, zdb::Value());
    ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (15, 15)");
    BuchungsLauf l(*dm, *pro, *zef);
    l.Ermitteln();
    l.Projekttabellen();
    l.Pruefen();
    // Carl's line of week 5 moves from project 4712 to a position of 4711 that no collected line had.
    anderswo("UPDATE P25DATEN SET ZPO_PPOID = 15 WHERE ZPO_ID = 3");
    l.Verbuchen();
    EXPECT_EQ(statusVon(2025, "300", 5), 3);
    EXPECT_EQ(zeilenVon("J2025KOSTEN").filter(";2025;5;").join('|'), "300;2025;5;3;15;1.00;4.00;120.00;120.00;0;480.00");
    EXPECT_EQ(zeilenVon("P4711KOSTEN").filter(";2025;5;").join('|'), "300;2025;5;3;15;1.00;4.00;120.00;120.00;0;480.00");
    EXPECT_TRUE(zeilenVon("P4712KOSTEN").filter(";2025;5;").isEmpty());
}

TEST_F(BookingTest, ARunIsRefusedWhileAnotherOneWorks)
{
    standardWochen();
    // Another workstation's run is working: this one collects and books nothing.
    {
        zdb::Transaction andererLauf(*db);
        ASSERT_EQ(zdb::execute(andererLauf, "UPDATE BULDATEN SET BUL_START = CURRENT_TIMESTAMP WHERE BUL_ID = 1"), 1);
        BuchungsLauf l(*dm, *pro, *zef);
        lauf(l);
        EXPECT_TRUE(l.Gesperrt());
        EXPECT_EQ(l.AnzahlWochen(), 0);
        EXPECT_TRUE(l.Report().join('\n').contains("an einem anderen Arbeitsplatz"));
        EXPECT_EQ(statusVon(2024, "100", 10), 2);
    }
    // A run of this program holds the others off from its start to the end of its booking.
    BuchungsLauf erster(*dm, *pro, *zef);
    erster.Ermitteln();
    BuchungsLauf zweiter(*dm, *pro, *zef);
    lauf(zweiter);
    EXPECT_TRUE(zweiter.Gesperrt());
    erster.Projekttabellen();
    erster.Pruefen();
    erster.Verbuchen();
    EXPECT_FALSE(erster.Gesperrt());
    EXPECT_EQ(erster.VerbuchteWochen(), 6);
    BuchungsLauf dritter(*dm, *pro, *zef);
    lauf(dritter);
    EXPECT_FALSE(dritter.Gesperrt());
    EXPECT_EQ(dritter.AnzahlWochen(), 1);
    EXPECT_EQ(dritter.VerbuchteWochen(), 0);
    EXPECT_EQ(zeilenVon("J2025KOSTEN"), kJahr2025);
}

TEST_F(BookingTest, ResetRemovesExactlyThatWeeksRowsFromBothTables)
{
    standardWochen();
    // A second booked week of the same employee in the same project, and a row of the same week
    // number in another year.
    zeile(2025, 20, "100", 4, 0, 10, "1.00");
    status(2025, "100", 4, 2);
    BuchungsLauf l(*dm, *pro, *zef);
    lauf(l);
    ausfuehren("UPDATE Z25DATEN SET ZEF_PRUEFER = 'Zaugg Zora' WHERE ZEF_PERNR = '100' AND ZEF_KW = 3");
    const qint64 j25 = anzahl("SELECT COUNT(*) FROM J2025KOSTEN");
    const qint64 p4711 = anzahl("SELECT COUNT(*) FROM P4711KOSTEN");

    BuchDatStore store(*dm, *pro, *zef);
    ASSERT_TRUE(store.Zuruecksetzen(2025, 3, "100"));
    EXPECT_EQ(statusVon(2025, "100", 3), 0);
    EXPECT_TRUE(wert("SELECT ZEF_PRUEFER FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 3").isNull());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN"), j25 - 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM P4711KOSTEN"), p4711 - 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN WHERE JKO_KW = 3"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM P4711KOSTEN WHERE PKO_KW = 4"), 1);
    EXPECT_EQ(zeilenVon("J2024KOSTEN"), kJahr2024);

    // Reset at another workstation meanwhile: the second reset changes nothing and says so.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 0 WHERE ZEF_PERNR = '300' AND ZEF_KW = 5");
    EXPECT_FALSE(store.Zuruecksetzen(2025, 5, "300"));
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM P4712KOSTEN WHERE PKO_KW = 5"), 1);
}

TEST_F(BookingTest, StatusMenuChangesAWeekOnlyWhileItIsAsShown)
{
    BuchDatStore store(*dm, *pro, *zef);
    ausfuehren("UPDATE Z25DATEN SET ZEF_PRUEDAT = '2025-06-01 08:00:00' WHERE ZEF_PERNR = '100' AND ZEF_KW = 20");
    ASSERT_TRUE(store.SetzeStatus(2025, 20, "100", 0, 2));
    EXPECT_EQ(statusVon(2025, "100", 20), 2);
    EXPECT_EQ(wert("SELECT ZEF_PRUEFER FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 20").toString(), "Zaugg Zora");
    EXPECT_EQ(wert("SELECT ZEF_PRUEDAT FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 20").toDateTime(),
              QDateTime(QDate(2025, 6, 18), QTime(0, 0)));
    // Back to "in check": the checker goes, the check date stays.
    ASSERT_TRUE(store.SetzeStatus(2025, 20, "100", 2, 1));
    EXPECT_TRUE(wert("SELECT ZEF_PRUEFER FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 20").isNull());
    EXPECT_EQ(wert("SELECT ZEF_PRUEDAT FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 20").toDateTime().date(),
              QDate(2025, 6, 18));
    // An unknown user checks as "--".
    AktBenId = 77;
    ASSERT_TRUE(store.SetzeStatus(2025, 21, "100", 0, 2));
    EXPECT_EQ(wert("SELECT ZEF_PRUEFER FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 21").toString(), "--");

    // Another workstation handed the week in meanwhile: nothing changes, X-3.
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 1 WHERE ZEF_PERNR = '200' AND ZEF_KW = 22");
    EXPECT_FALSE(store.SetzeStatus(2025, 22, "200", 0, 2));
    EXPECT_EQ(statusVon(2025, "200", 22), 1);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("X-3"));
}

TEST_F(BookingTest, LogAndErrorFilesOfARunAreNamedAfterItsMoment)
{
    EXPECT_EQ(BuchungsLauf::Dateiname(QDateTime(QDate(2017, 12, 14), QTime(10, 25, 33))), "Buchung vom 14_12_2017 10_25_33");
    EXPECT_EQ(BuchungsLauf::Dateiname(QDateTime(QDate(2025, 1, 2), QTime(7, 5, 3))), "Buchung vom 02_01_2025 07_05_03");

    standardWochen();
    BuchungsLauf l(*dm, *pro, *zef);
    lauf(l);
    const QString logOrdner = ordner.filePath("LogFiles");
    ASSERT_TRUE(l.DateienSchreiben(logOrdner, jetzt));
    EXPECT_EQ(l.LogDatei(), logOrdner + "/Buchung vom 18_06_2025 10_25_33.Log");
    QFile log(l.LogDatei());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 9);
    EXPECT_EQ(zeilen[0], "100;2024;10;1;Arbeit 1;10;1.25;8.00;120.00;120.00;0");
    // Of a week that was not booked, only the line that holds it carries the position -1; its
    // other line names its own position.
    EXPECT_TRUE(zeilen.contains("100;2025;8;5;Arbeit 5;-1;1.00;2.00;95.00;95.00;0"));
    EXPECT_TRUE(zeilen.contains("100;2025;8;6;Arbeit 6;10;1.00;5.00;120.00;120.00;0"));
    EXPECT_TRUE(zeilen.contains("200;2025;7;4;Arbeit 4;13;1.00;3.00;1.00;1.00;0"));
    QFile err(l.ErrDatei());
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(err.readAll()).contains("Folgende Position konnte nicht verbucht werden:"));

    // A folder that cannot be written: reported, the booking stays.
    QFile sperre(ordner.filePath("Datei"));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    EXPECT_FALSE(l.DateienSchreiben(ordner.filePath("Datei/LogFiles"), jetzt));
    EXPECT_TRUE(l.ErrDatei().isEmpty());
    EXPECT_EQ(statusVon(2024, "100", 10), 3);
}
