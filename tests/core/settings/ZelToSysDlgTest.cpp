/*
 * Tests the general settings dialog from the user's side: what it shows, what it refuses while
 * typing, and what reaches the database on saving. A typical test opens the dialog, acts through
 * the fixture's helpers and reads the tables, sometimes opening it again to see the stored values
 * come back. The recurring rule is that a save is one unit: when a part is refused or blocked,
 * nothing is stored and the dialog stays open with the edits. Changes from a second workstation
 * are placed between opening and saving, because the dialog has to notice what differs from the
 * values it loaded.
 */
#include "SettingsSupport.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/messages/MessAlgText.h"
#include "core/data/Nummern.h"
#include "support/LoginSupport.h"
#include "core/data/DmZefDb.h"
#include "support/DbHelpers.h"
#include "support/MainWindowSupport.h"
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

// Follows one edit of several kinds through the save, the program's copies in memory and a second
// opening: text, number, list, absence name, colour and weekly hours.
TEST_F(SettingsTest, EditedSettingsAreKeptWhenTheDialogIsOpenedAgain)
{
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    {
        auto d = open();
        EXPECT_EQ(d->windowTitle(), "Allgemeine Einstellungen");
        EXPECT_EQ(edit(*d, 24)->text(), "8.00");    // empty: the dialog shows 8
        EXPECT_EQ(edit(*d, 25)->text(), "0.75");
        type(edit(*d, 10), "Muster AG");
        type(edit(*d, 24), "7.7");
        type(edit(*d, 22), "5,125");
        choose(list(*d, 3), "Ja");
        type(edit(*d, 38), "P-");
        // The band is typed before the list is switched: with year and running number chosen the
        // band is disabled, as the second opening shows.
        type(edit(*d, 42), "100");
        type(edit(*d, 43), "4999");
        choose(d->findChild<QComboBox*>("Sys37"), "Jahr / fortlaufend");
        type(abt(*d, 2), "Unfall/Betrieb");
        // The answer is queued before the double click, because the colour dialog takes it as soon
        // as it is asked for.
        MsgBox::queueColor(QColor(10, 20, 30));
        QTest::mouseDClick(abc(*d, 2), Qt::LeftButton);
        // Row 0 is the header and row 1 the stored period, so the new period goes into row 2.
        typeRow(*d, 2, "40", "01.01.2025", "31.12.2025");
        ASSERT_TRUE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        sichern(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_TRUE(MsgBox::shownTexts().filter("Meldung").isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    }
    EXPECT_EQ(sys(10).toString(), "Muster AG");
    EXPECT_EQ(sys(24).toString(), "7.70");       // stored with the point
    EXPECT_EQ(sys(22).toString(), "5.125");
    EXPECT_EQ(sys(3).toString(), "1");
    EXPECT_EQ(sys(37).toString(), "1");
    EXPECT_EQ(dbValue("SELECT ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID = 2").toString(), "Unfall/Betrieb");
    // Red is in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210.
    EXPECT_EQ(dbValue("SELECT ABT_FARBE FROM ABTDATEN WHERE ABT_ID = 2").toInt(), 10 + (20 << 8) + (30 << 16));
    EXPECT_EQ(wochen(), (QStringList{"42.00 01.01.2024-31.12.2024", "40.00 01.01.2025-31.12.2025"}));
    // The program's copies follow at once.
    EXPECT_TRUE(AutoSichern);
    EXPECT_EQ(ProNrVorangestellt, "P-");
    EXPECT_EQ(ProNrLaenge, 4);
    EXPECT_EQ(DBMab->AbsenzFarbe(2, Qt::white), QColor(10, 20, 30));
    // 3 March 2025 lies in the period just typed, so the lookup must find 40 and not the 42 of
    // 2024.
    EXPECT_EQ(dm->WochenStunden(QDate(2025, 3, 3))->toString(2), "40.00");

    auto d = open();
    EXPECT_EQ(edit(*d, 10)->text(), "Muster AG");
    EXPECT_EQ(edit(*d, 24)->text(), "7.70");
    EXPECT_EQ(list(*d, 3)->currentText(), "Ja");
    EXPECT_EQ(d->findChild<QComboBox*>("Sys37")->currentText(), "Jahr / fortlaufend");
    EXPECT_FALSE(edit(*d, 42)->isEnabled());
    EXPECT_EQ(abt(*d, 2)->text(), "Unfall/Betrieb");
    EXPECT_EQ(d->AbcFarbe(2), QColor(10, 20, 30));
    EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(0, 2), "40.00");
    EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(1, 2), "01.01.2025");
}

// The rectangles are in the bar's own coordinates, so a bar that had to scroll would put a tab
// left of 0 or beyond its width.
TEST_F(SettingsTest, AllTenTabsAreInViewWithoutScrolling)
{
    auto d = open();
    d->show();
    QApplication::processEvents();
    QTabBar* leiste = d->findChild<QTabWidget*>("PC1")->tabBar();
    ASSERT_EQ(d->findChild<QTabWidget*>("PC1")->count(), 10);
    for (int i = 0; i < d->findChild<QTabWidget*>("PC1")->count(); ++i) {
        SCOPED_TRACE(d->findChild<QTabWidget*>("PC1")->tabText(i).toStdString());
        EXPECT_GE(leiste->tabRect(i).left(), 0);
        EXPECT_LE(leiste->tabRect(i).right(), leiste->width());
    }
    // With the first tab selected a narrow bar would stand at its start, so the last tab is
    // measured once more from there.
    d->findChild<QTabWidget*>("PC1")->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_LE(leiste->tabRect(9).right(), leiste->width());
}

// Cancels with edits, then saves without any. Both times setting 10 must still be null: an
// untouched field is not turned into a stored text.
TEST_F(SettingsTest, SavingWithoutChangesOrCancellingWritesNothing)
{
    setSys(24, "7.50");
    {
        auto d = open();
        type(edit(*d, 10), "Nicht gespeichert");
        type(abt(*d, 1), "Nicht gespeichert");
        QTest::mouseClick(d->findChild<QPushButton*>("BtnBeenden"), Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_EQ(dbValue("SELECT ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID = 1").toString(), "Krankheit");
    {
        auto d = open();
        sichern(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_EQ(sys(24).toString(), "7.50");
}

TEST_F(SettingsTest, AFailureInTheMiddleOfASaveLeavesEverySettingAsItWas)
{
    auto d = open();
    type(edit(*d, 10), "Neue Firma");
    type(edit(*d, 80), "Neuer Titel");
    typeRow(*d, 1, "41", "01.01.2026", "31.12.2026");
    type(abt(*d, 3), "Militär/Zivildienst");
    // Another workstation holds absence type 3 in an open transaction: the save meets it after
    // the settings and the weekly hours have been written.
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    // Left uncommitted, so the lock on the row lasts until halter rolls back.
    zdb::execute(halter, "UPDATE ABTDATEN SET ABT_FARBE = 1 WHERE ABT_ID = 3");
    sichern(*d);
    EXPECT_TRUE(d->isVisible());   // the dialog stays open with the edits
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_TRUE(sys(80).isNull());
    EXPECT_TRUE(wochen().isEmpty());
    EXPECT_EQ(edit(*d, 10)->text(), "Neue Firma");

    // Releases the row. The same dialog then saves all its edits, so the failed attempt must not
    // have marked them as done.
    halter.rollback();
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Neue Firma");
    EXPECT_EQ(sys(80).toString(), "Neuer Titel");
    EXPECT_EQ(wochen(), QStringList{"41.00 01.01.2026-31.12.2026"});
    EXPECT_EQ(dbValue("SELECT ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID = 3").toString(), "Militär/Zivildienst");
}

TEST_F(SettingsTest, ASaveThatMeetsARowHeldElsewhereIsToldOnceThroughTheOneSavePath)
{
    auto d = open();
    type(edit(*d, 10), "Neue Firma");
    type(abt(*d, 3), "Zivildienst");
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    zdb::execute(halter, "UPDATE ABTDATEN SET ABT_FARBE = 1 WHERE ABT_ID = 3");
    MsgBox::clearShown();
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});   // once, not by the dialog again
    EXPECT_TRUE(sys(10).isNull());
    halter.rollback();
}

// Three kinds of foreign change meet one save. Settings 11 and 24 were not touched by the user and
// keep the foreign value; absence type 1 gets its name from one side and its colour from the
// other; setting 10 was changed by both and stops the first save.
TEST_F(SettingsTest, AChangeOnAnotherWorkstationMeanwhileIsNeverOverwrittenSilently)
{
    setSys(10, "Alt AG");
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto d = open();
    // The other workstation changes what this dialog shows but the user leaves alone.
    setSys(11, "Andere Strasse 1");
    setSys(24, "7.70");   // was empty: this dialog shows 8, the user does not touch it
    dbExec("UPDATE ABTDATEN SET ABT_BEZEICHNUNG = 'Krank' WHERE ABT_ID = 1");
    // ... and the same setting the user changes.
    setSys(10, "Andere AG");
    type(edit(*d, 10), "Meine AG");
    type(edit(*d, 12), "8000 Zürich");
    MsgBox::queueColor(QColor(1, 2, 3));
    QTest::mouseDClick(abc(*d, 1), Qt::LeftButton);

    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    EXPECT_EQ(sys(10).toString(), "Andere AG");
    EXPECT_TRUE(sys(12).isNull());   // one unit: nothing of this save stayed

    // Told once, the user saves again knowingly: only what the user changed is written.
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Meine AG");
    EXPECT_EQ(sys(12).toString(), "8000 Zürich");
    EXPECT_EQ(sys(11).toString(), "Andere Strasse 1");
    EXPECT_EQ(sys(24).toString(), "7.70");
    // Different columns of one absence type: both survive.
    EXPECT_EQ(dbValue("SELECT ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID = 1").toString(), "Krank");
    EXPECT_EQ(dbValue("SELECT ABT_FARBE FROM ABTDATEN WHERE ABT_ID = 1").toInt(), 1 + (2 << 8) + (3 << 16));
}

// First and last day both belong to a period: a row starting on 31.12.2024 collides with the
// stored one, a row starting on 01.01.2025 does not. A single day with 0 hours is allowed.
TEST_F(SettingsTest, WeeklyHoursRowsAreCheckedBeforeSichernIsEnabled)
{
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    struct Fall {
        const char *std, *von, *bis;
        bool gueltig;
        const char* warum;
    } faelle[] = {
        {"40", "01.01.2025", "31.12.2025", true, "follows the stored period"},
        {"40", "01.07.2024", "31.12.2025", false, "overlaps the stored period"},
        {"40", "31.12.2024", "31.12.2025", false, "shares one day with it"},
        {"40", "01.02.2025", "01.01.2025", false, "first day after last day"},
        {"101", "01.01.2025", "31.12.2025", false, "more than 100 hours"},
        {"40", "01.01.2025", "", false, "no last day"},
        {"40", "31.02.2025", "31.12.2025", false, "no such date"},
        {"0", "01.01.2025", "01.01.2025", true, "a single day without hours"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        auto d = open();
        typeRow(*d, 2, f.std, f.von, f.bis);
        EXPECT_EQ(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled(), f.gueltig);
        // Column 5 holds the fault mark of a weekly row; "1" goes together with the disabled
        // button.
        EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(5, 2), f.gueltig ? "" : "1");
        d->reject();
    }
}

// The three blocks build on each other: each works on the rows the one before it left, from three
// periods down to one, so they cannot be reordered.
TEST_F(SettingsTest, WeeklyHoursRowsAreDeletedEmptiedOrRefusedWhenAnotherWorkstationOverlaps)
{
    addWoche(1, "42", QDate(2023, 1, 1), QDate(2023, 12, 31));
    addWoche(2, "41", QDate(2024, 1, 1), QDate(2024, 12, 31));
    addWoche(3, "40", QDate(2025, 1, 1), QDate(2025, 12, 31));
    {
        // "Position löschen" deletes at once; "Abbrechen" does not bring the row back.
        auto d = open();
        // setCurrentCell() takes row then column, cell() takes column then row.
        d->findChild<StringGrid*>("SgWoc")->setCurrentCell(1, 0);
        d->MnuWocLoeschenClick();
        EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(1, 1), "01.01.2024");
        d->reject();
    }
    EXPECT_EQ(wochen(), (QStringList{"41.00 01.01.2024-31.12.2024", "40.00 01.01.2025-31.12.2025"}));
    {
        // An emptied stored row is deleted when saving.
        auto d = open();
        // All three cells are emptied, because a row that lacks only its last day counts as faulty
        // and would disable the button.
        for (int c = 0; c < 3; ++c) typeIntoWoc(*d, c, 1, "");
        EXPECT_TRUE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        sichern(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(wochen(), QStringList{"40.00 01.01.2025-31.12.2025"});
    {
        // Another workstation stores a period meanwhile that overlaps the new one: nothing stored.
        auto d = open();
        type(edit(*d, 10), "Firma");
        typeRow(*d, 2, "38", "01.01.2026", "31.12.2026");
        // June 2026 lies inside the new period. The open grid does not show this row, so the
        // overlap is found only when the save checks against the database.
        addWoche(9, "39", QDate(2026, 6, 1), QDate(2026, 6, 30));
        sichern(*d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(MsgBox::shownTexts().last().contains("überschneiden"));
        EXPECT_TRUE(sys(10).isNull());
    }
    EXPECT_EQ(wochen(), (QStringList{"40.00 01.01.2025-31.12.2025", "39.00 01.06.2026-30.06.2026"}));
}

TEST_F(SettingsTest, WithoutTheWriteRightTheDialogIsReadOnly)
{
    Men[5].MenRw = false;
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Allgemeine Einstellungen (RO)");
    EXPECT_FALSE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
    type(edit(*d, 10), "Nicht erlaubt");
    EXPECT_EQ(edit(*d, 10)->text(), "");
    EXPECT_TRUE(abt(*d, 0)->isReadOnly());
    EXPECT_FALSE(list(*d, 3)->isEnabled());
    EXPECT_FALSE(d->findChild<StringGrid*>("SgWoc")->isEditable());
    EXPECT_FALSE(d->findChild<QToolButton*>("SB4")->isEnabled());
    // No colour is queued here: the double click must stop before a dialog is asked for.
    QTest::mouseDClick(abc(*d, 0), Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty());   // no colour dialog
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(sys(10).isNull());
}

// The zeros in front are the digits asked minus the length of the band, and the number itself
// follows unpadded. Six digits and a band up to 99 give 6 - 2 = 4 zeros before 12; five digits and
// a band up to 999 give two zeros before 1, hence 001/A.
TEST_F(SettingsTest, NumberExamplesShowTheNumbersAsTheyWillBePrinted)
{
    struct Fall {
        const char *stellen, *vor, *nach, *erste, *letzte, *beispiel;
        const char* warum;
    } faelle[] = {
        {"6", "K-", "", "12", "99", "K-000012", "six digits asked, a band of two: four zeros after the prefix"},
        {"5", "", "/A", "1", "999", "001/A", "band of three, five digits: two zeros"},
        {"", "K", "", "12", "9999", "K12", "no digits asked: no zeros"},
        {"25", "", "", "7", "9", "00000000000000000007", "more than 20 is lowered to 20 on the key release"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        auto d = open();
        type(edit(*d, 45), f.erste);
        type(edit(*d, 46), f.letzte);
        type(edit(*d, 48), f.vor);
        type(edit(*d, 49), f.nach);
        // Typed last, with the band already known. 25 becomes 20 in the field, and with a band of
        // one digit 20 - 1 = 19 zeros stand before the 7.
        type(edit(*d, 47), f.stellen);
        EXPECT_EQ(d->findChild<QLineEdit*>("KnrBsp")->text(), f.beispiel);
        // The same text the program prints once the settings are stored.
        const int band = Nummern::BandLaenge(f.erste, f.letzte);
        // Takes the digits from the field, not from the case, so the lowered 20 is used here too.
        // KnrVorangestellt() builds the prefix with its zeros, and KnrNrText() joins it with
        // number and ending.
        EXPECT_EQ(Nummern::KnrNrText(QString(f.erste).toInt(), Nummern::KnrVorangestellt(f.vor, edit(*d, 47)->text(), band), f.nach),
                  f.beispiel);
        d->reject();
    }
    // Setting 37 = 1 is year and running number, which disables the band; "Nummernband" must be
    // chosen before 42 and 43 can be typed.
    setSys(37, "1");
    auto d = open();
    EXPECT_FALSE(edit(*d, 43)->isEnabled());
    type(edit(*d, 38), "P");
    choose(d->findChild<QComboBox*>("Sys37"), "Nummernband");
    EXPECT_TRUE(edit(*d, 43)->isEnabled());
    type(edit(*d, 42), "100");
    type(edit(*d, 43), "99999");
    // Project numbers are padded to the length of the upper end: 99999 has five digits, so 100
    // becomes 00100.
    EXPECT_EQ(d->findChild<QLineEdit*>("ProBsp")->text(), "P00100");
}

// A first year before 1900 is raised to 1900, then the end is cut to 100 entries: 1800 to 2030
// gives 1900 to 1999, and 2000 to 2300 ends at 2099.
TEST_F(SettingsTest, TheYearListSpansAtMostAHundredYearsFrom1900)
{
    struct Fall { const char *erstes, *letztes, *vorne, *hinten; int anzahl; } faelle[] = {
        {"", "", "1999", "2019", 21},
        {"2010", "2027", "2010", "2027", 18},
        {"1800", "2030", "1900", "1999", 100},
        {"2000", "2300", "2000", "2099", 100},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erstes);
        setSys(60, f.erstes);
        setSys(61, f.letztes);
        auto d = open();
        ASSERT_EQ(d->findChild<QComboBox*>("Sys65")->count(), f.anzahl);
        EXPECT_EQ(d->findChild<QComboBox*>("Sys65")->itemText(0), f.vorne);
        EXPECT_EQ(d->findChild<QComboBox*>("Sys65")->itemText(f.anzahl - 1), f.hinten);
        EXPECT_EQ(d->findChild<QComboBox*>("Sys66")->currentText(), "1");
        d->reject();
    }
}

TEST_F(SettingsTest, TemplateAndLogoAreChosenThroughTheirDialogs)
{
    QTemporaryDir dir;
    PfadDB = dir.path();
    QDir().mkpath(dir.path() + "/Vorlagen");
    auto d = open();
    // A file in the template folder under PfadDB is kept by its name alone, one elsewhere with its
    // full path. The queued path writes the folder in lower case, so the comparison has to ignore
    // case. The file itself is never created; choosing works on the path only.
    MsgBox::queueFileName(dir.path() + "/vorlagen/Rechnung.vrl");
    QTest::mouseClick(d->findChild<QToolButton*>("SB3"), Qt::LeftButton);
    EXPECT_EQ(d->findChild<QLineEdit*>("Sys55")->text(), "Rechnung.vrl");
    MsgBox::queueFileName("/anderswo/R.vrl");
    QTest::mouseClick(d->findChild<QToolButton*>("SB3"), Qt::LeftButton);
    EXPECT_EQ(d->findChild<QLineEdit*>("Sys55")->text(), "/anderswo/R.vrl");

    EXPECT_EQ(d->findChild<QLabel*>("P0")->text(), "kein Logo geladen");
    QPixmap bild(40, 20);
    bild.fill(Qt::red);
    const QString logo = dir.path() + "/logo.bmp";
    // Unlike the template, the logo must be a real image file, because the dialog loads it to show
    // it.
    ASSERT_TRUE(bild.save(logo));
    MsgBox::queueFileName(logo);
    QTest::mouseClick(d->findChild<QToolButton*>("SB4"), Qt::LeftButton);
    EXPECT_EQ(d->findChild<QLabel*>("LLogo")->text(), logo);
    EXPECT_EQ(d->findChild<QLabel*>("P0")->text(), "");
    EXPECT_FALSE(d->findChild<QLabel*>("IM1")->pixmap().isNull());
    sichern(*d);
    EXPECT_EQ(sys(55).toString(), "/anderswo/R.vrl");
    EXPECT_EQ(sys(90).toString(), logo);
}

TEST_F(SettingsTest, NavigationItemFiveOpensTheDialogModally)
{
    QTemporaryDir dataDir;
    AktDataDir = dataDir.path();
    MainForm = new TMainForm();
    TMainForm::RegisterZeltoForms();
    ASSERT_TRUE(TMainForm::IsModal(5));
    ASSERT_TRUE(LoginThroughDialog(*MainForm, "admin", "admin"));
    QString titel;
    auto alt = TMainForm::ExecModal;
    // Takes the place of the blocking dialog loop: the test edits and saves inside this call and
    // returns the result as the loop would. The cast holds because item 5 opens this dialog.
    TMainForm::ExecModal = [&](QDialog& dlg) {
        titel = dlg.windowTitle();
        auto& d = static_cast<TZelToSysDlg&>(dlg);
        type(edit(d, 38), "A-");
        sichern(d);
        return dlg.result();
    };
    ClickNavItem(*MainForm, 5);
    // The hook is static and its lambda refers to locals of this test, so the old one is put back
    // before they go away.
    TMainForm::ExecModal = alt;
    delete MainForm;
    MainForm = nullptr;
    EXPECT_EQ(titel, "Allgemeine Einstellungen");
    EXPECT_EQ(sys(38).toString(), "A-");
    EXPECT_EQ(ProNrVorangestellt, "A-");
}

// Columns of the positions grid as the tests use them: 1 project number, 2 position number, 3
// vacation box, 4 name, 6 fault mark, 7 in-use mark.
TEST_F(SettingsTest, InternalPositionsAreEditedAndSavedWithTheirReleases)
{
    {
        auto d = open();
        StringGrid* g = d->findChild<StringGrid*>("SgGkn");
        // No position stored: one empty row with a cleared "Ferien" box.
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_TRUE(g->hasCheckBox(3, 1));
        EXPECT_FALSE(g->isChecked(3, 1));
        type(d->findChild<QLineEdit*>("Sys44"), "");
        d->findChild<QTabWidget*>("PC1")->setCurrentIndex(8);
        EXPECT_EQ(g->cell(1, 1), "nicht definiert");
        type(d->findChild<QLineEdit*>("Sys44"), "0");
        // Column 1 takes the number over when tab 8 is entered, so the test leaves the tab and
        // comes back.
        d->findChild<QTabWidget*>("PC1")->setCurrentIndex(0);
        d->findChild<QTabWidget*>("PC1")->setCurrentIndex(8);
        EXPECT_EQ(g->cell(1, 1), "0");

        typeIntoGkn(*d, 2, 1, "10");
        typeIntoGkn(*d, 4, 1, "ferien");
        EXPECT_EQ(g->cell(4, 1), "Ferien");   // a capital first letter
        QTest::keyClick(g, Qt::Key_Return);  // past the last cell: a new row
        ASSERT_EQ(g->rowCount(), 3);
        typeIntoGkn(*d, 2, 2, "10");
        typeIntoGkn(*d, 4, 2, "Krankheit");
        // The same number twice: the second row is red and "Sichern" waits.
        EXPECT_EQ(g->cell(6, 2), "1");
        EXPECT_FALSE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        typeIntoGkn(*d, 2, 2, "20");
        EXPECT_TRUE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        // A number without a name is red as well.
        g->setCurrentCell(1, 2);
        // Inserts above the current row: the new one is row 1, Ferien moves to 2 and Krankheit to
        // 3, which the row numbers below depend on.
        d->MnuGknEinfuegenClick();
        typeIntoGkn(*d, 2, 1, "30");
        EXPECT_FALSE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        typeIntoGkn(*d, 4, 1, "Büro");
        // One vacation position at most.
        const auto ankreuzen = [&](int row) {
            g->setCurrentCell(row, 3);
            g->setFocus();
            // The box is toggled by the key, so the handling that clears the other box runs.
            QTest::keyClick(g, Qt::Key_Space);
        };
        ankreuzen(2);
        ASSERT_TRUE(g->isChecked(3, 2));
        ankreuzen(3);
        EXPECT_TRUE(g->isChecked(3, 3));
        EXPECT_FALSE(g->isChecked(3, 2));
        ASSERT_TRUE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        sichern(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    // Sorted by number, not by grid order. The second tick moved the vacation flag to Krankheit,
    // and each new position got exactly one release.
    EXPECT_EQ(positionen(), (QStringList{"10 Ferien F 1", "20 Krankheit T 1", "30 Büro F 1"}));

    // Deleting one removes its release with it; another workstation renames another meanwhile.
    auto d = open();
    StringGrid* g = d->findChild<StringGrid*>("SgGkn");
    ASSERT_EQ(g->rowCount(), 4);
    // Reopened, the grid is in order of number: 30, typed in the first row, is now in row 3.
    EXPECT_EQ(g->cell(2, 3), "30");
    g->setCurrentCell(3, 2);
    // Unlike weekly hours, a position is at first only taken out of the grid; its row and release
    // are deleted by the save.
    d->MnuPosLoeschenClick();
    dbExec("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Urlaub' WHERE PPO_POS = '10'");
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(positionen(), (QStringList{"10 Urlaub F 1", "20 Krankheit T 1"}));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM ZEPDATEN").toInt(), 2);
}

TEST_F(SettingsTest, AnInternalPositionWithTimeLinesIsKept)
{
    addGkp(1, "10", "Ferien", "T");
    addGkp(2, "20", "Krankheit");
    const QString zeit = TDBZef::ZpoTabelle(2026);
    // The time lines of a year have their own table; it is made here only when the database has
    // none, with just the two columns the test needs.
    if (!db->tableExists(zeit)) db->executeImmediate("CREATE TABLE " + zeit + " (ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_PPOID INTEGER)");
    dbExec("INSERT INTO " + zeit + " (ZPO_ID, ZPO_PPOID) VALUES (1, 1)");
    auto d = open();
    StringGrid* g = d->findChild<StringGrid*>("SgGkn");
    // In use: grey, marked, and "Position löschen" is not offered.
    EXPECT_EQ(g->cell(7, 1), "1");
    // Position 20 has no time line yet, so it can still be removed further down.
    EXPECT_TRUE(g->cell(7, 2).isEmpty());
    g->setCurrentCell(1, 2);
    // Asking for the menu is what sets the state of its entries, so the signal comes before the
    // check.
    emit g->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(d->findChild<QMenu*>("PmGkn")->findChild<QAction*>("MnuPosLoeschen")->isEnabled());
    d->findChild<QMenu*>("PmGkn")->close();
    // Calls the handler past the disabled entry: it has to refuse by itself, and position 10
    // stays.
    d->MnuPosLoeschenClick();
    EXPECT_EQ(g->cell(2, 1), "10");

    // Put into use by another workstation after the dialog opened: refused at the save, nothing
    // stored, and the position comes back into the grid as in use.
    type(edit(*d, 10), "Firma");
    g->setCurrentCell(2, 2);
    d->MnuPosLoeschenClick();
    ASSERT_EQ(g->rowCount(), 2);
    // The time line arrives between the removal and the save, so only the check made while saving
    // can find it.
    dbExec("INSERT INTO " + zeit + " (ZPO_ID, ZPO_PPOID) VALUES (2, 2)");
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(MsgBox::shownTexts().last().startsWith(AlgMeldungText(2))) << MsgBox::shownTexts().last().toStdString();
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("20; Krankheit"));
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_EQ(positionen(), (QStringList{"10 Ferien T 1", "20 Krankheit F 1"}));
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cell(2, 2), "20");
    EXPECT_EQ(g->cell(7, 2), "1");
    // The refused removal is dropped, so this save holds just the other edit and passes.
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Firma");
}

TEST_F(SettingsTest, TheInternalNumberFollowsOnlyToAFreeNumberAndTakesItsCosts)
{
    dbExec("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (5, 102, 'Kunde')");
    DBPro->CheckProKosten("0");
    dbExec("INSERT INTO P0KOSTEN (PKO_ID, PKO_PPOID, PKO_KOSTEN) VALUES (1, 7, 40.00)");
    auto d = open();
    EXPECT_EQ(d->findChild<QLineEdit*>("Sys44")->text(), "0");
    // The number band and the free numbers.
    type(edit(*d, 42), "100");
    type(edit(*d, 43), "105");
    type(d->findChild<QLineEdit*>("Sys44"), "102");
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("gehört einem andern Projekt"));
    EXPECT_EQ(d->findChild<QTabWidget*>("PC1")->currentIndex(), 7);
    EXPECT_TRUE(sys(42).isNull());   // nothing of the save stayed

    type(d->findChild<QLineEdit*>("Sys44"), "104");
    // Another workstation changes a setting this dialog shows but the user left alone: it stays.
    setSys(41, "A999");
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(dbValue("SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0").toInt(), 104);
    // The costs moved with the number, from P0KOSTEN to P104KOSTEN.
    EXPECT_EQ(dbValue("SELECT SUM(PKO_KOSTEN) FROM P104KOSTEN").toDecimal(2).toString(), "40.00");
    // 100 to 105 without 102, held by project 5, and 104, now the internal project.
    EXPECT_EQ(DBPro->FreieProNummern(sys(42).toString().toLongLong(), sys(43).toString().toLongLong(), -1),
              (QList<qint64>{100, 101, 103, 105}));
    EXPECT_EQ(sys(41).toString(), "A999");

    // The band changed again: the free numbers follow it.
    auto d2 = open();
    EXPECT_EQ(d2->findChild<QLineEdit*>("Sys44")->text(), "104");
    type(edit(*d2, 42), "103");
    type(edit(*d2, 43), "108");
    sichern(*d2);
    EXPECT_EQ(DBPro->FreieProNummern(sys(42).toString().toLongLong(), sys(43).toString().toLongLong(), -1),
              (QList<qint64>{103, 105, 106, 107, 108}));
}

// The server goes away while the dialog holds an edit: "Sichern" while it is away says in German
// that the connection is lost and keeps the dialog with the edit; the next "Sichern" once it is
// back attaches again and saves.
TEST_F(SettingsTest, ALostConnectionKeepsTheEditsAndTheNextSichernSavesThem)
{
    auto d = open();
    type(edit(*d, 10), "Nach dem Neustart AG");
    typeRow(*d, 1, "41", "01.01.2030", "31.12.2030");
    {
        // The server is away for the life of this object; it comes back at the end of the block,
        // before the tables are read again.
        testdb::DatenbankWeg weg(*db, tdb->path(), DM1->DBProf);
        MsgBox::clearShown();
        sichern(*d);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::shown().first().text.startsWith("Die Verbindung zur Datenbank")) << MsgBox::shown().first().text.toStdString();
        EXPECT_FALSE(MsgBox::shown().first().text.contains("Error")) << MsgBox::shown().first().text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(edit(*d, 10)->text(), "Nach dem Neustart AG");
    }
    EXPECT_NE(sys(10).toString(), "Nach dem Neustart AG");

    MsgBox::clearShown();
    // The same dialog object saves without any message; the edited field and the grid row have
    // both outlasted the break.
    sichern(*d);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Nach dem Neustart AG");
    EXPECT_TRUE(wochen().contains("41.00 01.01.2030-31.12.2030")) << wochen().join("|").toStdString();
}

// Hours and dates are judged when the editor closes, position numbers while typing. So a bad hour
// or date stays visible with a message, while a bad character never gets into a position number.
TEST_F(SettingsTest, GridCellsAreReadByTheirKindsAndRefusedWhereTyped)
{
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    addGkp(1, "10", "Ferien", "T");
    // A date typed without a year takes the current one, so the expected text is computed and not
    // fixed.
    const int jahr = QDate::currentDate().year();
    struct Fall {
        int col;
        const char* getippt;
        QString gezeigt;   // empty: refused, the typed text stays and the row is red
        const char* warum;
    } faelle[] = {
        {0, "40,5", "40.50", "hours with a comma"},
        {0, "vierzig", "", "letters are no hours"},
        {1, "15.4.", ValueKind::dateText(QDate(jahr, 4, 15)), "day and month: this year"},
        {1, "1.2.26", "01.02.2026", "a two-digit year"},
        {1, "31.02.2025", "", "no such date"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        auto d = open();
        MsgBox::clearShown();
        typeIntoWoc(*d, f.col, 1, f.getippt);
        if (f.gezeigt.isEmpty()) {
            EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(f.col, 1), f.getippt);
            EXPECT_EQ(MsgBox::shownTexts().size(), 1);
            EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(5, 1), "1");
            EXPECT_FALSE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
        } else {
            EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(f.col, 1), f.gezeigt);
            EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
        }
        d->reject();
    }
    // A position number takes digits only and keeps its leading zeros.
    auto d = open();
    MsgBox::clearShown();
    // The letter is dropped at the key press, so 1 remains and no message appears.
    typeIntoGkn(*d, 2, 1, "1a");
    EXPECT_EQ(d->findChild<StringGrid*>("SgGkn")->cell(2, 1), "1");
    typeIntoGkn(*d, 2, 1, "011");
    EXPECT_EQ(d->findChild<StringGrid*>("SgGkn")->cell(2, 1), "011");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnUebernehmen")->isEnabled());
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The number is stored as text, so 011 keeps its zero, and renumbering leaves the release in
    // place.
    EXPECT_EQ(positionen(), QStringList{"011 Ferien T 1"});
}

// Both sides change the hours of row 1, 42 to 41 here and to 40 there, and that stops the save.
// For position 20 they change different columns, so both changes can be kept.
TEST_F(SettingsTest, GridRowsChangedOnAnotherWorkstationMeanwhileAreNotOverwrittenSilently)
{
    addWoche(1, "42", QDate(2024, 1, 1), QDate(2024, 12, 31));
    addGkp(1, "10", "Ferien", "T");
    addGkp(2, "20", "Krankheit");
    auto d = open();
    type(edit(*d, 10), "Firma");
    typeIntoWoc(*d, 0, 1, "41");
    typeIntoGkn(*d, 4, 2, "Krank");
    // The other workstation changes the same hours, and another column of the same position.
    dbExec("UPDATE WOCDATEN SET WOC_STD = 40 WHERE WOC_ID = 1");
    dbExec("UPDATE PPODATEN SET PPO_DLPOS = 'T' WHERE PPO_ID = 2");
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    // One unit with the other fields: nothing of it stayed; the typed cells stay.
    EXPECT_TRUE(sys(10).isNull());
    EXPECT_EQ(wochen(), QStringList{"40.00 01.01.2024-31.12.2024"});
    EXPECT_EQ(d->findChild<StringGrid*>("SgWoc")->cell(0, 1), "41.00");
    EXPECT_EQ(d->findChild<StringGrid*>("SgGkn")->cell(4, 2), "Krank");
    // Told once, the second save writes the user's values knowingly; the other column stays.
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Firma");
    EXPECT_EQ(wochen(), QStringList{"41.00 01.01.2024-31.12.2024"});
    EXPECT_EQ(positionen(), (QStringList{"10 Ferien T 1", "20 Krank T 1"}));
}

// Both limits are allowed, 0 and 100. Stored rates have three decimals, so 2,2 becomes 2.200. A
// refused rate is reported on leaving the field and again at the save.
TEST_F(SettingsTest, PayrollRatesOutsideZeroToHundredPercentAreRefusedWhereTyped)
{
    setSys(22, "5.300");
    setSys(23, "1.100");
    struct Fall {
        int nr;
        const char* getippt;
        const char* gespeichert;   // nullptr: refused, the stored rate stays
        const char* note;
    };
    const Fall faelle[] = {
        {22, "100.5", nullptr, "above 100 %"},
        {23, "250", nullptr, "far above"},
        {22, "100", "100.000", "100 % itself is a rate"},
        {23, "0", "0.000", "and so is 0 %"},
        {23, "2,2", "2.200", "the comma as decimal sign"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.note);
        auto d = open();
        // Meanwhile another workstation changes the firm's name: it stays whatever this save does.
        setSys(10, QString("Firma %1").arg(f.getippt));
        MsgBox::clearShown();
        // The tab is found by its title and brought to the front, since the field must be on the
        // visible page to take the focus.
        for (int i = 0; i < d->findChild<QTabWidget*>("PC1")->count(); ++i)
            if (d->findChild<QTabWidget*>("PC1")->tabText(i) == "Lohnbuchhaltung") d->findChild<QTabWidget*>("PC1")->setCurrentIndex(i);
        // Focus moves only in the active window, and the rate is checked when Tab takes it from
        // the field.
        d->activateWindow();
        type(edit(*d, f.nr), f.getippt);
        QTest::keyClick(edit(*d, f.nr), Qt::Key_Tab);
        if (!f.gespeichert) {
            ASSERT_EQ(MsgBox::shownTexts().size(), 1);
            EXPECT_EQ(MsgBox::shownTexts()[0], QString("'%1' ist kein gültiger Satz: erlaubt sind 0 bis 100 %.").arg(f.getippt));
        } else {
            EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        }
        sichern(*d);
        if (!f.gespeichert) {
            EXPECT_TRUE(d->isVisible()) << "the dialog stays with the typed rate";
            EXPECT_EQ(MsgBox::shownTexts().size(), 2) << "said again at saving";
            EXPECT_EQ(edit(*d, f.nr)->text(), f.getippt);
            EXPECT_EQ(sys(f.nr).toString(), f.nr == 22 ? "5.300" : "1.100");
        } else {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(sys(f.nr).toString(), f.gespeichert);
            // The cases share one database, so an accepted rate is set back to the value a later
            // case expects to find.
            setSys(f.nr, f.nr == 22 ? "5.300" : "1.100");
        }
        EXPECT_EQ(sys(10).toString(), QString("Firma %1").arg(f.getippt));
    }
}
