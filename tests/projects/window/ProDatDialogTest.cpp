/*
 * Drives the project data window as a user would, through tree selection, typed fields, popup
 * entries and buttons, and compares three places after each step: the widgets, the message texts
 * and the database rows. Test data is inserted through `rows` before the window opens, because the
 * tree reads it while it is built. Answers to questions and dialogs are queued before the action
 * that raises them, and the texts shown can then be read back in order. Other workstations are
 * played by direct SQL, or by a second connection with an open transaction where a row lock is
 * needed. Message hooks, frame registrations and the release hook are static, so tests clear or
 * replace them around the step they check.
 */
#include "ProWindowSupport.h"
#include "support/TreeSupport.h"
#include "platform/LineFile.h"
#include <QtGui/QImage>

using K = TProDatDlg;

namespace {
// A page frame of another area, standing in for the frames that fill the pages later.
class TestFrame : public TProFrame {
public:
    using TProFrame::TProFrame;
    // The hooks do no real work; they record their calls so that a test can tell how often and
    // with which arguments the window used them.
    void InitFrame() override { ++inits; }
    // Number and id are joined into one text, so project 26001 with id 1 gives "26001/1" and
    // swapped arguments show up in the comparison.
    void Laden(int ProNr, int ProId) override { geladen << QString("%1/%2").arg(ProNr).arg(ProId); }
    bool Sichern(bool Fragen, int, int) override
    {
        // The call is recorded before the result is decided, so a refused save leaves its trace
        // too.
        gesichert << Fragen;
        return sichernGelingt;
    }
    void Leerzeilen() override { ++leerzeilen; }
    int inits = 0, leerzeilen = 0;
    QStringList geladen;
    QList<bool> gesichert;
    // The result of the next `Sichern`: set to false, it plays a page that cannot be saved and so
    // must not be left.
    bool sichernGelingt = true;
};
}

TEST_F(ProWindowTest, ACustomerAndAProjectAreCreatedEditedAndTheTreeStateComesBack)
{
    numberBands();
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Projektdaten bearbeiten");
    // The window check counts only when NB1 exists; without it the first half of the condition
    // already lets the test pass.
    EXPECT_TRUE(form->NB1 == nullptr || TMainForm::HasWindow(10));
    // A first start of the user: the root, no page.
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KRoot);
    // `isHidden` tells whether the page control itself was hidden. `isVisible` would be false here
    // anyway as long as the main form is not shown, and so would prove nothing.
    EXPECT_TRUE(d->PC1->isHidden());

    // New customer: number from the customer number dialog, name "Neuer Kunde".
    answerDialogs({chooseCustomerNumber(101)});
    fromPopup(d, d->PmNeuerKunde);
    // `count` simply reads one integer, here the id itself. The id is chosen by the database, so
    // the later checks take it from here and not from a fixed number.
    const int knrId = rows->count("SELECT KNR_ID FROM KNRDATEN WHERE KNR_NUMMER = 101");
    ASSERT_GT(knrId, 0);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KKunde);
    EXPECT_EQ(d->TV1->currentItem()->text(0), "Neuer Kunde");
    EXPECT_EQ(d->PC1->currentWidget(), d->tsKundenNr);
    EXPECT_EQ(d->EdKnr->text(), "101");
    EXPECT_EQ(d->EdKnrFirma->text(), "Neuer Kunde");
    EXPECT_EQ(d->KnrId, knrId);

    // Its name typed; the new order asks X-10 first and renames the node.
    type(d->EdKnrFirma, "Muster AG");
    type(d->EdKnrOrt, "Bern");
    // The typed name is still unsaved when the new order is asked for, so the save question comes
    // before the project dialog. Both answers have to be waiting by then.
    MsgBox::queueAnswer(MsgBox::mrYes);
    answerDialogs({openProject(26001, "Umbau Halle", QDate(2026, 2, 3))});
    fromPopup(d, d->PmNeuerAuftrag);
    // `value(0)` gives an empty text when nothing was shown, so a missing question fails the
    // comparison and does not end in an index out of range.
    EXPECT_EQ(MsgBox::shownTexts().value(0), AlgMeldungText(10));
    EXPECT_EQ(rows->value("SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = ?", {knrId}).toString(), "Muster AG");
    EXPECT_EQ(rows->value("SELECT KNR_ORT FROM KNRDATEN WHERE KNR_ID = ?", {knrId}).toString(), "Bern");
    EXPECT_EQ(d->FindNode(K::KKunde, knrId)->text(0), "Muster AG");

    const int proId = rows->count("SELECT PRO_ID FROM PRODATEN WHERE PRO_NUMMER = 26001");
    ASSERT_GT(proId, 0);
    // Creating the project also creates its first order row, which is why deleting a project later
    // has to remove rows from two tables.
    EXPECT_EQ(rows->value("SELECT TPL_TEXT FROM TPLDATEN WHERE TPL_PROID = ?", {proId}).toString(), "Hauptauftrag");
    QTreeWidgetItem* p = d->TV1->currentItem();
    EXPECT_EQ(K::NodeKind(p), K::KProjekt);
    // A project node's text is the formatted number, a blank and the name; the messages about a
    // project quote the same text.
    EXPECT_EQ(p->text(0), TDBPro::ErstelleProNr(26001) + " Umbau Halle");
    EXPECT_EQ(K::NodeKind(p->parent()), K::KOrdner);
    // The order of the pages matters here: a newly created project has "Teil-Aufträge" before
    // "Kostenübersicht". The page "Restkost. Dienstl." is absent because the project has no
    // services yet.
    EXPECT_EQ(children(p), (QStringList{"Kostenstruktur", "Zahlungsplan", "Teil-Aufträge", "Kostenübersicht"}));
    EXPECT_EQ(d->PC1->currentWidget(), d->tsAllgemein);
    EXPECT_EQ(d->LProjekt->text(), "Allgemein");
    EXPECT_EQ(d->ProId, proId);
    EXPECT_EQ(d->ProNr, 26001);
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Halle");
    EXPECT_EQ(d->DBEdit2->text(), "03.02.2026");

    // The project page edited and saved with "Daten sichern".
    type(d->DBEdit6, "Halle 3, Ausbau");
    type(d->DBEdit8, "30");
    type(d->DBAdvEdit1, "12500.50");
    // Typed without leading zeros; the row must hold 1 March 2026, so day and month may not be
    // swapped.
    type(d->DBEdit3, "1.3.2026");
    choose(d->DBLookupComboBox1, "In Bearbeitung");
    choose(d->DBLookupComboBox4, "Festpreis");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    // The texts are streamed into the failure output, so an unexpected message can be read in the
    // test log.
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = ?", {proId}).toString(), "Halle 3, Ausbau");
    EXPECT_EQ(rows->value("SELECT PRO_ZFRIST FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(), 30);
    // Compared as a decimal with two places, so "12500.50" keeps its last zero and no floating
    // point rounding can hide a difference.
    EXPECT_EQ(rows->value("SELECT PRO_KOSTENDACH FROM PRODATEN WHERE PRO_ID = ?", {proId}).toDecimal(2).toString(), "12500.50");
    EXPECT_EQ(rows->value("SELECT PRO_DATSTARTDL FROM PRODATEN WHERE PRO_ID = ?", {proId}).toDate(), QDate(2026, 3, 1));
    // The boxes are chosen by their text but the row holds ids: "In Bearbeitung" is stored as 2
    // and, on the next line, "Festpreis" as 1.
    EXPECT_EQ(rows->value("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(), 2);
    EXPECT_EQ(rows->value("SELECT PRO_PRSID FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(), 1);

    // Closing with the positions page selected; the next opening selects it again.
    selectPage(d, proId, K::KKostenstruktur);
    EXPECT_EQ(d->LProjekt->text(), "Kostenstruktur");
    ASSERT_TRUE(closeWindow(d));
    // The line is written out here and not built by ProDatStore, so a change of the stored format
    // is noticed. For a project with id 1 it reads "4_PRO=1-11": the project id, then the page.
    EXPECT_EQ(LineFile::read(ProDatStore::ZustandsDatei(PfadDB, AktPwPerNr)),
              QStringList{QString("4_PRO=%1-11").arg(proId)});
    // Window and nodes are taken anew after the closing; `p` and the earlier `d` belong to the
    // window that was closed.
    d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->TV1->currentItem(), nullptr);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KKostenstruktur);
    EXPECT_EQ(K::NodeData(d->TV1->currentItem()), proId);
    // Selecting a page below a project must load that project as well, so its id is set although
    // the project node itself was not selected.
    EXPECT_EQ(d->ProId, proId);

    // A customer selected when closing is the one selected at the next opening.
    select(d, K::KKunde, knrId);
    ASSERT_TRUE(closeWindow(d));
    d = open();
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KKunde, knrId));
    EXPECT_EQ(d->EdKnrFirma->text(), "Muster AG");
}

TEST_F(ProWindowTest, AProjectIsDeletedWhenEmptyAndRefusedWhenAnOrderHasAnAmount)
{
    // The arguments are id, name and customer number; for a project they are id, customer id,
    // project number and name, optionally followed by the status. The messages quote the numbers,
    // while the tree looks nodes up by id.
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Mit Betrag");
    rows->projekt(2, 1, 26002, "Leer");
    rows->auftrag(1, 1);
    rows->position(1, 1, "1");
    rows->betrag(1, 1, 1, "800.00");
    rows->auftrag(2, 2);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();

    select(d, K::KProjekt, 1);
    // The popup's entries are enabled or disabled for the current node in this call, so it has to
    // follow the selection and come before the checks on the entries.
    d->PmTreePopup();
    // The entry stays enabled although this project cannot go: the amounts are looked at when it
    // is triggered, and the user then gets the reason as a message.
    EXPECT_TRUE(d->PmAuftragLoeschen->isEnabled());
    MsgBox::clearShown();
    fromPopup(d, d->PmAuftragLoeschen);
    // What holds the project is said at once, without the question before it.
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts()[0],
              ProMeldungText(98, TDBPro::ErstelleProNr(26001) + " Mit Betrag", "Bestellungen mit Beträgen"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = 1"), 1);
    EXPECT_NE(d->FindNode(K::KProjekt, 1), nullptr);

    // "No" deletes nothing; "Yes" deletes the empty project with its main order.
    select(d, K::KProjekt, 2);
    MsgBox::queueAnswer(MsgBox::mrNo);
    fromPopup(d, d->PmAuftragLoeschen);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = 2"), 1);
    MsgBox::queueAnswer(MsgBox::mrYes);
    fromPopup(d, d->PmAuftragLoeschen);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = 2"), 0);
    // The order row has to go with the project; a row left behind would still point to project 2.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM TPLDATEN WHERE TPL_PROID = 2"), 0);
    EXPECT_EQ(d->FindNode(K::KProjekt, 2), nullptr);
    // No project is loaded any more, and the selection has moved up to the folder. A ProId still
    // at 2 would let a later save work on a deleted row.
    EXPECT_EQ(d->ProId, 0);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KOrdner);

    // A customer with projects stays, with the message that names them.
    select(d, K::KKunde, 1);
    MsgBox::clearShown();
    fromPopup(d, d->PmKundeLoeschen);
    // The message names the customer number where its text says so.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(5, TDBPro::ErstelleKnrNr(10))});
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM KNRDATEN"), 1);
}

TEST_F(ProWindowTest, AProjectDeletedByAnotherWorkstationIsReportedAndLeavesTheTree)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->projekt(2, 1, 26002, "Neubau");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    // The row disappears behind the open window, so the tree still shows a node for it. Selecting
    // something below that node is what brings the loss to light.
    rows->sql("DELETE FROM PRODATEN WHERE PRO_ID = 1");
    MsgBox::clearShown();
    selectPage(d, 1, K::KZahlungsplan);
    EXPECT_EQ(MsgBox::shownTexts(),
              QStringList{"Das Projekt <" + TDBPro::ErstelleProNr(26001) + " Umbau> wurde zwischenzeitlich von einem andern Benutzer gelöscht!"});
    EXPECT_EQ(d->FindNode(K::KProjekt, 1), nullptr);
    EXPECT_TRUE(d->PC1->isHidden());
    // Node, page and loaded id are cleared together, so nothing is left through which the deleted
    // project could be edited.
    EXPECT_EQ(d->ProId, 0);

    // A project created on another workstation opens (after a rebuild of the tree).
    rows->projekt(3, 1, 26003, "Fremd");
    // Triggered twice on purpose: each time the tree is built anew, and the second switches the
    // filter back, so the test goes on with the filter it started with and a tree that knows
    // project 3.
    d->BtnOAuftraege->trigger();
    d->BtnOAuftraege->trigger();
    select(d, K::KProjekt, 3);
    EXPECT_EQ(d->DBEdit1->text(), "Fremd");

    // The project's row deleted while its page holds a typed name: the message, nothing written
    // elsewhere, and the selection moves on.
    select(d, K::KProjekt, 2);
    type(d->DBEdit1, "Geändert");
    rows->sql("DELETE FROM PRODATEN WHERE PRO_ID = 2");
    MsgBox::clearShown();
    // The typed name makes the change of selection ask whether to save. "Yes" leads to the attempt
    // to save, which then finds no row.
    MsgBox::queueAnswer(MsgBox::mrYes);
    select(d, K::KProjekt, 3);
    EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("gelöscht")) << MsgBox::shownTexts().join("\n").toStdString();
    // The whole table is searched, since the typed name might otherwise have landed in project 3,
    // which is being selected at that moment.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PRODATEN WHERE PRO_BEZEICHNUNG = 'Geändert'"), 0);
    // A deleted row does not hold the selection back, because no later save could succeed. A row
    // that is merely locked does, as the next tests show.
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 3));
}

TEST_F(ProWindowTest, AFailedSaveKeepsTheTypedValuesAndTheSelection)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->projekt(2, 1, 26002, "Neubau");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);
    type(d->DBEdit1, "Umbau Nord");

    // Another workstation holds the row (its change not yet committed).
    auto other = tdb->attach();
    // A second connection with its own transaction is needed: an UPDATE that was committed at once
    // would leave no lock, and the save would simply go through.
    zdb::Transaction tr(*other);
    zdb::execute(tr, "UPDATE PRODATEN SET PRO_RECTEXT = 'fremd' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->SelectNode(d->FindNode(K::KProjekt, 2));
    // Entry 0 is the question whether to save, entry 1 the message that the save failed.
    EXPECT_EQ(MsgBox::shownTexts().value(1), AlgMeldungText(3));
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 1));
    // The typed text must survive the failed save; reading the row again at this point would bring
    // back "Umbau" and lose the user's work.
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Nord");
    // Closing is refused as well: the window stays with the edits.
    MsgBox::clearShown();
    EXPECT_FALSE(closeWindow(d));
    // Exactly one text: the closing tries to save without asking first, unlike the change of
    // selection above, so no answer is queued for it.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    // Ends the lock. Before this commit the save below would fail just as the two attempts above
    // did.
    tr.commit();

    // Once the other workstation is done, the save goes through and keeps its change too.
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Nord");
    // The save may write only what was changed on the page. If it wrote the whole row as it was
    // first loaded, the other workstation's 'fremd' would be lost here.
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "fremd");
    EXPECT_EQ(d->FindNode(K::KProjekt, 1)->text(0), TDBPro::ErstelleProNr(26001) + " Umbau Nord");
}

// A mouse click on another project while another workstation holds the edited one: X-3, and the
// tree highlights the project whose page still holds the typed name, not the clicked one.
TEST_F(ProWindowTest, AClickOnAnotherProjectWhileTheSaveFailsKeepsTheHighlightOnTheEditedProject)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->projekt(2, 1, 26002, "Neubau");
    ASSERT_TRUE(loginAdmin());
    // Mouse clicks need a laid out, visible window; a node's rectangle in the tree is of no use
    // before that.
    form->resize(1200, 800);
    form->show();
    TProDatDlg* d = open();
    ShowForClicks(d);
    select(d, K::KProjekt, 1);
    type(d->DBEdit1, "Umbau Nord");
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    zdb::execute(halter, "UPDATE PRODATEN SET PRO_RECTEXT = 'fremd' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(K::KProjekt, 2)));
    EXPECT_EQ(MsgBox::shownTexts().value(1), AlgMeldungText(3));
    QTreeWidgetItem* projekt = d->FindNode(K::KProjekt, 1);
    // Current item and selected items are checked separately, because a mouse click in a Qt tree
    // can change both. Putting back only the current item could leave the clicked project
    // highlighted.
    EXPECT_EQ(d->TV1->currentItem(), projekt);
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{projekt});
    EXPECT_EQ(d->ProId, 1);
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Nord");
    halter.commit();

    // Once the other is done, the next click saves and moves on.
    MsgBox::clearShown();
    // The page still holds the unsaved name, so the second click asks again and needs its own
    // answer.
    MsgBox::queueAnswer(MsgBox::mrYes);
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(K::KProjekt, 2)));
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 2));
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{d->FindNode(K::KProjekt, 2)});
    EXPECT_EQ(d->ProId, 2);
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Nord");
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "fremd");
}

TEST_F(ProWindowTest, ChangesOfTwoWorkstationsToOneProject)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();

    // Another field changed meanwhile: both changes stay.
    select(d, K::KProjekt, 1);
    type(d->DBEdit1, "Umbau Nord");
    // Committed at once and to a field the page did not touch, so there is neither a lock nor a
    // conflict and the save has to pass without a message.
    rows->sql("UPDATE PRODATEN SET PRO_RECTEXT = 'Titel fremd' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Nord");
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "Titel fremd");

    // The same field changed meanwhile: X-3, the typed value stays; a second save writes it.
    type(d->DBEdit1, "Umbau Süd");
    // The page last knew "Umbau Nord", the row now says "Umbau West" and the user typed "Umbau
    // Süd". The stored value is no longer the one the edit was based on, so the first save is
    // refused.
    rows->sql("UPDATE PRODATEN SET PRO_BEZEICHNUNG = 'Umbau West' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Süd");
    // The refused save must have written nothing, so the other workstation's name is still there.
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau West");
    // Nothing is typed between the two attempts. The refused one has made the user aware of the
    // conflict, and repeating it puts "Umbau Süd" over "Umbau West".
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Süd");
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "Titel fremd");
}

TEST_F(ProWindowTest, AReadOnlyGroupSeesTheWindowAndCannotChangeIt)
{
    // The user has to exist before the login below, which goes through the login dialog with that
    // user's name and password.
    testdb::nurLesenderBenutzer(*db, 10);
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    ASSERT_TRUE(LoginThroughDialog(*form, testdb::kLeser, testdb::kLeserPasswort));
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Projektdaten bearbeiten (RO)");
    select(d, K::KProjekt, 1);
    // Text fields become read-only and keep showing their content, whereas boxes and buttons are
    // disabled.
    EXPECT_TRUE(d->DBEdit1->isReadOnly());
    EXPECT_FALSE(d->DBLookupComboBox1->isEnabled());
    EXPECT_FALSE(d->SB3->isEnabled());
    EXPECT_FALSE(d->BtnSichern->isEnabled());
    d->PmTreePopup();
    EXPECT_FALSE(d->PmAuftragLoeschen->isEnabled());
    select(d, K::KKunde, 1);
    EXPECT_TRUE(d->EdKnrFirma->isReadOnly());
    EXPECT_FALSE(d->BtnKnr->isEnabled());
    d->PmTreePopup();
    EXPECT_FALSE(d->PmKundeLoeschen->isEnabled());
    select(d, K::KRoot, -1);
    d->PmTreePopup();
    EXPECT_FALSE(d->PmNeuerKunde->isEnabled());
    // The entry is tried although it is disabled, to show that no customer is created by this way
    // either; the count below stays at 1.
    fromPopup(d, d->PmNeuerKunde);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM KNRDATEN"), 1);
}

TEST_F(ProWindowTest, BillingByEffortIsRefusedWithOrderedAmountsAndMovesTheOrdersNode)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Mit Betrag", 1, 1);
    rows->projekt(2, 1, 26002, "Ohne Betrag", 1, 1);
    rows->auftrag(1, 1);
    rows->position(1, 1, "1");
    rows->betrag(1, 1, 1, "300.00");
    rows->auftrag(2, 2);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();

    select(d, K::KProjekt, 1);
    MsgBox::clearShown();
    // The check runs on the choice itself, not on the save, so the message is there and the box is
    // back on "Nach Bestellung" before anything is written.
    choose(d->DBLookupComboBox3, "Nach Aufwand");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(9)});
    EXPECT_EQ(d->DBLookupComboBox3->currentText(), "Nach Bestellung");
    EXPECT_NE(K::FindChild(d->FindNode(K::KProjekt, 1), K::KTeilAuftraege), nullptr);
    // Saving after the refusal shows that the rejected choice did not stay pending: the row still
    // holds 4.
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 4);

    select(d, K::KProjekt, 2);
    QTreeWidgetItem* p = d->FindNode(K::KProjekt, 2);
    choose(d->DBLookupComboBox3, "Nach Aufwand");
    // Project 2 has an order but no amount, so the choice is accepted. The orders node goes at
    // once, before any save.
    EXPECT_EQ(K::FindChild(p, K::KTeilAuftraege), nullptr);
    choose(d->DBLookupComboBox3, "Pauschal");
    // A node that comes back is appended at the end, while a newly created project has it before
    // "Kostenübersicht".
    EXPECT_EQ(children(p).last(), "Teil-Aufträge");
}

TEST_F(ProWindowTest, FiltersHideClosedProjectsAndCustomersWithoutOpenOnes)
{
    // A further status beside 5 that must count as closed: project 3 has it and is expected to be
    // hidden like project 1.
    rows->sql("INSERT INTO PSTDATEN (PST_ID, PST_BEZEICHNUNG) VALUES (6, 'Archiviert')");
    rows->kunde(1, "Alt AG", 10);
    rows->kunde(2, "Beta AG", 11);
    rows->kunde(3, "Leer AG", 12);
    rows->projekt(1, 1, 26001, "Fertig", 5);
    rows->projekt(2, 2, 26002, "Offen", 2);
    rows->projekt(3, 2, 26003, "Garantie", 6);
    rows->dienstleistung(1, 2);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    QTreeWidgetItem* root = d->TV1->topLevelItem(0);
    // Only Beta AG has an open project (26002). Alt AG has just the closed 26001 and Leer AG none
    // at all, so both are left out.
    EXPECT_EQ(children(root), QStringList{"Beta AG"});
    EXPECT_EQ(children(K::FindChild(d->FindNode(K::KKunde, 2), K::KOrdner)), QStringList{TDBPro::ErstelleProNr(26002) + " Offen"});
    // The service inserted for project 2 is what gives it the page "Restkost. Dienstl.".
    EXPECT_EQ(children(d->FindNode(K::KProjekt, 2)),
              (QStringList{"Kostenstruktur", "Zahlungsplan", "Kostenübersicht", "Restkost. Dienstl."}));

    d->BtnOAuftraege->trigger();   // closed projects shown
    // Button and menu entry show the same filter, so triggering one must change the check mark of
    // the other. The customer filter below is tested the opposite way, from the menu to the
    // button.
    EXPECT_FALSE(d->MnuAufAusblenden->isChecked());
    // The filter rebuilt the tree, so the earlier root is gone and must be fetched again.
    root = d->TV1->topLevelItem(0);
    EXPECT_EQ(children(root), (QStringList{"Alt AG", "Beta AG"}));
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KRoot);
    d->MnuKnrAusblenden->trigger();   // customers without projects shown
    EXPECT_FALSE(d->BtnOKunden->isChecked());
    EXPECT_EQ(children(d->TV1->topLevelItem(0)), (QStringList{"Alt AG", "Beta AG", "Leer AG"}));

    // "Neuer Auftrag" on a customer without projects, disabled on one with projects.
    select(d, K::KKunde, 3);
    d->PmTreePopup();
    EXPECT_TRUE(d->PmNeuerAuftrag->isEnabled());
    select(d, K::KKunde, 2);
    d->PmTreePopup();
    EXPECT_FALSE(d->PmNeuerAuftrag->isEnabled());
}

TEST_F(ProWindowTest, SearchGoesToTheProjectOrSaysItIsNotShown)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Offen", 2);
    rows->projekt(2, 1, 26120, "Zu", 5);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    // Builds the answer for the search dialog. The text is captured by value, as the inner
    // function runs later, when the dialog opens. The cast to a reference throws if a different
    // dialog appears.
    auto suche = [](const QString& text) {
        return [text](QDialog& dlg) {
            auto& s = dynamic_cast<TProSuchDlg&>(dlg);
            s.Ed1->setText(text);
            s.BtnOk->click();
            return s.result();
        };
    };
    // Part of a number is enough: "6001" finds 26001.
    answerDialogs({suche("6001")});
    d->BtnSuchen->trigger();
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 1));
    EXPECT_EQ(d->ProId, 1);

    MsgBox::clearShown();
    answerDialogs({suche("6120")});
    d->BtnSuchen->trigger();
    // The project exists but is closed and filtered out. The message names the full number 26120
    // although only "6120" was typed, and the selection stays where it was.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(26, "26120")});
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 1));
}

TEST_F(ProWindowTest, PageFramesAreInitialisedLoadedAndSavedThroughTheirHooks)
{
    TestFrame* frame = nullptr;
    // Registered before the window opens, because the window creates and initialises its frames
    // while opening. The pointer is kept so that the test can look into the recorded calls.
    ProFrames::Registriere(TProFrame::SeiteKostenstruktur, [&](TProDatDlg& dlg) {
        frame = new TestFrame(&dlg);
        return frame;
    });
    // The payment plan's page without its frame, to show what a page without one does.
    ProFrames::Registriere(TProFrame::SeiteZahlungsplan, {});
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->projekt(2, 1, 26002, "Neubau");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    // The registration outlives the window and refers to the local `frame`, so it is emptied as
    // soon as this window has its frame.
    ProFrames::Registriere(TProFrame::SeiteKostenstruktur, {});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->inits, 1);
    EXPECT_EQ(d->Frame(TProFrame::SeiteKostenstruktur), frame);

    selectPage(d, 1, K::KKostenstruktur);
    // One entry only: the frame is loaded when its page is selected, and the opening alone loaded
    // nothing.
    EXPECT_EQ(frame->geladen, QStringList{"26001/1"});
    EXPECT_TRUE(frame->isVisible() || !frame->isHidden());
    // Leaving the page saves it without a question; a failed save keeps the selection.
    frame->sichernGelingt = false;
    select(d, K::KProjekt, 2);
    // The single false is the argument `Fragen`, so the save was attempted once and without a
    // question. The selection then stays on the page, since its data is not stored.
    EXPECT_EQ(frame->gesichert, QList<bool>{false});
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KKostenstruktur);
    frame->sichernGelingt = true;
    select(d, K::KProjekt, 2);
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KProjekt, 2));
    // A page without a frame stays empty.
    selectPage(d, 2, K::KZahlungsplan);
    EXPECT_EQ(d->PC1->currentWidget(), d->tsZahlungsplan);
    EXPECT_TRUE(d->tsZahlungsplan->findChildren<QWidget*>().isEmpty());
}

TEST_F(ProWindowTest, AStatusChangeReleasesThePositionsInTheSaveOfTheProject)
{
    QList<QPair<int, int>> freigaben;
    bool fehler = false;
    // The release hook is shared by the whole program. It is kept here and put back at the end,
    // because the one set below refers to local variables of this test.
    const ProFrames::StatusFreigabe bisher = ProFrames::Freigabe();
    ProFrames::SetStatusFreigabe([&](int proId, int status) {
        // Thrown before the call is recorded, so a failed release does not appear in `freigaben`.
        if (fehler) throw zdb::Error("Freigabe misslungen");
        freigaben << qMakePair(proId, status);
    });
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);
    choose(d->DBLookupComboBox1, "Abgeschlossen");
    EXPECT_TRUE(freigaben.isEmpty());   // nothing before the save

    // "No" to X-10 leaves both unchanged.
    MsgBox::queueAnswer(MsgBox::mrNo);
    // Switching the customer filter rebuilds the tree, and with an unsaved status on the page that
    // raises the save question first.
    d->BtnOKunden->trigger();
    EXPECT_TRUE(freigaben.isEmpty());
    EXPECT_EQ(rows->value("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 2);

    // A failing release undoes the project row as well.
    select(d, K::KProjekt, 1);
    // Chosen again because the "No" above threw the first choice away.
    choose(d->DBLookupComboBox1, "Abgeschlossen");
    fehler = true;
    d->BtnSichern->trigger();
    // Release and project row belong to one transaction: had the row been saved on its own, it
    // would hold 5 here with its positions not released.
    EXPECT_EQ(rows->value("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 2);
    fehler = false;
    // The status is still set on the page after the failure, so saving again is enough and no new
    // choice is needed.
    d->BtnSichern->trigger();
    // Project 1 with status 5, once. Neither the answer "No" nor the failed attempt left an entry.
    EXPECT_EQ(freigaben, (QList<QPair<int, int>>{{1, 5}}));
    EXPECT_EQ(rows->value("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = 1").toInt(), 5);
    ProFrames::SetStatusFreigabe(bisher);
}

TEST_F(ProWindowTest, TheCustomerPageIsSavedAgainstASecondWorkstation)
{
    numberBands();
    rows->kunde(1, "Beta AG", 110);
    rows->kunde(2, "Gamma AG", 111);
    rows->projekt(1, 1, 26001, "A");
    rows->projekt(2, 2, 26002, "B");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KKunde, 1);

    // Another field changed meanwhile: both stay, and the node takes the new name.
    type(d->EdKnrFirma, "Beta Holding AG");
    rows->sql("UPDATE KNRDATEN SET KNR_TEL = '044 000' WHERE KNR_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(rows->value("SELECT KNR_FIRMA FROM KNRDATEN WHERE KNR_ID = 1").toString(), "Beta Holding AG");
    EXPECT_EQ(rows->value("SELECT KNR_TEL FROM KNRDATEN WHERE KNR_ID = 1").toString(), "044 000");
    // The save also records the login name of the user who changed the customer.
    EXPECT_EQ(rows->value("SELECT KNR_MODNAME FROM KNRDATEN WHERE KNR_ID = 1").toString(), AktPwLogin);
    EXPECT_EQ(d->FindNode(K::KKunde, 1)->text(0), "Beta Holding AG");
    // The page shows the other workstation's phone number after the save, so it takes over the
    // stored row and does not just keep what was loaded before.
    EXPECT_EQ(d->EdKnrTel->text(), "044 000");

    // The same field: X-3, the typed name stays and the selection too.
    type(d->EdKnrFirma, "Beta Nord AG");
    rows->sql("UPDATE KNRDATEN SET KNR_FIRMA = 'Beta Süd AG' WHERE KNR_ID = 1");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->SelectNode(d->FindNode(K::KKunde, 2));
    // Entry 0 is the save question that "Yes" answers, entry 1 the conflict message.
    EXPECT_EQ(MsgBox::shownTexts().value(1), AlgMeldungText(3));
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KKunde, 1));
    EXPECT_EQ(d->EdKnrFirma->text(), "Beta Nord AG");

    // Deleted meanwhile: its message; the selection moves on.
    rows->sql("DELETE FROM PRODATEN WHERE PRO_KNRID = 1");
    rows->sql("DELETE FROM KNRDATEN WHERE KNR_ID = 1");
    MsgBox::clearShown();
    // "Beta Nord AG" is still unsaved on the page, so leaving it asks once more before the missing
    // row is noticed.
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->SelectNode(d->FindNode(K::KKunde, 2));
    EXPECT_TRUE(MsgBox::shownTexts().value(1).contains("gelöscht")) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KKunde, 2));
    EXPECT_EQ(d->EdKnrFirma->text(), "Gamma AG");

    // A new customer number from the customer number dialog.
    answerDialogs({chooseCustomerNumber(150)});
    d->BtnKnr->click();
    // The new number is in the row straight after the dialog, without "Daten sichern".
    EXPECT_EQ(rows->value("SELECT KNR_NUMMER FROM KNRDATEN WHERE KNR_ID = 2").toInt(), 150);
    EXPECT_EQ(d->EdKnr->text(), TDBPro::ErstelleKnrNr(150));
}

TEST_F(ProWindowTest, TheLogoIsTakenFromAPictureFileOnly)
{
    rows->kunde(1, "Beta AG", 110);
    rows->projekt(1, 1, 26001, "A");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KKunde, 1);
    const QString bild = dataDir.filePath("logo.png");
    // Unequal sides, so that the size read back at the end would also reveal a scaled or turned
    // picture.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(bild));
    const QString kaputt = dataDir.filePath("logo.txt");
    QFile f(kaputt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Bild");
    f.close();

    MsgBox::clearShown();
    MsgBox::queueFileName(kaputt);
    d->BtnLogo->click();
    EXPECT_EQ(MsgBox::shownTexts().value(1), "Die Datei <logo.txt> ist kein lesbares Bild.");
    // A file that cannot be read as a picture leaves the logo empty, and the next choice works as
    // if it had not been tried.
    EXPECT_TRUE(d->DBImage1->pixmap().isNull());
    MsgBox::queueFileName(bild);
    d->BtnLogo->click();
    ASSERT_FALSE(d->DBImage1->pixmap().isNull());
    d->BtnSichern->trigger();
    QImage gelesen;
    // The stored bytes are decoded again, which shows that the column holds a complete picture and
    // not a path or raw pixels.
    EXPECT_TRUE(gelesen.loadFromData(rows->value("SELECT KNR_LOGO FROM KNRDATEN WHERE KNR_ID = 1").toBytes()));
    EXPECT_EQ(gelesen.size(), QSize(40, 20));
}

TEST_F(ProWindowTest, NewPagesOfAProjectComeFromTheTreePopup)
{
    rows->kunde(1, "Beta AG", 110);
    rows->projekt(1, 1, 26001, "A");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);
    // The pages begin a new entry; it is stored once filled in, and one left untouched is not.
    fromPopup(d, d->PmNeueDienstleistungen);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KDienstleistungen);
    select(d, K::KProjekt, 1);
    fromPopup(d, d->PmNeueKosten);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KExterneKosten);
    // Leaving the page is the moment at which an entry could be stored, so the counts are read
    // only after this selection.
    select(d, K::KProjekt, 1);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 0);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM HWKDATEN"), 0);
    // These rows take the place of entries the user would have filled in; they make the pages
    // count as existing for the checks on the popup below.
    rows->dienstleistung(1, 1);
    rows->externeKosten(1, 1);
    fromPopup(d, d->PmNeueAdressen);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KAdressen);
    select(d, K::KProjekt, 1);
    d->PmTreePopup();
    // A page the project already has cannot be created a second time, so the three entries are now
    // disabled.
    EXPECT_FALSE(d->PmNeueAdressen->isEnabled());
    EXPECT_FALSE(d->PmNeueDienstleistungen->isEnabled());
    EXPECT_FALSE(d->PmNeueKosten->isEnabled());
    // Now the project holds planned services: it is not deleted.
    MsgBox::clearShown();
    fromPopup(d, d->PmAuftragLoeschen);
    // One text only: as with ordered amounts, the reason comes at once and no question is asked,
    // so no answer is queued.
    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("\n").toStdString();
    // Both kinds of rows inserted above are named in one message, so the search for reasons does
    // not stop at the first one.
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("geplante Dienstleistungen, externe Kosten"))
        << MsgBox::shownTexts().join("\n").toStdString();
}

// "Projektosten drucken" opens the cost overview modally, enabled only on a project node.
TEST_F(ProWindowTest, TheCostButtonOpensTheCostOverview)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    QStringList geoeffnet;
    // Replaces the modal run of dialogs, which would otherwise wait for a user. The dialog is
    // built as usual, its class name is noted, and 0 is returned as its result.
    TMainForm::ExecModal = [&](QDialog& dlg) {
        geoeffnet << dlg.metaObject()->className();
        return 0;
    };
    select(d, K::KProjekt, 1);
    // `trigger` does nothing on a disabled action, so this is asserted first; otherwise a disabled
    // button would look like a dialog that failed to open.
    ASSERT_TRUE(d->BtnProjektkosten->isEnabled());
    d->BtnProjektkosten->trigger();
    EXPECT_EQ(geoeffnet, QStringList{"TKosUbDlg"});
}
