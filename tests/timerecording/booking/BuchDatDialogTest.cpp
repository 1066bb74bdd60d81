// The approval overview as the office works it: opened from its navigation item, the weeks,
// the status menu, the booking run with its panel and error list, and the reset of a week.
#include "BookingSupport.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/app/PassWortDialog.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/StringGrid.h"
#include "support/LoginSupport.h"
#include "support/PrintSupport.h"
#include "support/MainWindowSupport.h"
#include "timerecording/booking/BuchDatDialog.h"
#include "timerecording/booking/FehlListDialog.h"
#include "timerecording/sheet/ZeitErfDialog.h"
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <optional>

namespace {

// Fixture for the booking window. A test fills the tables first, then hands its checks to
// mitFenster, which runs them while the window is shown. In both grids cell takes the column first
// and rows 0 and 1 are headers, so an employee's row number from Sg1 also fits Sg2.
class BuchDatDialogTest : public BookingTest {
protected:
    void SetUp() override
    {
        BookingTest::SetUp();
        // The scale is shared by the whole process, so it is read before it is set to 0; TearDown
        // needs the old value.
        m_uhr = Clock::scale();
        Clock::setScale(0);
        CreateFmBldDlg();
        // MainForm and form point to the same object; TearDown deletes it once and clears both.
        MainForm = form = new TMainForm();
        AktDataDir = dir.path() + "/user";
        QDir().mkpath(AktDataDir + "/User");
        QDir().mkpath(PfadDB + "/Profiles");
        TMainForm::RegisterZeltoForms();
        druck.emplace();
        ASSERT_TRUE(LoginThroughDialog(*form, "admin", "admin"));
        // Set for every test; the read-only test takes MenRw away again before it opens the
        // window.
        Men[21].MenRw = Men[21].MenRo = true;
    }
    void TearDown() override
    {
        // These hooks are static and outlive the test. The lambdas the tests put in them capture
        // locals by reference, so leaving one installed would let a later test call into variables
        // that are gone.
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        TBuchDatDlg::MenueZeigen = [](QMenu& m, const QPoint& p) { return m.exec(p); };
        TBuchDatDlg::LaufEinrichten = nullptr;
        druck.reset();
        delete MainForm;
        MainForm = form = nullptr;
        Clock::setScale(m_uhr);   // a later test's timers count on the scale it ran with
        BookingTest::TearDown();
    }

    // Opens the window with one click on navigation item 21 and drives it while it is shown.
    void mitFenster(const std::function<void(TBuchDatDlg&)>& tun)
    {
        // Without this flag a click that opened some other dialog, or none, would skip all checks
        // in tun and the test would pass.
        bool gezeigt = false;
        // Stands in for exec(), so no nested event loop blocks the test. The window is shown and
        // its events are handled before tun runs, because the helpers need cells that are laid
        // out. The click below returns after tun has finished.
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* d = qobject_cast<TBuchDatDlg*>(&dlg);
            // A dialog opened from inside the window also arrives here and goes to weiter. With no
            // handler set it gets 0, which is QDialog::Rejected.
            if (!d) return weiter ? weiter(dlg) : 0;
            gezeigt = true;
            d->show();
            QCoreApplication::processEvents();
            tun(*d);
            return 0;
        };
        ASSERT_TRUE(ClickNavItem(*form, 21));
        EXPECT_TRUE(gezeigt);
    }
    // The row of an employee in the grids.
    static int zeileVon(TBuchDatDlg& d, const QString& perNr)
    {
        // Starts below the two header rows, so the first employee is row 2.
        for (int r = 2; r < d.Sg1->rowCount(); ++r)
            if (d.Sg1->cell(1, r) == perNr) return r;
        return -1;
    }
    static QPoint mitte(TBuchDatDlg& d, int col, int row)
    {
        // visualRect counts in viewport coordinates and changes with scrolling, so the cell is
        // brought into view first. The model's index takes row before column, the reverse of cell.
        d.Sg2->scrollTo(d.Sg2->model()->index(row, col));
        QApplication::processEvents();
        return d.Sg2->visualRect(d.Sg2->model()->index(row, col)).center();
    }
    // A right click on a week cell; the entries the menu showed, and the one chosen.
    QStringList rechtsklick(TBuchDatDlg& d, int col, int row, QAction* (TBuchDatDlg::*waehle) = nullptr)
    {
        QStringList gezeigt;
        // Must be in place before the event is sent, since sendEvent works at once and the list is
        // filled when it returns. A list that stays empty means that no menu was asked for or that
        // it had no visible entry.
        TBuchDatDlg::MenueZeigen = [&](QMenu& m, const QPoint&) -> QAction* {
            for (QAction* a : m.actions())
                if (a->isVisible()) gezeigt << a->text();
            // waehle is a pointer to a member, such as &TBuchDatDlg::N2, and is resolved against
            // this window when the menu appears.
            QAction* a = waehle ? d.*waehle : nullptr;
            // QMenu::exec would trigger the chosen action itself; its replacement has to do so by
            // hand.
            if (a) a->trigger();
            return a;
        };
        const QPoint p = mitte(d, col, row);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, d.Sg2->viewport()->mapToGlobal(p));
        QApplication::sendEvent(d.Sg2->viewport(), &e);
        return gezeigt;
    }
    // A real mouse click rather than a call of the slot, so a disabled button does not react.
    static void klick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A double click: the first press and release, then the second click.
    static void doppelklick(TBuchDatDlg& d, int col, int row)
    {
        const QPoint p = mitte(d, col, row);
        QTest::mouseClick(d.Sg2->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(d.Sg2->viewport(), Qt::LeftButton, {}, p);
    }

    // Looked up each time a dialog opens, so a test can set it while the window is already shown.
    std::function<int(QDialog&)> weiter;
    TMainForm* form = nullptr;
    QTemporaryDir dir;
    // Optional so that it can be built after the base SetUp and ended before the main form is
    // deleted.
    std::optional<PrintForTests> druck;
    double m_uhr = 0;
};

TEST_F(BuchDatDialogTest, OverviewShowsTheWeekStatusOfEveryEmployeeWhoRecordsTime)
{
    // Added after the week rows were prepared: no rows in the week table yet.
    mitarbeiter(4, "400", "Dorn Dora", zdb::Value());
    // Each of these two differs in one respect: 500 is active but has ZRFID 1, 600 has ZRFID 2 but
    // is not active. Neither may appear, which leaves 100, 200, 300 and 400.
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_ZRFID, MAB_AKTIV) VALUES (5, '500', 'Egli Ernst', 1, '1')");
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_ZRFID, MAB_AKTIV) VALUES (6, '600', 'Frei Franz', 2, '0')");
    // The last two arguments are week and status: 1 is "in Prüfung", 2 "Geprüft", 3 "Verbucht".
    // With week 25 current, the column is the week less 20, so week 24 stands in column 4.
    status(2025, "100", 25, 2);
    status(2025, "200", 24, 1);
    status(2025, "300", 20, 3);
    mitFenster([&](TBuchDatDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Dienstleistungen verbuchen");
        EXPECT_EQ(AktHilfeNr, 36);
        EXPECT_EQ(d.Sg1->cell(0, 0), "Mitarbeiterdaten");
        EXPECT_EQ(d.Sg1->rowTexts(1), (QStringList{" Name", "Per.-Nr.", "Std.-Satz"}));
        EXPECT_EQ(d.Sg1->rowCount(), 6);   // two header rows, four employees
        EXPECT_EQ(d.Sg1->rowTexts(2), (QStringList{" Amsler Anna", "100", "95.00"}));
        EXPECT_EQ(d.Sg1->rowTexts(3), (QStringList{" Brunner Beat", "200", ""}));
        EXPECT_EQ(d.Sg1->cell(1, 5), "400");
        EXPECT_EQ(d.Sg2->cell(0, 0), "Kalenderwochen und Status");
        EXPECT_EQ(d.Sg2->cell(0, 1), "12.5-18.5.2025");   // week 20
        EXPECT_EQ(d.Sg2->cell(5, 1), "16.6-22.6.2025");   // week 25, this week
        EXPECT_EQ(d.Sg2->cell(5, 2), "Geprüft");
        EXPECT_EQ(d.Sg2->cell(4, 3), "in Prüfung");
        EXPECT_EQ(d.Sg2->cell(0, 4), "Verbucht");
        // A week row with status 0 reads "in Bearbeitung"; employee 400 below has no week row at
        // all and gets "keine Daten".
        EXPECT_EQ(d.Sg2->cell(1, 4), "in Bearbeitung");
        EXPECT_EQ(d.Sg2->cell(3, 5), "keine Daten");

        // One week back: the columns move right, the new first column is week 19.
        klick(d.BtnLinks);
        // Column 5 now holds week 24, so the status of employee 200 moves from column 4 to 5 and
        // that of 300 from 0 to 1.
        EXPECT_EQ(d.Sg2->cell(5, 1), "9.6-15.6.2025");
        EXPECT_EQ(d.Sg2->cell(5, 3), "in Prüfung");
        EXPECT_EQ(d.Sg2->cell(1, 4), "Verbucht");
        EXPECT_EQ(d.Sg2->cell(0, 1), "5.5-11.5.2025");
        klick(d.BtnRechts);
        // The first click undoes the step back, the second goes one week past the current one:
        // week 25 lands in column 4 and week 26 in column 5.
        klick(d.BtnRechts);
        EXPECT_EQ(d.Sg2->cell(5, 1), "23.6-29.6.2025");
        EXPECT_EQ(d.Sg2->cell(4, 2), "Geprüft");
        EXPECT_EQ(d.Slots()[5].kw, 26);
    });
}

TEST_F(BuchDatDialogTest, WeeksRunOverTheTurnOfTheYear)
{
    // Set before the window opens. The six columns then run 49, 50, 51, 52 of 2024 and 1, 2 of
    // 2025, so column 3 is week 52.
    jetzt = QDateTime(QDate(2025, 1, 8), QTime(9, 0));   // week 2 of 2025; 2024 has 52 weeks
    status(2024, "100", 52, 1);
    mitFenster([&](TBuchDatDlg& d) {
        EXPECT_EQ(d.Slots()[0].jahr, 2024);
        EXPECT_EQ(d.Slots()[0].kw, 49);
        EXPECT_EQ(d.Sg2->cell(3, 1), "23.12-29.12.2024");
        EXPECT_EQ(d.Sg2->cell(3, 2), "in Prüfung");
        // Week 1 of 2025 starts in December 2024; the heading carries the year of its last day.
        EXPECT_EQ(d.Sg2->cell(4, 1), "30.12-5.1.2025");
        // Forward past the last week of 2026 into 2027, whose week table is made when shown.
        for (int i = 0; i < 110; ++i) d.BtnRechtsClick();
        // 110 steps from week 2 of 2025 give 112; less the 52 weeks of 2025 and the 53 of 2026,
        // column 5 is week 7 of 2027. Column 0 is then week 2, so the whole view lies in the new
        // year.
        EXPECT_EQ(d.Slots()[5].jahr, 2027);
        EXPECT_TRUE(zef->TabelleExistiert("Z27DATEN"));
        EXPECT_EQ(d.Sg2->cell(5, 2), "keine Daten");
    });
}

TEST_F(BuchDatDialogTest, StatusMenuOffersWhatTheWeekAllowsAndSetsIt)
{
    status(2025, "200", 24, 1);
    status(2025, "300", 23, 3);
    mitFenster([&](TBuchDatDlg& d) {
        const int a = zeileVon(d, "100"), b = zeileVon(d, "200"), c = zeileVon(d, "300");
        // The texts are compared exactly, including the blank at the end of the first.
        const QString inPruefung = "Status \"In Prüfung setzen\" ", gepruegt = "Status \"Geprüft setzen\"";
        // Status 0 offers both steps, status 1 just the approval, and status 2, further down, just
        // the way back to 1.
        EXPECT_EQ(rechtsklick(d, 5, a), (QStringList{inPruefung, gepruegt}));
        EXPECT_EQ(rechtsklick(d, 4, b), QStringList{gepruegt});
        EXPECT_TRUE(rechtsklick(d, 3, c).isEmpty());   // booked: no menu

        rechtsklick(d, 5, a, &TBuchDatDlg::N2);
        EXPECT_EQ(d.Sg2->cell(5, a), "Geprüft");
        EXPECT_EQ(statusVon(2025, "100", 25), 2);
        // Approving also records the logged-in user in the week row.
        EXPECT_EQ(wert("SELECT ZEF_PRUEFER FROM Z25DATEN WHERE ZEF_PERNR = '100' AND ZEF_KW = 25").toString(), "admin");
        EXPECT_EQ(rechtsklick(d, 5, a), QStringList{inPruefung});
        rechtsklick(d, 5, a, &TBuchDatDlg::N1);
        EXPECT_EQ(d.Sg2->cell(5, a), "in Prüfung");

        // Another workstation approved the week meanwhile: X-3, and the column shows it.
        anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2 WHERE ZEF_PERNR = '200' AND ZEF_KW = 24");
        MsgBox::clearShown();
        // The grid still shows the old status 1, so the menu offers the approval although the
        // table already holds 2. The conflict comes to light when the status is set, and the
        // column is then read again.
        rechtsklick(d, 4, b, &TBuchDatDlg::N2);
        ASSERT_EQ(MsgBox::shownTexts().size(), 1);
        EXPECT_TRUE(MsgBox::shownTexts().first().contains("X-3"));
        EXPECT_EQ(d.Sg2->cell(4, b), "Geprüft");
    });
}

TEST_F(BuchDatDialogTest, DoubleClickOnABookedWeekAsksAndUndoesItsBooking)
{
    zeile(2025, 1, "100", 25, 0, 10, "8.00", "20.00");
    // A second booked week of the same employee, to prove that the reset takes back week 25 alone.
    zeile(2025, 2, "100", 24, 0, 12, "2.00");
    status(2025, "100", 25, 2);
    status(2025, "100", 24, 2);
    {
        // The run is made directly, without the window, and its object is gone before the window
        // opens.
        BuchungsLauf l(*dm, *pro, *zef);
        lauf(l);
    }
    mitFenster([&](TBuchDatDlg& d) {
        const int a = zeileVon(d, "100");
        ASSERT_EQ(d.Sg2->cell(5, a), "Verbucht");
        // The answer is queued before the double click because the question comes up inside it.
        // With No the week must keep status 3.
        MsgBox::queueAnswer(MsgBox::mrNo);
        doppelklick(d, 5, a);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Warning);
        EXPECT_TRUE(MsgBox::shownTexts().first().contains("M-3"));
        EXPECT_TRUE(MsgBox::shownTexts().first().contains("<25> des Mitarbeiters <Amsler Anna>"));
        EXPECT_EQ(statusVon(2025, "100", 25), 3);

        MsgBox::queueAnswer(MsgBox::mrYes);
        doppelklick(d, 5, a);
        EXPECT_EQ(d.Sg2->cell(5, a), "in Bearbeitung");
        // The reset goes back to 0, not to the approved status 2, so the week has to be reviewed
        // again before it can be booked.
        EXPECT_EQ(statusVon(2025, "100", 25), 0);
        // The cost rows must go from the year's table and from the project's table; the row of
        // week 24 stays.
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN WHERE JKO_KW = 25"), 0);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM P4711KOSTEN WHERE PKO_KW = 25"), 0);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM J2025KOSTEN WHERE JKO_KW = 24"), 1);
    });
}

// The week sheet stays open while the office books: after the run it shows its week booked, after
// the reset open again, and takes typing there at once.
TEST_F(BuchDatDialogTest, TheOpenWeekSheetShowsItsWeekBookedAndResetByTheWindow)
{
    zeile(2025, 1, "100", 25, 0, 10, "8.00");
    status(2025, "100", 25, 2);
    AktPwPerNr = "100";
    ZefModus = 0;
    AktMenNr = 12;
    Men[12].MenRw = Men[12].MenRo = true;
    // The QPointer turns null if the sheet is deleted elsewhere, so the delete at the end cannot
    // free it twice.
    QPointer<TZeitErfDlg> blatt = new TZeitErfDlg(nullptr);
    blatt->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(blatt->KW(), 25);
    ASSERT_EQ(blatt->findChild<QComboBox*>("CbStatus")->currentText(), "Geprüft");
    mitFenster([&](TBuchDatDlg& d) {
        klick(d.BtnVerbuchen);
        ASSERT_EQ(statusVon(2025, "100", 25), 3);
        // The sheet calls status 3 "Verrechnet" where the overview says "Verbucht". It is checked
        // right after the run, without reopening the sheet.
        EXPECT_EQ(blatt->findChild<QComboBox*>("CbStatus")->currentText(), "Verrechnet");
        EXPECT_FALSE(blatt->findChild<QComboBox*>("CbStatus")->isEnabled());
        // After a run the status panel covers the week grid; the double click needs the grid in
        // front again.
        klick(d.BtnZurueck);
        MsgBox::queueAnswer(MsgBox::mrYes);
        doppelklick(d, 5, zeileVon(d, "100"));
        ASSERT_EQ(statusVon(2025, "100", 25), 0);
        EXPECT_EQ(blatt->findChild<QComboBox*>("CbStatus")->currentText(), "In Bearbeitung");
        EXPECT_TRUE(blatt->findChild<QComboBox*>("CbStatus")->isEnabled());
        EXPECT_TRUE(blatt->findChild<QAction*>("PmLoeschen")->isEnabled());
    });
    delete blatt.data();
    // A global that would otherwise carry over into the next test.
    ZefModus = -1;
}

TEST_F(BuchDatDialogTest, RunFromTheWindowShowsItsStepsAndItsErrorList)
{
    standardWochen();
    ausfuehren("INSERT INTO Z25DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) VALUES (99999, '999', 4, 2)");
    bool liefWaehrend = false, schliessenAbgelehnt = false;
    mitFenster([&](TBuchDatDlg& d) {
        // Gives the test the run object the window has made, so that it can look at the window
        // from inside the run.
        TBuchDatDlg::LaufEinrichten = [&](BuchungsLauf& l) {
            l.VorWochenAbschluss = [&](int) {
                EXPECT_FALSE(d.BtnBeenden->isEnabled());
                EXPECT_FALSE(d.BtnVerbuchen->isEnabled());
                // Must be refused: the run still reports to this window, so it has to stay visible
                // until the run ends.
                d.reject();   // the close box while the run works
                schliessenAbgelehnt = d.isVisible();
            };
        };
        // Events are handled while the run works.
        QTimer::singleShot(0, &d, [&] { liefWaehrend = d.Laeuft(); });
        // The click returns once the run is over. The zero timer queued before it can therefore
        // see Laeuft() as true only if the run handles events in between.
        klick(d.BtnVerbuchen);
        EXPECT_TRUE(liefWaehrend);
        EXPECT_TRUE(schliessenAbgelehnt);
        EXPECT_EQ(d.Stapel->currentWidget(), d.PnlStatus);
        EXPECT_FALSE(d.LblWoche->isVisible());
        EXPECT_EQ(d.LblBuchungen->text(), "7");
        EXPECT_EQ(d.LblPositionen->text(), "9");
        EXPECT_EQ(d.LblFehler1->text(), "1");
        EXPECT_EQ(d.LblTabellen->text(), "angelegt");
        EXPECT_EQ(d.LblProStatus->text(), "fehlerhaft");
        EXPECT_EQ(d.LblFehler2->text(), "1");
        EXPECT_EQ(d.LblVerbucht->text(), "7 Positionen verbucht");
        EXPECT_EQ(d.PB1->value(), d.PB1->maximum());
        EXPECT_EQ(d.PB2->maximum(), 7);
        EXPECT_EQ(d.PB3->value(), 7);
        EXPECT_TRUE(d.BtnFehler1->isVisible());
        EXPECT_TRUE(d.BtnFehler2->isVisible());
        EXPECT_TRUE(d.BtnZurueck->isEnabled());
        EXPECT_FALSE(d.BtnVerbuchen->isEnabled());
        // The name comes from the test's fixed time, 18.06.2025 10:25:33, with underscores for
        // dots and colons. The error list and the log differ just in their ending.
        const QString err = PfadDB + "/LogFiles/Buchung vom 18_06_2025 10_25_33.Err";
        EXPECT_EQ(d.ErrorFilBez(), err);
        EXPECT_TRUE(QFile::exists(PfadDB + "/LogFiles/Buchung vom 18_06_2025 10_25_33.Log"));

        // The error list, printed straight to the printer with the file name as the job's title.
        PrinterSystem::printer().setOutputFileName(dir.filePath("fehler.pdf"));
        bool liste = false;
        weiter = [&](QDialog& dlg) {
            auto* f = qobject_cast<TFehlListDlg*>(&dlg);
            // EXPECT and a return by hand, because ASSERT cannot be used in a lambda that returns
            // a value.
            EXPECT_NE(f, nullptr);
            if (!f) return 0;
            liste = true;
            f->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(f->ErrorFilBez, err);
            EXPECT_TRUE(f->RE1->toPlainText().contains(" - Grund       : Die Position ist nicht zur Zeiterfassung freigegeben."));
            QTest::mouseClick(f->BtnDrucken, Qt::LeftButton);
            EXPECT_EQ(PrnPrevDlg->PP1->title(), "Buchung vom 18_06_2025 10_25_33.Err");
            EXPECT_NE(PreviewLog::find("Folgende Position konnte nicht verbucht werden:"), nullptr);
            EXPECT_NE(PreviewLog::find("Fehlerreport vom 18.06.2025 10:25:33"), nullptr);
            QTest::mouseClick(f->BtnBeenden, Qt::LeftButton);
            EXPECT_FALSE(f->isVisible());
            return 0;
        };
        klick(d.BtnFehler2);
        EXPECT_TRUE(liste);
        EXPECT_TRUE(QFile::exists(dir.filePath("fehler.pdf")));
        // The printer is shared, so the file name is cleared or later print jobs would go into
        // this PDF.
        PrinterSystem::printer().setOutputFileName(QString());

        klick(d.BtnZurueck);
        EXPECT_EQ(d.Stapel->currentWidget(), d.Sg2);
        EXPECT_TRUE(d.LblWoche->isVisible());
        EXPECT_TRUE(d.BtnVerbuchen->isEnabled());
        EXPECT_TRUE(d.BtnBeenden->isEnabled());
    });
    // The errors do not stop the run: this week is booked all the same.
    EXPECT_EQ(statusVon(2025, "100", 3), 3);
}

TEST_F(BuchDatDialogTest, ARunWhileAnotherWorkstationsRunWorksIsRefusedWithAMessage)
{
    standardWochen();
    // The update is left uncommitted, so this transaction keeps hold of the row as a run on
    // another workstation would, until the rollback below.
    zdb::Transaction andererLauf(*db);
    zdb::execute(andererLauf, "UPDATE BULDATEN SET BUL_START = CURRENT_TIMESTAMP WHERE BUL_ID = 1");
    mitFenster([&](TBuchDatDlg& d) {
        klick(d.BtnVerbuchen);
        ASSERT_EQ(MsgBox::shownTexts().size(), 1);
        EXPECT_TRUE(MsgBox::shownTexts().first().contains("läuft bereits an einem anderen Arbeitsplatz"));
        // Back on the overview, ready for a later try.
        EXPECT_EQ(d.Stapel->currentWidget(), d.Sg2);
        EXPECT_FALSE(d.Laeuft());
        EXPECT_TRUE(d.BtnVerbuchen->isEnabled());
        EXPECT_TRUE(d.BtnBeenden->isEnabled());
        // The refused run has booked nothing; the week is still approved.
        EXPECT_EQ(statusVon(2024, "100", 10), 2);

        // Frees the row. The second try uses the same open window, which shows that the refusal
        // left it usable.
        andererLauf.rollback();
        MsgBox::clearShown();
        klick(d.BtnVerbuchen);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(d.LblVerbucht->text(), "7 Positionen verbucht");
    });
    EXPECT_EQ(statusVon(2024, "100", 10), 3);
}

TEST_F(BuchDatDialogTest, WithoutTheWriteRightTheWindowOnlyShows)
{
    // Approved weeks for the run and a booked week for the double click, so that each refusal
    // below is due to the missing right and not to a lack of data.
    standardWochen();
    status(2025, "100", 25, 3);
    Men[21].MenRw = false;
    mitFenster([&](TBuchDatDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Dienstleistungen verbuchen (RO)");
        EXPECT_FALSE(d.BtnVerbuchen->isEnabled());
        const int a = zeileVon(d, "100");
        // Week 24, since week 25 is booked and would have no menu even with the right.
        EXPECT_TRUE(rechtsklick(d, 4, a).isEmpty());
        doppelklick(d, 5, a);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
        // Called directly because the disabled button takes no click: the handler has to check the
        // right itself.
        d.BtnVerbuchenClick();
        EXPECT_EQ(d.Stapel->currentWidget(), d.Sg2);
    });
    EXPECT_EQ(statusVon(2025, "100", 25), 3);
    EXPECT_EQ(statusVon(2025, "100", 3), 2);
}

} // namespace
