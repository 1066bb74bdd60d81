// The preview window: page range, zoom, page text, PDF export, placement; and the print-dialog pattern.
#include "PrintFixture.h"
#include "core/print/PrinterDialog.h"
#include "core/print/PrnFrame.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintThumbnails.h"
#include <QtCore/QFile>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

// A report of n pages, one line on each.
void pagesReport(int n, const QString& title = "Testliste")
{
    // SeitenKopf draws the head of a page and returns the height at which its content starts; the
    // body then finds that height in r.Y.
    PrnBericht b(PrnHochformat, title);
    b.SeitenKopf = [](int) {
        PrnFirmenTitel();
        return RandOben + 300;
    };
    b.Drucken([&](PrnBericht& r) {
        for (int i = 1; i <= n; ++i) {
            // Drucken has the first page open when the body runs, so a new page is asked for from
            // the second line on: n = 3 makes two calls and three pages.
            if (i > 1) r.NeueSeite();
            PrnText(RandLinks, r.Y, 10, fsNone, QString("Inhalt %1").arg(i), alLinks);
        }
    });
}

// Which report pages a PDF holds, by their footers ("Seite n/total").
QList<int> printedPages(const QString& pdf, int total)
{
    QList<int> pages;
    QPdfDocument doc;
    // A file that cannot be loaded gives an empty list, the same result as a PDF without matching
    // footers.
    if (doc.load(pdf) != QPdfDocument::Error::None) return pages;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // The number comes from the footer and not from the position in the PDF. A print of pages
        // 3 to 7 out of 7 has five PDF pages and yields 3, 4, 5, 6, 7.
        const QString t = doc.getAllText(p).text();
        for (int n = 1; n <= total; ++n)
            if (t.contains(QString("Seite %1/%2").arg(n).arg(total))) pages << n;
    }
    return pages;
}

// The smallest dialog on the common print pattern: the base class brings the printer choice, the
// copies and the buttons, and a derived dialog supplies the report and its title. Preview and
// direct print both run the same PrintReport.
class TestPrintDlg : public TPrinterDlg {
public:
    // The name given to the base class is also the name of the settings file,
    // User/TestDrucken.cfg.
    explicit TestPrintDlg(QWidget* owner = nullptr) : TPrinterDlg("TestDrucken", owner) {}
    // Read when PrintReport runs, so a test can change it after construction, as long as it does
    // so before the click.
    int Seiten = 2;
protected:
    void PrintReport() override { pagesReport(Seiten, "Testbericht"); }
    QString PreviewTitle() const override { return "Testbericht"; }
};

} // namespace

// Each case lays out seven pages, opens the preview, fills the two page fields and prints to a
// file. The pages are then checked twice, by the footers in the PDF and by what the callback was
// told.
TEST_F(PrintTest, PageRangeOfPrintButton)
{
    struct Case { QString ed1, ed2; QList<int> pages; };
    // A start that is no number counts as none, so "x" to "2" prints from page 1. A start of 0 is
    // raised to 1, but a start of 9 is not lowered to 7.
    const Case cases[] = {
        {"", "", {1, 2, 3, 4, 5, 6, 7}},
        {"3", "", {3, 4, 5, 6, 7}},
        {"x", "2", {1, 2}},
        {"5", "99", {5, 6, 7}},       // clamped to the pages that exist
        {"0", "1", {1}},
        {"9", "", {}},                // outside the document: nothing
        {"4", "2", {}},               // empty range: nothing
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("'%1' - '%2'").arg(c.ed1, c.ed2).toStdString());
        // The report is laid out anew for each case, because closing the preview clears the
        // document.
        pagesReport(7);
        // The caller hears which pages went to the printer, and only when some did.
        QList<int> gemeldet;
        PrnPrevDlg->ShowPreview([&gemeldet](int von, int bis) {
            for (int n = von; n <= bis; ++n) gemeldet << n;
        });
        PrnPrevDlg->Ed1->setText(c.ed1);
        PrnPrevDlg->ED2->setText(c.ed2);
        // The choice "all pages" follows the fields even when they are set by code and not typed.
        EXPECT_EQ(PrnPrevDlg->RB1->isChecked(), c.ed1.isEmpty() && c.ed2.isEmpty());
        // Each case has a file of its own. With a shared name, the file of an earlier case would
        // still exist when an empty range is expected to write nothing.
        const QString pdf = path(QString("bereich%1.pdf").arg(++i));
        PrinterSystem::printer().setOutputFileName(pdf);
        PrnPrevDlg->SB1->click();
        // The window closes as accepted even when the range held no page.
        EXPECT_EQ(PrnPrevDlg->result(), QDialog::Accepted);
        EXPECT_EQ(pp().totalPages(), 0);   // closing clears the document
        if (c.pages.isEmpty()) EXPECT_FALSE(QFile::exists(pdf));
        else EXPECT_EQ(printedPages(pdf, 7), c.pages);
        EXPECT_EQ(gemeldet, c.pages);
    }
}

// "All pages" is checked exactly while both fields are empty. Real key strokes are used here, so
// deleting the last character has to bring the choice back.
TEST_F(PrintTest, PageEditsSelectPrintAll)
{
    pagesReport(2);
    PrnPrevDlg->ShowPreview();
    EXPECT_TRUE(PrnPrevDlg->RB1->isChecked());
    QTest::keyClicks(PrnPrevDlg->Ed1, "2");
    EXPECT_FALSE(PrnPrevDlg->RB1->isChecked());
    QTest::keyClick(PrnPrevDlg->Ed1, Qt::Key_Backspace);
    EXPECT_TRUE(PrnPrevDlg->RB1->isChecked());
    QTest::keyClicks(PrnPrevDlg->ED2, "1");
    EXPECT_FALSE(PrnPrevDlg->RB1->isChecked());
}

TEST_F(PrintTest, ZoomLimits)
{
    struct Case { int start; bool plus; int after; };
    // A step is 10, within 10 to 400. From 15 a step down would give 5, and the zoom stays at 15
    // instead of dropping to the limit of 10.
    const Case cases[] = {
        {15, false, 15}, {20, false, 10}, {10, false, 10}, {100, false, 90},
        {400, true, 400}, {390, true, 400}, {50, true, 60},
    };
    for (const Case& c : cases) {
        pp().setZoom(c.start);
        (c.plus ? PrnPrevDlg->SB13 : PrnPrevDlg->SB14)->click();
        EXPECT_EQ(pp().zoom(), c.after) << c.start << (c.plus ? " +" : " -");
    }
    // The fitting modes work from the size of the window, so it is fixed and shown first. Its wide
    // shape is what makes the whole width a larger zoom than the whole height.
    PrnPrevDlg->resize(1000, 700);
    PrnPrevDlg->show();
    PrnPrevDlg->SB11->click();
    EXPECT_EQ(pp().zoomMode(), PrintPreview::ZoomMode::PageHeight);
    const int height = pp().zoom();
    PrnPrevDlg->SB12->click();
    EXPECT_GT(pp().zoom(), height);            // a wide window: whole width is larger
    PrnPrevDlg->SB10->click();
    EXPECT_EQ(pp().zoom(), height);            // whole page: the smaller of both
    PrnPrevDlg->hide();
}

TEST_F(PrintTest, PageTextCaptionAndPaging)
{
    pagesReport(3, "Benutzerliste");
    PrnPrevDlg->Titel = "Benutzerliste";
    // With scripted message boxes ShowPreview returns at once, and the preview leaves an entry
    // with its caption in the list of shown windows.
    EXPECT_EQ(PrnPrevDlg->ShowPreview(), MsgBox::mrOk);
    EXPECT_EQ(PrnPrevDlg->windowTitle(), "Druckvorschau Benutzerliste");
    EXPECT_EQ(MsgBox::shown().last().text, "Druckvorschau Benutzerliste");
    EXPECT_EQ(PrnPrevDlg->LSeite->text(), "Seite 1 / 3");
    // Going back on the first page changes nothing.
    PrnPrevDlg->SBZurueck->click();
    EXPECT_EQ(PrnPrevDlg->LSeite->text(), "Seite 1 / 3");
    PrnPrevDlg->SBVor->click();
    EXPECT_EQ(PrnPrevDlg->LSeite->text(), "Seite 2 / 3");
    // From page 2 the first click reaches page 3; the second finds no further page and stays
    // there.
    PrnPrevDlg->SBVor->click();
    PrnPrevDlg->SBVor->click();
    EXPECT_EQ(PrnPrevDlg->LSeite->text(), "Seite 3 / 3");
    EXPECT_TRUE(PrnPrevDlg->SB1->isEnabled());
    EXPECT_TRUE(PrnPrevDlg->SB2->isEnabled());
}

// A PDF needs no printer: without one only "Drucken" is off, and the PDF is laid out on A4.
TEST_F(PrintTest, NoPrinterDisablesPrintButNotPdf)
{
    printers.printers.clear();
    // The backend is set again once its list is empty, so the missing printer is in force before
    // the report is laid out.
    PrinterSystem::setBackend(&printers);
    pagesReport(1);
    PrnPrevDlg->ShowPreview();
    EXPECT_FALSE(PrnPrevDlg->SB1->isEnabled());
    ASSERT_TRUE(PrnPrevDlg->SB2->isEnabled());
    EXPECT_EQ(PrnPrevDlg->LSeite->text(), "Seite 1 / 1");
    // The answer has to be queued before the click, since the file dialog takes it while the click
    // is handled. The name has no extension; the export adds ".pdf".
    MsgBox::queueFileName(path("ohne-drucker"));
    PrnPrevDlg->SB2->click();
    QFile f(path("ohne-drucker.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("/MediaBox [0 0 595"));   // A4: 595 x 842 points
}

TEST_F(PrintTest, PlacedOnFirstActivationOnly)
{
    // The window is placed 20 units inside the client area on each side: left 100 + 20 = 120, top
    // 50 + 20 = 70, width 1200 - 40 = 1160, height 900 - 40 = 860.
    ClientLinks = 100; ClientRechts = 1300; ClientOben = 50; ClientUnten = 950;
    pagesReport(1);
    PrnPrevDlg->ShowPreview();
    EXPECT_EQ(PrnPrevDlg->geometry(), QRect(120, 70, 1160, 860));
    PrnPrevDlg->done(QDialog::Accepted);
    // Stands for a user who moved the window. The second ShowPreview must keep this place and not
    // compute it again.
    PrnPrevDlg->setGeometry(200, 150, 700, 500);
    pagesReport(1);
    PrnPrevDlg->ShowPreview();
    EXPECT_EQ(PrnPrevDlg->geometry(), QRect(200, 150, 700, 500));
}

TEST_F(PrintTest, SaveAsPdfAsksBeforeOverwriting)
{
    pagesReport(3);
    PrnPrevDlg->ShowPreview();
    // ShowPreview has left its own entry in the list; without clearing it the count below would be
    // 2.
    MsgBox::clearShown();
    MsgBox::queueFileName(path("liste"));
    PrnPrevDlg->SB2->click();
    ASSERT_TRUE(QFile::exists(path("liste.pdf")));
    EXPECT_EQ(MsgBox::shown().size(), 1);   // only the file dialog
    EXPECT_EQ(MsgBox::shown()[0].text, "Als PDF speichern");
    EXPECT_EQ(printedPages(path("liste.pdf"), 3), QList<int>({1, 2, 3}));

    // an existing file: "Nein" keeps it
    pagesReport(1);
    PrnPrevDlg->ShowPreview();
    MsgBox::clearShown();
    MsgBox::queueFileName(path("liste.pdf"));
    MsgBox::queueAnswer(MsgBox::mrNo);
    PrnPrevDlg->SB2->click();
    EXPECT_EQ(MsgBox::shown().size(), 2);
    EXPECT_EQ(MsgBox::shown()[1].kind, MsgBox::Kind::Confirmation);
    // The new report has one page with the footer "Seite 1/1". Three footers of the form n/3
    // therefore prove that the old file was not touched.
    EXPECT_EQ(printedPages(path("liste.pdf"), 3).size(), 3);
    EXPECT_EQ(pp().totalPages(), 0);

    // cancelled file choice: the window closes all the same
    pagesReport(1);
    PrnPrevDlg->ShowPreview();
    // No file name is queued, which counts as a cancelled file dialog.
    PrnPrevDlg->SB2->click();
    EXPECT_EQ(PrnPrevDlg->result(), QDialog::Accepted);
}

TEST_F(PrintTest, ThumbnailsAreDrawnWhenSeen)
{
    pagesReport(12);
    // Laying out twelve pages draws no thumbnail yet.
    EXPECT_EQ(PrnPrevDlg->ThumbnailPreview1->renderedCount(), 0);
    PrnPrevDlg->resize(900, 600);
    // grab paints the widget into an image without a window on the screen, which is enough to draw
    // the thumbnails in view. With twelve pages at this size some must stay undrawn.
    PrnPrevDlg->ThumbnailPreview1->grab();
    const int seen = PrnPrevDlg->ThumbnailPreview1->renderedCount();
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 12);
}

TEST_F(PrintTest, PrintDialogPreviewAndDirectPrint)
{
    TestPrintDlg dlg;
    EXPECT_EQ(dlg.PrnAuswahl1->CBPrn->currentText(), "Büro");
    // The settings file exists as soon as the dialog is constructed, before any button is pressed.
    EXPECT_TRUE(QFile::exists(AktDataDir + "/User/TestDrucken.cfg"));
    EXPECT_EQ(dlg.SEKopien->minimum(), 1);
    EXPECT_EQ(dlg.SEKopien->maximum(), 100);

    dlg.Seiten = 3;
    dlg.SEKopien->setValue(2);
    dlg.BtnVorschau->click();
    EXPECT_EQ(MsgBox::shown().last().text, "Druckvorschau Testbericht");
    EXPECT_EQ(pp().totalPages(), 3);
    // The number of copies goes both into the global AnzKopien and to the printer itself.
    EXPECT_EQ(AnzKopien, 2);
    EXPECT_EQ(PrinterSystem::printer().copyCount(), 2);
    EXPECT_TRUE(texts(2).contains("Seite 2/3"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The print dialog is finished, but the preview still holds its document; closing it clears
    // the pages before the direct print.
    PrnPrevDlg->done(QDialog::Accepted);

    TestPrintDlg direct;
    direct.Seiten = 3;
    PrinterSystem::printer().setOutputFileName(path("direkt.pdf"));
    direct.BtnDrucken->click();
    // The switch for direct printing must be off again afterwards, or the next preview would go
    // straight to the printer.
    EXPECT_FALSE(pp().directPrint());
    EXPECT_EQ(pp().totalPages(), 0);
    // The texts are compared as a whole, so "Seite 3" does not match a footer "Seite 3/3". Direct
    // printing writes a page out before the total is known.
    EXPECT_TRUE(texts(3).contains("Seite 3"));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path("direkt.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 3);
}

TEST_F(PrintTest, PrinterThatCannotStartIsReported)
{
    // The folder does not exist, so the output file cannot be created and the printer fails to
    // start.
    PrinterSystem::printer().setOutputFileName(path("fehlt/ordner/x.pdf"));
    TestPrintDlg dlg;
    dlg.BtnDrucken->click();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList({"Der Drucker konnte nicht gestartet werden. Es wurde nichts gedruckt."}));

    MsgBox::clearShown();
    pagesReport(2);
    PrnPrevDlg->ShowPreview();
    // Removes the preview's own entry, so that the comparison below sees exactly one message for
    // the failed start.
    MsgBox::clearShown();
    PrnPrevDlg->SB1->click();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList({"Der Drucker konnte nicht gestartet werden. Es wurde nichts gedruckt."}));
}
