// The users window on a database that a second workstation changes at the same time, and the
// re-login with unsaved edits in it.
#include "UsersSupport.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessBenText.h"
#include "support/TreeSupport.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>

using K = TSegDatDlg;

namespace {

class UsersWorkstationsTest : public UsersTest {
protected:
    // A statement of the other workstation, committed at once.
    void andere(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*zweite);
        zdb::execute(tr, sql, p);
        tr.commit();
    }
    // Group 1 and user 1 as stored: what a wrong-row write would change.
    QStringList adminZeilen()
    {
        QStringList out;
        out << dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 1").toString();
        for (int i : {1, 3, 60}) out << dbValue(QString("SELECT SEG_MB%1 FROM SEGDATEN WHERE SEG_ID = 1").arg(i)).toString();
        out << dbValue("SELECT BEN_NAME FROM BENDATEN WHERE BEN_ID = 1").toString()
            << dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 1").toString()
            << dbValue("SELECT BEN_SEGID FROM BENDATEN WHERE BEN_ID = 1").toString()
            << dbValue("SELECT BEN_PASSWORT FROM BENDATEN WHERE BEN_ID = 1").toString();
        return out;
    }
    void SetUp() override
    {
        UsersTest::SetUp();
        zweite = tdb->attach();
    }
    void TearDown() override
    {
        zweite.reset();
        UsersTest::TearDown();
    }
    std::unique_ptr<zdb::Database> zweite;
};

} // namespace

// Workstation A saves rights of a group while workstation B, which loaded the group before,
// renames it: both changes stay.
TEST_F(UsersWorkstationsTest, RightsAndNameChangedOnTwoWorkstationsBothStay)
{
    addGroup(2, "Zeichner", {7}, {3});
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    andere("UPDATE SEGDATEN SET SEG_MB3 = 'F', SEG_MR10 = 'T' WHERE SEG_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");
    EXPECT_EQ(dbValue("SELECT SEG_MB3 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "F");
    EXPECT_EQ(dbValue("SELECT SEG_MR10 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "T");

    // And the other way round: rights here, the name there.
    QTreeWidgetItem* g = d->FindNode(K::KGruppe, 2);
    ASSERT_TRUE(d->SelectNode(bereich(g, 1)));
    const int r = rowOf(d, 7);
    ASSERT_GT(r, 0);
    clickBox(d, 2, r);
    andere("UPDATE SEGDATEN SET SEG_NAME = 'Planer' WHERE SEG_ID = 2");
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Planer");
    EXPECT_EQ(dbValue("SELECT SEG_MB7 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "T");
    EXPECT_EQ(dbValue("SELECT SEG_MR7 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "F");
}

// Both rename the same group: X-3, the typed name stays on the page, and saving again writes it.
TEST_F(UsersWorkstationsTest, SameNameChangedOnTwoWorkstationsGivesX3ThenTheSecondSaveWins)
{
    addGroup(2, "Zeichner", {}, {});
    addUser(5, "Meier", "x", 2, "P1");
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    andere("UPDATE SEGDATEN SET SEG_NAME = 'Planer', SEG_MR5 = 'T' WHERE SEG_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Planer");
    EXPECT_EQ(d->EdSegName->text(), "Konstrukteure");
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KGruppe, 2));
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");
    EXPECT_EQ(dbValue("SELECT SEG_MR5 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "T");
    EXPECT_EQ(d->FindNode(K::KGruppe, 2)->text(0), "Konstrukteure");

    // The same for a user's personnel number.
    select(d, K::KBenutzer, 5);
    type(d->EdPerNr, "P2");
    andere("UPDATE BENDATEN SET BEN_PERNR = 'P3' WHERE BEN_ID = 5");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->EdPerNr->text(), "P2");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 5").toString(), "P2");
}

// The row being edited is deleted at the other workstation: the "gelöscht" message, the node
// leaves the tree, nothing editable stays, and no later edit reaches group 1 or user 1.
TEST_F(UsersWorkstationsTest, EditOfARowDeletedMeanwhileNeverLandsOnAnotherRow)
{
    addGroup(2, "Zeichner", {3}, {});
    addGroup(3, "Planer", {}, {});
    addUser(5, "Meier", "x", 3, "P1");
    addUser(6, "Huber", "x", 3, "P2");
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    AutoSichern = true;
    const QStringList vorher = adminZeilen();

    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Neuer Name");
    andere("DELETE FROM SEGDATEN WHERE SEG_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("<Zeichner>"));
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("gelöscht"));
    EXPECT_EQ(d->FindNode(K::KGruppe, 2), nullptr);
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KGruppen));
    EXPECT_EQ(d->PC1->currentWidget(), d->TsLeer);
    // Whatever reaches the fields now writes nothing.
    type(d->EdSegName, "Administratoren neu");
    clickBox(d, 2, 1);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    select(d, K::KBenutzer, 5);
    type(d->EdPerNr, "P9");
    andere("DELETE FROM BENDATEN WHERE BEN_ID = 5");
    MsgBox::clearShown();
    // Leaving the node saves: the message, the node goes, the click goes on to its target.
    EXPECT_TRUE(d->SelectNode(d->FindNode(K::KBenutzer, 6)));
    EXPECT_TRUE(MsgBox::shownTexts().value(0).contains("<Meier>"));
    EXPECT_EQ(d->FindNode(K::KBenutzer, 5), nullptr);
    EXPECT_EQ(d->EdPerNr->text(), "P2");
    EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 6").toString(), "P2");

    // The same through "Daten sichern", then the user's fields, the group choice and the password.
    type(d->EdPerNr, "P7");
    andere("DELETE FROM BENDATEN WHERE BEN_ID = 6");
    d->BtnSichern->trigger();
    EXPECT_EQ(d->FindNode(K::KBenutzer, 6), nullptr);
    EXPECT_EQ(d->PC1->currentWidget(), d->TsLeer);
    type(d->EdPerNr, "P8");
    type(d->EdBenName, "Admin2");
    emit d->CbSegId->activated(0);
    d->BtnPasswort->click();
    d->PasswortZuruecksetzenClick();
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    EXPECT_EQ(adminZeilen(), vorher);
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_PERNR IN ('P7', 'P8', 'P9')"), 0);
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_NAME LIKE 'Admin%neu' OR SEG_NAME = 'Neuer Name'"), 0);
}

// A delete finds the row fresh by its key: renamed meanwhile it is deleted (the user chose the
// row, not its old name); held by the other workstation it stays with X-3.
TEST_F(UsersWorkstationsTest, DeleteOfARowChangedOrHeldMeanwhile)
{
    addGroup(2, "Zeichner", {}, {});
    addGroup(3, "Planer", {}, {});
    addUser(5, "Meier", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();

    select(d, K::KGruppe, 3);
    andere("UPDATE SEGDATEN SET SEG_NAME = 'Planung' WHERE SEG_ID = 3");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(4, "Planer")});
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = 3"), 0);
    EXPECT_EQ(d->FindNode(K::KGruppe, 3), nullptr);

    select(d, K::KBenutzer, 5);
    zdb::Transaction lock(*zweite);
    zdb::execute(lock, "UPDATE BENDATEN SET BEN_PERNR = 'X' WHERE BEN_ID = 5");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), (QStringList{BenMeldungText(12, "Meier"), AlgMeldungText(3)}));
    EXPECT_NE(d->FindNode(K::KBenutzer, 5), nullptr);
    EXPECT_EQ(d->PC1->currentWidget(), d->TsBenutzer);
    lock.commit();
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(12, "Meier")});
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_ID = 5"), 0);
    EXPECT_EQ(d->FindNode(K::KBenutzer, 5), nullptr);
    EXPECT_EQ(dbCount("SELECT COUNT(*) FROM BENDATEN WHERE BEN_ID = 1"), 1);
}

// "Passwort eingeben" with a typed, unsaved personnel number: the window's save question comes
// first; "Ja" saves, "Nein" drops, "Abbrechen" keeps window, edit and login. The window goes on
// saving afterwards.
TEST_F(UsersWorkstationsTest, ReLoginWithUnsavedEditsAsksTheWindowsSaveQuestionFirst)
{
    struct Fall {
        const char* warum;
        int antwort;
        const char* gespeichert;   // BEN_PERNR of user 5 afterwards
        bool neuAngemeldet;
    };
    const Fall faelle[] = {
        {"Ja saves the edit, then the login runs", MsgBox::mrYes, "P9", true},
        {"Nein drops the edit, then the login runs", MsgBox::mrNo, "P1", true},
        {"Abbrechen keeps the edit and the login", MsgBox::mrCancel, "P1", false},
    };
    addGroup(2, "Team", {3}, {3});
    addUser(5, "Meier", "x", 2, "P1");
    addUser(6, "Huber", "pw", 1);
    AutoSichern = false;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        ASSERT_TRUE(loginWith("admin", "admin"));
        TSegDatDlg* d = open();
        ASSERT_NE(d, nullptr);
        select(d, K::KBenutzer, 5);
        type(d->EdPerNr, "P9");

        bool dialogGezeigt = false;
        TMainForm::RunLoginDialog = [&](TPassWortDlg& dlg) {
            dialogGezeigt = true;
            dlg.EdLogin->setText("Huber");
            dlg.EdPasswort->setText("pw");
            dlg.BtnUebernehmenClick();
        };
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrYes);   // B-16
        MsgBox::queueAnswer(f.antwort);      // the window's save question
        form->MnuPasswortClick();
        ASSERT_GE(MsgBox::shown().size(), 2);
        EXPECT_EQ(MsgBox::shownTexts()[0], BenMeldungText(16));
        EXPECT_EQ(MsgBox::shownTexts()[1], AlgMeldungText(10));
        EXPECT_EQ(MsgBox::shown()[1].buttons, MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
        EXPECT_EQ(dialogGezeigt, f.neuAngemeldet);
        EXPECT_EQ(AktBenId, f.neuAngemeldet ? 6 : 1);
        EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 5").toString(), f.gespeichert);
        ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);
        EXPECT_EQ(d->EdPerNr->text(), f.neuAngemeldet ? f.gespeichert : "P9");

        // The window still saves what is typed next, to the selected user.
        MsgBox::clearShown();
        type(d->EdPerNr, "P4");
        AutoSichern = true;
        d->BtnSichern->trigger();
        AutoSichern = false;
        EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 5").toString(), "P4");
        EXPECT_EQ(dbValue("SELECT BEN_PERNR FROM BENDATEN WHERE BEN_ID = 6").toString(), "");

        // Back to the start for the next case.
        andere("UPDATE BENDATEN SET BEN_PERNR = 'P1' WHERE BEN_ID = 5");
        ASSERT_TRUE(closeWindow(d));
    }
}

namespace {
// A window with edits its user will not give up: it refuses every close.
class Verweigert : public TChildWindow {
public:
    using TChildWindow::TChildWindow;
    void FormCloseQuery(bool& CanClose) override { CanClose = false; }
};
}

// Two open windows, the first (lowest) refusing to close: the users window above it says yes
// for itself, which neither closes the first nor lets the main window close.
TEST_F(UsersWorkstationsTest, AWindowThatRefusesToCloseIsNotOverruledByALaterOne)
{
    ASSERT_TRUE(loginWith("admin", "admin"));
    auto* unten = new Verweigert("UntenDlg", form);
    QMdiSubWindow* sub = form->Mdi()->addSubWindow(unten);
    sub->show();
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(form->close());
    QCoreApplication::processEvents();
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);
    EXPECT_EQ(form->Mdi()->subWindowList()[0]->widget(), unten);
}

// A mouse click on another group while another workstation holds the edited one: X-3, and the
// tree highlights the group whose page still holds the typed name, not the clicked one.
TEST_F(UsersWorkstationsTest, AClickOnAnotherNodeWhileTheSaveFailsKeepsTheHighlightOnTheEditedNode)
{
    addGroup(2, "Zeichner", {}, {});
    addGroup(3, "Planer", {}, {});
    ASSERT_TRUE(loginWith("admin", "admin"));
    form->resize(1200, 800);
    form->show();
    TSegDatDlg* d = open();
    ShowForClicks(d);
    AutoSichern = true;
    select(d, K::KGruppe, 2);
    type(d->EdSegName, "Konstrukteure");
    zdb::Transaction halter(*zweite);
    zdb::execute(halter, "UPDATE SEGDATEN SET SEG_MR5 = 'T' WHERE SEG_ID = 2");
    MsgBox::clearShown();
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(K::KGruppe, 3)));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    QTreeWidgetItem* gruppe = d->FindNode(K::KGruppe, 2);
    EXPECT_EQ(d->TV1->currentItem(), gruppe);
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{gruppe});
    EXPECT_EQ(d->PC1->currentWidget(), d->TsGruppe);
    EXPECT_EQ(d->EdSegName->text(), "Konstrukteure");
    halter.commit();

    // Once the other is done, the next click saves and moves on.
    MsgBox::clearShown();
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(K::KGruppe, 3)));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KGruppe, 3));
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{d->FindNode(K::KGruppe, 3)});
    EXPECT_EQ(dbValue("SELECT SEG_NAME FROM SEGDATEN WHERE SEG_ID = 2").toString(), "Konstrukteure");
    EXPECT_EQ(dbValue("SELECT SEG_MR5 FROM SEGDATEN WHERE SEG_ID = 2").toString(), "T");
}
