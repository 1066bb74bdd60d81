// The print of the hours statistics: the dialog's choice, the table with its shaded rows and
// whole-unit costs, a table longer than one page with its head repeated, the chart filling the
// page and the window's chart looking as before afterwards, and the PDF.
#include "StatistikFixture.h"
#include "platform/StringGrid.h"
#include "support/PrintSupport.h"
#include "timerecording/statistics/PrinterZefUbDialog.h"
#include "timerecording/statistics/ZefUbDrucken.h"
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

namespace {

class ZefUbDruckTest : public StatistikTest, public PreviewLog {
protected:
    void SetUp() override
    {
        StatistikTest::SetUp();
        druck = std::make_unique<PrintForTests>();
    }
    void TearDown() override
    {
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        delete fenster;
        fenster = nullptr;
        druck.reset();
        StatistikTest::TearDown();
    }
    // "Daten drucken" in the window, then "Vorschau" in the print dialog, with the table or the
    // chart chosen; the preview itself is not shown.
    void vorschau(bool graphik)
    {
        bool gezeigt = false;
        TMainForm::ExecModal = [&](QDialog& d) {
            auto* p = qobject_cast<TPrinterZefUbDlg*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p) return 0;
            gezeigt = true;
            p->show();
            EXPECT_EQ(p->RBGraphik->isChecked(), fenster->GraphikModus());
            QTest::mouseClick(graphik ? p->RBGraphik : p->RBTabelle, Qt::LeftButton);
            QTest::mouseClick(p->BtnVorschau, Qt::LeftButton);
            return p->result();
        };
        QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnDrucken), Qt::LeftButton);
        EXPECT_TRUE(gezeigt);
    }
    std::unique_ptr<PrintForTests> druck;
};

TEST_F(ZefUbDruckTest, TheTablePrintsItsRowsWithWholeUnitCosts)
{
    oeffne();
    fenster->Filter = {1, "1"};
    rechne();
    vorschau(false);
    ASSERT_EQ(pp().totalPages(), 1);
    EXPECT_EQ(PrnPrevDlg->Titel, "Stundenstatistik");
    ASSERT_NE(find("Statistik Zeiterfassung Mitarbeitergruppe Bau"), nullptr);
    ASSERT_NE(find("Positionsklartext"), nullptr);
    EXPECT_NE(find("KW 15-18"), nullptr);
    EXPECT_NE(find("[020]"), nullptr);
    EXPECT_NE(find("71.43"), nullptr);
    const QString sep = MFormat.groupSeparator();
    // Costs without currency and decimals, the year's overhead costs in the sum column.
    const PrintPreview::DrawnText* gk = find("2" + sep + "600");
    ASSERT_NE(gk, nullptr);
    EXPECT_EQ(find("CHF 2" + sep + "600"), nullptr);
    const PrintPreview::DrawnText* label = find("Int. Kosten Gk-Positione [CHF]");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(gk->rect.top(), label->rect.top() + 5);   // its row: texts at +10, the sum at +15
    EXPECT_NE(find("1" + sep + "160"), nullptr);
    EXPECT_NE(find("10" + sep + "350"), nullptr);
    // The rows follow each other 50 apart; summary labels in bold.
    const PrintPreview::DrawnText* r000 = find("[000]");
    const PrintPreview::DrawnText* r010 = find("[010]");
    ASSERT_TRUE(r000 && r010);
    EXPECT_EQ(r010->rect.top() - r000->rect.top(), 50);
    const PrintPreview::DrawnText* summe = find("Summe Stunden");
    ASSERT_NE(summe, nullptr);
    EXPECT_TRUE(summe->style & PrintPreview::Bold);
    EXPECT_LE(summe->rect.bottom(), RandUnten);
}

TEST_F(ZefUbDruckTest, ATableLongerThanOnePageGoesOnUnderItsRepeatedHead)
{
    for (int i = 4; i <= 70; ++i)
        position(100 + i, 0, QString("%1").arg(i * 10, 3, 10, QChar('0')).right(3), "Position " + QString::number(i));
    gebucht("101", 3, 140, "2.00", "100.00", "1.00");   // the last position
    oeffne();
    ASSERT_EQ(fenster->AnzGkPos(), 71);   // "000", three and 67 more
    vorschau(false);
    ASSERT_GE(pp().totalPages(), 2);
    const int letzte = pp().totalPages();
    int koepfe = 0;
    for (const auto& t : pp().textLog())
        if (t.text == "Positionsklartext") ++koepfe;
    EXPECT_EQ(koepfe, letzte) << "the table head on every page";
    for (int p = 1; p <= letzte; ++p) {
        EXPECT_TRUE(pp().textsOnPage(p).contains("Statistik Zeiterfassung alle Mitarbeiter")) << p;
    }
    EXPECT_EQ(pageOf("[000]"), 1);
    EXPECT_GT(pageOf("[700]"), 1);
    EXPECT_EQ(pageOf("Summe Kosten Dienstleistungen [CHF]"), letzte);
    for (const auto& t : pp().textLog()) EXPECT_LE(t.rect.top(), RandUnten) << t.text.toStdString();
}

TEST_F(ZefUbDruckTest, TheChartFillsThePageAndTheWindowKeepsItsLook)
{
    oeffne();
    QTest::mouseClick(fenster->ToolBar1->widgetForAction(fenster->BtnGraphik), Qt::LeftButton);
    const QFont legende = fenster->Chart1->legend()->font();
    const QString titel = fenster->Chart1->title();
    vorschau(true);
    ASSERT_EQ(pp().totalPages(), 1);
    ASSERT_EQ(pp().imageLog().size(), 1);
    const QRect bild = pp().imageLog().first().rect;
    EXPECT_EQ(bild.left(), RandLinks);
    EXPECT_EQ(bild.right(), RandRechts);
    EXPECT_EQ(bild.bottom(), RandUnten - 150);
    const PrintPreview::DrawnText* kopf = find("Statistik Zeiterfassung alle Mitarbeiter 2025");
    ASSERT_NE(kopf, nullptr);
    EXPECT_LT(kopf->rect.bottom(), bild.top());
    EXPECT_EQ(fenster->Chart1->legend()->font(), legende);
    EXPECT_EQ(fenster->Chart1->title(), titel);
}

TEST_F(ZefUbDruckTest, FromTableModeTheDialogOffersTheTableAndStillPrintsTheChart)
{
    oeffne();
    vorschau(true);   // the dialog opened on "Tabellenform"; the chart is chosen
    EXPECT_EQ(pp().imageLog().size(), 1);
    EXPECT_NE(find("Statistik Zeiterfassung alle Mitarbeiter 2025"), nullptr);
}

TEST_F(ZefUbDruckTest, ThePreviewSavesAsPdf)
{
    oeffne();
    vorschau(false);
    QTemporaryDir dir;
    const QString datei = dir.filePath("Stundenstatistik.pdf");
    ASSERT_TRUE(pp().saveAsPdf(datei));
    EXPECT_GT(QFileInfo(datei).size(), 1000);
}

} // namespace
