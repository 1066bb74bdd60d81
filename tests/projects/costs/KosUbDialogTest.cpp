/*
 * Drives the cost overview window through its own widgets and compares labels, grid cells, profile
 * files and printed texts with the example project. The fixture writes a filter for March 2025
 * before the window is built, so oeffne() starts from known figures. A modal dialog is handled
 * inside the click that opens it: modal() installs a driver, the click runs it, and the checks
 * after the click see the outcome. A test therefore has to call modal() before the click.
 */
#include "KosTestFixture.h"
#include "core/app/MainForm.h"
#include "core/messages/MessAlgText.h"
#include "core/print/PrnLbDialog.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "projects/costs/KosFilDialog.h"
#include "projects/costs/KosProDialog.h"
#include "projects/costs/KosUbDialog.h"
#include "projects/costs/PrinterKosDialog.h"
#include "support/PrintSupport.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <optional>

namespace {

// The helpers read through fenster, so oeffne() has to run before zelle(), zeilen() or
// letzteKosten(). A test opens at most one window, because TearDown() deletes the one that fenster
// points to.
class KosUbDlgTest : public KosTest {
protected:
    void SetUp() override
    {
        KosTest::SetUp();
        ASSERT_TRUE(daten.isValid());
        AktDataDir = daten.path();
        MsgBox::clearShown();
        druck.emplace();
        AktMenNr = 13;
        // The write right for item 13 keeps "(RO)" out of the window title.
        Men[13].MenRw = true;
        beispiel();
        // The user's filter: March 2025, project 1.
        QDir().mkpath(PfadDB + "/Profiles");
        LineFile::write(PfadDB + "/Profiles/100KosFilter.Ini",
                        {"StartDatum = 01.03.2025", "EndDatum = 31.03.2025", "AnzTyp = 0", "AktProId = 1", "MaTyp = 0",
                         "MaId = 0", "KosTyp = 0"});
    }
    // The window goes first, while the database and the print support still exist. The hook is
    // static and would carry a driver of this test into the next, so it gets the plain exec()
    // back.
    void TearDown() override
    {
        delete fenster;
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        druck.reset();
        KosTest::TearDown();
    }
    TKosUbDlg* oeffne()
    {
        fenster = new TKosUbDlg(nullptr);
        fenster->show();
        return fenster;
    }
    // A modal dialog of the window, driven by `fuehre`, of the type T.
    template <class T>
    void modal(const std::function<void(T&)>& fuehre)
    {
        // Instead of exec(), which would wait for a user, the hook shows the dialog, runs the
        // driver to its end and hands back result(), so the caller sees what the pressed button
        // left there. A dialog of another type fails the test and returns 0, which is
        // QDialog::Rejected, so the click still comes back. The driver is captured by value
        // because the hook outlives this call.
        TMainForm::ExecModal = [fuehre](QDialog& d) {
            T* t = qobject_cast<T*>(&d);
            EXPECT_NE(t, nullptr);
            if (!t) return 0;
            t->show();
            fuehre(*t);
            return t->result();
        };
    }
    // Column first, then row, the reverse of the model's index(). It reads the display text, which
    // may differ from the stored text in Zeilen().
    QString zelle(int spalte, int zeile) const
    {
        return fenster->Sg1->model()->index(zeile, spalte).data().toString();
    }
    int zeilen() const { return fenster->Sg1->model()->rowCount(); }
    QString letzteKosten() const { return fenster->Zeilen().back()[5]; }
    static const PrintPreview::DrawnText* gedruckt(const QString& text) { return PreviewLog::find(text); }

    QTemporaryDir daten;
    std::optional<PrintForTests> druck;
    TKosUbDlg* fenster = nullptr;
};

} // namespace

TEST_F(KosUbDlgTest, OpensWithTheOverviewOfTheUsersFilter)
{
    oeffne();
    EXPECT_EQ(fenster->windowTitle(), "Kostenübersicht Projekt 4711");
    EXPECT_EQ(fenster->LT1->text(), "Muster AG");
    EXPECT_EQ(fenster->LT2->text(), "Neubau Schulhaus");
    EXPECT_EQ(fenster->Lt3->text(), "01.03.2025 bis 31.03.2025");
    EXPECT_EQ(fenster->LT4->text(), "Alle Mitarbeiter");
    EXPECT_EQ(fenster->LT5->text(), "Stunden und Kosten (Intern)");
    EXPECT_EQ(fenster->LT6->text(), "Kosten inkl. Spesen");
    EXPECT_EQ(fenster->LT7->text(), "alle eingeblendet");
    // Row 0 is the title of the first block, row 1 its head, and the entries start at row 2. Row 4
    // is thus the third entry, Brunner's 4 h at 80 = 320.00.
    EXPECT_EQ(zelle(0, 0), " Pos. 010 Planung / Verr. nach Aufwand");
    EXPECT_EQ(zelle(5, 4), "CHF 320.00  ");                    // shown with symbol; stored as 320.00
    EXPECT_EQ(fenster->Zeilen()[4][5], "320.00");
    EXPECT_EQ(fenster->Sg1->model()->index(4, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x80, 0));
    // Row 12 is the sum of the external costs. With the 985.50 of the first block it makes
    // 2235.50.
    EXPECT_EQ(zelle(5, 12), "CHF 1’250.00  ");
    EXPECT_TRUE(letzteKosten().contains("2’235.50"));
    EXPECT_EQ(fenster->Sg1->currentIndex().row(), 2);

    Men[13].MenRw = false;
    // The right is read again on activation, so a change reaches the title of a window that is
    // already open.
    fenster->FormActivate();
    EXPECT_EQ(fenster->windowTitle(), "Kostenübersicht Projekt 4711 (RO)");
}

TEST_F(KosUbDlgTest, FilterDialogNarrowsTheOverviewAndIsRemembered)
{
    mitarbeiter(3, "300", "Brunner Beat", 1);   // same name, other key and department
    oeffne();
    modal<TKosFilDlg>([](TKosFilDlg& d) {
        EXPECT_EQ(d.Ed1->text(), "01.03.2025");
        EXPECT_TRUE(d.RB2->isEnabled());                        // billed by effort
        EXPECT_FALSE(d.CB1->isVisible());
        d.Ed2->setText("6.3.25");                               // a two-digit year is 2025
        d.RB12->click();
        ASSERT_TRUE(d.CB1->isVisible());
        d.CB1->setCurrentIndex(d.CB1->findData("200"));
        d.RB2->click();
        ASSERT_EQ(d.Sg1->cell(1, 2), "020");
        d.Sg1->setChecked(0, 2, false);                         // hide the external costs
        d.BtnUebernehemen->click();
    });
    fenster->BtnFilter->click();
    // Brunner (200) on 3 March only: 4 h at 120.
    EXPECT_EQ(fenster->LT4->text(), "Brunner Beat");
    EXPECT_EQ(fenster->LT5->text(), "Stunden und Kosten (Extern)");
    EXPECT_EQ(fenster->Lt3->text(), "01.03.2025 bis 06.03.2025");
    EXPECT_EQ(fenster->LT7->text(), "diverse Positionen ausgeblendet (Hint)");
    EXPECT_EQ(fenster->LT7->toolTip(), "020  Material");
    EXPECT_TRUE(letzteKosten().contains("480.00"));
    EXPECT_EQ(LineFile::read(PfadDB + "/Profiles/100KosFilter.Ini"),
              (QStringList{"StartDatum = 01.03.2025", "EndDatum = 06.03.2025", "AnzTyp = 1", "AktProId = 1",
                           "MaTyp = 2", "MaId = 200", "KosTyp = 0"}));
    // The position is stored by its key 12, not by its number 020, and the file names what is
    // hidden, not what is shown.
    EXPECT_EQ(LineFile::read(PfadDB + "/Profiles/100PosFilter.Ini"), QStringList{"12"});

    // Back in the dialog the employee is found by key, not by the name shared with 300.
    modal<TKosFilDlg>([](TKosFilDlg& d) {
        EXPECT_EQ(d.CB1->currentData().toString(), "200");
        EXPECT_FALSE(d.Sg1->isChecked(0, 2));
        d.BtnAbbrechen->click();
    });
    fenster->BtnFilter->click();
    EXPECT_TRUE(letzteKosten().contains("480.00"));
}

TEST_F(KosUbDlgTest, AnUnreadableDateKeepsTheFilterDialogOpen)
{
    oeffne();
    bool offen = false;
    // The state is taken inside the driver, before reject() closes the dialog; after the click it
    // could no longer be seen. One press reports both dates, the first field before the second.
    modal<TKosFilDlg>([&](TKosFilDlg& d) {
        d.Ed1->setText("32.13.2025");
        d.Ed2->setText("gestern");
        d.BtnUebernehemen->click();
        offen = d.isVisible() && d.result() != QDialog::Accepted;
        d.reject();
    });
    fenster->BtnFilter->click();
    EXPECT_TRUE(offen);
    EXPECT_EQ(MsgBox::shownTexts(),
              (QStringList{AlgMeldungText(97, "32.13.2025"), AlgMeldungText(97, "gestern")}));
    EXPECT_TRUE(letzteKosten().contains("2’235.50"));
}

TEST_F(KosUbDlgTest, ProjectChoiceForgetsTheHiddenPositionsOfTheOldProject)
{
    projekt(2, 815, 1, "Umbau Turnhalle", 1);
    projekt(3, 900, 1, "Altbau", 5);   // closed
    // Key 12 belongs to project 1 and means nothing for project 2, so the change of project has to
    // empty this list.
    LineFile::write(PfadDB + "/Profiles/100PosFilter.Ini", {"12"});
    oeffne();
    modal<TKosProDlg>([](TKosProDlg& d) {
        EXPECT_EQ(d.Sg1->rowCount(), 3);                        // the closed project is left out
        EXPECT_EQ(d.Sg1->cell(0, d.Sg1->selectedRow()), "4711");
        d.BtnUebernehmen->click();                              // no line pressed yet: nothing
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.CBAbgeschlossen->click();
        EXPECT_EQ(d.Sg1->rowCount(), 4);
        // Pending layout work runs first, so that the rectangle of the line belongs to the table
        // with its new row. Note that item() takes the row first, unlike cell().
        QApplication::processEvents();
        // A double click: the first press and release, then the second click.
        const QPoint p = d.Sg1->visualItemRect(d.Sg1->item(1, 0)).center();
        QTest::mouseClick(d.Sg1->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(d.Sg1->viewport(), Qt::LeftButton, {}, p);
    });
    fenster->BtnProjekt->click();
    EXPECT_EQ(fenster->windowTitle(), "Kostenübersicht Projekt 815");
    EXPECT_EQ(fenster->LT7->text(), "alle eingeblendet");
    EXPECT_EQ(LineFile::read(PfadDB + "/Profiles/100PosFilter.Ini"), QStringList());
    EXPECT_TRUE(LineFile::read(PfadDB + "/Profiles/100KosFilter.Ini").contains("AktProId = 2"));
    // A project without entries gives only the empty line and the closing line.
    EXPECT_EQ(zeilen(), 2);
}

TEST_F(KosUbDlgTest, PrintedPagesCarryTheSums)
{
    oeffne();
    modal<TPrinterKosDlg>([](TPrinterKosDlg& d) {
        // The view comes from the filter: AnzTyp = 0 presets RB0 and locks RB1; with AnzTyp = 1 it
        // is the other way round.
        EXPECT_TRUE(d.RB0->isChecked());
        EXPECT_FALSE(d.RB1->isEnabled());
        d.BtnVorschau->click();
    });
    fenster->BtnDrucken->click();
    const PrintPreview& pp = *PrnPrevDlg->PP1;
    ASSERT_EQ(pp.totalPages(), 1);
    // The page writes the block sum without the thousands mark, "CHF 1250.00" where the grid shows
    // "CHF 1’250.00". The closing line keeps the mark, since it is drawn with the text of its
    // cell.
    for (const char* t : {"Kosten- und Stundenübersicht intern", "Zeitraum:", "01.03.2025-31.03.2025",
                          "Muster AG / 4711 Neubau Schulhaus", "Alle Mitarbeiter",
                          "Stunden- und Kostenübersicht inkl. Spesen", " Pos. 010 Planung / Verr. nach Aufwand",
                          "CHF 320.00", "10.50", "CHF 985.50", "CHF 1250.00", " SUMME ALLE POSITIONEN", "10.5 Std.  "}) {
        SCOPED_TRACE(t);
        EXPECT_NE(gedruckt(t), nullptr);
    }
    const PrintPreview::DrawnText* summe = gedruckt(letzteKosten());
    ASSERT_NE(summe, nullptr);
    EXPECT_TRUE(summe->text.contains("2’235.50"));
}

TEST_F(KosUbDlgTest, ALongBlockGoesOnUnderItsTitleOnTheNextPage)
{
    // 60 working days of Amsler in weeks 10 to 21: the hours block runs over a page.
    for (int w = 0; w < 12; ++w) {
        zeitzeile(2025, 100 + w, 11, "Ausführung", {d("1"), d("1"), d("1"), d("1"), d("1")});
        // The row carries both rates, 100 internal and 150 billed. Its last amount, 500, enters no
        // sum here: the expected total is built from hours times rate.
        kostenzeile(4711, {100 + w, "100", 2025, 10 + w, 100 + w, 11, "1", d("100"), d("150"), 0, d("500")});
    }
    LineFile::write(PfadDB + "/Profiles/100KosFilter.Ini",
                    {"StartDatum = 01.03.2025", "EndDatum = 31.05.2025", "AktProId = 1", "AnzTyp = 1"});
    oeffne();
    modal<TPrinterKosDlg>([](TPrinterKosDlg& d) {
        EXPECT_TRUE(d.RB1->isChecked());
        EXPECT_FALSE(d.RB0->isEnabled());
        d.BtnVorschau->click();
    });
    fenster->BtnDrucken->click();
    const PrintPreview& pp = *PrnPrevDlg->PP1;
    ASSERT_GE(pp.totalPages(), 2);
    const auto* weiter = gedruckt(" Pos. 010 Planung / Verr. nach Aufwand (Fortsetzung)");
    ASSERT_NE(weiter, nullptr);
    EXPECT_EQ(weiter->page, 2);
    EXPECT_EQ(gedruckt("Aufwandsübersicht/Verrechnungen an Kunden")->page, 1);
    EXPECT_EQ(gedruckt(" SUMME ALLE POSITIONEN")->page, pp.totalPages());
    // 60 h at 150, March's 1455.50, 8 h of 12 May at 150, expenses of week 14 (30), external
    // costs of March and April with surcharge (1250 + 875)
    EXPECT_TRUE(letzteKosten().contains("13’810.50")) << letzteKosten().toStdString();
}

TEST_F(KosUbDlgTest, ExportWritesTheChosenFile)
{
    oeffne();
    // The queued name answers the file dialog of the next click. It has no ending, so the window
    // has to add one.
    MsgBox::queueFileName(daten.path() + "/Kosten");
    fenster->Button1->click();
    EXPECT_TRUE(QFile::exists(daten.path() + "/Kosten.xlsx"));   // ".xlsx" added
    for (const MsgBox::Shown& s : MsgBox::shown()) EXPECT_NE(s.kind, MsgBox::Kind::Error);
}

TEST_F(KosUbDlgTest, NavigationItem13OpensTheOverviewModally)
{
    TMainForm::RegisterZeltoForms();
    EXPECT_TRUE(TMainForm::HasWindow(13));
    EXPECT_TRUE(TMainForm::IsModal(13));
}

TEST_F(KosUbDlgTest, ColumnsLeaveRoomForAWholeDateAndTheScrollBarAndLinesTakeTheirOwnHeight)
{
    oeffne();
    QTableView* g = fenster->Sg1;
    const QString datum = zelle(0, 4);
    ASSERT_FALSE(datum.trimmed().isEmpty());
    struct Groesse { const char* warum; QSize s; };
    const Groesse groessen[] = {
        {"the size it opens with", fenster->size()},
        {"small and low: the scroll bar is shown", QSize(620, 260)},
        {"wide", QSize(1400, 700)},
    };
    for (const Groesse& x : groessen) {
        SCOPED_TRACE(x.warum);
        fenster->resize(x.s);
        QApplication::processEvents();
        EXPECT_GE(g->columnWidth(0), g->fontMetrics().horizontalAdvance(datum.trimmed()) + 4);
        int summe = 0;
        for (int c = 0; c < 6; ++c) summe += g->columnWidth(c);
        // The viewport is already narrower by a visible scroll bar, so six columns that fit into
        // it need no sideways scrolling.
        EXPECT_LE(summe, g->viewport()->width()) << "scroll bar " << g->verticalScrollBar()->isVisible();
    }
    // A title line of one filter is an entry of the next: it gets the normal height back.
    std::vector<int> titel;
    for (int r = 0; r < zeilen(); ++r)
        if (g->rowHeight(r) == 32) titel.push_back(r);
    // Without a tall row at the start, the loop below could not show that a height is taken back.
    // With all employees row 7 is the first block's sum; with Brunner's two entries that sum moves
    // up to row 4 and row 7 becomes a head line of normal height.
    ASSERT_FALSE(titel.empty());
    modal<TKosFilDlg>([](TKosFilDlg& d) {
        d.RB12->click();
        d.CB1->setCurrentIndex(d.CB1->findData("200"));
        d.BtnUebernehemen->click();
    });
    fenster->BtnFilter->click();
    for (int r = 0; r < zeilen(); ++r) {
        const QString tag = fenster->Zeilen().tag(size_t(r));
        const bool t = tag == "T1" || tag == "S1" || tag == "S2";
        EXPECT_EQ(g->rowHeight(r), t ? 32 : g->verticalHeader()->defaultSectionSize()) << r << " " << tag.toStdString();
    }
}
