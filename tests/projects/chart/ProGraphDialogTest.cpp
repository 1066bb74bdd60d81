// The project cost chart window: what it shows, moving its months, the clipboard and the print.
#include "ChartFixture.h"
#include <QtCore/QTimer>
#include "core/app/MainForm.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include "projects/chart/PrinterProGraphDialog.h"
#include "projects/chart/ProGraphDialog.h"
#include "projects/chart/ProGraphDrucken.h"
#include "projects/window/ProDatDialog.h"
#include "support/PrintSupport.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

// Cases run on the sample projects 1 (fixed price) and 2 (billed by effort), with the window's
// clock set to the fixture's `jetzt` so that the current month does not depend on the day of the
// run. oeffne() shows the chart, druckDialog() prints from it, and the preview's logs tell what
// was drawn. The printer, the preview and the ExecModal hook outlive a case, so SetUp() and
// TearDown() put them back.
class ProGraphDlgTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // A fatal failure here makes GoogleTest skip the case's body, while TearDown() still runs.
        ASSERT_TRUE(daten.isValid());
        AktDataDir = daten.path();
        ProgName = "ZeltoMain";
        MsgBox::clearShown();
        druck = std::make_unique<PrintForTests>();
        // A landscape page.
        PrnPrevDlg->PP1->setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2900, 2050)));
        // The printer is shared by the cases. An empty name takes back the PDF file that the
        // direct print case sets.
        PrinterSystem::printer().setOutputFileName(QString());
        AktMenNr = 10;
        beispiel();
    }
    void TearDown() override
    {
        delete graph;
        // One case puts in a function that refers to its own local variables. It must not stay in
        // the hook once that case has returned.
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        PrinterSystem::printer().setOutputFileName(QString());
        druck.reset();
        ChartTest::TearDown();
    }
    TProGraphDlg* oeffne(int proId)
    {
        graph = new TProGraphDlg(nullptr);
        // Clock and project are set before show(), because the cases read title, table and first
        // month right after it.
        graph->Jetzt = [this] { return jetzt; };
        graph->ProId = proId;
        graph->resize(1000, 600);
        graph->show();
        return graph;
    }
    // The print dialog as the chart's print button opens it, driven by `fuehre`.
    void druckDialog(const std::function<void(TPrinterProGraphDlg&)>& fuehre)
    {
        // The click opens a modal dialog and does not return until that closes, so `fuehre` has to
        // work while the click is still under way.
        DriveModalDialog<TPrinterProGraphDlg>(graph->BtnDrucken, fuehre);
    }
    QStringList kategorien() const { return graph->AchseUnten->categories(); }
    QStringList zeile(int r) const { return graph->Sg1->rowTexts(r); }

    QTemporaryDir daten;
    std::unique_ptr<PrintForTests> druck;
    TProGraphDlg* graph = nullptr;
};

} // namespace

TEST_F(ProGraphDlgTest, ShowsTheMonthsOfTheProjectWithItsTitleAndBillingInTheCaption)
{
    oeffne(2);
    EXPECT_EQ(graph->windowTitle(), "Projektkostenverlauf Verrechnung nach Aufwand");
    EXPECT_EQ(graph->Chart1->title(), "[5002] Muster AG / Sanierung Turnhalle\n  ");
    ASSERT_EQ(graph->Sg1->rowCount(), 4);
    // Row 2 is the third month, as this grid has no heading row. Order intake, total costs and
    // payments are running sums, services and hardware the month's own: 3120 is 1660 up to May +
    // 360 + 1100.
    EXPECT_EQ(zeile(2), QStringList({"2025", "6", "4300", "360", "1100", "3120", "2000"}));
    // Four months only: all shown, nothing to move.
    EXPECT_EQ(graph->ErsterMonat, 0);
    EXPECT_EQ(graph->AnzahlMonate, 4);
    EXPECT_FALSE(graph->BtnLeft->isEnabled());
    EXPECT_FALSE(graph->BtnRight->isEnabled());
    // A month is labelled with its 15th day.
    EXPECT_EQ(kategorien(), QStringList({"15.04.25", "15.05.25", "15.06.25", "15.07.25"}));
    ASSERT_EQ(graph->BarBE->count(), 4);
    // The order intake is a series of points and is read by y(); the other four are bar sets,
    // whose at() gives the value itself.
    EXPECT_EQ(graph->BarBE->at(3).y(), 5150.0);
    EXPECT_EQ(graph->BarKOS->at(2), 3120.0);
    EXPECT_EQ(graph->BarDL->at(0), 940.0);
    EXPECT_EQ(graph->BarHW->at(2), 1100.0);
    EXPECT_EQ(graph->BarANZ->at(3), 2000.0);
    const QStringList legende{graph->BarDL->label(), graph->BarHW->label(), graph->BarKOS->label(),
                              graph->BarANZ->label(), graph->BarBE->name()};
    EXPECT_EQ(legende, QStringList({"Plan-Istkosten DL", "Plan-Istkosten HW", "Summe Kosten", "Anzahlungen",
                                    "Bestelleingang"}));
    EXPECT_EQ(graph->AchseUnten->titleText(), "Zeitachse");
    EXPECT_EQ(graph->AchseLinks->titleText(), "Beträge in sFr.");

    // oeffne() overwrites the pointer, so the first window is deleted here. Null keeps TearDown()
    // from deleting it a second time.
    delete graph;
    graph = nullptr;
    oeffne(1);
    EXPECT_EQ(graph->windowTitle(), "Projektkostenverlauf Verrechnung pauschal");
}

TEST_F(ProGraphDlgTest, ArrowsMoveTheWindowOfMonthsUpToBothEnds)
{
    // Two years of contract: 24 months, June 2025 the 18th.
    ausfuehren("UPDATE PRODATEN SET PRO_DATVERTRAG = '2024-01-01', PRO_DATPROENDE = '2025-12-31' WHERE PRO_ID = 1");
    oeffne(1);
    ASSERT_EQ(graph->Sg1->rowCount(), 24);
    EXPECT_EQ(graph->ErsterMonat, 13);
    EXPECT_EQ(graph->AnzahlMonate, 8);
    EXPECT_EQ(kategorien().value(4), "15.06.25");   // the current month fifth
    EXPECT_TRUE(graph->BtnLeft->isEnabled());
    EXPECT_TRUE(graph->BtnRight->isEnabled());

    // Three clicks go from 13 to 16, the last start with eight full months (24 - 8). The fourth
    // must leave it there.
    for (int i = 0; i < 4; ++i) graph->BtnRight->click();   // the last click finds the end
    EXPECT_EQ(graph->ErsterMonat, 16);
    EXPECT_EQ(kategorien().value(7), "15.12.25");
    EXPECT_FALSE(graph->BtnRight->isEnabled());

    graph->BtnLeft->click();
    EXPECT_EQ(graph->ErsterMonat, 15);
    EXPECT_EQ(kategorien().value(0), "15.04.25");
    EXPECT_TRUE(graph->BtnRight->isEnabled());
    // The bars follow the window: April's own costs of the fixed-price project.
    EXPECT_EQ(graph->BarDL->at(0), 850.0);
}

TEST_F(ProGraphDlgTest, ActivationReadsWhatAnotherWorkstationAddedMeanwhile)
{
    oeffne(1);
    // Row 3 is June, as the table of project 1 begins in March; cell 6 is the running sum of
    // payments.
    EXPECT_EQ(zeile(3).value(6), "5000");
    {
        auto zweite = tdb->attach();
        zdb::Transaction tr(*zweite);
        zdb::execute(tr, "INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_IDATUM, ZAP_BETRAG) VALUES (9, 1, '2025-06-02', 750)");
        tr.commit();
    }
    graph->FormActivate();
    // 5000 + 750, the payment invoiced on 2 June.
    EXPECT_EQ(zeile(3).value(6), "5750");
}

TEST_F(ProGraphDlgTest, CopiesTheChartToTheClipboardAsAPicture)
{
    oeffne(2);
    // Emptied first, so that a picture found afterwards comes from this button.
    QGuiApplication::clipboard()->clear();
    graph->AdvToolBarMenuButton1->trigger();
    const QImage bild = QGuiApplication::clipboard()->image();
    EXPECT_FALSE(bild.isNull());
    EXPECT_GT(bild.width(), 100);
}

TEST_F(ProGraphDlgTest, PreviewIsOneLandscapePageWithLetterheadChartAndFooter)
{
    oeffne(2);
    // Kept to compare at the end: printing enlarges the fonts of the very chart the window shows.
    const QFont legende = graph->Chart1->legend()->font();
    druckDialog([](TPrinterProGraphDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Projektkostenverlauf  drucken");
        EXPECT_EQ(d.SEKopien->value(), 1);
        d.BtnVorschau->click();
    });
    PrintPreview& pp = *PrnPrevDlg->PP1;
    EXPECT_EQ(pp.totalPages(), 1);
    EXPECT_EQ(pp.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(PrnPrevDlg->Titel, "Projektkostenverlauf");
    const QStringList texte = pp.textsOnPage(1);
    // The printed heading is the chart's title without its trailing line break and blanks.
    EXPECT_TRUE(texte.contains("Kosten: [5002] Muster AG / Sanierung Turnhalle")) << texte.join(" | ").toStdString();
    EXPECT_TRUE(texte.contains("Seite 1/1"));
    // The chart below the letterhead, within the margins.
    ASSERT_EQ(pp.imageLog().size(), 1);
    const QRect r = pp.imageLog().first().rect;
    EXPECT_EQ(pp.imageLog().first().page, 1);
    EXPECT_EQ(r.left(), RandLinks);
    EXPECT_LE(r.right(), RandRechts);
    // The exact place is left open: the chart starts more than 410 units below the top margin and
    // keeps 150 free above the bottom one.
    EXPECT_GT(r.top(), RandOben + 320 + 90);
    EXPECT_LE(r.bottom(), RandUnten - 150);
    // The window's chart looks as before.
    EXPECT_EQ(graph->Chart1->title(), "[5002] Muster AG / Sanierung Turnhalle\n  ");
    EXPECT_EQ(graph->Chart1->legend()->font(), legende);
}

TEST_F(ProGraphDlgTest, DirectPrintSendsOnePageWithoutFooter)
{
    oeffne(2);
    const QString pdf = daten.filePath("direkt.pdf");
    // Printing into a PDF file lets the case count the pages really sent. The file lies in the
    // temporary directory and goes with it.
    PrinterSystem::printer().setOutputFileName(pdf);
    druckDialog([](TPrinterProGraphDlg& d) { d.BtnDrucken->click(); });
    PrintPreview& pp = *PrnPrevDlg->PP1;
    // The preview object is shared, so the direct print mode must be off again once the print is
    // done.
    EXPECT_FALSE(pp.directPrint());
    QStringList texte;
    for (const auto& t : pp.textLog()) texte << t.text;
    EXPECT_TRUE(texte.contains("Kosten: [5002] Muster AG / Sanierung Turnhalle"));
    // The texts are joined so that "Seite" is found inside any of them; the preview shows it as
    // "Seite 1/1".
    EXPECT_FALSE(texte.join(" ").contains("Seite"));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 1);
}

TEST_F(ProGraphDlgTest, PrintLookIsUndoneAlsoWhenThePrintFails)
{
    oeffne(2);
    const QFont legende = graph->Chart1->legend()->font();
    const QFont links = graph->AchseLinks->labelsFont();
    const QFont punkte = graph->BarBE->pointLabelsFont();
    try {
        // The constructor sets the print look and the destructor takes it back. The exception
        // leaves the block, so the object is destroyed before the handler runs and the checks
        // below see the restored chart.
        ProGraphDruckAussehen aussehen(*graph);
        EXPECT_EQ(graph->Chart1->legend()->font().pixelSize(), 25);
        EXPECT_EQ(graph->AchseUnten->titleFont().pixelSize(), 25);
        EXPECT_EQ(graph->BarBE->pointLabelsFont().pixelSize(), 25);
        EXPECT_EQ(graph->Chart1->title(), "");
        throw std::runtime_error("Drucker weg");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(graph->Chart1->title(), "[5002] Muster AG / Sanierung Turnhalle\n  ");
    EXPECT_EQ(graph->Chart1->legend()->font(), legende);
    EXPECT_EQ(graph->AchseLinks->labelsFont(), links);
    EXPECT_EQ(graph->BarBE->pointLabelsFont(), punkte);
}

TEST_F(ProGraphDlgTest, ProjectWindowButtonOpensTheChartOfItsProject)
{
    // The project window opens the chart through the KosGraphOeffnen hook, which must be set
    // before its button is triggered.
    TMainForm::RegisterZeltoForms();
    ASSERT_TRUE(TProDatDlg::KosGraphOeffnen);
    int gezeigt = -1;
    QString titel;
    // Takes the place of the modal loop, which would wait for a user. Project and title are copied
    // out here, while the chart window is sure to exist; -1 left in `gezeigt` would mean that it
    // was never opened.
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* g = qobject_cast<TProGraphDlg*>(&d);
        EXPECT_NE(g, nullptr);
        if (!g) return 0;
        g->Jetzt = [this] { return jetzt; };
        g->show();
        gezeigt = g->ProId;
        titel = g->Chart1->title();
        return 0;
    };
    ClientLinks = 0;
    ClientOben = 0;
    ClientRechts = 1200;
    ClientUnten = 800;
    TProDatDlg projekt;
    projekt.ProId = 2;
    // No project is loaded here, so the button is enabled by hand: triggering a disabled action
    // does nothing.
    projekt.BtnKosGraph->setEnabled(true);
    projekt.BtnKosGraph->trigger();
    EXPECT_EQ(gezeigt, 2);
    EXPECT_EQ(titel, "[5002] Muster AG / Sanierung Turnhalle\n  ");
}

TEST_F(ProGraphDlgTest, OrderIntakeLabelsShowTheExactAmountInTheMoneyFormat)
{
    // The C locale fixes the comma between thousands and the decimal point that the expected texts
    // contain, whatever the machine's settings.
    MFormat = QLocale::c();
    projekt(3, 5003, 1, "Hallenbad");
    position(31, 3, "010", 1, zdb::Value());
    position(32, 3, "020", 1, zdb::Value());
    auftrag(5, 3, QDate(2025, 5, 10));
    bestellt(5, 5, 31, "829432.99");        // read as a double it was labelled "829433"
    auftrag(6, 3, QDate(2025, 6, 10));
    bestellt(6, 6, 32, "1306947.46");       // 2,136,380.45 in all: "2.13638e+06"
    oeffne(3);
    const QStringList texte = graph->BestelleingangTexte();
    ASSERT_EQ(texte.size(), graph->BarBE->count());
    // The labels show running sums: May has the first order alone, June both together.
    EXPECT_TRUE(texte.contains("829,432.99")) << texte.join(" | ").toStdString();
    EXPECT_TRUE(texte.contains("2,136,380.45")) << texte.join(" | ").toStdString();
    for (const QString& t : texte) EXPECT_FALSE(t.contains('e')) << t.toStdString();
    // The print's larger labels reach the texts too.
    {
        ProGraphDruckAussehen aussehen(*graph);
        // The labels sit on scatter series of their own, one per text. Counting them keeps the
        // loop from passing when it finds none.
        int beschriftet = 0;
        for (QAbstractSeries* s : graph->Chart1->series())
            if (auto* x = qobject_cast<QScatterSeries*>(s); x && x != graph->BarBE && x->pointLabelsVisible()) {
                EXPECT_EQ(x->pointLabelsFont().pixelSize(), 25);
                ++beschriftet;
            }
        EXPECT_EQ(beschriftet, texte.size());
    }
    MFormat = QLocale();
}

TEST_F(ProGraphDlgTest, DateiBeendenClosesTheWindow)
{
    oeffne(2);
    QCoreApplication::processEvents();
    graph->MnuGraphikDrucken->trigger();   // does nothing, as it never did
    EXPECT_TRUE(graph->isVisible());
    // Opened modally as the project window does: "Beenden" in the "Datei" menu ends it.
    int ergebnis = -1;
    // Fires once exec() below runs its event loop, as exec() does not return before the window is
    // closed.
    QTimer::singleShot(0, graph, [this] { graph->MnuBeenden->trigger(); });
    // If "Beenden" failed to close the window, this would end exec() after three seconds with 42,
    // and the comparison with Rejected would fail instead of the run hanging.
    QTimer::singleShot(3000, graph, [this] { if (graph->isVisible()) graph->done(42); });   // never stuck
    // oeffne() has shown the window without a modal loop; it is hidden so that exec() can show it
    // again as a modal one.
    graph->hide();
    ergebnis = graph->exec();
    EXPECT_EQ(ergebnis, int(QDialog::Rejected));
    EXPECT_FALSE(graph->isVisible());
}
