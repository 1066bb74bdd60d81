/*
 * Drives the address book window TKonDatDlg through its actions, grid and editor, then checks both
 * what it shows and what stands in the database. Dialogs that would wait for a user run through
 * replaceable functions (ExecModal, EditorAusfuehren, KategorienAusfuehren): a test installs a
 * lambda that plays the user and hands back the dialog's result. That lambda and any queued
 * message answer must be in place before the action is triggered. Statements run through anderer
 * stand for another workstation, so their place between typing and saving decides which conflict
 * arises. MsgBox keeps a log of shown texts, cleared where a later check compares the whole list.
 */
#include "KonWindowSupport.h"
#include "support/DateSupport.h"
#include "platform/ValueKind.h"
#include "projects/addresses/EdiKonDialog.h"
#include "platform/MsgBoxFiles.h"
#include "platform/db/Columns.h"
#include <QtWidgets/QMdiSubWindow>
#include "core/messages/MessAdrText.h"
#include "core/messages/MessAlgText.h"
#include "platform/LineFile.h"
#include "core/app/NavBar.h"
#include "projects/addresses/KonTabDialog.h"
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtCore/QProcess>
#include "core/forms/WindowParts.h"
#include "support/DbHelpers.h"
#include <QtGui/QScreen>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

// Plays the user in the column dialog so that the list ends up with the given columns in the given
// order. Step i brings text i to row i, so rows 0 to i are settled and later texts are found below
// them. With "Ort", "Firma", "E-Mail" the row of "Ort" goes to 0, then "Firma" to 1, then "E-Mail"
// to 2. The texts must differ from one another and match the dialog's column names exactly.
void KonWinTest::spaltenWaehlen(TKonDatDlg* d, const QStringList& texte)
{
    bool gezeigt = false;
    // The lambda must return an int, and the ASSERT macros end in a plain return without a value.
    // That is why it uses EXPECT followed by its own return. Returning 0, the same number as
    // QDialog::Rejected, leaves the dialog unconfirmed.
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* t = qobject_cast<TKonTabDlg*>(&dlg);
        EXPECT_NE(t, nullptr);
        if (!t) return 0;
        gezeigt = true;
        t->show();
        StringGrid* g = t->Sg1;
        // The dialog opens with the stored layout ticked. Without clearing it first, columns of
        // the old layout would stay chosen beside the wanted ones.
        for (int r = 0; r < g->rowCount(); ++r) g->setChecked(0, r, false);
        // Each wanted column is dragged to its place and ticked.
        for (int i = 0; i < texte.size(); ++i) {
            int von = -1;
            // Here cell and setChecked take the column first and the row second, while item below
            // takes the row first. Column 1 holds the name, column 0 the tick box.
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->cell(1, r) == texte[i]) von = r;
            EXPECT_GE(von, 0) << texte[i].toStdString();
            if (von < 0) return 0;
            if (von != i) {
                const QPoint a = g->visualItemRect(g->item(von, 1)).center();
                // Scrolling brings the target row into the viewport and shifts the viewport
                // coordinates of the other rows. The points used for the press and the release are
                // therefore both computed after it.
                g->scrollToItem(g->item(i, 1));
                const QPoint b = g->visualItemRect(g->item(i, 1)).center();
                QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(von, 1)).center());
                QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, b);
                Q_UNUSED(a);
            }
            g->setChecked(0, i, true);
            // Setting the tick from code is followed by the signal a real click on the box would
            // send, so that code listening for the click runs too.
            emit g->checkBoxClicked(0, i, true);
        }
        t->BtnOk->click();
        return t->result();
    };
    d->findChild<QAction*>("BtnAnpassen")->trigger();
    // Shows that the action really opened the column dialog. If it opened none, the lambda and the
    // checks inside it would simply not run.
    EXPECT_TRUE(gezeigt);
    // The lambda above refers to gezeigt and texte on this call's stack, so it must not outlive
    // the call. Later dialogs run through exec again unless a test installs its own function.
    TMainForm::ExecModal = [](QDialog& dlg) { return dlg.exec(); };
}

namespace {

// The texts of the workbook's first sheet, row by row, read back from the file.
QList<QStringList> leseXlsx(const QString& datei, QString* blatt);

} // namespace

// Follows one company from an empty editor to the filtered list: company, two persons, a category
// for the second person, the switch to the person view, then category and column filters on top of
// each other. The extra company "Andere AG" with Zora gives the filters something to hide.
TEST_F(KonWinTest, ACompanyWithTwoPersonsAndACategoryIsFoundByTheCategoryFilter)
{
    firma(50, "Andere AG", "Thun");
    person(60, 50, "Zora Andere");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // The default layout on first opening, stored for the user and list type.
    EXPECT_EQ(headings(d), QStringList({"Firma", "Firmenzusatz", "Strasse", "PLZ", "Ort", "Tel. Zentrale", "Fax Zentrale"}));
    // Seven default headings give seven rows in TABDATEN for this user, under list type 0.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM TABDATEN WHERE TAB_BENID = ? AND TAB_TYP = 0", {AktBenId}), 7);

    // The lambda runs while the action below is being triggered. Both persons are typed into the
    // same name field: pressing the button for a new person a second time has to keep Anna before
    // the field is free for Beat, which the count of 2 in KOPDATEN confirms later.
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        EXPECT_FALSE(ed.GBPerson->isVisible());   // a new company has no person yet
        type(ed.EdFirma, "Muster AG");
        type(ed.EdOrt, "Zug");
        ed.BtnNeuerSachbearbeiter->trigger();
        EXPECT_TRUE(ed.GBPerson->isVisible());
        type(ed.EdKopName, "Anna Meier");
        ed.BtnNeuerSachbearbeiter->trigger();
        type(ed.EdKopName, "Beat Huber");
        // Installed while Beat is the person shown, because the chosen categories go to the
        // current person. The join on KASDATEN further down checks that Beat has received one.
        TEdiKonDlg::KategorienAusfuehren = [&](TKatFilDlg& k) {
            k.show();
            k.NeueKategorieClick();
            type(k.EdKatName, "Elektro");
            // The test does not know the new category's number, so it takes the highest KAT_ID and
            // asks the dialog for its row. This relies on the category just created having the
            // highest number.
            const int r = k.Zeile(int(wert("SELECT MAX(KAT_ID) FROM KATDATEN").toInt()));
            EXPECT_GE(r, 0);
            k.Sg1->setChecked(0, r, true);
            k.BtnOk->click();
            return k.result();
        };
        ed.BtnKategorie->click();
        EXPECT_EQ(ed.EdKategorie->text(), "Elektro");
        ed.BtnSchliessen->trigger();
        return ed.result();
    };
    d->findChild<QAction*>("BtnNeuFirma")->trigger();
    const int konId = int(wert("SELECT KON_ID FROM KONDATEN WHERE KON_FIRMA = 'Muster AG'").toInt());
    // A missing company would convert to 0 here. Stopping at that point keeps the following
    // queries from running with a key that belongs to no row.
    ASSERT_GT(konId, 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_KONID = ?", {konId}), 2);
    // anzahl hands back the number in the query's first column, so it reads a status here just as
    // it reads a count elsewhere.
    EXPECT_EQ(anzahl("SELECT LFB_STATUS FROM LFBDATEN WHERE LFB_ID = ?", {konId}), 0);
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = ?", {konId}).toString(), "Zug");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KASDATEN S JOIN KOPDATEN P ON P.KOP_ID = S.KAS_KOPID "
                     "WHERE P.KOP_NAME = 'Beat Huber'"), 1);
    // The company view counts companies: "Andere AG" and "Muster AG" make 2, although three
    // persons are stored.
    EXPECT_EQ(d->Caption(), "Lieferantenadressen (2)");
    EXPECT_EQ(d->KonId(liste(d)->selectedRow()), konId);

    // A person column turns the list into contact persons.
    spaltenWaehlen(d, {"Firma", "Sachbearbeiter", "Kategorien"});
    ASSERT_TRUE(d->PersonenAnsicht());
    EXPECT_EQ(headings(d), QStringList({"Firma", "Sachbearbeiter", "Kategorien"}));
    // The rows follow the company name first, so Zora of "Andere AG" comes before the two persons
    // of "Muster AG".
    EXPECT_EQ(sichtbar(d, "Sachbearbeiter"), QStringList({"Zora Andere", "Anna Meier", "Beat Huber"}));

    // Only "Elektro" ticked: Beat Huber alone; the choice is the user's, in the database.
    for (int i = 0; i < kategorien(d)->count(); ++i) kategorie(d, kategorien(d)->item(i)->text(), kategorien(d)->item(i)->text() == "Elektro");
    // Changing a category tick switches the filter button on by itself; the test has not triggered
    // it up to here.
    EXPECT_TRUE(d->findChild<QAction*>("BtnFilter")->isChecked());
    EXPECT_EQ(sichtbar(d, "Sachbearbeiter"), QStringList({"Beat Huber"}));
    EXPECT_EQ(d->Caption(), "Lieferantenadressen (1)");
    EXPECT_EQ(d->findChild<QLabel*>("LFilterTitel")->text(), " Filter (aktiv)");
    // KAFDATEN records the categories a user has switched off, not the ones left on. With one
    // entry ticked, the number of rows is the number of entries less one.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KAFDATEN WHERE KAF_BENID = ?", {AktBenId}), kategorien(d)->count() - 1);

    // A column filter on top of it; the filter button off shows everybody again.
    kategorie(d, "Ohne Kategorie", true);
    // Zora and Anna have no category, so ticking this entry adds them to Beat: 1 + 2 = 3.
    EXPECT_EQ(sichtbar(d, "Sachbearbeiter").size(), 3);
    // Typed in lower case, the text still matches "Muster AG". Both filters apply together, so
    // Zora drops out and 3 rows become 2.
    type(d->FilterFeld(spalte(d, "Firma")), "muster");
    EXPECT_EQ(sichtbar(d, "Sachbearbeiter"), QStringList({"Anna Meier", "Beat Huber"}));
    d->findChild<QAction*>("BtnFilter")->trigger();
    EXPECT_FALSE(d->findChild<QAction*>("BtnFilter")->isChecked());
    EXPECT_EQ(sichtbar(d, "Sachbearbeiter").size(), 3);
    EXPECT_EQ(d->findChild<QLabel*>("LFilterTitel")->text(), " Filter (passiv)");
}

// Checks that columns and widths belong to a user and a list type: index 1 of the box is stored as
// TAB_TYP 1, and changing it leaves type 0 as it was. In these queries TAB_TAIFELDNR 1 is the
// "Firma" column.
TEST_F(KonWinTest, ChangedColumnsAndWidthsAreThereAfterReopening)
{
    firma(1, "Alpha AG");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    d->findChild<QComboBox*>("CB0")->setCurrentIndex(1);   // "Telefonliste": a layout of its own
    spaltenWaehlen(d, {"Ort", "Firma", "E-Mail"});
    EXPECT_EQ(headings(d), QStringList({"Ort", "Firma", "E-Mail"}));

    // A drag of the column border: stored once, when the mouse is released.
    const int c = spalte(d, "Firma");
    QHeaderView* h = liste(d)->horizontalHeader();
    liste(d)->setColWidth(c, 150);
    liste(d)->setColWidth(c, 240);
    // The column is already 240 wide on screen while the database still holds 200. Writing waits
    // for the mouse release, so the steps of a drag cause no writes of their own.
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = ? AND TAB_TYP = 1 AND TAB_TAIFELDNR = 1",
                     {AktBenId}), 200);
    // The release is sent to the header's viewport, since that is the widget which receives the
    // mouse events of a column border. Processing events afterwards gives work put off by the
    // release its turn before the database is read.
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = ? AND TAB_TYP = 1 AND TAB_TAIFELDNR = 1",
                     {AktBenId}), 240);

    // The window is really closed and opened anew. Checking the old one would show what it still
    // had in memory, not what was stored.
    ASSERT_TRUE(closeWindow(d));
    QCoreApplication::processEvents();
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(headings(d).first(), "Firma");   // list type 0 kept its default
    d->findChild<QComboBox*>("CB0")->setCurrentIndex(1);
    EXPECT_EQ(headings(d), QStringList({"Ort", "Firma", "E-Mail"}));
    EXPECT_EQ(liste(d)->colWidth(spalte(d, "Firma")), 240);

    // Back to the catalogue widths.
    d->findChild<QAction*>("BtnOriginalbreite")->trigger();
    // The button sets the width on screen and writes it too, so both go from 240 back to 200.
    EXPECT_EQ(liste(d)->colWidth(spalte(d, "Firma")), 200);
    EXPECT_EQ(anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = ? AND TAB_TYP = 1 AND TAB_TAIFELDNR = 1",
                     {AktBenId}), 200);
}

// Exports a filtered list and reads the workbook back from disk. "chur" leaves Beta GmbH as the
// one row shown, so the sheet must consist of the heading row and that entry.
TEST_F(KonWinTest, TheExportWritesTheListAsSheetLieferanten)
{
    firma(1, "Alpha AG", "Bern");
    firma(2, "Beta GmbH", "Chur");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    type(d->FilterFeld(spalte(d, "Ort")), "chur");
    const QString datei = AktDokuDir + "/Daten/Export/lieferanten";
    // The name has to be queued before the action asks for it. It has no ending, and the file is
    // later read with ".xlsx" appended, so the export must add the ending itself.
    MsgBox::queueFileName(datei);
    MsgBox::clearShown();
    d->findChild<QAction*>("BtnExport")->trigger();
    // The dialog lists the earlier exports: a filter Qt reads as "name (patterns)".
    ASSERT_EQ(MsgBox::fileDialogsShown().size(), 1);
    EXPECT_EQ(MsgBox::fileDialogsShown().first().filter, "Excel (*.xlsx)");
    QString blatt;
    const QList<QStringList> z = leseXlsx(datei + ".xlsx", &blatt);
    EXPECT_EQ(blatt, "Lieferanten");
    ASSERT_EQ(z.size(), 2);   // heading and the one entry shown
    // The leading blank counts: contains on a string list compares whole entries, and the sheet's
    // heading is written with that blank.
    EXPECT_TRUE(z[0].contains(" Firma"));
    EXPECT_TRUE(z[1].contains("Beta GmbH"));
    EXPECT_TRUE(z[1].contains("2"));   // the hidden key columns go with it
    EXPECT_FALSE(z[1].contains("Alpha AG"));
}

// Tries to delete a person who came into use after the list was read, then one who is free, and
// last looks at the company itself. The order matters: the company is in use through Anna, so the
// last part needs her to have survived the first.
TEST_F(KonWinTest, APersonInUseIsNotDeletedAndAnUnusedOneIs)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna Alt");
    person(12, 1, "Bruno Bau");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    spaltenWaehlen(d, {"Firma", "Sachbearbeiter"});
    // Another workstation names Anna as invoice contact after the list was read: the database
    // decides at the delete.
    projekt(1, 1, 11);
    int r = zeile(d, "Sachbearbeiter", "Anna Alt");
    ASSERT_GE(r, 0);
    liste(d)->setSelectedRow(r);
    // The action is still on because the list was read before the project named Anna. The refusal
    // must therefore come from the delete itself, not from the button.
    ASSERT_TRUE(d->findChild<QAction*>("BtnAusschneiden")->isEnabled());
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->findChild<QAction*>("BtnAusschneiden")->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().contains(KonMeldungText(4, "Anna Alt", "Alpha AG")));
    // This text tells of the refusal. After Bruno's deletion the same text must be absent, which
    // is why the log is cleared between the two attempts.
    EXPECT_TRUE(MsgBox::shownTexts().contains(AlgMeldungText(2)));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_ID = 11"), 1);
    // After the reload Anna carries the in-use picture; she can still be picked for deletion.
    r = zeile(d, "Sachbearbeiter", "Anna Alt");
    // The row is looked up again because the reload may have put Anna elsewhere. zeile gives -1
    // for a name that is not listed, and that is also how Bruno's removal is checked.
    ASSERT_GE(r, 0);
    EXPECT_EQ(d->Bild(0, r), 20);   // she and her company are in use

    MsgBox::clearShown();
    r = zeile(d, "Sachbearbeiter", "Bruno Bau");
    liste(d)->setSelectedRow(r);
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->findChild<QAction*>("BtnAusschneiden")->trigger();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_ID = 12"), 0);
    EXPECT_EQ(zeile(d, "Sachbearbeiter", "Bruno Bau"), -1);
    EXPECT_FALSE(MsgBox::shownTexts().contains(AlgMeldungText(2)));

    // The company is in use through Anna: the company view offers no delete.
    spaltenWaehlen(d, {"Firma", "Ort"});
    liste(d)->setSelectedRow(zeile(d, "Firma", "Alpha AG"));
    EXPECT_FALSE(d->findChild<QAction*>("BtnAusschneiden")->isEnabled());
}

// Checks that activating the list's window reads the in-use marks again, that the refresh panel
// appears once meanwhile, and that panel and wait cursor are gone afterwards.
TEST_F(KonWinTest, ComingBackToTheListRefreshesTheInUseMarksUnderTheRefreshPanel)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna Alt");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    spaltenWaehlen(d, {"Firma", "Ort"});
    const int r = zeile(d, "Firma", "Alpha AG");
    ASSERT_GE(r, 0);
    // Picture 1 is what the company row must carry at the end. Checking that it is missing now
    // proves that the later change comes from the refresh.
    EXPECT_NE(d->Bild(0, r), 1);

    // Another workstation names the company's person as invoice contact; the user works in
    // another window and comes back to the list.
    projekt(1, 1, 11);
    auto* panel = d->findChild<QGroupBox*>("PDaten");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), "  Datenrefresh....");
    EXPECT_TRUE(panel->isHidden());
    // The panel is hidden before and after the refresh, so its state alone cannot show that it
    // ever appeared. This filter counts the event Qt sends to a child being shown, even when the
    // windows around it are not visible. Returning false lets the event go on to the panel.
    struct Gezeigt : QObject {
        int mal = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ShowToParent) ++mal;
            return false;
        }
    } gezeigt;
    panel->installEventFilter(&gezeigt);
    auto* anderes = form->Mdi()->addSubWindow(new QWidget);
    anderes->show();
    // Another window must become active first. Activating the list's window while it already is
    // the active one would be no change, and nothing would start the refresh.
    form->Mdi()->setActiveSubWindow(anderes);
    form->Mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(d->parentWidget()));
    // Waits for the mark with a time limit, since the refresh may run only after control returns
    // to the event loop. The row number stays usable because the refresh changes pictures, not the
    // order.
    QTRY_COMPARE(d->Bild(0, r), 1);
    EXPECT_EQ(gezeigt.mal, 1);
    EXPECT_TRUE(panel->isHidden());
    // An override cursor still set here would mean that the refresh left the wait cursor on for
    // the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Deleting "Alpha AG" must also remove Anna from KOPDATEN, or she would be left pointing at a
// company that is gone. "Beta AG" stays, which makes the caption count 1.
TEST_F(KonWinTest, DeletingAnUnusedCompanyTakesItsPersonsWithIt)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna Alt");
    firma(2, "Beta AG");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    liste(d)->setSelectedRow(zeile(d, "Firma", "Alpha AG"));
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->findChild<QAction*>("BtnAusschneiden")->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().contains(KonMeldungText(5, "Alpha AG", "1")));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONDATEN WHERE KON_ID = 1"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KOPDATEN WHERE KOP_ID = 11"), 0);
    EXPECT_EQ(d->Caption(), "Lieferantenadressen (1)");
}

// Runs the same edit, "Bern" to "Zug", against three things another workstation may do meanwhile.
// A save that wrote the whole row back would lose the new phone number in the first case and
// overwrite "Olten" in the second. Company 2 is there to catch an update that lands on the wrong
// row.
TEST_F(KonWinTest, EditorSavesMeetAnotherWorkstation)
{
    struct Fall {
        const char* warum;
        const char* anderes;     // what the other workstation does meanwhile
        bool x3;                 // the save is refused with X-3
        const char* ort;         // KON_ORT afterwards
        const char* tel;         // KON_TEL afterwards
    };
    const Fall faelle[] = {
        {"other column changed: both edits stay", "UPDATE KONDATEN SET KON_TEL = '031 111' WHERE KON_ID = 1", false, "Zug", "031 111"},
        {"same column changed: refused, nothing overwritten", "UPDATE KONDATEN SET KON_ORT = 'Olten' WHERE KON_ID = 1", true, "Olten", ""},
        {"row deleted: said so at the first save, nothing written elsewhere", "DELETE FROM KONDATEN WHERE KON_ID = 1", true,
         nullptr, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        // The three cases share one database, so each round starts by removing the companies the
        // previous one left and writing them afresh under the same keys.
        anderer("DELETE FROM KONDATEN");
        firma(1, "Alpha AG", "Bern");
        firma(2, "Beta AG", "Basel");
        // These data sets are shared and keep in memory what they have read. They are opened again
        // because the rows have just been replaced behind them; the end of the round does the
        // same.
        for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
        TKonDatDlg* d = open();
        ASSERT_NE(d, nullptr);
        MsgBox::clearShown();
        bool offen = false;
        TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
            ed.show();
            type(ed.EdOrt, "Zug");
            // This must come after the editor has read the row and before it saves. Any earlier,
            // the editor would start from the changed row and there would be no conflict to
            // detect.
            anderer(f.anderes);
            ed.BtnSchliessen->trigger();
            offen = ed.isVisible();
            ed.hide();
            // The test hides a refused editor itself and reports it as rejected, so that opening
            // it can return and the checks below can run.
            return int(QDialog::Rejected);
        };
        d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
        const QString meldung = f.ort ? AlgMeldungText(3) : "Die Firma wurde zwischenzeitlich von einem andern Benutzer gelöscht!";
        // The whole list is compared: the harmless case must show no message, the other two just
        // one. A null ort marks the case in which the row was deleted and selects the text for it.
        EXPECT_EQ(MsgBox::shownTexts(), f.x3 ? QStringList{meldung} : QStringList()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(offen, f.x3);   // a refused save keeps the editor with the edits
        if (f.ort) {
            EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), f.ort);
            EXPECT_EQ(wert("SELECT COALESCE(KON_TEL, '') FROM KONDATEN WHERE KON_ID = 1").toString(), f.tel);
        } else {
            EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONDATEN WHERE KON_ID = 1"), 0);
        }
        EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 2").toString(), "Basel");
        ASSERT_TRUE(closeWindow(d));
        QCoreApplication::processEvents();
        for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    }
}

// Checks what the window keeps between sessions: the states of the filter and search buttons go to
// a small text file, while the categories switched off are in the database. Both are needed for
// the filter to come back working.
TEST_F(KonWinTest, TheStateFileKeepsFilterAndSearch)
{
    firma(1, "Alpha AG");
    anderer("INSERT INTO KAFDATEN (KAF_BENID, KAF_KATID) VALUES (?, 0)", {AktBenId});
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // A category that is switched off in the database does not turn the filter on by itself; the
    // state file has to say so as well.
    EXPECT_FALSE(d->findChild<QAction*>("BtnFilter")->isChecked());
    d->findChild<QAction*>("BtnFilter")->trigger();
    d->findChild<QAction*>("BtnSuchen")->trigger();
    ASSERT_TRUE(closeWindow(d));
    QCoreApplication::processEvents();
    // The file name ends in the user's number, or in "000" when there is none, so users with a
    // number keep states of their own. The two lines are compared in their order.
    EXPECT_EQ(LineFile::read(PfadDB + "/Profiles/KON1" + (AktPwPerNr.isEmpty() ? QString("000") : AktPwPerNr) + ".ini"),
              QStringList({"FILT:JA", "SUCH:JA"}));
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChild<QAction*>("BtnFilter")->isChecked());   // a category is off and the filter was on
    EXPECT_TRUE(d->findChild<QAction*>("BtnSuchen")->isChecked());
    // Alpha AG has no person and so no category. The row for category 0 hides such entries once
    // the filter is on, which leaves none.
    EXPECT_EQ(d->Caption(), "Lieferantenadressen (0)");
}

TEST_F(KonWinTest, TheAddressGoesToTheClipboard)
{
    // Written by a direct statement because the expected text needs street, postcode and both
    // numbers. A blank line separates the address from the numbers in the result.
    anderer("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_FAX) "
            "VALUES (1, 'Alpha AG', 'Weg 1', '3000', 'Bern', '031 1', '031 2')");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    liste(d)->setSelectedRow(zeile(d, "Firma", "Alpha AG"));
    d->findChild<QAction*>("PmZwischenablage")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Alpha AG\nWeg 1\n3000 Bern\n\nTel.: 031 1\nFax.: 031 2");
}

namespace {

// Lets a separate program, named by a build setting, turn the workbook into text: the first line
// is the sheet's name, the others are rows with cells parted by tabs. If the program fails or
// prints nothing, the result is empty and blatt stays as it was, which the caller notices by the
// row count.
QList<QStringList> leseXlsx(const QString& datei, QString* blatt)
{
    QProcess p;
    p.start(ZELTO_XLSXTEXT, {datei});
    p.waitForFinished(20000);
    // Empty lines are dropped here, which also removes the one after the last line break. The
    // split at tabs below keeps empty cells, so the columns stay aligned.
    QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (zeilen.isEmpty()) return {};
    if (blatt) *blatt = zeilen.takeFirst();
    QList<QStringList> out;
    for (const QString& z : zeilen) out << z.split('\t');
    return out;
}

} // namespace

namespace {

// A mouse event on a header as the user's mouse sends it, the button held while moving.
void maus(QWidget* w, QEvent::Type typ, const QPoint& p, Qt::MouseButtons gehalten)
{
    // Both the local and the global position are filled, as with a real event. sendEvent delivers
    // at once, so a test can check a column width right after the call.
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Follows a width through three ways of changing it: dragging stores at the release, fitting to
// the contents stores nothing, and fitting to the page stores the result. The sizes set first give
// the header real positions to drag at.
TEST_F(KonWinTest, AColumnWidthIsStoredWhenTheDragEndsAndTheWidthButtonsFitTheColumns)
{
    firma(1, "Alpha AG mit einem sehr langen Firmennamen für die Spaltenbreite");
    // The address book comes from navigation item 7.
    TKonDatDlg* d = haupt.open<TKonDatDlg>(7);
    ASSERT_NE(d, nullptr);
    form->show();
    form->resize(1500, 900);
    QCoreApplication::processEvents();
    d->parentWidget()->resize(1150, 600);
    QCoreApplication::processEvents();
    ASSERT_GT(liste(d)->width(), 150);
    // Reads the stored width for list type 0. Field 1 is "Firma" and field 5 is "Ort", as the
    // comparisons at the end show.
    auto gespeichert = [&](int feldNr) {
        return anzahl("SELECT TAB_FELDBREITE FROM TABDATEN WHERE TAB_BENID = ? AND TAB_TYP = 0 AND TAB_TAIFELDNR = ?",
                      {AktBenId, feldNr});
    };

    // Dragging the right border of "Firma" 40 pixels: nothing stored on the way, once at the end.
    const int c = spalte(d, "Firma");
    const int vorher = liste(d)->colWidth(c);
    QHeaderView* h = liste(d)->horizontalHeader();
    // The border is grabbed one pixel inside the section's right edge. A section starting at 30
    // with a width of 200 gives x = 229. The viewport position takes horizontal scrolling into
    // account.
    const QPoint rand(h->sectionViewportPosition(c) + h->sectionSize(c) - 1, 6);
    maus(h->viewport(), QEvent::MouseButtonPress, rand, Qt::LeftButton);
    for (int dx = 10; dx <= 40; dx += 10) {
        maus(h->viewport(), QEvent::MouseMove, rand + QPoint(dx, 0), Qt::LeftButton);
        EXPECT_EQ(liste(d)->colWidth(c), vorher + dx);
        EXPECT_EQ(gespeichert(1), vorher);
    }
    // After a release no button is held any more, so the state passed is NoButton, unlike in the
    // moves before it.
    maus(h->viewport(), QEvent::MouseButtonRelease, rand + QPoint(40, 0), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert(1), vorher + 40);

    // "Spalten Optimieren": "Firma" shows its whole text; nothing is stored.
    d->findChild<QAction*>("BtnOriginal")->trigger();
    // The text is read from row 2, the first row with data. The column must be at least as wide as
    // that text in the grid's own font.
    const int optimal = liste(d)->colWidth(c);
    EXPECT_GE(optimal, liste(d)->fontMetrics().horizontalAdvance(liste(d)->cell(c, 2)));
    EXPECT_EQ(gespeichert(1), vorher + 40);

    // "Spalten auf Seitenbreite anpassen": the chosen columns share the grid's width in their
    // proportions, and the widths are stored.
    const int ort = spalte(d, "Ort");
    // The ratio is taken after the fit to the contents and before the fit to the page, because
    // those are the widths the next action has to scale.
    const double verhaeltnis = double(liste(d)->colWidth(c)) / liste(d)->colWidth(ort);
    d->findChild<QAction*>("BtnSeitenbreite")->trigger();
    int summe = 0;
    // Adds up the chosen columns alone: the two at the left and the last three of the grid are
    // left out.
    for (int k = 2; k <= liste(d)->colCount() - 4; ++k) summe += liste(d)->colWidth(k);
    EXPECT_NEAR(summe, liste(d)->width() - 57, 7);
    EXPECT_NEAR(double(liste(d)->colWidth(c)) / liste(d)->colWidth(ort), verhaeltnis, verhaeltnis * 0.1);
    EXPECT_EQ(gespeichert(1), liste(d)->colWidth(c));
    EXPECT_EQ(gespeichert(5), liste(d)->colWidth(ort));
}

// Lists Alpha, Beta and Gamma in that order, with "bern" in the places of the first and the last.
// Starting on Beta, between the two hits, lets one step forwards reach Gamma and makes the next
// one wrap round.
TEST_F(KonWinTest, TheSearchBarFindsForwardsAndBackwardsAndMarksTheHits)
{
    firma(1, "Alpha AG", "Bern");
    firma(2, "Beta AG", "Chur");
    firma(3, "Gamma AG", "Bern-Bümpliz");
    // isVisible is true only when the windows around a widget are visible as well. Without showing
    // the main window the checks on the search bar could not succeed.
    form->show();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->findChild<QWidget*>("PSuchen")->isVisible());
    d->findChild<QAction*>("BtnSuchen")->trigger();
    ASSERT_TRUE(d->findChild<QWidget*>("PSuchen")->isVisible());
    const int alpha = zeile(d, "Firma", "Alpha AG"), beta = zeile(d, "Firma", "Beta AG"),
              gamma = zeile(d, "Firma", "Gamma AG");
    liste(d)->setSelectedRow(beta);

    type(d->findChild<QLineEdit*>("EdSuchen"), "bern");   // no search while typing
    EXPECT_EQ(liste(d)->selectedRow(), beta);
    QTest::mouseClick(d->findChild<QToolButton*>("BtnVorwaerts"), Qt::LeftButton);
    EXPECT_EQ(liste(d)->selectedRow(), gamma);
    // The hits are counted over the list, not from the starting row. Gamma is the second of two,
    // although it is the first one found. The search ignores case and takes parts of a text, so
    // "bern" finds "Bern-Bümpliz".
    EXPECT_EQ(d->findChild<QLabel*>("LSuchErgebnis")->text(), "(2 of 2)");
    QTest::mouseClick(d->findChild<QToolButton*>("BtnVorwaerts"), Qt::LeftButton);   // past the last hit: the first again
    EXPECT_EQ(liste(d)->selectedRow(), alpha);
    EXPECT_EQ(d->findChild<QLabel*>("LSuchErgebnis")->text(), "(1 of 2)");
    // Going backwards from the first hit wraps to the last one, the counterpart of the step
    // before.
    QTest::mouseClick(d->findChild<QToolButton*>("BtnRueckwaerts"), Qt::LeftButton);
    EXPECT_EQ(liste(d)->selectedRow(), gamma);

    // A hit the filter hides is not found.
    type(d->FilterFeld(spalte(d, "Firma")), "alpha");
    QTest::mouseClick(d->findChild<QToolButton*>("BtnVorwaerts"), Qt::LeftButton);
    EXPECT_EQ(liste(d)->selectedRow(), alpha);
    EXPECT_EQ(d->findChild<QLabel*>("LSuchErgebnis")->text(), "(1 of 1)");
    // Shows the hidden rows again. Gamma must be visible for the marks checked next.
    d->findChild<QAction*>("BtnFilter")->trigger();

    QTest::mouseClick(d->findChild<QToolButton*>("BtnMarkieren"), Qt::LeftButton);
    const int o = spalte(d, "Ort");
    // Marking colours the cells that match: "Bern" and "Bern-Bümpliz" get a colour, while "Chur"
    // keeps none and its colour is therefore not valid.
    EXPECT_TRUE(liste(d)->cellColor(o, alpha).isValid());
    EXPECT_TRUE(liste(d)->cellColor(o, gamma).isValid());
    EXPECT_FALSE(liste(d)->cellColor(o, beta).isValid());

    // The search bar stays hidden while its button is up, reloads included.
    d->findChild<QAction*>("BtnSuchen")->trigger();
    d->ListeLaden();
    EXPECT_FALSE(d->findChild<QWidget*>("PSuchen")->isVisible());
}

// Switches persons inside the open editor. The picker has to save what was typed for the person
// shown, offer persons added by others since the editor opened, and then load the chosen one
// without carrying over old field contents.
TEST_F(KonWinTest, ThePersonPickerSavesTheShownPersonAndOffersEveryPersonOfTheCompany)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna Alt");
    person(12, 1, "Bruno Bau");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (5, 'Elektro')");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    bool gewaehlt = false;
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        EXPECT_EQ(ed.EdKopName->text(), "Anna Alt");   // the first by name
        type(ed.EdAbteilung, "Einkauf");
        // Another workstation adds a person with a category meanwhile.
        person(13, 1, "Carla Chef");
        anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 13, 5)");
        QTest::mouseClick(ed.BtnKopAuswahl, Qt::LeftButton);
        // The department was typed but not saved by hand. Finding it in the database right after
        // the click shows that opening the picker saves first.
        EXPECT_EQ(wert("SELECT KOP_ABTEILUNG FROM KOPDATEN WHERE KOP_ID = 11").toString(), "Einkauf");
        EXPECT_TRUE(ed.CbKopAuswahl->isVisible());
        QStringList namen;
        for (int i = 0; i < ed.CbKopAuswahl->count(); ++i) namen << ed.CbKopAuswahl->itemText(i);
        EXPECT_EQ(namen, QStringList({"Anna Alt", "Bruno Bau", "Carla Chef"}));
        EXPECT_EQ(ed.CbKopAuswahl->currentText(), "Anna Alt");
        ed.CbKopAuswahl->setFocus();
        // The End key jumps to the last name, which chooses Carla and closes the picker. Her
        // number 13 becomes the current one, so the phone number typed below goes to her.
        QTest::keyClick(ed.CbKopAuswahl, Qt::Key_End);
        EXPECT_FALSE(ed.CbKopAuswahl->isVisible());
        EXPECT_EQ(ed.AktKopId, 13);
        EXPECT_EQ(ed.EdKopName->text(), "Carla Chef");
        // Carla has no department. "Einkauf" still standing here would be Anna's text and would be
        // saved to the wrong person.
        EXPECT_EQ(ed.EdAbteilung->text(), "");
        EXPECT_EQ(ed.EdKategorie->text(), "Elektro");
        type(ed.EdKopTel, "079 333");
        ed.BtnSchliessen->trigger();
        gewaehlt = ed.KopMod;
        return ed.result();
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    EXPECT_TRUE(gewaehlt);
    EXPECT_EQ(wert("SELECT KOP_TEL FROM KOPDATEN WHERE KOP_ID = 13").toString(), "079 333");
    // Anna's phone must still be empty, or the number typed for Carla would have been written to
    // the person shown before.
    EXPECT_EQ(wert("SELECT COALESCE(KOP_TEL, '') FROM KOPDATEN WHERE KOP_ID = 11").toString(), "");
}

// Saves one company and starts the next without leaving the editor. The first save must also keep
// the phone number another workstation wrote meanwhile, and the list must afterwards show both
// companies with the new one selected.
TEST_F(KonWinTest, SaveAndNewCompanyKeepsTheFirstAndListsBoth)
{
    firma(1, "Alpha AG", "Bern");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    int neu = 0;
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        type(ed.EdOrt, "Thun");
        // The other workstation changes another column of the same company meanwhile.
        anderer("UPDATE KONDATEN SET KON_TEL = '033 1' WHERE KON_ID = 1");
        ed.BtnNeueFirma->trigger();
        // The number of the new company is handed out while the editor is open. It is kept outside
        // the lambda because the queries at the end need it.
        neu = ed.AktKonId;
        EXPECT_NE(neu, 1);
        EXPECT_TRUE(ed.KonNeu);
        EXPECT_FALSE(ed.GBPerson->isVisible());
        // Passes when the button is off or the first tab is in front; it fails for a button that
        // is on while another tab shows.
        EXPECT_FALSE(ed.BtnNeueFirma->isEnabled() && ed.PC1->currentIndex() != 0);
        type(ed.EdFirma, "Neue AG");
        type(ed.EdOrt, "Biel");
        ed.BtnSchliessen->trigger();
        return ed.result();
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), "Thun");
    EXPECT_EQ(wert("SELECT KON_TEL FROM KONDATEN WHERE KON_ID = 1").toString(), "033 1");
    EXPECT_EQ(wert("SELECT KON_FIRMA FROM KONDATEN WHERE KON_ID = ?", {neu}).toString(), "Neue AG");
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = ?", {neu}).toString(), "Biel");
    EXPECT_EQ(anzahl("SELECT LFB_STATUS FROM LFBDATEN WHERE LFB_KONID = ?", {neu}), 0);
    EXPECT_EQ(sichtbar(d, "Firma"), QStringList({"Alpha AG", "Neue AG"}));
    EXPECT_EQ(d->KonId(liste(d)->selectedRow()), neu);
}

// The first attempt to close is stopped by a duplicate name, the second goes through. The tick for
// "Elektro" has been set before both, so an assignment written on each attempt would leave two
// rows in KASDATEN instead of one.
TEST_F(KonWinTest, CategoriesAreAssignedOnceWhenTheNameCheckHeldTheCloseBack)
{
    firma(1, "Alpha AG");
    person(11, 1, "Anna Alt");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (5, 'Elektro')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (6, 'Sanitär')");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        TEdiKonDlg::KategorienAusfuehren = [&](TKatFilDlg& k) {
            k.show();
            k.Sg1->setChecked(0, k.Zeile(5), true);
            // "Sanitär" renamed to the name of another category: held back at the close.
            k.SelectRow(k.Zeile(6));
            k.BtnFreigabe->click();
            type(k.EdKatName, "Elektro");
            // The two closes differ in the queued answer: mrOk returns to the dialog so that the
            // name can be corrected, mrAbort gives the new name up. That is why category 6 is
            // still called "Sanitär" at the end.
            MsgBox::queueAnswer(MsgBox::mrOk);
            k.BtnOk->click();
            EXPECT_TRUE(MsgBox::shownTexts().contains(KonMeldungText(1, "Elektro")));
            EXPECT_TRUE(k.isVisible());
            // The second close: the wrong name is dropped, the dialog closes.
            MsgBox::queueAnswer(MsgBox::mrAbort);
            k.BtnOk->click();
            EXPECT_FALSE(k.isVisible());
            return k.result();
        };
        ed.BtnKategorie->click();
        EXPECT_EQ(ed.EdKategorie->text(), "Elektro");
        ed.BtnSchliessen->trigger();
        return ed.result();
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KASDATEN WHERE KAS_KOPID = 11 AND KAS_KATID = 5"), 1);
    EXPECT_EQ(wert("SELECT KAT_NAME FROM KATDATEN WHERE KAT_ID = 6").toString(), "Sanitär");
}

// A picture of the address book with a filter set, for a look by eye: run under Xvfb with
// ZELTO_SHOT set to the file to write (skipped otherwise).
TEST_F(KonWinTest, ScreenshotOfTheFilteredAddressBook)
{
    // An unset variable reads as an empty string, so an ordinary test run skips here before any
    // data is written.
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    const char* firmen[][3] = {{"Alpha Elektro AG", "Bern", "3000"}, {"Beta Sanitär GmbH", "Chur", "7000"},
                               {"Gamma Bau AG", "Thun", "3600"}, {"Delta Elektro GmbH", "Basel", "4000"},
                               {"Epsilon Holzbau", "Biel", "2500"}};
    for (int i = 0; i < 5; ++i) {
        // The array holds name, place, postcode, but the statement wants the postcode before the
        // place, hence the order 0, 2, 1. The database appends i to the phone number, so i = 2
        // gives '031 000 00 02'.
        anderer("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL) VALUES (?, ?, 'Weg 1', ?, ?, '031 000 00 0' || ?)",
                {i + 1, firmen[i][0], firmen[i][2], firmen[i][1], i});
        // i % 4 gives the five companies the statuses 0, 1, 2, 3 and 0, so the picture shows each
        // of these four at least once before filtering.
        anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (?, ?, ?)", {i + 1, i + 1, i % 4});
        person(10 + i, i + 1, QString("Person %1").arg(QChar('A' + i)));
    }
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (5, 'Elektro')");
    anderer("INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (6, 'Sanitär')");
    // Persons 10 and 13 belong to Alpha and Delta. With "Elektro" alone ticked, these two rows
    // remain in the picture.
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (1, 10, 5)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (2, 13, 5)");
    anderer("INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (3, 11, 6)");
    projekt(1, 1, 10);
    form->show();
    form->setMinimumSize(1560, 960);
    QCoreApplication::processEvents();
    TKonDatDlg* d = haupt.open<TKonDatDlg>(7);
    ASSERT_NE(d, nullptr);
    spaltenWaehlen(d, {"Firma", "Sachbearbeiter", "PLZ", "Ort", "Tel. Zentrale", "Kategorien"});
    d->parentWidget()->showMaximized();
    for (int i = 0; i < kategorien(d)->count(); ++i) kategorie(d, kategorien(d)->item(i)->text(), kategorien(d)->item(i)->text() == "Elektro");
    ASSERT_TRUE(d->findChild<QAction*>("BtnFilter")->isChecked());
    liste(d)->setSelectedRow(zeile(d, "Firma", "Alpha Elektro AG"));
    // Twenty rounds of at least 20 ms give the maximised window some 400 ms to lay itself out and
    // paint before it is grabbed.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    ASSERT_TRUE(form->grab().save(datei));
}

// Sets the globals for the main window's free area to fixed values and checks where the editor and
// the print dialog come to lie. Both lambdas record the geometry while the dialog is shown and
// then hide it, so the checks run after the dialogs are gone.
TEST_F(KonWinTest, TheCompanyEditorAndThePrintDialogLieInsideTheScreenAndTheEditorScrollsWhenTooTall)
{
    firma(1, "Alpha AG", "Bern");
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    // The free area of a 1024 x 640 main window at the screen's top left, taller than the screen here.
    ClientLinks = frei.left() + 200;
    ClientRechts = frei.left() + 1024;
    ClientOben = frei.top() + 55;
    ClientUnten = frei.top() + 610;
    struct Gesehen { QRect lage; bool rollt = false; int hoehe = 0; };
    Gesehen editor, druck;
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        // A scroll area of this name exists only if the dialog was made to scroll. In that case
        // the window's own height is cut to fit, so the height really needed is taken from the
        // contents.
        editor = {ed.frameGeometry(), ed.findChild<QScrollArea*>("DialogScroll") != nullptr,
                  ed.findChild<QWidget*>("DialogInhalt") ? ed.findChild<QWidget*>("DialogInhalt")->sizeHint().height()
                                                         : ed.height()};
        ed.hide();
        return int(QDialog::Rejected);
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    SCOPED_TRACE(QString("%1 %2 %3 %4").arg(editor.lage.x()).arg(editor.lage.y()).arg(editor.lage.width()).arg(editor.lage.height()).toStdString());
    EXPECT_TRUE(frei.contains(editor.lage));
    // The editor needs more height than the screen has: it scrolls, and all of it can be reached.
    if (editor.hoehe > frei.height()) EXPECT_TRUE(editor.rollt);

    TMainForm::ExecModal = [&](QDialog& dlg) {
        dlg.show();
        druck.lage = dlg.frameGeometry();
        dlg.hide();
        return int(QDialog::Rejected);
    };
    d->findChild<QAction*>("BtnDrucken")->trigger();
    // A rectangle that was not filled is null. This proves that the print action showed a dialog
    // before its position is judged.
    EXPECT_FALSE(druck.lage.isNull());
    EXPECT_TRUE(frei.contains(druck.lage));
}

// Checks WindowParts::placeDialog by itself, without the address book. A dialog is asked to stand
// at a given point and must end up inside the free screen area, with a scroll area put round its
// contents only when it is too tall.
TEST(PlaceDialog, ADialogIsMovedIntoTheScreenAndScrollsWhenTallerThanIt)
{
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    struct Fall { const char* warum; QPoint wo; int hoehe; bool rollt; };
    // The bottom right corner is the last pixel of the free area, so a dialog asked to stand there
    // would lie almost wholly outside. In the last case the contents alone are 300 pixels taller
    // than the screen, so moving cannot be enough.
    const Fall faelle[] = {
        {"fits where asked", frei.topLeft() + QPoint(20, 40), 200, false},
        {"above the screen: moved down", frei.topLeft() + QPoint(20, -114), 200, false},
        {"beyond the bottom right: moved back", frei.bottomRight(), 200, false},
        {"taller than the screen: scrolls", frei.topLeft() + QPoint(20, -114), frei.height() + 300, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        QDialog dlg;
        auto* vl = new QVBoxLayout(&dlg);
        auto* inhalt = new QWidget;
        inhalt->setMinimumSize(300, f.hoehe);
        vl->addWidget(inhalt);
        auto* knopf = new QPushButton("Sichern");
        vl->addWidget(knopf);
        // Gives the dialog its real size before it is placed. Whether it fits and how far it must
        // move depend on that size.
        dlg.adjustSize();
        WindowParts::placeDialog(&dlg, f.wo.x(), f.wo.y());
        dlg.show();
        EXPECT_TRUE(frei.contains(dlg.frameGeometry()));
        auto* sa = dlg.findChild<QScrollArea*>("DialogScroll");
        EXPECT_EQ(sa != nullptr, f.rollt);
        if (sa) {
            // The button is inside the scrolled contents and can be scrolled to.
            EXPECT_TRUE(sa->widget()->isAncestorOf(knopf));
            // A maximum above 0 means that there is something to scroll, so the button below the
            // tall contents can be reached.
            EXPECT_GT(sa->verticalScrollBar()->maximum(), 0);
        }
        // Where the dialog fits, placing must not shift it. The exact position is compared for the
        // first case alone, since the others have to be moved.
        if (!f.rollt && f.wo == frei.topLeft() + QPoint(20, 40)) EXPECT_EQ(dlg.pos(), f.wo);
    }
}

// Company and person are both in conflict, yet the user should see one message and not one for
// each table. After it, the same edits saved again count as a deliberate decision and replace
// "Olten" and '031 999'.
TEST_F(KonWinTest, ACompanyAndItsPersonChangedOnBothWorkstationsNeedOneMessageAndOneMoreSave)
{
    firma(1, "Alpha AG", "Bern");
    person(11, 1, "Anna Alt");
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    MsgBox::clearShown();
    int gesichert = 0;
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        EXPECT_TRUE(ed.GBPerson->isVisible());
        type(ed.EdOrt, "Zug");
        type(ed.EdKopTel, "041 222");
        anderer("UPDATE KONDATEN SET KON_ORT = 'Olten' WHERE KON_ID = 1");
        anderer("UPDATE KOPDATEN SET KOP_TEL = '031 999' WHERE KOP_ID = 11");
        ed.BtnSchliessen->trigger();
        // The refused save must leave the editor open with the typed values in it, because the
        // second press saves those same values.
        EXPECT_TRUE(ed.isVisible());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
        // The second save writes both, knowingly, without a second message.
        MsgBox::clearShown();
        ed.BtnSchliessen->trigger();
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        gesichert = ed.isVisible() ? 0 : 1;
        ed.hide();
        return int(QDialog::Accepted);
    };
    // The person's row of the list opens company and person.
    const int r = zeile(d, "Firma", "Alpha AG");
    ASSERT_GE(r, 0);
    d->Oeffnen(r);
    EXPECT_EQ(gesichert, 1);
    EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), "Zug");
    EXPECT_EQ(wert("SELECT KOP_TEL FROM KOPDATEN WHERE KOP_ID = 11").toString(), "041 222");
}

// Types 135 characters into three fields and expects them cut to the column's length. The second
// half goes past the editor to see what is said when the database itself refuses a value.
TEST_F(KonWinTest, EveryEditorFieldTakesNoMoreThanItsColumnAndARefusedValueIsNotCalledAChange)
{
    firma(1, "Alpha AG", "Bern");
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    MsgBox::clearShown();
    const QString lang = QString("Ingenieurbuero ").repeated(9);   // 135 characters
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        struct Feld { QLineEdit* e; int laenge; };
        // The limits for postcode and e-mail are read from the database, so they follow a change
        // of the columns; the 100 for the company name is fixed here and also appears in the
        // message checked below.
        for (const Feld& f : {Feld{ed.EdFirma, 100}, Feld{ed.EdPlz, int(zdb::charLength(dm->IB1, "KONDATEN", "KON_PLZ"))},
                              Feld{ed.EdEmail, int(zdb::charLength(dm->IB1, "KONDATEN", "KON_EMAIL"))}}) {
            SCOPED_TRACE(f.e->objectName().toStdString());
            EXPECT_GT(f.laenge, 0);
            type(f.e, lang);
            EXPECT_EQ(f.e->text(), lang.left(f.laenge));
        }
        // The cut texts in these two fields are replaced by ordinary values before the save. The
        // long company name stays, as it is the one checked afterwards.
        type(ed.EdPlz, "3000");
        type(ed.EdEmail, "info@alpha.ch");
        ed.BtnSchliessen->trigger();
        ed.hide();
        return int(QDialog::Accepted);
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    // The word with its blank has 15 characters, so 100 of them are six whole repeats and
    // "Ingenieurb".
    EXPECT_EQ(wert("SELECT KON_FIRMA FROM KONDATEN WHERE KON_ID = 1").toString(), lang.left(100));

    // Should a value still be too long for the database, the message says so: no X-3.
    MsgBox::clearShown();
    const auto r = dm->RunSave([&] {
        zdb::execute(dm->IB1, "UPDATE KONDATEN SET KON_FIRMA = ? WHERE KON_ID = 1", {lang});
    });
    // A refused value must count as a failure and not as a conflict. The message for a conflict
    // would tell the user that someone else changed the row, which is not what happened.
    EXPECT_EQ(r, TDM1::SaveResult::Failed);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    const QString m = MsgBox::shownTexts().first();
    EXPECT_TRUE(m.startsWith(AlgMeldungText(5))) << m.toStdString();
    EXPECT_TRUE(m.contains("zu lang")) << m.toStdString();
    EXPECT_TRUE(m.contains("höchstens 100 Zeichen")) << m.toStdString();
    EXPECT_FALSE(m.contains(AlgMeldungText(3)));
}

// The server goes away and comes back: a double click on a company opens it read afresh, or,
// while it cannot be read, says so and opens no empty editor.
TEST_F(KonWinTest, ADoubleClickAfterALostConnectionOpensTheCompanyReadAfreshOrNone)
{
    firma(1, "Alpha AG", "Bern");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (1, 1, 0)");   // assessed: all in memory
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    form->show();
    // The mouse events below aim at cell positions, which need a window that is really on the
    // screen.
    QTest::qWaitForWindowExposed(form);
    QStringList gezeigt;
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        QCoreApplication::processEvents();
        // Records company and place just as the editor shows them, which lets the checks tell a
        // fresh row ("Olten") from a stale one ("Bern") or an empty one ("|").
        if (ed.isVisible()) gezeigt << ed.EdFirma->text() + "|" + ed.EdOrt->text();
        ed.hide();
        return int(QDialog::Rejected);
    };
    auto doppelklick = [&] {
        QCoreApplication::processEvents();
        const int r = zeile(d, "Firma", "Alpha AG");
        EXPECT_GE(r, 0);
        const QRect zelle = liste(d)->visualRect(liste(d)->model()->index(r, spalte(d, "Firma")));
        QTest::mouseDClick(liste(d)->viewport(), Qt::LeftButton, {}, zelle.center());
    };
    // The user has clicked into the list before (the window is active, the row selected).
    {
        QCoreApplication::processEvents();
        const int r = zeile(d, "Firma", "Alpha AG");
        QTest::mouseClick(liste(d)->viewport(), Qt::LeftButton, {},
                          liste(d)->visualRect(liste(d)->model()->index(r, spalte(d, "Firma"))).center());
    }
    // Changed after the list and the data sets were read, so what is in memory still says "Bern".
    // An editor filled from memory would give itself away by that.
    anderer("UPDATE KONDATEN SET KON_ORT = 'Olten' WHERE KON_ID = 1");
    {
        // The database away at the double click: said so, and never an empty or stale editor.
        testdb::DatenbankWeg weg(*db, tdb->path(), DM1->DBProf);
        // The connection is gone for as long as weg lives, which is to the end of this block. The
        // second double click, after the brace, finds the database back.
        MsgBox::clearShown();
        doppelklick();
        ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
        EXPECT_TRUE(MsgBox::shownTexts().first().startsWith("Die Verbindung zur Datenbank")) << MsgBox::shownTexts().join("|").toStdString();
        // If no editor appeared there is nothing to compare and the loop passes. If one did
        // appear, it must have shown the row as it now stands in the database.
        for (const QString& g : gezeigt) EXPECT_EQ(g, "Alpha AG|Olten");
    }

    MsgBox::clearShown();
    gezeigt.clear();
    doppelklick();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(gezeigt, QStringList{"Alpha AG|Olten"});   // read afresh: the other's change is there
}

// The assessment dates are bound fields: every typed form of a date reads as the date kind reads
// it, a date typed over the shown one is stored whole, a bad one is refused where it is typed and
// stays as typed, and another workstation's change of another column survives the save.
TEST_F(KonWinTest, AssessmentDatesTypedOverTheShownOnesAreStoredWholeBesideAnotherWorkstationsChange)
{
    firma(1, "Alpha AG", "Bern");
    anderer("INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS, LFB_DATUM) VALUES (1, 1, 0, '2024-03-15')");
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        // Leaving a date field is tied to the keyboard focus, so the editor is made the active
        // window first. The outcome of the wait is ignored on purpose, and the test goes on after
        // two seconds at the latest.
        QApplication::setActiveWindow(&ed);
        (void)QTest::qWaitForWindowActive(&ed, 2000);
        ed.PC1->setCurrentIndex(1);
        EXPECT_EQ(ed.EdDatum->text(), "15.03.2024");
        // Each form of the table, typed over the date the field shows.
        for (const DateCase& c : DateCases()) {
            SCOPED_TRACE(c.typed);
            // Puts back the same date before each form. Otherwise a form that was refused or read
            // wrongly would affect the next one.
            ed.EdDatum->setDate(QDate(2024, 3, 15));
            MsgBox::clearShown();
            if (QString(c.typed).isEmpty()) {   // emptied with Delete
                ed.EdDatum->setFocus();
                ed.EdDatum->selectAll();
                QTest::keyClick(ed.EdDatum, Qt::Key_Delete);
            }
            TypeOverDate(ed.EdDatum, c.typed);
            EXPECT_EQ(ed.EdDatum->date(), c.date);
            EXPECT_EQ(MsgBox::shownTexts(), c.accepted ? QStringList() : QStringList{ValueKind::badDateText(c.typed)});
            // An accepted date is shown again in the standard form, whatever way it was typed. A
            // refused one stays letter by letter as typed, so the user can mend it.
            EXPECT_EQ(ed.EdDatum->text(), c.accepted ? ValueKind::dateText(c.date) : QString(c.typed));
        }
        // A bad date left in the field: the save is refused, nothing is stored.
        TypeOverDate(ed.EdDatum, "31.02.2025");
        // Typing the bad date has already produced a message. Clearing the log here means that the
        // one expected below comes from the attempt to save.
        MsgBox::clearShown();
        EXPECT_FALSE(ed.DatenSichern());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::badDateText("31.02.2025")});
        EXPECT_EQ(wert("SELECT LFB_DATUM FROM LFBDATEN WHERE LFB_ID = 1").toDate(), QDate(2024, 3, 15));
        // Mended; another workstation writes a remark meanwhile: both stay.
        TypeOverDate(ed.EdDatum, "30.11.2026");
        TypeOverDate(ed.EdNDatum, "1.2.27");
        anderer("UPDATE LFBDATEN SET LFB_BEMERKUNG = 'pünktlich' WHERE LFB_ID = 1");
        MsgBox::clearShown();
        ed.BtnSchliessen->trigger();
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        ed.hide();
        return int(QDialog::Accepted);
    };
    d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
    EXPECT_EQ(wert("SELECT LFB_DATUM FROM LFBDATEN WHERE LFB_ID = 1").toDate(), QDate(2026, 11, 30));
    EXPECT_EQ(wert("SELECT LFB_NDATUM FROM LFBDATEN WHERE LFB_ID = 1").toDate(), QDate(2027, 2, 1));
    // The remark was written while two dates were open in the editor. It survives only if the save
    // leaves columns alone that the user has not changed.
    EXPECT_EQ(wert("SELECT LFB_BEMERKUNG FROM LFBDATEN WHERE LFB_ID = 1").toString(), QString::fromUtf8("pünktlich"));
}

// Escape leaves the editor as closing it does: typed changes are asked about, kept by "Ja"
// and dropped by "Nein".
TEST_F(KonWinTest, EscapeAsksBeforeTypedChangesAreDropped)
{
    firma(1, "Alpha AG", "Bern");
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // "Nein" comes first because it must leave "Bern" in place. The other way round, "Zug" would
    // already be stored and the check for "Bern" would fail.
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja);
        TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
            ed.show();
            QApplication::setActiveWindow(&ed);
            type(ed.EdOrt, ja ? "Zug" : "Olten");
            MsgBox::clearShown();
            MsgBox::queueAnswer(ja ? MsgBox::mrYes : MsgBox::mrNo);
            // The key is sent to the field being edited, as it would be in use, and has to reach
            // the dialog from there. Both answers close the editor; they differ in what is stored.
            QTest::keyClick(ed.EdOrt, Qt::Key_Escape);
            EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
            EXPECT_FALSE(ed.isVisible());
            return ed.result();
        };
        d->Oeffnen(zeile(d, "Firma", "Alpha AG"));
        EXPECT_EQ(wert("SELECT KON_ORT FROM KONDATEN WHERE KON_ID = 1").toString(), ja ? "Zug" : "Bern");
    }
}

// The list is opened in an order of its own, and sorting the filled grid by the same two columns
// must not move a row. If the two orders differed, rows would jump at the first sort although
// nothing had changed.
TEST_F(KonWinTest, TheListOpensInTheGridsOwnOrderOfNameAndAddition)
{
    // Case, numbers inside names, umlauts, equal names told apart by the addition, no name.
    struct Fall { int id; const char* name; const char* zusatz; };
    const Fall faelle[] = {{1, "bau 10", ""}, {2, "Bau 9", ""}, {3, "Alpha", "B"}, {4, "alpha", "A"},
                           {5, "Ärzte AG", ""}, {6, "", "ohne Namen"}, {7, "Zeta", ""}, {8, "Alpha", ""}};
    // firma gets no addition here, so it is written by a second statement. All of this happens
    // before the window opens, since the order at opening is what is tested.
    for (const Fall& f : faelle) {
        firma(f.id, QString::fromUtf8(f.name));
        anderer("UPDATE KONDATEN SET KON_ZUSATZ = ? WHERE KON_ID = ?", {QString::fromUtf8(f.zusatz), f.id});
    }
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // Columns 2 and 3 hold name and addition, and the data starts at row 2. Joining them with a
    // bar keeps entries apart that share a name.
    auto reihenfolge = [d] {
        QStringList l;
        for (int r = 2; r < liste(d)->rowCount(); ++r) l << liste(d)->cell(2, r) + "|" + liste(d)->cell(3, r);
        return l;
    };
    const QStringList geoeffnet = reihenfolge();
    ASSERT_EQ(geoeffnet.size(), 8);
    // No name first; equal names (whatever their case) by their addition, none first. Where
    // numbers and umlauts go is the collation's (the locale's) business, the same as the grid's.
    EXPECT_EQ(geoeffnet.first(), "|ohne Namen");
    // Entries 8, 4 and 3 share the name apart from its case. Their additions "", "A" and "B"
    // decide, so "alpha" stands between the two spelled "Alpha".
    const int alpha = int(geoeffnet.indexOf("Alpha|"));
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(geoeffnet.mid(alpha, 3), QStringList({"Alpha|", "alpha|A", "Alpha|B"}));
    // Sorting the filled grid by the same columns moves nothing.
    liste(d)->sortRows(QList<QPair<int, bool>>{{2, true}, {3, true}});
    EXPECT_EQ(reihenfolge(), geoeffnet);
    // A click on the heading still sorts the other way.
    emit liste(d)->fixedCellClicked(2, 0);
    // The first click sorts upwards by the name, the second turns the order round, so the entry
    // without a name goes from first to last.
    emit liste(d)->fixedCellClicked(2, 0);
    EXPECT_EQ(reihenfolge().last(), "|ohne Namen");
    EXPECT_NE(reihenfolge(), geoeffnet);
}

// Takes the same four companies through sorting, marking, filtering and editing. After each step a
// row's name, place and key must still belong together, and the selection and the colour must have
// moved with their company, not stayed at a row number.
TEST_F(KonWinTest, AHeaderClickAColumnFilterAndARewrittenRowShowEachRowsOwnTexts)
{
    firma(1, "Delta AG", "Chur");
    firma(2, "Alpha AG", "Bern");
    firma(3, "Gamma AG", "Aarau");
    firma(4, "Beta AG", "Zug");
    for (zdb::DataSet* ds : {&DBKon->IBQKon, &DBKon->IBQKop, &DBKon->IBQLfb}) ds->open();
    form->show();
    TKonDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    StringGrid* g = liste(d);
    const int f = spalte(d, "Firma"), o = spalte(d, "Ort");
    ASSERT_GE(f, 2);
    ASSERT_GE(o, 2);
    // Each shown row as its name, place and key, read as printing and the export read them.
    auto zeilen = [&] {
        QStringList l;
        for (int r = 2; r < g->rowCount(); ++r)
            if (!g->isRowHidden(r)) l << g->cell(f, r) + "|" + g->cell(o, r) + "|" + QString::number(d->KonId(r));
        return l;
    };
    EXPECT_EQ(zeilen(), QStringList({"Alpha AG|Bern|2", "Beta AG|Zug|4", "Delta AG|Chur|1", "Gamma AG|Aarau|3"}));

    // A search mark keeps its row's text visible and moves with the row when the list is sorted.
    d->findChild<QAction*>("BtnSuchen")->trigger();
    type(d->findChild<QLineEdit*>("EdSuchen"), "chur");
    QTest::mouseClick(d->findChild<QToolButton*>("BtnMarkieren"), Qt::LeftButton);
    EXPECT_TRUE(g->cellColor(o, zeile(d, "Firma", "Delta AG")).isValid());
    EXPECT_EQ(g->cell(o, zeile(d, "Firma", "Delta AG")), "Chur");

    g->setSelectedRow(zeile(d, "Firma", "Beta AG"));
    QHeaderView* h = g->horizontalHeader();
    auto kopfKlick = [&](int c) {
        // Clicks the middle of the heading. Near its edge the click would take hold of the column
        // border instead of sorting.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, 6));
    };
    kopfKlick(o);
    EXPECT_EQ(zeilen(), QStringList({"Gamma AG|Aarau|3", "Alpha AG|Bern|2", "Delta AG|Chur|1", "Beta AG|Zug|4"}));
    EXPECT_EQ(g->selectedRow(), zeile(d, "Firma", "Beta AG"));   // the selection stays on its company
    const int delta = zeile(d, "Firma", "Delta AG");
    // Sorting by place has moved Delta up from fourth-last place by name to third of four, next to
    // other rows; the colour must be found at its new row and not at Alpha, which has no hit.
    EXPECT_TRUE(g->cellColor(o, delta).isValid());
    EXPECT_FALSE(g->cellColor(o, zeile(d, "Firma", "Alpha AG")).isValid());
    EXPECT_TRUE(g->rowTexts(delta).contains("Delta AG"));
    kopfKlick(o);   // again: the other way round
    EXPECT_EQ(zeilen(), QStringList({"Beta AG|Zug|4", "Delta AG|Chur|1", "Alpha AG|Bern|2", "Gamma AG|Aarau|3"}));

    // A column filter hides the rows by their own texts.
    type(d->FilterFeld(f), "ta");
    // "ta" occurs in Beta and Delta but not in Alpha or Gamma. The two keep the downward order by
    // place, Zug before Chur.
    EXPECT_EQ(zeilen(), QStringList({"Beta AG|Zug|4", "Delta AG|Chur|1"}));

    // The editor changes one company: its row shows the new place, the others stay as they were.
    TKonDatDlg::EditorAusfuehren = [&](TEdiKonDlg& ed) {
        ed.show();
        type(ed.EdOrt, "Basel");
        ed.BtnSchliessen->trigger();
        ed.hide();
        return int(QDialog::Accepted);
    };
    d->Oeffnen(zeile(d, "Firma", "Beta AG"));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList());
    // Beta now has "Basel", which belongs after "Chur" in a downward order, yet it stays on top.
    // Saving rewrites the row where it stands and does not sort the list again.
    EXPECT_EQ(zeilen(), QStringList({"Beta AG|Basel|4", "Delta AG|Chur|1"}));
    EXPECT_EQ(d->FindeZeile(4), zeile(d, "Firma", "Beta AG"));
    EXPECT_EQ(g->selectedRow(), zeile(d, "Firma", "Beta AG"));
    const QStringList kopie = g->toTabText().split('\n');
    // The copied text is built separately from the cells on screen, so it is checked too: the line
    // for Beta must carry the new place.
    const auto beta = std::find_if(kopie.cbegin(), kopie.cend(), [](const QString& z) { return z.contains("Beta AG"); });
    ASSERT_NE(beta, kopie.cend());
    EXPECT_TRUE(beta->contains("Basel"));
    // The filter switched off shows every row again, sorted anew by the place, downwards.
    d->findChild<QAction*>("BtnFilter")->trigger();
    // Loading the list anew applies the sort to the changed place as well: Chur, Bern, Basel,
    // Aarau. Beta drops from first to third.
    EXPECT_EQ(zeilen(), QStringList({"Delta AG|Chur|1", "Alpha AG|Bern|2", "Beta AG|Basel|4", "Gamma AG|Aarau|3"}));
}
