// The employee scope filter: what it shows for the caller's choice, what "Übernehmen" returns,
// and that "Abbrechen" leaves the caller's filter as it was.
#include "StatistikFixture.h"
#include "core/app/MainForm.h"
#include "core/scope/AswFilDialog.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Drives the employee scope filter with simulated clicks and keystrokes against the fixture's
// departments and employees. Most tests open the dialog through zeige, which keeps it in dlg, and
// then read its list or the MaTyp and MaTypId it holds after "Übernehmen". The cancel test goes
// through Waehle instead, with TMainForm::ExecModal replaced by a function that plays the user.
// TearDown deletes the dialog and puts the real ExecModal back, so a test may leave both as they
// are.
class AswFilTest : public StatistikTest {
protected:
    void TearDown() override
    {
        // Goes before the base TearDown takes the fixture's data away; a null dlg, as after the
        // cancel test, does no harm.
        delete dlg;
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        StatistikTest::TearDown();
    }
    TAswFilDlg* zeige(int typ, const QString& id)
    {
        // Overwrites dlg without deleting the old dialog, so a test that opens a second one has to
        // delete the first itself.
        dlg = new TAswFilDlg(nullptr);
        dlg->MaTyp = typ;
        dlg->MaTypId = id;
        dlg->Titel = "Filter";
        dlg->show();
        return dlg;
    }
    TAswAuswahl& g() { return *dlg->GroupBox1; }
    QStringList eintraege()
    {
        QStringList l;
        for (int i = 0; i < g().CB1->count(); ++i) l << g().CB1->itemText(i);
        return l;
    }
    // A click on the button's circle, where the user clicks.
    static void klick(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2)); }
    void uebernehmen() { QTest::mouseClick(dlg->Button1, Qt::LeftButton); }
    TAswFilDlg* dlg = nullptr;
};

TEST_F(AswFilTest, OpensOnTheCallersChoice)
{
    zeige(1, "2");
    EXPECT_EQ(dlg->windowTitle(), "Filter");
    EXPECT_TRUE(g().RB11->isChecked());
    EXPECT_EQ(g().LM->text(), "Gruppe :");
    EXPECT_EQ(eintraege(), QStringList({"Bau", "Planung"}));
    EXPECT_EQ(g().CB1->currentText(), "Planung");
    uebernehmen();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->MaTyp, 1);
    EXPECT_EQ(dlg->MaTypId, "2");
}

TEST_F(AswFilTest, AnUnknownDepartmentKeySelectsTheFirstDepartment)
{
    // No department has key 42. A department scope then falls back to the first entry, unlike an
    // employee scope, which stays unselected.
    zeige(1, "42");
    EXPECT_EQ(g().CB1->currentText(), "Bau");
}

TEST_F(AswFilTest, AnInactiveEmployeeIsNotOfferedAndLeavesTheListUnselected)
{
    zeige(2, "301");
    EXPECT_EQ(g().LM->text(), "Mitarbeiter :");
    EXPECT_EQ(eintraege(), QStringList({"Anna Muster", "Beat Keller", "Carla Frei"}));
    EXPECT_EQ(g().CB1->currentIndex(), -1);
    EXPECT_EQ(g().CB1->currentText(), "");
    // With nothing selected and no text, "Übernehmen" gives "0" and not the "301" that was passed
    // in.
    uebernehmen();
    EXPECT_EQ(dlg->MaTypId, "0");
}

TEST_F(AswFilTest, TwoEmployeesOfOneNameAreChosenByTheirPersonnelNumber)
{
    mitarbeiter(5, "Anna Muster", "105", 2, true);
    zeige(2, "105");
    // Only the name that occurs twice carries its personnel number; the other entries stay plain.
    EXPECT_EQ(eintraege(), QStringList({"Anna Muster (101)", "Anna Muster (105)", "Beat Keller", "Carla Frei"}));
    EXPECT_EQ(g().CB1->currentText(), "Anna Muster (105)");
    uebernehmen();
    EXPECT_EQ(dlg->MaTypId, "105");
}

TEST_F(AswFilTest, ANameTypedByHandIsLookedUpAmongAllEmployees)
{
    struct Fall { const char* getippt; const char* id; const char* warum; };
    const Fall faelle[] = {
        {"beat keller", "102", "an entry of the list, case not counted"},
        {"Dora Alt", "301", "a former employee, found among all"},
        {"Niemand", "0", "nobody of that name"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        zeige(2, "101");
        // Typing replaces the selected "Anna Muster"; without the selection the keys would be
        // added to that text.
        g().CB1->lineEdit()->selectAll();
        QTest::keyClicks(g().CB1->lineEdit(), f.getippt);
        uebernehmen();
        EXPECT_EQ(dlg->MaTypId, f.id);
        delete dlg;
        // Cleared so that TearDown does not delete the last dialog a second time.
        dlg = nullptr;
    }
}

TEST_F(AswFilTest, SwitchingScopesRefillsTheListAndAllLeavesTheKeyAlone)
{
    zeige(2, "102");
    EXPECT_EQ(g().CB1->currentText(), "Beat Keller");
    klick(g().RB10);
    EXPECT_FALSE(g().CB1->isVisible());
    EXPECT_FALSE(g().LM->isVisible());
    klick(g().RB11);
    EXPECT_EQ(eintraege(), QStringList({"Bau", "Planung"}));
    klick(g().RB12);
    // The employee key survives the detour through all employees and the departments.
    EXPECT_EQ(g().CB1->currentText(), "Beat Keller");
    klick(g().RB10);
    uebernehmen();
    EXPECT_EQ(dlg->MaTyp, 0);
    // The key stays "102" under scope 0, so MaTypId means something only together with MaTyp.
    EXPECT_EQ(dlg->MaTypId, "102");
}

TEST_F(AswFilTest, CancellingLeavesTheCallersFilterUnchanged)
{
    AswFilter filter{2, "101"};
    TMainForm::ExecModal = [](QDialog& d) {
        auto& f = static_cast<TAswFilDlg&>(d);
        f.show();
        // Changes the scope first; otherwise an unchanged filter would prove nothing about
        // cancelling.
        klick(f.GroupBox1->RB11);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        return f.result();
    };
    EXPECT_FALSE(TAswFilDlg::Waehle(nullptr, "Filter Geschäftseckdaten", filter));
    EXPECT_EQ(filter.MaTyp, 2);
    EXPECT_EQ(filter.MaTypId, "101");
}

TEST_F(AswFilTest, ADepartmentCreatedByAnotherWorkstationIsOfferedAtTheNextOpening)
{
    // Opened once before the insert, so a department list kept from this opening would lack the
    // new entry.
    zeige(1, "1");
    delete dlg;
    dlg = nullptr;
    {
        zdb::Database zweite;
        zweite.open(tdb->path());
        zdb::Transaction tr(zweite);
        zdb::execute(tr, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (3, 'Administration')");
        tr.commit();
    }
    dm->IB1.commitRetaining();
    zeige(1, "3");
    // Key 3 comes first: the list is ordered by name, not by key.
    EXPECT_EQ(eintraege(), QStringList({"Administration", "Bau", "Planung"}));
    EXPECT_EQ(g().CB1->currentText(), "Administration");
}

} // namespace
