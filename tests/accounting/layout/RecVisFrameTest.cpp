// The editor's preview frame: the invoice drawn with the frame's template, the page buttons, the
// selected position marked on its page and the mark moved without drawing again (the page comes
// back from its page file, or is drawn again when that file is gone), and the template's errors.
#include "RecPrintSupport.h"
#include "accounting/layout/RecVisFrame.h"
#include "core/data/ProfilDatei.h"
#include "platform/print/PrintPreview.h"
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

class RecVisFrameTest : public RecPrintTest {
protected:
    void SetUp() override
    {
        RecPrintTest::SetUp();
        AktPwPerNr = "1001";
        QDir().mkpath(o.tmp.filePath("Profiles"));
        frame = std::make_unique<TRecVisFrm>();
        frame->resize(600, 800);
        frame->InitFrame();
        frame->RechVorlage = "Test.vrl";
    }
    void TearDown() override
    {
        frame.reset();
        RecPrintTest::TearDown();
    }
    // Whether the page shows blue at a point (0.1 mm) once drawn.
    bool blau(int seite, int x, int y)
    {
        const double s = 1.0;   // one pixel per 0.1 mm
        QImage bild(int(2100 * s), int(2970 * s), QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        frame->PPF->renderPage(p, seite, s);
        p.end();
        const QColor c = bild.pixelColor(int(x * s), int(y * s));
        return c.blue() > 200 && c.red() < 80 && c.green() < 80;
    }
    void vielePositionen()
    {
        for (int i = 0; i < 25; ++i)
            testdb::ausfuehren(dm->IB1,
                               "INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_BETRAG) "
                               "VALUES (?, 1, ?, ?, 3, 'Zusatz', 100)",
                               {100 + i, 3 + i, 3 + i});
    }
    std::unique_ptr<TRecVisFrm> frame;
};

TEST_F(RecVisFrameTest, TheFrameStartsEmptyAndDrawsTheInvoiceWithItsTemplate)
{
    EXPECT_EQ(frame->PPF->totalPages(), 1);
    EXPECT_EQ(frame->LSeite->text(), "Seite 1 / 1");
    frame->PrnRechnung(1);
    EXPECT_EQ(frame->PPF->totalPages(), 1);
    EXPECT_TRUE(frame->PPF->textsOnPage(1).contains("Rechnung 24001-01"));
    EXPECT_TRUE(frame->LFehler->isHidden());
    // The frame's own template name counts, not the entry's.
    frame->RechVorlage.clear();
    frame->PrnRechnung(1);
    EXPECT_TRUE(frame->PPF->textLog().isEmpty());
    // A template with errors: they stand above the page, and the page is drawn all the same.
    vorlagen::schreibe(o.datei("Test.vr2"), {"4,2", "0,1,Logo fehlt.bmp", "3,1,100"});
    frame->RechVorlage = "Test.vrl";
    frame->PrnRechnung(1);
    EXPECT_FALSE(frame->LFehler->isHidden());
    EXPECT_TRUE(frame->LFehler->text().contains("Logo fehlt.bmp"));
    EXPECT_TRUE(frame->PPF->textsOnPage(1).contains("Bauprojekt"));
}

TEST_F(RecVisFrameTest, PageButtonsStayWithinTheDocumentAndARedrawKeepsThePage)
{
    vielePositionen();
    frame->PrnRechnung(1);
    ASSERT_EQ(frame->PPF->totalPages(), 2);
    EXPECT_EQ(frame->LSeite->text(), "Seite 1 / 2");
    QTest::mouseClick(frame->BtnSeiteMinus, Qt::LeftButton);
    EXPECT_EQ(frame->LSeite->text(), "Seite 1 / 2");
    QTest::mouseClick(frame->BtnSeitePlus, Qt::LeftButton);
    QTest::mouseClick(frame->BtnSeitePlus, Qt::LeftButton);
    EXPECT_EQ(frame->LSeite->text(), "Seite 2 / 2");
    frame->PrnRechnung(1);   // after a change the user keeps looking at the same page
    EXPECT_EQ(frame->PPF->currentPage(), 2);
    const int z = frame->PPF->zoom();
    QTest::mouseClick(frame->BtnZoomPlus, Qt::LeftButton);
    EXPECT_EQ(frame->PPF->zoom(), z + 10);
    QTest::mouseClick(frame->BtnZpomMinus, Qt::LeftButton);
    EXPECT_EQ(frame->PPF->zoom(), z);
}

TEST_F(RecVisFrameTest, TheSelectedPositionIsMarkedAndTheMarkMoves)
{
    vielePositionen();
    frame->PrnRechnung(1);
    ASSERT_EQ(frame->PPF->totalPages(), 2);
    const RecZeichnung& z = frame->Zeichnung();
    ASSERT_EQ(z.Spalten, 5);
    EXPECT_TRUE(QFileInfo::exists(ProfilDatei("PREC1")));
    EXPECT_TRUE(QFileInfo::exists(ProfilDatei("PREC2")));

    // A position not drawn yet: remembered, nothing marked.
    frame->ZeigePosition(999);
    EXPECT_EQ(frame->Hervorgehoben(), 999);
    // Position 10 (first on page 1): a box around its "Pos." cell, from L + 10 at y - 10.
    frame->ZeigePosition(10);
    const int y10 = z.Orte[0].Top;
    EXPECT_EQ(frame->PPF->currentPage(), 1);
    EXPECT_TRUE(blau(1, z.Links + 10, y10 + 20));
    // The last position, on page 2: shown and marked there; the mark on page 1 is gone.
    const RecPositionsOrt letzte = z.Orte.back();
    ASSERT_EQ(letzte.Seite, 2);
    frame->ZeigePosition(letzte.RecId);
    EXPECT_EQ(frame->PPF->currentPage(), 2);
    EXPECT_EQ(frame->LSeite->text(), "Seite 2 / 2");
    EXPECT_TRUE(blau(2, z.Links + 10, letzte.Top + 20));
    EXPECT_FALSE(blau(1, z.Links + 10, y10 + 20));
    // The same position again changes nothing.
    frame->ZeigePosition(letzte.RecId);
    EXPECT_TRUE(blau(2, z.Links + 10, letzte.Top + 20));

    // Page files gone: the invoice is drawn again instead, and only the new mark shows.
    QFile::remove(ProfilDatei("PREC1"));
    QFile::remove(ProfilDatei("PREC2"));
    frame->ZeigePosition(11);
    EXPECT_EQ(frame->Hervorgehoben(), 11);
    EXPECT_EQ(frame->PPF->currentPage(), 1);
    EXPECT_TRUE(blau(1, z.Links + 10, frame->Zeichnung().Orte[1].Top + 20));
    EXPECT_FALSE(blau(2, z.Links + 10, letzte.Top + 20));
}

TEST_F(RecVisFrameTest, WithoutThePosColumnTheMarkIsASquareLeftOfTheTable)
{
    testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_ANZPOS = 0 WHERE ZAP_ID = 1");
    frame->PrnRechnung(1);
    frame->ZeigePosition(11);
    const RecZeichnung& z = frame->Zeichnung();
    EXPECT_EQ(z.Spalten, 4);
    EXPECT_TRUE(blau(1, z.Links - 60, z.Orte[1].Top + 20));
}

} // namespace
