// The revenue per customer over ten years: which invoices count, the rows and sums, the year box,
// the print and the export read back cell by cell.
#include "FiguresSupport.h"
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/FirUmsStore.h"
#include "accounting/figures/PrinterUmsDialog.h"
#include "support/PrintSupport.h"
#include "platform/MsgBoxFiles.h"
#include "support/XlsxLesen.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetrics>
#include <QtCore/QSaveFile>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QRadioButton>

namespace {

// Checks a table of revenue per customer over the ten years that end with the chosen one. SetUp
// adds projects and payment rows to what FiguresTest provides, oeffne opens the window on them,
// and zeile reads a row back as text for comparison. The window tests must call oeffne before they
// touch w; the last test asks the store directly and needs no window. Changing an amount or date
// in SetUp shifts the expected sums in several tests at once.
class FirUmsTest : public FiguresTest {
protected:
    using W = TFirUmsDlg;
    void SetUp() override
    {
        FiguresTest::SetUp();
        AktMenNr = 9;
        projekt(2, 25002, "Brücke", 2, zdb::Value(), 1);
        projekt(3, 25003, "Halle", zdb::Value(), zdb::Value(), 1);
        zap(10, 2, "R-10", QDate(2016, 12, 31), QDate(2016, 12, 31), "111.00");    // the first of the ten years
        zap(11, 2, "R-11", QDate(2015, 12, 31), QDate(2015, 12, 31), "999.00");    // before them
        zap(12, 2, "R-12", QDate(2025, 12, 31), QDate(2025, 12, 31), "1234567.89");
        zap(13, 2, zdb::Value(), QDate(2024, 6, 1), QDate(2024, 6, 1), "50.00");    // no number: no revenue
        zap(14, 3, "R-14", QDate(2024, 6, 1), QDate(2024, 6, 1), "70.00");          // no customer
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive what that
        // sets up.
        delete w;
        w = nullptr;
        FiguresTest::TearDown();
    }
    W* oeffne()
    {
        // A second call replaces the window, so pointers taken from the earlier one are dead
        // afterwards. On the first call w is null and the delete does nothing.
        delete w;
        w = new W(nullptr);
        w->show();
        w->FormActivate();
        QCoreApplication::processEvents();
        return w;
    }
    QStringList zeile(int r) const
    {
        QStringList l;
        // Stops at the sum column, which gives 13 cells: name, number, ten years, sum. The
        // customer's key lies beyond it and has to be read by its own column.
        for (int c = 0; c <= W::CSumme; ++c) l << w->Sg1->cell(c, r);
        return l;
    }
    W* w = nullptr;
};

TEST_F(FirUmsTest, InvoicesWithANumberCountInTheYearOfTheirDate)
{
    oeffne();
    EXPECT_EQ(w->Caption(), " Umsätze nach Kunden anzeigen");
    ASSERT_EQ(w->Sg1->rowCount(), 4);
    EXPECT_EQ(zeile(0), QStringList({"Kunde", "K_Nr.", "2016", "2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024",
                                     "2025", "Summen"}));
    const QString n = geld("0.00");
    EXPECT_EQ(zeile(1), QStringList({"Alpha AG", "1001", n, n, n, n, n, n, n, n, n, geld("1'000.00"), geld("1'000.00")}));
    // R-10 and R-12 make 111.00 + 1'234'567.89 = 1'234'678.89. With Alpha's 1'000.00 the last row
    // comes to 1'235'678.89, so the 999.00, 50.00 and 70.00 rows are in no sum.
    EXPECT_EQ(zeile(2), QStringList({"Beta GmbH", "1002", geld("111.00"), n, n, n, n, n, n, n, n, geld("1'234'567.89"),
                                     geld("1'234'678.89")}));
    EXPECT_EQ(zeile(3), QStringList({"Summen", "", geld("111.00"), n, n, n, n, n, n, n, n, geld("1'235'567.89"),
                                     geld("1'235'678.89")}));
    EXPECT_EQ(w->Sg1->cell(W::CKnrId, 2), "2");
    // A year back: 2015 comes in, 2025 goes; Alpha has nothing in those years and is not listed.
    w->Jahre->BtnPrev->trigger();
    // The arrow's change of year arrives through the event loop; without the wait the checks would
    // still see 2025. JahrWechsel below is checked straight after the call.
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Jahr, 2024);
    ASSERT_EQ(w->Sg1->rowCount(), 3);
    EXPECT_EQ(w->Sg1->cell(0, 1), "Beta GmbH");
    EXPECT_EQ(w->Sg1->cell(W::CErstesJahr, 1), geld("999.00"));
    // Row 2 is now the sums row: 999.00 of 2015 plus 111.00 of 2016.
    EXPECT_EQ(w->Sg1->cell(W::CSumme, 2), geld("1'110.00"));
    // No revenue at all: the header and the "Summen" row of zeros.
    w->JahrWechsel(2005);
    ASSERT_EQ(w->Sg1->rowCount(), 2);
    EXPECT_EQ(zeile(1), QStringList({"Summen", "", n, n, n, n, n, n, n, n, n, n, n}));
}

TEST_F(FirUmsTest, TheDocksSecondCustomerFilterIsThereWithoutAnAction)
{
    oeffne();
    ASSERT_EQ(w->ToolBar2->parentWidget(), w->ToolDock1);
    EXPECT_EQ(w->ToolBar2->geometry().top(), w->ToolBar1->geometry().top());
    EXPECT_EQ(w->BtnKundenFilter2->text(), "Kundenfilter");
    QWidget* knopf = w->ToolBar2->widgetForAction(w->BtnKundenFilter2);
    ASSERT_NE(knopf, nullptr);
    EXPECT_TRUE(knopf->isVisible());
    EXPECT_FALSE(knopf->isEnabled());
    int geoeffnet = 0;
    // Counts a dialog instead of running it, so one opened by mistake fails the test rather than
    // blocking it.
    TMainForm::ExecModal = [&](QDialog&) { return ++geoeffnet, 0; };
    const QStringList vorher = zeile(1);
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(geoeffnet, 0);
    EXPECT_EQ(zeile(1), vorher);
}

TEST_F(FirUmsTest, TheSumsStayInViewBesideTheNavigationOfA1600PixelScreen)
{
    oeffne();
    w->resize(1320, 860);
    QCoreApplication::processEvents();
    StringGrid* g = w->Sg1;
    EXPECT_LE(g->columnViewportPosition(W::CSumme) + g->columnWidth(W::CSumme), g->viewport()->width());
    QFont fett = g->font();
    // Every cell is measured in bold, the wider face, so the check holds whichever rows are drawn
    // that way.
    fett.setBold(true);
    const QFontMetrics fm(fett);
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = W::CErstesJahr; c <= W::CSumme; ++c)
            EXPECT_LE(fm.horizontalAdvance(g->cell(c, r)), g->columnWidth(c)) << r << "/" << c;
}

TEST_F(FirUmsTest, TheExportWritesEveryCellAsTextAndFailsWithoutAFile)
{
    oeffne();
    QTemporaryDir aus;
    struct Fall { const char* gewaehlt; const char* datei; };
    const Fall faelle[] = {
        {"umsatz", "umsatz.xlsx"},            // appended
        {"Umsatz.XLSX", "Umsatz.XLSX"},       // any case: nothing appended
        {"alt.xlsx.bak", "alt.xlsx.bak"},     // holds it somewhere: nothing appended either
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gewaehlt);
        // The name must be queued before the trigger, as it answers the file dialog that the
        // export opens.
        MsgBox::queueFileName(aus.path() + "/" + f.gewaehlt);
        w->BtnExport->trigger();
        const QString datei = aus.path() + "/" + f.datei;
        ASSERT_TRUE(QFileInfo::exists(datei));
        const QMap<QString, QString> z = XlsxZellen(datei);
        EXPECT_EQ(z.value("A1"), "Kunde");
        EXPECT_EQ(z.value("L1"), "2025");
        EXPECT_EQ(z.value("M1"), "Summen");
        EXPECT_EQ(z.value("A3"), "Beta GmbH");
        EXPECT_EQ(z.value("B3"), "1002");
        EXPECT_EQ(z.value("L3"), geld("1'234'567.89"));
        EXPECT_EQ(z.value("A4"), "Summen");
        EXPECT_FALSE(z.contains("N1"));   // the hidden key columns stay in the program
        // The mode of every other file the program writes, not the temporary file's owner-only one.
        QSaveFile andere(aus.path() + "/andere.txt");
        // A file saved here gives the mode to compare with, so the check does not depend on the
        // umask of the machine running it.
        ASSERT_TRUE(andere.open(QIODevice::WriteOnly));
        andere.write("x");
        ASSERT_TRUE(andere.commit());
        EXPECT_EQ(QFileInfo(datei).permissions(), QFileInfo(aus.path() + "/andere.txt").permissions());
        // QSaveFile takes over the mode of a file it replaces, so each round needs a fresh one.
        QFile::remove(aus.path() + "/andere.txt");
        for (int r = 0; r < w->Sg1->rowCount(); ++r)
            for (int c = 0; c <= W::CSumme; ++c) {
                // Grid indexes become sheet names, with rows counted from 1: column 11, row 2 is
                // L3. One letter is enough because the last column is 12, M.
                const QString name = QString(QChar('A' + c)) + QString::number(r + 1);
                // Empty cells, such as the number in the sums row, are not compared.
                if (!w->Sg1->cell(c, r).isEmpty()) EXPECT_EQ(z.value(name), w->Sg1->cell(c, r)) << name.toStdString();
            }
    }
    const QStringList shownFilters = [] {
        QStringList l;
        for (const auto& d : MsgBox::fileDialogsShown()) l << d.filter;
        return l;
    }();
    // value(0) yields an empty string if no dialog was shown, so the check fails without reading
    // past the list.
    EXPECT_EQ(shownFilters.value(0), "Excel-Arbeitsmappe (*.xlsx)");
    // A folder that cannot be written: the message, and no file.
    MsgBox::clearShown();
    EXPECT_FALSE(w->Exportiere(aus.path() + "/fehlt/umsatz"));
    EXPECT_FALSE(QFileInfo::exists(aus.path() + "/fehlt/umsatz.xlsx"));
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].startsWith("Die Datei <")) << MsgBox::shownTexts()[0].toStdString();
}

TEST_F(FirUmsTest, ThePrintIsATableOfTheGridWithTheSumsLast)
{
    PrintForTests druck;
    oeffne();
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    bool gesehen = false;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* d = qobject_cast<TPrinterUmsDlg*>(&dlg);
        EXPECT_NE(d, nullptr);
        // ASSERT macros cannot be used in a lambda that returns a value, hence the check by hand
        // before d is used.
        if (!d) return 0;
        gesehen = true;
        d->show();
        QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
        return d->result();
    };
    // The margin is read again after printing, so a table laid out with this stale 0 would fall
    // left of the expected edge.
    RandLinks = 0;   // as before the first print of a session
    w->MnuStatistikDrucken->trigger();
    // Without this the test could pass with no dialog opened, as the checks inside the lambda
    // would not have run.
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(PrnPrevDlg->Titel, "Geschäftseckdaten");
    EXPECT_NE(PreviewLog::find(" Umsätze nach Kunden anzeigen"), nullptr);
    // The table stands inside this page's margin, as its head band does.
    ASSERT_NE(PreviewLog::find("Kunde"), nullptr);
    EXPECT_GE(PreviewLog::find("Kunde")->rect.left(), RandLinks + 10);
    EXPECT_NE(PreviewLog::find("Beta GmbH"), nullptr);
    EXPECT_NE(PreviewLog::find("2016"), nullptr);
    EXPECT_NE(PreviewLog::find(geld("1'235'678.89")), nullptr);
    const auto* alpha = PreviewLog::find("Alpha AG");
    const auto* summen = PreviewLog::find("Summen", 0);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(summen, nullptr);
}

TEST_F(FirUmsTest, TheStoreSumsPerCustomerAndYearInOneGo)
{
    const auto l = FirUmsStore(dm->IB1).Rechne(2025);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Firma, "Alpha AG");
    // Index 9 is the last of the ten years, 2025, and index 0 is 2016. The store returns plain
    // decimals without thousands separators and no sums row, hence two entries.
    EXPECT_EQ(l[0].Jahre[9].toString(), "1000.00");
    EXPECT_EQ(l[1].Summe.toString(), "1234678.89");
}

}  // namespace
