/*
 * Drives the dialog for users and their groups as a user would and checks what it leaves behind in
 * the tree, the widgets, the message boxes and the tables SEGDATEN and BENDATEN. A test stores
 * groups and users, logs in, opens the dialog, selects a node, types, and saves or deletes; the
 * login comes before opening because its group decides what the dialog permits. Two pieces of
 * shared state steer a run: AutoSichern decides whether leaving a changed node asks first, and
 * MsgBox records messages and hands out answers that must be queued before the action that asks.
 * Other workstations are imitated by SQL that goes past the dialog, so its tree is then older than
 * the database.
 */
#include "UsersSupport.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessBenText.h"
#include "support/MainWindowSupport.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>

using K = TSegDatDlg;

// The tree is compared level by level, so a change in the order, the captions or the hidden rows
// shows up here first.
TEST_F(UsersTest, WindowOpensFromItsNavigationNumberWithTheTree)
{
    // The third argument lists the items with read right, the fourth those with write right. Group
    // 2 gets a user and group 3 none, which is what the in-use checks below tell apart.
    addGroup(2, "Zeichner", {7}, {});
    addGroup(3, "Buchhaltung", {}, {});
    addUser(5, "Meier", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "SegDatDlg");
    EXPECT_EQ(d->windowTitle(), "Benutzer / Gruppen bearbeiten");
    // A second click shows the open window.
    form->LadeForm(3);
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 1);

    QTreeWidgetItem* root = d->TV1->topLevelItem(0);
    ASSERT_EQ(root->text(0), "BENUTZERVERWALTUNG");
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem* gs = root->child(0);
    EXPECT_EQ(gs->text(0), "BENUTZERGRUPPEN");
    ASSERT_EQ(gs->childCount(), 2);   // group 1 is never shown
    // Groups stand in order of name, not of id: "Buchhaltung" has id 3 and still comes before
    // "Zeichner" with id 2.
    EXPECT_EQ(gs->child(0)->text(0), "Buchhaltung");
    EXPECT_EQ(gs->child(1)->text(0), "Zeichner");
    // A group counts as in use when a user belongs to it. Meier is in group 2, so only "Zeichner"
    // is marked.
    EXPECT_TRUE(K::NodeInUse(gs->child(1)));
    EXPECT_FALSE(K::NodeInUse(gs->child(0)));
    QStringList bereiche;
    for (int i = 0; i < gs->child(0)->childCount(); ++i) bereiche << gs->child(0)->child(i)->text(0);
    EXPECT_EQ(bereiche, (QStringList{"Favoriten", "Auswertungen", "Organisation / Definitionen", "Buchhaltung", "Extras"}));
    QTreeWidgetItem* us = root->child(1);
    EXPECT_EQ(us->text(0), "BENUTZER");
    ASSERT_EQ(us->childCount(), 1);   // user 1 is never shown
    EXPECT_EQ(us->child(0)->text(0), "Meier");

    // View modes.
    d->SetAnzeigeModus(1);
    // The top item is fetched anew after each change of mode instead of through the pointers taken
    // above, so the check does not depend on the old items outliving the change.
    EXPECT_EQ(d->TV1->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(d->TV1->topLevelItem(0)->child(0)->text(0), "BENUTZERGRUPPEN");
    d->SetAnzeigeModus(2);
    EXPECT_EQ(d->TV1->topLevelItem(0)->child(0)->text(0), "BENUTZER");
}

// One table row for each kind of node. Groups appear twice because deleting depends on whether the
// group has users, not only on the kind.
TEST_F(UsersTest, TitlesAndCommandsFollowTheSelectedNode)
{
    addGroup(2, "Zeichner", {7}, {});
    addGroup(3, "Leer", {}, {});
    addUser(5, "Meier", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    struct Case {
        int kind;
        int data;
        const char* title;
        // A pointer to member, since the pages belong to one dialog object and the table names
        // them without it; d->*(c.page) below yields the page of the open window.
        QWidget* K::*page;
        // Expected state of the commands New, Copy and Delete. For group 2 with its user Delete is
        // off, for the empty group 3 it is on.
        bool neu, kopie, loeschen;
    } cases[] = {
        {K::KRoot, -1, "Rootverzeichnis ....", &K::TsLeer, false, false, false},
        {K::KGruppen, -1, "Benutzergruppen ....", &K::TsLeer, true, false, false},
        {K::KGruppe, 2, "Name der Benutzergruppe \"Zeichner\" bearbeiten ....", &K::TsGruppe, false, true, false},
        {K::KGruppe, 3, "Name der Benutzergruppe \"Leer\" bearbeiten ....", &K::TsGruppe, false, true, true},
        {K::KBenutzerListe, -1, "Benutzer ....", &K::TsLeer, true, false, false},
        {K::KBenutzer, 5, "Benutzerdaten bearbeiten ....", &K::TsBenutzer, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        select(d, c.kind, c.data);
        EXPECT_EQ(d->PnlTitel->text(), c.title);
        EXPECT_EQ(d->PC1->currentWidget(), d->*(c.page));
        EXPECT_EQ(d->BtnNeu->isEnabled(), c.neu);
        EXPECT_EQ(d->MnuKopieren->isEnabled(), c.kopie);
        EXPECT_EQ(d->BtnLoeschen->isEnabled(), c.loeschen);
        // Saving stays enabled on each of these nodes, even on the root and the two list nodes
        // that show the empty page.
        EXPECT_TRUE(d->BtnSichern->isEnabled());
    }
    select(d, K::KGruppe, 2);
    // The popup texts depend on the selected node: the copy command names the group, and the New
    // command says whether a group or a user would be created.
    EXPECT_EQ(d->PmKopieren->text(), "Kopie von \"Zeichner\" erstellen");
    EXPECT_EQ(d->PmNeu->text(), "Neue Benutzergruppe");
    select(d, K::KBenutzerListe);
    EXPECT_EQ(d->PmNeu->text(), "Neuer Benutzer");
    // The password field never shows the password, not even its hash.
    select(d, K::KBenutzer, 5);
    EXPECT_EQ(d->EdBenName->text(), "Meier");
    // An encoded Argon2 hash carries the name of its algorithm as plain text, so looking for
    // "argon" would find a hash shown in the field.
    EXPECT_FALSE(d->EdPasswort->text().contains("argon"));
    EXPECT_TRUE(d->EdPasswort->isReadOnly());
}

// Create a group with the read right on item 10 only, a user in it, and log in as that user.
TEST_F(UsersTest, NewGroupAndUserDecideWhatTheUserSees)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    AutoSichern = true;

    select(d, K::KGruppen);
    // New inserts the row at once and makes its node current. The queries below read the row by
    // the node's id before anything has been saved.
    d->BtnNeu->trigger();
    QTreeWidgetItem* g = d->TV1->currentItem();
    ASSERT_EQ(K::NodeKind(g), K::KGruppe);
    const int segId = K::NodeData(g);
    // A new group sees every item read-only.
    for (int i : {1, 10, 33, 60}) {
        // A new group holds "Y" in the read columns and NULL in the write columns, while boxes
        // changed in the grid are stored as "T" or "F". Code that reads these columns has to cope
        // with both forms.
        EXPECT_EQ(dbValue(QString("SELECT SEG_MR%1 FROM SEGDATEN WHERE SEG_ID = ?").arg(i), {segId}).toString(), "Y");
        EXPECT_TRUE(dbValue(QString("SELECT SEG_MB%1 FROM SEGDATEN WHERE SEG_ID = ?").arg(i), {segId}).isNull());
    }
    type(d->EdSegName, "Projektleitung");
    // Leaves the read right on item 10 and takes it from the others. Item 10 was readable already,
    // so its box does not change.
    setRights(d, g, {10}, {});
    d->BtnSichern->trigger();
    EXPECT_EQ(g->text(0), "Projektleitung");
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = ?", {segId}).toString(), "Projektleitung");
    // A save writes the boxes that changed: item 10 keeps its "Y" from the insert, whereas item 7
    // lost its right and becomes "F".
    EXPECT_EQ(dbValue("SELECT SEG_MR10 FROM SEGDATEN WHERE SEG_ID = ?", {segId}).toString(), "Y");   // untouched
    EXPECT_EQ(dbValue("SELECT SEG_MR7 FROM SEGDATEN WHERE SEG_ID = ?", {segId}).toString(), "F");

    select(d, K::KBenutzerListe);
    d->BtnNeu->trigger();
    QTreeWidgetItem* u = d->TV1->currentItem();
    ASSERT_EQ(K::NodeKind(u), K::KBenutzer);
    type(d->EdBenName, "Huber");
    chooseGroup(d, "Projektleitung");
    type(d->EdPerNr, "P42");
    // Empties the record so that the count of one below covers this save alone.
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    // The first password is the login name, and the user is told so.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Information);
    EXPECT_TRUE(MsgBox::shown()[0].text.contains("Huber"));
    EXPECT_EQ(u->text(0), "Huber");
    // The user row refers to its group by id, so the name picked in the combo box must have been
    // turned into the id of the group created above.
    EXPECT_EQ(dbValue("SELECT BEN_SEGID FROM BENDATEN WHERE BEN_NAME = 'Huber'").toInt(), segId);
    EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_NAME = 'Huber'").toString(), "P42");
    const QString stored = dbValue("SELECT BEN_PASSWORT FROM BENDATEN WHERE BEN_NAME = 'Huber'").toString();
    EXPECT_NE(stored, "Huber");
    // The stored text is no plain password and cannot be compared directly; verify checks it
    // against the login name, which is the first password.
    EXPECT_TRUE(PasswordHash::verify(stored, "Huber"));
    EXPECT_TRUE(K::NodeInUse(groupNode(d, "Projektleitung")));
    ASSERT_TRUE(closeWindow(d));

    // The login name is given in lower case although "Huber" is stored: letter case does not count
    // in the name. The password is given exactly as it was set.
    ASSERT_TRUE(loginWith("huber", "Huber"));
    EXPECT_EQ(AktSegId, segId);
    // Of the entries governed by rights the navigation shows just the one for item 10, the single
    // right left to the group.
    EXPECT_EQ(shownRightsItems(), QStringList{"G1_5"});
    EXPECT_TRUE(Men[10].MenRo);
    EXPECT_FALSE(Men[10].MenRw);
    EXPECT_FALSE(Men[3].MenRo || Men[3].MenRw);
}

TEST_F(UsersTest, WithoutTheWriteRightTheWindowIsReadOnly)
{
    // Item 3 is this window itself, the number given to LadeForm. With the read right alone it
    // opens, but nothing in it may be changed.
    addGroup(2, "Leser", {3, 10}, {});
    addGroup(3, "Frei", {}, {});
    addUser(5, "Leser", "geheim", 2);
    ASSERT_TRUE(loginWith("Leser", "geheim"));
    ASSERT_TRUE(Men[3].MenRo);
    ASSERT_FALSE(Men[3].MenRw);
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Benutzer / Gruppen bearbeiten (RO)");
    // These commands are off right after opening; the selections that follow must not switch them
    // on again, as they would for a user with the write right.
    for (QAction* a : {d->BtnNeu, d->BtnSichern, d->BtnLoeschen, d->MnuKopieren, d->PmNeu})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    select(d, K::KGruppe, 3);
    EXPECT_TRUE(d->EdSegName->isReadOnly());
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    ASSERT_TRUE(d->SelectNode(bereich(d->TV1->currentItem(), 1)));
    EXPECT_FALSE(d->Sg1->isEnabled());
    select(d, K::KBenutzer, 5);
    EXPECT_TRUE(d->EdBenName->isReadOnly());
    EXPECT_FALSE(d->CbSegId->isEnabled());
    EXPECT_FALSE(d->BtnPasswort->isEnabled());
    // Commands called anyway change nothing.
    select(d, K::KGruppen);
    // The handlers are called directly because triggering a disabled QAction does nothing. This
    // reaches the handlers' own check of the right, which must hold without the disabled buttons.
    d->NeuClick();
    select(d, K::KGruppe, 3);
    d->LoeschenClick();
    d->KopierenClick();
    // Three groups: the two added above and group 1. A new group or a copy would make it four, a
    // deletion two.
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN"), 3);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(UsersTest, TakingTheWriteRightAwayMakesItemThreeReadOnly)
{
    // The group starts with write rights only, so the read column has to be filled by the click
    // below and not by the setup.
    addGroup(2, "Team", {}, {3, 10});
    // Chef belongs to group 1 and may therefore edit the rights of group 2, which Mitarbeiter will
    // log in with afterwards.
    addUser(5, "Chef", "pw", 1);
    addUser(6, "Mitarbeiter", "pw", 2);
    ASSERT_TRUE(loginWith("Chef", "pw"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    QTreeWidgetItem* g = d->FindNode(K::KGruppe, 2);
    ASSERT_TRUE(d->SelectNode(bereich(g, 4)));
    const int r = rowOf(d, 3);
    // Row numbers of 0 or below mean that the item was not found among the data rows; going on
    // would test the wrong cell.
    ASSERT_GT(r, 0);
    // Column 1 holds the read box and column 2 the write box. Column 0 shows the item's number as
    // long as one of the two is set, otherwise "0".
    EXPECT_TRUE(d->Sg1->isChecked(2, r));
    EXPECT_FALSE(d->Sg1->isChecked(1, r));
    EXPECT_EQ(d->Sg1->cell(0, r), "3");
    // Setting the read box clears the write box: the item stays visible.
    clickBox(d, 1, r);
    EXPECT_FALSE(d->Sg1->isChecked(2, r));
    EXPECT_EQ(d->Sg1->cell(0, r), "3");
    d->BtnSichern->trigger();
    // Both columns are written, since one click changed both: read from off to on, write from on
    // to off.
    EXPECT_EQ(dbValue("SELECT SEG_MR3 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "T");
    EXPECT_EQ(dbValue("SELECT SEG_MB3 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "F");
    // Neither box: column 0 shows "0".
    const int r5 = rowOf(d, 5);
    EXPECT_EQ(d->Sg1->cell(0, r5), "0");
    ASSERT_TRUE(closeWindow(d));

    ASSERT_TRUE(loginWith("Mitarbeiter", "pw"));
    // The navigation entry remains after the write right is gone, because the read right is enough
    // to show it.
    EXPECT_TRUE(form->NB1->Item("G4_1")->Shown());
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->windowTitle().endsWith(" (RO)"));
    select(d, K::KGruppen);
    EXPECT_FALSE(d->BtnNeu->isEnabled());
    d->NeuClick();
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN"), 2);
}

// Covers both names that must be unique and both answers to the refusal: Retry keeps the typed
// text for correction, Abort restores the stored name.
TEST_F(UsersTest, RefusedNamesGiveTheirMessages)
{
    addGroup(2, "Zeichner", {}, {});
    addGroup(3, "Planer", {}, {});
    addUser(5, "Meier", "x", 2);
    addUser(6, "Huber", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;

    // Login name of another user (letter case does not count): B-11; Retry stays, Abort drops.
    select(d, K::KBenutzer, 6);
    type(d->EdBenName, "MEIER");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrRetry);
    // False tells the caller that the edit is still open, so it must not move to another node or
    // close.
    EXPECT_FALSE(d->DatenSichern(false));
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts()[0], BenMeldungText(11, "MEIER"));
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    EXPECT_EQ(MsgBox::shown()[0].buttons, MsgBox::Abort | MsgBox::Retry);
    // Leaving the node is refused while the user wants to retype.
    MsgBox::queueAnswer(MsgBox::mrRetry);
    EXPECT_FALSE(d->SelectNode(d->FindNode(K::KBenutzerListe)));
    EXPECT_EQ(d->EdBenName->text(), "MEIER");
    MsgBox::queueAnswer(MsgBox::mrAbort);
    // Abort counts as settled: the result is true although nothing was written, because the typed
    // text has been dropped and no edit remains.
    EXPECT_TRUE(d->DatenSichern(false));
    EXPECT_EQ(d->EdBenName->text(), "Huber");
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_NAME = 'Huber'"), 1);

    // Group name: B-5.
    select(d, K::KGruppe, 3);
    // "zeichner" differs from group 2 by letter case alone and still collides. The three blanks
    // are trimmed to an empty name, so that message is built with an empty text.
    for (const char* bad : {"zeichner", "   "}) {
        type(d->EdSegName, bad);
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrAbort);
        EXPECT_TRUE(d->DatenSichern(false));
        EXPECT_EQ(MsgBox::shownTexts().value(0), BenMeldungText(5, QString(bad).trimmed()));
        EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 3").toString(), "Planer");
        EXPECT_EQ(d->EdSegName->text(), "Planer");
    }
}

TEST_F(UsersTest, SaveQuestionOnLeavingTheNode)
{
    addGroup(2, "Zeichner", {}, {});
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    // With AutoSichern off, leaving a changed node asks before it saves. The tests that switch it
    // on expect no such question.
    AutoSichern = false;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    // No also lets the user leave: the edit is dropped and the selection moves on, unlike Retry on
    // a refused name, which holds the node.
    EXPECT_TRUE(d->SelectNode(d->FindNode(K::KGruppen)));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Zeichner");
    EXPECT_EQ(d->FindNode(K::KGruppe, 2)->text(0), "Zeichner");

    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    MsgBox::queueAnswer(MsgBox::mrYes);
    EXPECT_TRUE(d->SelectNode(d->FindNode(K::KGruppen)));
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");
    EXPECT_EQ(d->FindNode(K::KGruppe, 2)->text(0), "Konstrukteure");
    EXPECT_TRUE(Men[3].DlgCDat.isValid());

    // "Daten sichern" saves without asking.
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Zeichner");
    MsgBox::clearShown();
    // The command is itself the user's decision, so no question comes even though AutoSichern is
    // still off.
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Zeichner");
}

TEST_F(UsersTest, ResetPasswordLetsTheUserLogInWithTheLoginName)
{
    addGroup(2, "Team", {7}, {});
    addUser(5, "Meier", "vergessen", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    select(d, K::KBenutzer, 5);
    MsgBox::clearShown();
    // The click tells the user about the new password. The stored hash is checked after the save
    // below, which is the point where the reset has to be in the database.
    d->BtnPasswort->click();
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Information);
    d->BtnSichern->trigger();
    const QString stored = dbValue("SELECT BEN_PASSWORT FROM BENDATEN WHERE BEN_ID = 5").toString();
    EXPECT_TRUE(PasswordHash::verify(stored, "Meier"));
    EXPECT_FALSE(stored.contains("Meier"));
    ASSERT_TRUE(closeWindow(d));
    // The old password must fail as well; checking the new one alone would not show that the old
    // one has been replaced.
    EXPECT_FALSE(loginWith("Meier", "vergessen"));
    EXPECT_TRUE(loginWith("Meier", "Meier"));
    EXPECT_EQ(AktBenId, 5);
}

TEST_F(UsersTest, CopyingAGroupTwice)
{
    addGroup(2, "Zeichner", {7, 12}, {12});
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    // Both rounds copy the original group 2. In the second "Kopie 1 von Zeichner" already exists,
    // so the number in the name moves on to 2.
    for (const char* expected : {"Kopie 1 von Zeichner", "Kopie 2 von Zeichner"}) {
        select(d, K::KGruppe, 2);
        d->MnuKopieren->trigger();
        QTreeWidgetItem* n = d->TV1->currentItem();
        ASSERT_EQ(K::NodeKind(n), K::KGruppe);
        EXPECT_EQ(n->text(0), expected);
        EXPECT_NE(K::NodeData(n), 2);
        EXPECT_EQ(n->childCount(), 5);
        // The copy is in the database without a save, like a new group, and its node becomes the
        // current one.
        EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = ?", {K::NodeData(n)}).toString(), expected);
        // Items 12 and 7 check that write and read rights were taken over, item 10 that a right
        // the original lacks was not added.
        EXPECT_EQ(dbValue("SELECT SEG_MB12 FROM SEGDATEN WHERE SEG_ID = ?", {K::NodeData(n)}).toString(), "T");
        EXPECT_EQ(dbValue("SELECT SEG_MR7 FROM SEGDATEN WHERE SEG_ID = ?", {K::NodeData(n)}).toString(), "T");
        EXPECT_EQ(dbValue("SELECT SEG_MR10 FROM SEGDATEN WHERE SEG_ID = ?", {K::NodeData(n)}).toString(), "F");
    }
    // Four groups: group 1, the original and its two copies.
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN"), 4);
}

TEST_F(UsersTest, AGroupWithUsersCannotBeDeleted)
{
    addGroup(2, "Zeichner", {}, {});
    addUser(5, "Meier", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    select(d, K::KGruppe, 2);
    EXPECT_TRUE(K::NodeInUse(d->TV1->currentItem()));
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    // Called directly because the button is disabled; the handler must refuse by itself, and the
    // row is still there.
    d->LoeschenClick();
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = 2"), 1);

    // After the user is deleted the group is free.
    select(d, K::KBenutzer, 5);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts().value(0), BenMeldungText(12, "Meier"));
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_ID = 5"), 0);
    EXPECT_EQ(d->FindNode(K::KBenutzer, 5), nullptr);
    select(d, K::KGruppe, 2);
    // Deleting the last user updates the mark on the group's node at once, which in turn enables
    // Delete without reopening the window.
    EXPECT_FALSE(K::NodeInUse(d->TV1->currentItem()));
    EXPECT_TRUE(d->BtnLoeschen->isEnabled());

    // Meanwhile another workstation puts a user into it: the delete test at delete time refuses.
    addUser(6, "Neu", "x", 2);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    // The tree still takes the group for free, so the delete question comes first and is answered
    // with Yes. Only then does the test against the database find user 6 and give the second
    // message.
    EXPECT_EQ(MsgBox::shownTexts().value(0), BenMeldungText(4, "Zeichner"));
    EXPECT_EQ(MsgBox::shownTexts().value(1), AlgMeldungText(2));
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = 2"), 1);
    // The refusal also corrects the node, which now shows what the database says.
    EXPECT_TRUE(K::NodeInUse(d->FindNode(K::KGruppe, 2)));

    // Free again: No keeps it, Yes deletes it.
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "DELETE FROM BENDATEN WHERE BEN_ID = 6");
        tr.commit();
    }
    // The user was deleted by SQL, which the dialog does not notice. Without this call the node
    // would stay marked as in use and the disabled button would ignore the trigger below.
    d->PruefeGruppenBelegung();
    MsgBox::queueAnswer(MsgBox::mrNo);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = 2"), 1);
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = 2"), 0);
    EXPECT_EQ(d->FindNode(K::KGruppe, 2), nullptr);
}

TEST_F(UsersTest, NamesAndNumbersAreStoredWithoutTheBlanksAroundThem)
{
    addGroup(2, "Team", {}, {});
    addUser(5, "Meier", "x", 2, "17");
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    select(d, K::KBenutzer, 5);
    type(d->EdBenName, "  Meierhans ");
    type(d->EdPerNr, " 42 ");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join('\n').toStdString();
    EXPECT_EQ(dbValue("SELECT BEN_NAME FROM BENDATEN WHERE BEN_ID = 5").toString(), "Meierhans");
    EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 5").toString(), "42");
    EXPECT_EQ(d->FindNode(K::KBenutzer, 5)->text(0), "Meierhans");
    // Blanks only: no number.
    type(d->EdPerNr, "   ");
    d->BtnSichern->trigger();
    // Blanks alone are stored as NULL, not as an empty text, so queries can tell a missing number
    // by IS NULL.
    EXPECT_TRUE(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 5").isNull());

    select(d, K::KGruppe, 2);
    type(d->EdSegName, " Planung  ");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Planung");
    EXPECT_EQ(d->FindNode(K::KGruppe, 2)->text(0), "Planung");
}

TEST_F(UsersTest, TheLoggedInUserCannotDeleteHimself)
{
    // The group has the write right on item 3, so the refusal below comes from the user being the
    // one logged in and not from a missing right.
    addGroup(2, "Team", {3}, {3});
    addUser(5, "Meier", "pw", 2);
    ASSERT_TRUE(loginWith("Meier", "pw"));
    TSegDatDlg* d = open();
    QTreeWidgetItem* own = d->FindNode(K::KBenutzer, 5);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(K::NodeOwnUser(own));
    select(d, K::KBenutzer, 5);
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    d->LoeschenClick();
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_ID = 5"), 1);
}

TEST_F(UsersTest, GroupOneIsOfferedOnlyToAdministrators)
{
    // Meier may edit users but is not in group 1. He is offered that group neither for himself nor
    // for Huber, so he cannot hand out rights beyond his own group's reach.
    addGroup(2, "Team", {3}, {3});
    addUser(5, "Meier", "pw", 2);
    addUser(6, "Huber", "pw", 2);
    ASSERT_TRUE(loginWith("Meier", "pw"));
    TSegDatDlg* d = open();
    select(d, K::KBenutzer, 5);
    // findData gives -1 when no entry carries the id, so group 1 is absent from the list and not
    // merely disabled.
    EXPECT_EQ(d->CbSegId->findData(1), -1);
    EXPECT_EQ(d->CbSegId->currentText(), "Team");
    select(d, K::KBenutzer, 6);
    EXPECT_EQ(d->CbSegId->findData(1), -1);
    ASSERT_TRUE(closeWindow(d));

    ASSERT_TRUE(loginWith("admin", "admin"));
    d = open();
    select(d, K::KBenutzer, 6);
    EXPECT_GE(d->CbSegId->findData(1), 0);
}

TEST_F(UsersTest, ChangingTheOwnGroupTakesEffectAtOnce)
{
    addGroup(2, "Team", {3}, {3});
    // Differs from group 2 by the read right on item 7. That right makes the entry G1_3 appear in
    // the main window without a new login.
    addGroup(3, "Andere", {3, 7}, {3});
    addUser(5, "Meier", "pw", 2);
    ASSERT_TRUE(loginWith("Meier", "pw"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    select(d, K::KBenutzer, 5);
    chooseGroup(d, "Andere");
    d->BtnSichern->trigger();
    EXPECT_EQ(AktSegId, 3);
    EXPECT_EQ(dbValue("SELECT BEN_SEGID FROM BENDATEN WHERE BEN_ID = 5").toInt(), 3);
    // The rights follow at once in the main window.
    EXPECT_TRUE(form->NB1->Item("G1_3")->Shown());
    // Meier was the only user of group 2, so the move marks group 3 as in use and frees group 2.
    EXPECT_TRUE(K::NodeInUse(d->FindNode(K::KGruppe, 3)));
    EXPECT_FALSE(K::NodeInUse(d->FindNode(K::KGruppe, 2)));
}

TEST_F(UsersTest, RowsDeletedByAnotherWorkstation)
{
    addGroup(2, "Zeichner", {}, {});
    addGroup(3, "Planer", {}, {});
    addGroup(4, "Leer", {}, {});
    // Meier is in group 3, so groups 2 and 4 can be deleted below without leaving a user that
    // refers to them.
    addUser(5, "Meier", "x", 3);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;

    // Editing a group that vanished: a clear message, not a success.
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Neuer Name");
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "DELETE FROM SEGDATEN WHERE SEG_ID = 2");
        tr.commit();
    }
    MsgBox::clearShown();
    // The row to change no longer exists. The save must report this as a failure, and the node
    // disappears because there is nothing left to edit.
    EXPECT_FALSE(d->DatenSichern(false));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("gelöscht"));
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_NAME = 'Neuer Name'"), 0);
    EXPECT_EQ(d->FindNode(K::KGruppe, 2), nullptr);
    // Selecting a group that vanished without an edit shows it as unknown.
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "DELETE FROM SEGDATEN WHERE SEG_ID = 4");
        tr.commit();
    }
    select(d, K::KGruppe, 4);
    EXPECT_EQ(d->PnlTitel->text(), "Benutzergruppe ist unbekannt ...");
    EXPECT_EQ(d->PC1->currentWidget(), d->TsLeer);

    // Deleting a user that another workstation deleted first.
    select(d, K::KBenutzer, 5);
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "DELETE FROM BENDATEN WHERE BEN_ID = 5");
        tr.commit();
    }
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    // Two messages: the delete question answered with Yes, then the note that the user was already
    // gone. The node is removed all the same, since the result is what was wanted.
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_TRUE(MsgBox::shownTexts()[1].contains("gelöscht"));
    EXPECT_EQ(d->FindNode(K::KBenutzer, 5), nullptr);
}

TEST_F(UsersTest, AFailedSaveKeepsTheEditsAndIsNotASuccess)
{
    addGroup(2, "Zeichner", {}, {});
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    // Another workstation holds the row.
    auto other = tdb->attach();
    // The update stays uncommitted on a second connection, so the row is held until the rollback
    // and the dialog's save runs into it.
    zdb::Transaction lock(*other);
    zdb::execute(lock, "UPDATE SEGDATEN SET SEG_MR5 = 'T' WHERE SEG_ID = 2");
    MsgBox::clearShown();
    EXPECT_FALSE(d->DatenSichern(false));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    // The window stays where it is with the edit.
    EXPECT_FALSE(d->SelectNode(d->FindNode(K::KGruppen)));
    EXPECT_EQ(d->EdSegName->text(), "Konstrukteure");
    lock.rollback();
    // The typed name is still in the field, so once the row is free the same save succeeds without
    // typing it again.
    EXPECT_TRUE(d->DatenSichern(false));
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");
}

TEST_F(UsersTest, RightsGridIsLaidOutFromItsRealWidthOnItsFirstDisplay)
{
    // One item with the read right and one with the write right: column 0 has to show the number
    // in both cases.
    addGroup(2, "Team", {30}, {43});
    ASSERT_TRUE(loginWith("admin", "admin"));
    // The main window is sized and shown before the dialog opens, because widths measured on a
    // window not yet displayed are not the ones the user gets.
    form->resize(1400, 900);
    form->show();
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    d->parentWidget()->showMaximized();   // shown as the user sees it
    QCoreApplication::processEvents();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(d->SelectNode(bereich(d->FindNode(K::KGruppe, 2), 4)));
    QCoreApplication::processEvents();
    const int w = d->Sg1->viewport()->width();
    ASSERT_GT(w, 0);
    int summe = 0;
    for (int c = 0; c <= 4; ++c) summe += d->Sg1->colWidth(c);
    // The widths must fill the viewport to the pixel, including the rest of the integer division.
    // With w = 1003, column 0 gets 200 and columns 1 to 3 share the remaining 803, as column 4 has
    // width 0.
    EXPECT_EQ(summe, w);
    EXPECT_EQ(d->Sg1->colWidth(0), w / 5);
    EXPECT_EQ(d->Sg1->colWidth(4), 0);
    for (int n : {30, 43}) {
        SCOPED_TRACE(n);
        const int r = rowOf(d, n);
        ASSERT_GT(r, 0);
        EXPECT_EQ(d->Sg1->cell(0, r), QString::number(n));
    }
    // A wider window lays the columns out again.
    form->resize(1800, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->Sg1->colWidth(0), d->Sg1->viewport()->width() / 5);
}

TEST_F(UsersTest, AfterRetryTheTreeHighlightsTheNodeThePageEdits)
{
    addGroup(2, "Zeichner", {}, {});
    addGroup(3, "Planer", {}, {});
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->resize(1200, 800);
    form->show();
    TSegDatDlg* d = open();
    d->parentWidget()->showMaximized();   // shown as the user sees it
    QCoreApplication::processEvents();
    ASSERT_TRUE(d->TV1->isVisible());
    select(d, K::KGruppe, 3);
    type(d->EdSegName, "zeichner");
    QTreeWidgetItem* ziel = d->FindNode(K::KBenutzerListe);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrRetry);
    // Needs the tree to be laid out and visible; for an item that is not, the rectangle is invalid
    // and the click would miss.
    const QRect rect = d->TV1->visualItemRect(ziel);
    ASSERT_TRUE(rect.isValid());
    // A real click instead of SelectNode: the tree moves its highlight by itself on a click, so
    // the dialog has to set it back after Retry.
    QTest::mouseClick(d->TV1->viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(MsgBox::shownTexts().value(0), BenMeldungText(5, "zeichner"));
    QTreeWidgetItem* gruppe = d->FindNode(K::KGruppe, 3);
    EXPECT_EQ(d->TV1->currentItem(), gruppe);
    // The current item and the selection are separate in Qt; restoring just one would leave the
    // tree highlighting a node the page does not edit.
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{gruppe});
    EXPECT_EQ(d->PC1->currentWidget(), d->TsGruppe);
    EXPECT_EQ(d->EdSegName->text(), "zeichner");
}

// A picture of the user page with a typed name not yet saved, for a look by eye: run under Xvfb
// with ZELTO_SHOT set to the file to write (skipped otherwise).
TEST_F(UsersTest, ScreenshotOfAUserBeingEdited)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    for (int g = 2; g <= 12; ++g) addGroup(g, QString("Gruppe %1").arg(g), {7}, {});
    // The remainder spreads the users over groups 2 to 12: user 7 goes to 2 + 7 = group 9, user 11
    // to 2 + 0 = group 2. Choosing "Gruppe 5" below is therefore a real change for user 7.
    for (int u = 5; u <= 60; ++u) addUser(u, QString("Benutzer %1").arg(u), "x", 2 + u % 11, QString::number(100 + u));
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    select(d, K::KBenutzer, 7);
    type(d->EdBenName, "Benutzer 7 neu");
    chooseGroup(d, "Gruppe 5");
    form->setMinimumSize(1400, 850);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
}
