// The hours statistics: the weeks of each month, the figures of a department and of one
// employee checked against sums worked out here, empty months and unknown scopes, browsing years
// without creating tables, the scope filter from the window, and the chart.
#include "StatistikFixture.h"
#include "core/app/MainForm.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "core/scope/AswFilDialog.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

namespace {

// Checks the hours statistics at two levels: the week ranges and percentages of ZefStaStore by
// direct calls, and the window by opening it on the fixture's bookings and reading its grid, its
// Statistik() and its chart. A changed Filter takes effect with the next Rechne, which only starts
// the reading; the figures may be read once warte has seen Laedt() turn false. In the grid,
// columns 2 to 13 are the months and column 14 is the year. The overhead positions start at row 2,
// so the row numbers of the sums below them depend on how many positions there are.
TEST(ZefStaWochen, MonthsTakeTheWeeksThatEndInThem)
{
    struct Fall { int jahr, monat, von, bis; const char* warum; };
    // A month ends with the week that holds its last day, and the next month starts one week
    // later: 30 April 2025 lies in week 18, so April ends at 18 and May starts at 19. December
    // cannot take the week number of its last day when that is week 1 of the next year; it then
    // ends at 53.
    const Fall faelle[] = {
        {2025, 1, 1, 5, "January always starts with week 1"},
        {2025, 4, 15, 18, "30 April is a Wednesday: its week, with 1-4 May, counts in April"},
        {2025, 5, 19, 22, "May starts one week later"},
        {2025, 12, 49, 53, "31 December is a Wednesday (week 1 of 2026): December runs to 53"},
        {2024, 12, 49, 53, "31 December 2024 is a Tuesday"},
        {2026, 12, 50, 53, "2026 has 53 weeks: 31 December is in week 53 itself"},
        {2021, 1, 1, 4, "1 January 2021 lies in week 53 of 2020; 31 January is in week 4"},
        {2021, 12, 49, 52, "31 December 2021 is a Friday of week 52"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        const auto w = ZefStaStore::Wochenbereiche(f.jahr);
        EXPECT_EQ(w[size_t(f.monat - 1)].Von, f.von);
        EXPECT_EQ(w[size_t(f.monat - 1)].Bis, f.bis);
    }
    // Without gaps or overlaps from week 1 on.
    const auto w = ZefStaStore::Wochenbereiche(2025);
    // Starts at February, as January has no month before it. A gap would lose a week's bookings,
    // an overlap would count them twice.
    for (int m = 1; m < 12; ++m) EXPECT_EQ(w[size_t(m)].Von, w[size_t(m - 1)].Bis + 1);
}

TEST(ZefStaProzent, RoundsHalfAwayFromZero)
{
    // Decimal takes the digits and the number of decimals, so this is 30.00 of 42.00.
    EXPECT_EQ(ZefStaStore::Prozent(Decimal(3000, 2), Decimal(4200, 2)).toString(), "71.43");   // 71.428..
    EXPECT_EQ(ZefStaStore::Prozent(Decimal(1, 2), Decimal(8, 2)).toString(), "12.50");
    EXPECT_EQ(ZefStaStore::Prozent(Decimal(0, 2), Decimal(1600, 2)).toString(), "0.00");
    // A total of zero gives 0.00 instead of a division by zero.
    EXPECT_EQ(ZefStaStore::Prozent(Decimal(5, 2), Decimal(0, 2)).toString(), "0.00");
}

TEST_F(StatistikTest, TheWindowLaysOutItsRowsFromTheOverheadPositions)
{
    oeffne();
    ASSERT_EQ(fenster->AnzGkPos(), 4);   // "000" and the three positions of the internal project
    // Two heading rows, four positions and fourteen rows after them make 20, so the last row is
    // 19. The row numbers in these tests hold for four positions.
    EXPECT_EQ(fenster->Sg1->rowCount(), 4 + 16);
    EXPECT_EQ(zelle(0, 2), "[000]");
    EXPECT_EQ(zelle(1, 2), "Nicht zugeordnete Position");
    EXPECT_EQ(zelle(0, 5), "[030]");
    EXPECT_EQ(zelle(0, 7), "Summe Gk-Stunden");
    EXPECT_EQ(zelle(1, 10), "Kundenprojekte [Std.]");
    EXPECT_EQ(zelle(0, 14), "Produktivität in %");
    EXPECT_EQ(zelle(1, 16), "Int. Kosten Gk-Positione [CHF]");
    EXPECT_EQ(zelle(0, 19), "Summe Kosten Dienstleistungen [CHF]");
    EXPECT_EQ(zelle(2, 0), "Januar");
    // Column = month + 1: April is column 5.
    EXPECT_EQ(zelle(5, 1), "KW 15-18");
    EXPECT_EQ(zelle(13, 1), "KW 49-53");
    EXPECT_EQ(fenster->Caption(), "Statistik Zeiterfassung alle Mitarbeiter");
    EXPECT_EQ(fenster->CB0->currentText(), "2025");
    EXPECT_EQ(fenster->CB0->itemText(0), "2023");   // the year list starts at setting 60
    EXPECT_TRUE(fenster->Chart1View->isHidden());
}

TEST_F(StatistikTest, ADepartmentsFiguresAddUpAsWorkedOutByHand)
{
    oeffne();
    // Scope 1 is a department, 2 an employee, 0 everybody; the key is text in each case.
    fenster->Filter = {1, "1"};   // "Bau": Anna and Beat
    rechne();
    EXPECT_EQ(fenster->Caption(), "Statistik Zeiterfassung Mitarbeitergruppe Bau");
    const int jan = 2, apr = 5, mai = 6, dez = 13, summe = 14;
    struct Fall { int c, r; QString text; const char* warum; };
    // The year's percentage comes from the year's sums, 70 / 98 = 71.43, and not from the mean of
    // the months, which would be (71.43 + 100 + 0) / 3 = 57.14. A figure of zero shows as an empty
    // cell, but the percentage shows 0.00 as soon as the month has hours at all, as in May with 16
    // overhead hours.
    const Fall faelle[] = {
        {jan, 2, "4.00", "Beat's hours without a position"},
        {jan, 3, "8.00", "Anna's overhead 010"},
        {jan, 7, "12.00", "overhead sum: 4 + 8"},
        {jan, 9, "12.00", "the overhead sum again"},
        {jan, 10, "30.00", "customer hours (the factor does not change hours)"},
        {jan, 12, "42.00", "total"},
        {jan, 14, "71.43", "30 / 42"},
        {jan, 16, geld("1'160"), "overhead costs 8 x 100 + 4 x 90"},
        {jan, 17, geld("3'750"), "customer costs 30 x 100 x 1.25"},
        {jan, 19, geld("4'910"), "all costs"},
        {apr, 10, "40.00", "the week of 30 April counts in April"},
        {apr, 14, "100.00", "only customer hours"},
        {mai, 4, "16.00", "Beat's overhead 020 in week 19"},
        {mai, 14, "0.00", "hours but none on customers"},
        {mai, 10, "", "no customer hours: empty, not zero"},
        {dez, 12, "", "Carla is not in the department"},
        {summe, 2, "4.00", "year: without position"},
        {summe, 7, "28.00", "year: overhead 4 + 8 + 16"},
        {summe, 10, "70.00", "year: customer 30 + 40"},
        {summe, 12, "98.00", "year: total"},
        {summe, 14, "71.43", "year: 70 / 98"},
        {summe, 16, geld("2'600"), "year: overhead costs 1160 + 1440"},
        {summe, 17, geld("7'750"), "year: customer costs 3750 + 4000"},
        {summe, 19, geld("10'350"), "year: all costs"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(zelle(f.c, f.r), f.text);
    }
    // A month without any booking shows nothing at all.
    for (int r = 2; r < fenster->Sg1->rowCount(); ++r) EXPECT_EQ(zelle(3, r), "") << "February, row " << r;
}

TEST_F(StatistikTest, OneEmployeesFiguresLeaveOutExpensesAndVanishedPositions)
{
    oeffne();
    fenster->Filter = {2, "201"};   // Carla
    rechne();
    EXPECT_EQ(fenster->Caption(), "Statistik Zeiterfassung Mitarbeiter Carla Frei");
    const ZefStatistik& s = fenster->Statistik();
    // The first index is the overhead row, with 0 for "000", the second the month from 0: [3][11]
    // is 030 in December.
    EXPECT_EQ(s.GkStunden[3][11], d("5.50"));   // 030 in December, the 12.00 expenses left out
    EXPECT_EQ(s.KundenStunden[11], d("20.00"));
    // 5.50 hours x 120.00.
    EXPECT_EQ(s.GkKosten[11], d("660.00"));
    EXPECT_EQ(s.KundenKosten[11], d("2400.00"));
    // A position number that no longer exists is not the same as none: Beat's row without a
    // position counts under "000", while these 7 hours are left out of the overhead too.
    EXPECT_EQ(s.KundenStunden[2], d("0"));      // March: the row on position 99 counts nowhere
    EXPECT_EQ(zelle(13, 12), "25.50");
    EXPECT_EQ(zelle(13, 14), "78.43");          // 20 / 25.5
    EXPECT_EQ(zelle(14, 19), geld("3'060"));
    for (int r = 2; r < fenster->Sg1->rowCount(); ++r) EXPECT_EQ(zelle(4, r), "") << "March, row " << r;
}

TEST_F(StatistikTest, AllEmployeesAndTheSumsOfTheWholeFirm)
{
    oeffne();
    const ZefStatistik& s = fenster->Statistik();
    Decimal gk(0, 2), kunden(0, 2);
    for (int m = 0; m < 12; ++m) {
        gk += s.GkSumme(m);
        kunden += s.KundenStunden[size_t(m)];
    }
    EXPECT_EQ(gk, d("33.50"));       // 4 + 8 + 16 + 5.5
    EXPECT_EQ(kunden, d("90.00"));   // 30 + 40 + 20
    // 33.50 + 90.00. The 7 hours on the deleted position are missing here as well.
    EXPECT_EQ(zelle(14, 12), "123.50");
}

TEST_F(StatistikTest, AnUnknownScopeShowsUnknownAndNoFigures)
{
    oeffne();
    struct Fall { AswFilter f; const char* titel; };
    const Fall faelle[] = {
        {{2, "999"}, "Statistik Zeiterfassung Mitarbeiter *unbekannt"},
        {{1, "77"}, "Statistik Zeiterfassung Mitarbeitergruppe *unbekannt"},
        {{1, "0"}, "Statistik Zeiterfassung Mitarbeitergruppe *unbekannt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        fenster->Filter = f.f;
        rechne();
        EXPECT_EQ(fenster->Caption(), f.titel);
        // Rows 0 and 1 and columns 0 and 1 hold headings and labels, which stay; the months and
        // the year column must be empty.
        for (int r = 2; r < fenster->Sg1->rowCount(); ++r)
            for (int c = 2; c <= 14; ++c) EXPECT_EQ(zelle(c, r), "") << c << "/" << r;
    }
}

TEST_F(StatistikTest, BrowsingToAYearWithoutItsTableShowsNothingAndCreatesNothing)
{
    oeffne();
    ASSERT_FALSE(tabelle("J2024KOSTEN"));
    QWidget* zurueck = fenster->ToolBar1->widgetForAction(fenster->BtnPrev);
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(fenster->CB0->currentText(), "2024");
    // The year box changes with the click, but Jahr may follow later. Calling warte straight away
    // could find nothing loading yet and let the old year's figures through, so the test first
    // waits for Jahr.
    QTRY_COMPARE_WITH_TIMEOUT(fenster->Jahr, 2024, 2000);
    warte();
    EXPECT_TRUE(fenster->Statistik().TabelleFehlt);
    EXPECT_FALSE(tabelle("J2024KOSTEN"));
    EXPECT_EQ(fenster->ChartTitelZeile(), "Statistik Zeiterfassung alle Mitarbeiter 2024");
    for (int r = 2; r < fenster->Sg1->rowCount(); ++r) EXPECT_EQ(zelle(14, r), "");
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(fenster->CB0->currentText(), "2023");
    EXPECT_FALSE(fenster->BtnPrev->isEnabled());   // the first year of the list
    EXPECT_TRUE(fenster->BtnNext->isEnabled());
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnNext), Qt::LeftButton);
    // Clicked twice without a wait between, from 2023 over 2024 to 2025; only the year arrived at
    // last has to be shown.
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnNext), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(fenster->Jahr, 2025, 2000);
    warte();
    EXPECT_FALSE(fenster->BtnNext->isEnabled());
    EXPECT_EQ(zelle(14, 12), "123.50");
    // Passing through 2023 must not have created its table either.
    EXPECT_FALSE(tabelle("J2023KOSTEN"));
}

TEST_F(StatistikTest, RowsBookedByAnotherWorkstationShowWhenTheYearIsComputedAgain)
{
    oeffne();
    EXPECT_EQ(zelle(14, 10), "90.00");
    {
        zdb::Database zweite;
        zweite.open(tdb->path());
        zdb::Transaction tr(zweite);
        // Key 1000 keeps clear of the small numbers that the fixture gives out one after another.
        zdb::execute(tr, "INSERT INTO J2025KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_STD, JKO_SPESEN, "
                         "JKO_KOSTEN) VALUES (1000, '102', 2025, 23, 12, 10, 0, 900)");
        tr.commit();
    }
    rechne();
    // The 90 hours from before plus the 10 new ones.
    EXPECT_EQ(zelle(14, 10), "100.00");
    EXPECT_EQ(zelle(7, 10), "10.00");   // week 23: June
}

TEST_F(StatistikTest, TheFilterButtonNarrowsTheFiguresToTheChosenDepartment)
{
    oeffne();
    bool gezeigt = false;
    // Takes the place of the modal loop, which would block the test: it shows the dialog, makes
    // the choice and returns the result as exec would.
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* f = qobject_cast<TAswFilDlg*>(&dlg);
        EXPECT_NE(f, nullptr);
        // Returning 0 counts as cancelled, so a wrong dialog fails the test instead of crashing
        // it.
        if (!f) return 0;
        gezeigt = true;
        f->show();
        EXPECT_EQ(f->windowTitle(), " Filter Auslastungsübersicht.....");
        EXPECT_TRUE(f->GroupBox1->RB10->isChecked());
        QTest::mouseClick(f->GroupBox1->RB11, Qt::LeftButton, {}, QPoint(8, f->GroupBox1->RB11->height() / 2));
        f->GroupBox1->CB1->setCurrentIndex(f->GroupBox1->CB1->findText("Bau"));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        return f->result();
    };
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnAnzeige), Qt::LeftButton);
    // The lambda holds a reference to the local gezeigt and the fixture does not reset ExecModal,
    // so it has to be replaced before the test ends, and before an ASSERT can leave it early.
    TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
    ASSERT_TRUE(gezeigt);
    warte();
    EXPECT_EQ(fenster->Filter.MaTyp, 1);
    EXPECT_EQ(fenster->Filter.MaTypId, "1");
    EXPECT_EQ(fenster->Caption(), "Statistik Zeiterfassung Mitarbeitergruppe Bau");
    // Anna's and Beat's hours of the year: 28 overhead + 70 customer.
    EXPECT_EQ(zelle(14, 12), "98.00");
}

TEST_F(StatistikTest, TableAndChartSwitchTogetherWithTheirMenuEntries)
{
    oeffne();
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnGraphik), Qt::LeftButton);
    EXPECT_TRUE(fenster->GraphikModus());
    EXPECT_FALSE(fenster->BtnTabelle->isChecked());
    EXPECT_TRUE(fenster->MnuGraphik->isChecked());
    EXPECT_FALSE(fenster->MnuTabellenform->isChecked());
    EXPECT_TRUE(fenster->Chart1View->isVisible());
    EXPECT_FALSE(fenster->Sg1->isVisible());
    // Back by the menu after going there by the toolbar, so each way has to update the other's
    // check mark.
    fenster->MnuTabellenform->trigger();
    EXPECT_FALSE(fenster->GraphikModus());
    EXPECT_TRUE(fenster->BtnTabelle->isChecked());
    EXPECT_TRUE(fenster->Sg1->isVisible());
    EXPECT_FALSE(fenster->Chart1View->isVisible());
}

TEST_F(StatistikTest, TheChartStacksCustomerAndOverheadHoursPerMonthAndRendersOffscreen)
{
    oeffne();
    QList<QBarSet*> sets = fenster->Balken->barSets();
    ASSERT_EQ(sets.size(), 5);   // "Projekte" and the four overhead rows
    EXPECT_EQ(sets[0]->label(), "Projekte");
    EXPECT_EQ(sets[1]->label(), "[000] Nicht zugeordnete Position");
    EXPECT_EQ(sets[4]->label(), "[030] Akquisition");
    EXPECT_DOUBLE_EQ(sets[0]->at(0), 30.0);    // January, customer projects
    // Set 0 is the customer projects, so an overhead row r is set r + 1: 020 is row 2 and thus set
    // 3. Months count from 0, so May is 4.
    EXPECT_DOUBLE_EQ(sets[3]->at(4), 16.0);    // May, 020
    EXPECT_DOUBLE_EQ(sets[0]->at(11), 20.0);   // December
    EXPECT_EQ(fenster->AchseUnten->categories().first(), "Januar.25");
    EXPECT_EQ(fenster->Chart1->title(), "Statistik Zeiterfassung alle Mitarbeiter 2025");

    const QImage bild = fenster->ChartBild(QSize(800, 500));
    int farbig = 0;
    // Every fourth pixel in both directions gives 200 x 125 = 25,000 samples. White, black and
    // grey have saturation 0, so axes, grid lines and plain text do not count as coloured.
    for (int y = 0; y < bild.height(); y += 4)
        for (int x = 0; x < bild.width(); x += 4)
            if (QColor(bild.pixel(x, y)).saturation() > 80) ++farbig;
    EXPECT_GT(farbig, 200) << "the bars are drawn";
}

TEST_F(StatistikTest, TwelveOverheadRowsShowNineSeriesAndTheRestTogether)
{
    // Adds 040 to 110 under the keys 104 to 111, so key 109 is position 090 and 111 is 110. They
    // have to exist before the window opens, as its rows are laid out from them.
    for (int i = 4; i <= 11; ++i) position(100 + i, 0, QString("%1").arg(i * 10, 3, 10, QChar('0')), "Position " + QString::number(i));
    // 000, 010 .. 110: twelve rows; the rows from the tenth on (090, 100, 110) go together.
    gebucht("101", 3, 109, "2.00", "100.00", "1.00");   // 090
    gebucht("101", 3, 111, "3.00", "100.00", "1.00");   // 110
    oeffne();
    ASSERT_EQ(fenster->AnzGkPos(), 12);
    QList<QBarSet*> sets = fenster->Balken->barSets();
    // The customer projects, the nine rows 000 to 080 and one series for the rest.
    ASSERT_EQ(sets.size(), 11);
    EXPECT_EQ(sets[9]->label(), "[080] Position 8");
    EXPECT_EQ(sets[10]->label(), "[xxx] Diverse Positionen");
    // 2 hours on 090 and 3 on 110, added up in the collected series.
    EXPECT_DOUBLE_EQ(sets[10]->at(0), 5.0);
}

TEST_F(StatistikTest, NavigationItem23OpensTheStatistics)
{
    TMainForm::RegisterZeltoForms();
    EXPECT_TRUE(TMainForm::HasWindow(23));
    EXPECT_FALSE(TMainForm::IsModal(23));
}

TEST_F(StatistikTest, WithoutTheWriteRightTheCaptionSaysReadOnly)
{
    // The fixture grants the right for entry 23, so it is taken away after SetUp and before the
    // window opens.
    Men[23].MenRw = false;
    oeffne();
    EXPECT_EQ(fenster->windowTitle(), "Statistik Zeiterfassung alle Mitarbeiter (RO)");
}

} // namespace

// The month labels are never cut: where a month's share of the plot is narrower than its name
// ("September.25"), the names stand upright.
TEST_F(StatistikTest, TheMonthNamesStandUprightWhereTheyDoNotFitSideBySide)
{
    oeffne();
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnGraphik), Qt::LeftButton);
    struct Fall { int breite; int winkel; const char* warum; };
    // Twelve months share the width: at 2400 each has at most 200 pixels, at 900 at most 75. The
    // third case makes sure that the names also turn back.
    const Fall faelle[] = {
        {2400, 0, "wide: side by side"},
        {900, -90, "narrow: upright"},
        {2400, 0, "wide again"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        fenster->resize(f.breite, 700);
        // The new size reaches the chart and its axis through events, so a few rounds are handled
        // before the angle is read.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(fenster->AchseUnten->labelsAngle(), f.winkel);
    }
}

// The chart at both window sizes, for a look by eye: ZELTO_SHOT_DIR names the folder.
TEST_F(StatistikTest, PictureOfTheChart)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT_DIR");
    // Without the folder the test counts as skipped, not as passed.
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_DIR not set";
    oeffne();
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnGraphik), Qt::LeftButton);
    for (const QSize s : {QSize(1600, 1000), QSize(1280, 800)}) {
        fenster->resize(s - QSize(220, 60));   // the child window inside the main window's free area
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(fenster->grab().save(QString("%1/statistik-%2x%3.png").arg(ordner).arg(s.width()).arg(s.height())));
    }
}

TEST_F(StatistikTest, TheFiguresArriveAsTheDirectReadGivesThemWhileTheWindowStaysUsable)
{
    oeffne();
    struct Fall { AswFilter f; const char* warum; };
    const Fall faelle[] = {
        {{0, ""}, "all employees"},
        {{1, "1"}, "a department"},
        {{2, "201"}, "one employee"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        fenster->Filter = f.f;
        // Called on the window itself, as the fixture's rechne would wait and hide the state in
        // between.
        fenster->Rechne();
        // At once: the new title, no figures yet, nothing to print; the rest of the window works.
        EXPECT_TRUE(fenster->Laedt());
        EXPECT_FALSE(fenster->BtnDrucken->isEnabled());
        EXPECT_EQ(zelle(14, fenster->ZeileSummeStunden()), "");
        // Switching the view while the figures are still being read must disturb neither the
        // reading nor its result.
        fenster->ZeigeGraphik(true);
        fenster->ZeigeGraphik(false);
        warte();
        EXPECT_TRUE(fenster->BtnDrucken->isEnabled());
        // The same figures read directly on the test's own connection, without the window, as the
        // measure for what arrives there.
        const ZefStatistik direkt =
            ZefStaStore(dm->IB1).Rechne(2025, ZefStaStore(dm->IB1).GkPositionen(), f.f.MaTyp, f.f.MaTypId);
        const ZefStatistik& s = fenster->Statistik();
        // Has to hold before the loop, which uses the indexes of one list for both.
        ASSERT_EQ(s.GkStunden.size(), direkt.GkStunden.size());
        for (size_t i = 0; i < s.GkStunden.size(); ++i) EXPECT_EQ(s.GkStunden[i], direkt.GkStunden[i]) << i;
        EXPECT_EQ(s.KundenStunden, direkt.KundenStunden);
        EXPECT_EQ(s.GkKosten, direkt.GkKosten);
        EXPECT_EQ(s.KundenKosten, direkt.KundenKosten);
    }
}

TEST_F(StatistikTest, ClosingTheWindowWhileItsFiguresAreReadIsSafe)
{
    oeffne();
    fenster->Filter = {1, "1"};
    fenster->Rechne();
    // If the reading were already over, deleting the window would not test anything.
    ASSERT_TRUE(fenster->Laedt());
    delete fenster;
    fenster = nullptr;
    // About 100 ms of event handling, so that a result arriving late for the deleted window would
    // show up here.
    for (int i = 0; i < 20; ++i) QTest::qWait(5);
    // Opened again, the figures come as always.
    oeffne();
    EXPECT_EQ(zelle(14, 12), "123.50");
}
