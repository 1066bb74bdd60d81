/*
 * Tests the position picker against a test database and a temporary shared folder. The fixture
 * adds a customer, a second project and the released positions to the data of SheetTest; a test
 * then opens the dialog, may work it with mouse and keys, and reads its two grids back as string
 * lists. Database, mode and user are set before oeffne(), as the dialog takes them in when it is
 * opened. The projects a user has hidden are kept in a file of the Profiles folder, one per
 * personnel number.
 */
#include "SheetSupport.h"
#include "platform/LineFile.h"
#include "platform/StringGrid.h"
#include "timerecording/sheet/ProPosDialog.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

namespace {

// Released: the internal administration and holiday positions, "Planung" of project 4711
// (customer Muster AG) and "Aufnahme" of project 4712 without a customer.
class ProPosDlgTest : public SheetTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it inserts project 5, which the UPDATE below gives its
        // customer.
        SheetTest::SetUp();
        ASSERT_TRUE(shared.isValid());
        PfadDB = shared.path();
        QDir().mkpath(PfadDB + "/Profiles");
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 1, 'Muster AG')");
        ausfuehren("UPDATE PRODATEN SET PRO_KNRID = 1 WHERE PRO_ID = 5");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (6, 4712, 'Brücke', 1, 5)");
        position(4, 6, "010", "Aufnahme", "T");
        // Releases the three positions of SheetTest and number 4 from above, by one row each.
        for (int ppo : {1, 2, 3, 4}) ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {ppo, ppo});
        projektmodus(true);
    }
    void TearDown() override
    {
        // Goes before the base takes down the database the dialog was opened on; null when nothing
        // was opened.
        delete dlg;
        SheetTest::TearDown();
    }
    void projektmodus(bool an)
    {
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 5", {an ? "1" : "0"});
        // Opened again after the write, so that the new parameter value is read.
        dm->IBQSys.open();
    }
    void oeffne()
    {
        delete dlg;
        dlg = new TProPosDlg(nullptr);
        dlg->show();
        QApplication::processEvents();
    }
    QStringList spalte(StringGrid* g, int c, bool nurSichtbare = true)
    {
        QStringList l;
        // Row 0 holds the headings. Note the order: cell() takes column then row, item() takes row
        // then column.
        for (int r = 1; r < g->rowCount(); ++r)
            if (!(nurSichtbare && g->isRowHidden(r))) l << g->cell(c, r);
        return l;
    }
    void waehleProjekt(const QString& nummer)
    {
        for (int r = 1; r < dlg->SgPro->rowCount(); ++r)
            if (dlg->SgPro->cell(0, r) == nummer) {
                // Lets pending layout work finish, since the click goes to the coordinates of the
                // item.
                QApplication::processEvents();
                QTest::mouseClick(dlg->SgPro->viewport(), Qt::LeftButton, {},
                                  dlg->SgPro->visualItemRect(dlg->SgPro->item(r, 0)).center());
                return;
            }
        // Not fatal: the test runs on with the old selection.
        ADD_FAILURE() << "no project " << nummer.toStdString();
    }
    QTemporaryDir shared;
    TProPosDlg* dlg = nullptr;
};

TEST_F(ProPosDlgTest, ProjectsPositionsFilterAndPick)
{
    oeffne();
    // Project 4712 has no customer: not in the project list, but its position under "all".
    EXPECT_EQ(spalte(dlg->SgPro, 0), QStringList({"***", "1", "4711"}));
    EXPECT_EQ(spalte(dlg->SgPos, 4), QStringList({"Administration", "Ferien", "Planung", "Aufnahme"}));
    EXPECT_EQ(spalte(dlg->SgPos, 2), QStringList({"Intern", "Intern", "Schulhaus", "Brücke"}));
    EXPECT_EQ(spalte(dlg->SgPos, 0), QStringList({"Intern", "Intern", "Muster AG", ""}));
    EXPECT_TRUE(QFile::exists(PfadDB + "/Profiles/100ProPassiv"));   // made empty when missing

    dlg->EdFil[4]->setFocus();
    // Typed in capitals and still expected to find "Planung", so the filter must ignore case.
    QTest::keyClicks(dlg->EdFil[4], "PLAN");
    EXPECT_EQ(spalte(dlg->SgPos, 4), QStringList({"Planung"}));
    dlg->EdFil[4]->clear();

    waehleProjekt("4711");
    EXPECT_EQ(spalte(dlg->SgPos, 4), QStringList({"Planung"}));
    QApplication::processEvents();
    // Row 1 is the first data row; with project 4711 chosen it holds "Planung", which is position
    // 3.
    const QPoint p = dlg->SgPos->visualItemRect(dlg->SgPos->item(1, 0)).center();
    QTest::mouseClick(dlg->SgPos->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(dlg->SgPos->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->PPOID, 3);
    EXPECT_EQ(dlg->PPOBEZEICHNUNG, "Planung");
}

TEST_F(ProPosDlgTest, WithoutProjectsModeOnlyTheInternalPositions)
{
    // Positions 3 and 4 keep their release, so the mode alone drops them from the list.
    projektmodus(false);
    oeffne();
    EXPECT_EQ(spalte(dlg->SgPro, 0), QStringList({"***", "1"}));
    EXPECT_EQ(spalte(dlg->SgPos, 4), QStringList({"Administration", "Ferien"}));
}

TEST_F(ProPosDlgTest, AHiddenProjectLeavesThePickerPerUser)
{
    oeffne();
    // Replaces the modal loop: the lambda works the dialog itself and hands back its result, 0
    // being QDialog::Rejected.
    TMainForm::ExecModal = [](QDialog& d) {
        auto* s = qobject_cast<TProSpeDlg*>(&d);
        // EXPECT and a return by hand, because ASSERT returns void and does not compile in a
        // lambda returning int.
        EXPECT_NE(s, nullptr);
        if (!s) return 0;
        s->show();
        for (int r = 1; r < s->SgPro->rowCount(); ++r)
            if (s->SgPro->cell(1, r) == "4711") s->SgPro->setChecked(0, r, false);
        QTest::mouseClick(s->BtnSichern, Qt::LeftButton);
        return s->result();
    };
    QTest::mouseClick(dlg->BtnAusblenden, Qt::LeftButton);
    // The file holds PRO_ID 5, not the project number 4711.
    EXPECT_EQ(LineFile::read(PfadDB + "/Profiles/100ProPassiv"), QStringList({"5"}));
    EXPECT_EQ(spalte(dlg->SgPro, 0), QStringList({"***", "1"}));
    // Hiding the project takes its position "Planung" out of the full list too.
    EXPECT_EQ(spalte(dlg->SgPos, 4), QStringList({"Administration", "Ferien", "Aufnahme"}));

    // Another user still sees it.
    AktPwPerNr = "200";
    oeffne();
    EXPECT_EQ(spalte(dlg->SgPro, 0), QStringList({"***", "1", "4711"}));
}

TEST_F(ProPosDlgTest, AnUnreadableListIsLeftAsItIsAndSaidSo)
{
    // A folder in the place of the file cannot be read as one.
    ASSERT_TRUE(QDir().mkpath(PfadDB + "/Profiles/100ProPassiv"));
    oeffne();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().front().contains("kann nicht gelesen werden"));
    EXPECT_TRUE(QFileInfo(PfadDB + "/Profiles/100ProPassiv").isDir());
    // With no readable list nothing counts as hidden, so all four positions are offered.
    EXPECT_EQ(spalte(dlg->SgPos, 4).size(), 4);
}

}  // namespace
