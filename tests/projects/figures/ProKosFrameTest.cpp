// The page "Kostenübersicht" of the project window, driven as a user would: the project's
// cost-overview node is selected and the grid read.
#include "projects/figures/FiguresSupport.h"
#include "projects/window/ProWindowSupport.h"
#include "projects/figures/ProKosFrame.h"
#include "support/WaitSupport.h"
#include "projects/figures/ProKosStore.h"
#include <QtCore/QPointer>

namespace {

class ProKosFrameTest : public ProWindowTest {
protected:
    void SetUp() override
    {
        ProWindowTest::SetUp();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        daten = std::make_unique<Figuren>(*db);
    }
    void TearDown() override
    {
        daten.reset();
        ProWindowTest::TearDown();
    }
    // The projects written so far belong to one customer, so that the tree lists them.
    void kunde()
    {
        daten->sql("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 1, 'Muster AG')");
        daten->sql("UPDATE PRODATEN SET PRO_KNRID = 1");
    }
    // Opens the window and selects the project's cost-overview node.
    TProKosFrm* zeige(TProDatDlg*& d, int proId)
    {
        if (!d) d = open();
        if (!d) return nullptr;
        selectPage(d, proId, TProDatDlg::KKostenuebersicht);
        auto* f = qobject_cast<TProKosFrm*>(d->Frame(TProFrame::SeiteKostenuebersicht));
        // The figures arrive from the page's own attachment.
        if (f && !WaitUntil([f] { return !f->Laedt(); })) return nullptr;
        return f;
    }
    static QStringList zeile(const StringGrid* g, int r)
    {
        QStringList l;
        for (int c = 0; c < 7; ++c) l << g->cell(c, r);
        return l;
    }
    std::unique_ptr<Figuren> daten;
};

} // namespace

TEST_F(ProKosFrameTest, CostOverviewNodeShowsTheFiguresOfTheProject)
{
    daten->festpreis();
    kunde();
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    TProKosFrm* f = zeige(d, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(d->PC1->currentIndex(), int(TProFrame::SeiteKostenuebersicht));
    EXPECT_EQ(d->PC1->currentWidget(), d->tsKostenuebersicht);
    const StringGrid* g = f->SgKos;

    EXPECT_EQ(g->cell(0, 0), "Kostenstruktur");
    EXPECT_EQ(g->cell(1, 0), "Aktuelle Daten in [CHF]");
    EXPECT_EQ(g->cell(5, 0), "Marge");
    EXPECT_EQ(g->rowTexts(1).mid(1), QStringList({"Bestellungen", "Istkosten", "Offene Kost.", "Kosten-Ges.", "in sFr.", "in %"}));

    // Four numbered positions, one empty row, the sum row.
    ASSERT_EQ(g->rowCount(), 8);
    const QString t = MFormat.groupSeparator();
    EXPECT_EQ(zeile(g, 2), QStringList({"[010] Planung", "6" + t + "000.00 ", "4" + t + "000.00 ", "1" + t + "000.00 ",
                                        "5" + t + "000.00 ", "1" + t + "000.00 ", "16.67 "}));
    EXPECT_EQ(zeile(g, 4), QStringList({"[030] Bauleitung", "0.00 ", "800.00 ", "0.00 ", "800.00 ", "-800.00 ", "0.00 "}));
    EXPECT_EQ(zeile(g, 6), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(zeile(g, 7), QStringList({"Summe exkl. Mwst.", "11" + t + "000.00 ", "8" + t + "800.00 ", "2" + t + "000.00 ",
                                        "10" + t + "800.00 ", "200.00 ", "1.82 "}));

    // The negative margin in red, the rest black; the sum row bold; numbers to the right.
    EXPECT_EQ(g->cellFontColor(5, 4), QColor(Qt::red));
    EXPECT_EQ(g->cellFontColor(4, 4), QColor(Qt::black));
    EXPECT_EQ(g->cellFontColor(5, 2), QColor(Qt::black));
    EXPECT_TRUE(g->cellBold(0, 7));
    EXPECT_TRUE(g->cellBold(6, 7));
    EXPECT_FALSE(g->cellBold(0, 2));
    EXPECT_TRUE(g->cellAlignment(3, 2) & Qt::AlignRight);
    EXPECT_TRUE(g->cellAlignment(3, 1) & Qt::AlignHCenter);
}

TEST_F(ProKosFrameTest, SelectingTheNodeAgainShowsWhatAnotherWorkstationChanged)
{
    daten->festpreis();
    daten->nachAufwand();
    kunde();
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    TProKosFrm* f = zeige(d, 1);
    ASSERT_NE(f, nullptr);
    const QString t = MFormat.groupSeparator();
    EXPECT_EQ(f->SgKos->cell(1, 7), "11" + t + "000.00 ");

    // Meanwhile: a further order on "Reserve", and "Bauleitung" deleted with its booked hours.
    daten->bestellt(20, 1, 14, "1500");
    daten->sql("DELETE FROM P5001KOSTEN WHERE PKO_PPOID = 13");
    daten->sql("DELETE FROM PPODATEN WHERE PPO_ID = 13");

    // Another project's page, then back: rebuilt from the database, one row fewer.
    ASSERT_EQ(zeige(d, 2), f);
    ASSERT_EQ(f->SgKos->rowCount(), 7);
    EXPECT_EQ(f->SgKos->cell(0, 2), "[010] Programmierung");
    ASSERT_EQ(zeige(d, 1), f);
    ASSERT_EQ(f->SgKos->rowCount(), 7);
    EXPECT_EQ(f->SgKos->colTexts(0).mid(2), QStringList({"[010] Planung", "[020] Material", "[040] Reserve", "", "Summe exkl. Mwst."}));
    EXPECT_EQ(f->SgKos->cell(1, 4), "1" + t + "500.00 ");
    EXPECT_EQ(f->SgKos->cell(1, 6), "12" + t + "500.00 ");
    EXPECT_EQ(f->SgKos->cell(2, 6), "8" + t + "000.00 ");
    EXPECT_EQ(f->SgKos->cell(5, 6), "2" + t + "500.00 ");
}

TEST_F(ProKosFrameTest, TheFiguresArriveAsTheDirectReadGivesThemAndClosingMeanwhileIsSafe)
{
    daten->festpreis();
    kunde();
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    selectPage(d, 1, TProDatDlg::KKostenuebersicht);
    auto* f = qobject_cast<TProKosFrm*>(d->Frame(TProFrame::SeiteKostenuebersicht));
    ASSERT_NE(f, nullptr);
    // The page is there at once; its rows follow.
    EXPECT_TRUE(f->Laedt());
    EXPECT_EQ(d->PC1->currentWidget(), d->tsKostenuebersicht);
    ASSERT_TRUE(WaitUntil([f] { return !f->Laedt(); }));
    const ProKosZahlen z = ProKosStore(DM1->IB1).Kostenstruktur(5001, 1);
    ASSERT_EQ(f->SgKos->rowCount(), int(z.Positionen.size()) + 4);
    for (size_t i = 0; i < z.Positionen.size(); ++i) {
        SCOPED_TRACE(i);
        const ProKosZeile& p = z.Positionen[i];
        EXPECT_EQ(f->SgKos->cell(0, int(i) + 2), p.Text);
        EXPECT_EQ(f->SgKos->cell(2, int(i) + 2), TProKosFrm::Zahl(p.Istkosten));
        EXPECT_EQ(f->SgKos->cell(5, int(i) + 2), TProKosFrm::Zahl(p.Marge));
    }
    EXPECT_EQ(f->SgKos->cell(1, f->SgKos->rowCount() - 1), TProKosFrm::Zahl(z.Summe.Bestellungen));

    // Selected again and the window closed before the figures are there.
    select(d, TProDatDlg::KProjekt, 1);
    selectPage(d, 1, TProDatDlg::KKostenuebersicht);
    ASSERT_TRUE(f->Laedt());
    QPointer<QWidget> w(d);
    ASSERT_TRUE(closeWindow(d));
    ASSERT_TRUE(WaitUntil([&] { return w.isNull(); }));
    for (int i = 0; i < 10; ++i) QTest::qWait(5);
}

// The page on its own, as wide as the window makes it.
TEST_F(FiguresTest, ColumnsFitTheGridWidth)
{
    festpreis();
    TProKosFrm f;
    f.InitFrame();
    f.LadeKostenUebersicht(5001, 1);
    ASSERT_TRUE(WaitUntil([&f] { return !f.Laedt(); }));
    f.show();
    for (int breite : {500, 900, 1400}) {
        SCOPED_TRACE(breite);
        f.resize(breite, 400);
        QApplication::processEvents();
        const StringGrid* g = f.SgKos;
        const int spalte = g->width() * 11 / 100;
        int summe = 0;
        for (int c = 0; c < 7; ++c) summe += g->colWidth(c);
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(g->colWidth(c), spalte);
        // The first column takes the rest, no more than all seven columns can show.
        EXPECT_EQ(summe, g->viewport()->width());
        EXPECT_GT(g->colWidth(0), spalte);
    }
}
