// The payroll window as a user works it: opened from navigation item 33, nodes clicked, the wage
// page typed into, runs created, generated, printed (completed) and reset, and a second
// workstation changing rows meanwhile.
#include "PayrollSupport.h"
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDruck.h"
#include "accounting/payroll/LonLohnSeite.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/ProfilDatei.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "support/MainWindowSupport.h"
#include "support/TreeSupport.h"
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace {

// An amount as the page shows it (grouped in the program's locale).
QString betrag(const char* x) { return ValueKind::amountText(Decimal::parse(x)); }

class LonDatTest : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        m_uhr = Clock::scale();
        Clock::setScale(0);
        CreateFmBldDlg();
        DBMab = new TDBMab(*dm);
        DBZef = new TDBZef(*dm);
        MsgBox::clearShown();
        AutoSichern = false;
        LonDatStore::Jetzt = [] { return QDateTime(QDate(2025, 3, 31), QTime(10, 0)); };
        abteilung(1, "Büro");
        abteilung(2, "Werkstatt");
        mitarbeiter(1, "Anna", 1, QDate(1980, 5, 1));
        mitarbeiter(2, "Bruno", 2, QDate(1990, 7, 1));
        mitarbeiter(3, "Cäsar", nullptr, QDate(1970, 1, 1));
        lohn(1, {{"MONATSLOHN", "6000"}, {"ABZPKTG", "0.500"}, {"ABZPNBU", "1.250"}});
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
    }
    void TearDown() override
    {
        LonDruck::Dialog = nullptr;
        LonDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        haupt.stop();
        delete DBZef;
        DBZef = nullptr;
        delete DBMab;
        DBMab = nullptr;
        Clock::setScale(m_uhr);
        PayrollTest::TearDown();
    }

    TLonDatDlg* oeffne(bool schreibrecht = true)
    {
        form->resize(1500, 1000);
        form->show();
        QCoreApplication::processEvents();
        Men[33].MenRw = schreibrecht;
        auto* d = haupt.open<TLonDatDlg>(33);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        ShowForClicks(d);
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    void schliesse(TLonDatDlg* d)
    {
        QWidget* w = d->parentWidget() && d->parentWidget()->inherits("QMdiSubWindow") ? d->parentWidget() : d;
        w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void waehle(TLonDatDlg* d, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        ASSERT_TRUE(ClickNode(d->TV1, n)) << d->TV1->isVisible() << " " << d->TV1->width() << "x" << d->TV1->height() << " win "
                                          << d->width() << "x" << d->height() << " vis " << d->isVisible();
    }
    static void klick(QToolBar* bar, QAction* a)
    {
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void tippen(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
    double m_uhr = 1;
};

} // namespace

TEST_F(LonDatTest, TheTreeShowsDepartmentsRunsAndGivesEveryEmployeeAWageRow)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().contains("(RO)"), false);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN"), 2) << "Bruno got his wage row, Cäsar (no department) none";
    QTreeWidgetItem* anna = d->FindNode(TLonDatDlg::KMitarbeiter, 1);
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->parent()->text(0), "Büro");
    EXPECT_EQ(d->FindNode(TLonDatDlg::KMitarbeiter, 3), nullptr);
    EXPECT_NE(d->FindNode(TLonDatDlg::KPruefung), nullptr);
    EXPECT_EQ(d->TV1->currentItem(), d->TV1->topLevelItem(0)) << "no tree-state file yet: the root";
    schliesse(d);
}

TEST_F(LonDatTest, AReadOnlyUserChangesNoRow)
{
    TLonDatDlg* d = oeffne(false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->windowTitle().endsWith(" (RO)"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN"), 1) << "not even the tree's wage rows";
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<LonLohnSeite*>("TsLohn"));
    EXPECT_TRUE(d->findChild<LonLohnSeite*>("TsLohn")->EdMonatslohn->isReadOnly());
    for (QAction* a : {d->findChild<QAction*>("BtnNeu"), d->findChild<QAction*>("BtnLoeschen"), d->findChild<QAction*>("BtnSichern")}) EXPECT_FALSE(a->isEnabled());
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    EXPECT_FALSE(d->findChild<QAction*>("BtnNeu")->isEnabled());
    d->NeuClick();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 0);
    schliesse(d);
}

TEST_F(LonDatTest, TheWagePageComputesLiveAndSavesOnlyWhatChanged)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    LonLohnSeite* s = d->findChild<LonLohnSeite*>("TsLohn");
    ASSERT_EQ(d->PC1->currentWidget(), s);
    EXPECT_EQ(s->EdAbzAhv->text(), betrag("318.00"));
    EXPECT_EQ(d->findChild<QAction*>("BtnSichern")->isEnabled(), true);
    EXPECT_TRUE(wert("SELECT LON_ANSAHV FROM LONDATEN WHERE LON_MABID = 1").isNull()) << "showing writes nothing";

    tippen(s->EdZul1, "200");
    EXPECT_EQ(s->EdBrutto->text(), betrag("6200.00"));
    EXPECT_EQ(s->EdAbzAhv->text(), betrag("318.00")) << "allowance 1 not AHV-liable yet";
    QTest::mouseClick(s->CbZul1A, Qt::LeftButton, {}, QPoint(8, s->CbZul1A->height() / 2));
    EXPECT_EQ(s->EdAbzAhv->text(), betrag("328.60"));
    EXPECT_EQ(s->EdZul1->styleSheet().contains("ff0000"), true) << "an allowance without caption is red";
    tippen(s->EdZul1T, "Funktion");
    EXPECT_EQ(s->EdZul1->styleSheet().isEmpty(), true);
    EXPECT_EQ(s->EdNetto->text(), betrag("5694.70"));

    // Another workstation changes the comment meanwhile: both changes survive.
    anderer("UPDATE LONDATEN SET LON_BEMERKUNG = 'von anderswo' WHERE LON_MABID = 1");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "200.00");
    EXPECT_EQ(geld("SELECT LON_ANSAHV FROM LONDATEN WHERE LON_MABID = 1"), "6200.00");
    EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 1").toString(), "von anderswo");

    // The same column changed elsewhere: X-3, the typed value stays, nothing lost.
    tippen(s->EdZul1, "300");
    anderer("UPDATE LONDATEN SET LON_ZUL1 = 250 WHERE LON_MABID = 1");
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "250.00");
    EXPECT_EQ(Decimal::parse(s->EdZul1->text()).toString(), "300.00") << "the typed value stays";
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "300.00") << "the second save writes knowingly";
    schliesse(d);
}

TEST_F(LonDatTest, ARunIsCreatedGeneratedPrintedAndPutBack)
{
    LonDruck::Dialog = [](QWidget*, const LonDruckAuftrag& a) {
        if (a.Kind == TLonDatDlg::KLaufOffen) LohnlaufAbschliessen(a.LgnId);
    };
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnNeu"));
    QTreeWidgetItem* lauf = d->TV1->currentItem();
    ASSERT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufOffen);
    EXPECT_EQ(lauf->text(0), "31.03.2025 Monatslauf");
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsLolOffen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN"), 3) << "every active employee";
    ASSERT_EQ(d->findChild<StringGrid*>("SgMab")->rowCount(), 3) << "the page lists those with a department";

    // Bruno is cleared; the generation pays Anna and names Cäsar.
    ASSERT_EQ(d->findChild<StringGrid*>("SgMab")->cell(1, 2), "Bruno");
    emit d->findChild<StringGrid*>("SgMab")->checkBoxClicked(0, 2, false);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN WHERE LLM_MABID = 2"), 0);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    EXPECT_EQ(lauf->childCount(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("Cäsar: keine Abteilung"));
    EXPECT_FALSE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnRuecksetzen")->isEnabled());
    EXPECT_EQ(d->findChild<QLineEdit*>("EdNETTO")->text(), betrag("5511.00"));

    // "Generierungslauf rücksetzen" (M-51), then again.
    MsgBox::queueAnswer(MsgBox::mrYes);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnRuecksetzen"), Qt::LeftButton);
    EXPECT_EQ(lauf->childCount(), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    ASSERT_EQ(lauf->childCount(), 1);

    // Printing the whole run completes it: under "Erledigt", its payslip under Anna's payouts.
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnDrucken"));
    EXPECT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufErledigt);
    EXPECT_EQ(lauf->parent(), d->FindNode(TLonDatDlg::KErledigt));
    EXPECT_EQ(lauf->text(0), "Monatslauf");
    QTreeWidgetItem* aus = d->FindNode(TLonDatDlg::KAuszahlungen, 1);
    ASSERT_EQ(aus->childCount(), 1);
    EXPECT_EQ(aus->child(0)->text(0), "Monatslauf");
    waehle(d, aus->child(0));
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<LonLohnSeite*>("tsAuszahlen"));
    EXPECT_EQ(d->findChild<LonLohnSeite*>("tsAuszahlen")->EdMonatslohn->text(), ValueKind::numberText(Decimal(600000, 2)));

    // "Erl. Lohnlauf zurücksetzen" (M-52): back in check with its payslip.
    waehle(d, lauf);
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->findChild<QAction*>("RsLohnlauf")->trigger();
    EXPECT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufOffen);
    EXPECT_EQ(lauf->childCount(), 1);
    EXPECT_EQ(aus->childCount(), 0);
    EXPECT_EQ(anzahl("SELECT LGN_STATUS FROM LGNDATEN"), 1);

    // Deleting the run (M-50) takes its members and payslips.
    waehle(d, lauf);
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN") + anzahl("SELECT COUNT(*) FROM LLMDATEN") + anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    EXPECT_EQ(d->FindNode(TLonDatDlg::KLaufOffen), nullptr);
    schliesse(d);
}

TEST_F(LonDatTest, TheSelectedNodeIsRememberedAndHelpFollowsThePage)
{
    lauf(7, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1}, 2);
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    const std::pair<QTreeWidgetItem*, int> hilfe[] = {
        {d->FindNode(TLonDatDlg::KAbteilung, 1), 54}, {d->FindNode(TLonDatDlg::KLohndaten, 1), 54},
        {d->FindNode(TLonDatDlg::KLaufErledigt, 7), 55}};
    for (const auto& [n, nr] : hilfe) {
        waehle(d, n);
        d->HilfeClick();
        EXPECT_EQ(AktHilfeNr, nr) << n->text(0).toStdString();
    }
    schliesse(d);
    QFile f(ProfilDateiMitNummer("LOHN", ".ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), "36_LGNID=7");
    f.close();
    d = oeffne();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(TLonDatDlg::KLaufErledigt, 7));
    schliesse(d);
}

TEST_F(LonDatTest, AnEmployeeWithOnlyAWageRowIsDeletedWithItAndOneWithPayslipsStays)
{
    lauf(7, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1}, 2);
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (1, 7, 1)");
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 1));
    EXPECT_FALSE(d->findChild<QAction*>("BtnLoeschen")->isEnabled()) << "Anna has a payslip";
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 2));
    ASSERT_TRUE(d->findChild<QAction*>("BtnLoeschen")->isEnabled()) << "Bruno has only his wage row";
    // Meanwhile another workstation makes Bruno a member of a run: the delete test at delete time says so.
    lauf(8, QDateTime(QDate(2025, 2, 28), QTime(8, 0)), {2});
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN WHERE MAB_ID = 2"), 1);
    EXPECT_EQ(MsgBox::shownTexts().size(), 2) << "M-11, then why not";
    anderer("DELETE FROM LGNDATEN WHERE LGN_ID = 8");
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 2));
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN WHERE MAB_ID = 2"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN WHERE LON_MABID = 2"), 0);
    EXPECT_EQ(d->FindNode(TLonDatDlg::KMitarbeiter, 2), nullptr);
    schliesse(d);
}

TEST_F(LonDatTest, ARunRenamedHereAndDeletedElsewhereIsNotReportedAsSaved)
{
    lauf(5, QDateTime(QDate(2025, 2, 28), QTime(8, 0)), {1});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLaufOffen, 5);
    waehle(d, n);
    ASSERT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsLolOffen"));
    tippen(d->findChild<QLineEdit*>("EdLgnBezeichnung"), "Februar");
    // Another workstation changed the date only: both survive, and the node shows the new name.
    anderer("UPDATE LGNDATEN SET LGN_DATUM = '2025-02-27 08:00' WHERE LGN_ID = 5");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(wert("SELECT LGN_BEZEICHNUNG FROM LGNDATEN WHERE LGN_ID = 5").toString(), "Februar");
    EXPECT_EQ(wert("SELECT LGN_DATUM FROM LGNDATEN WHERE LGN_ID = 5").toDate(), QDate(2025, 2, 27));
    EXPECT_EQ(n->text(0), "27.02.2025 Februar");
    // Deleted there meanwhile: the "deleted" message, the node stays with the typed name.
    tippen(d->findChild<QLineEdit*>("EdLgnBezeichnung"), "Maerz");
    anderer("DELETE FROM LGNDATEN WHERE LGN_ID = 5");
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("gelöscht")) << MsgBox::shownTexts().last().toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 0);
    MsgBox::queueAnswer(MsgBox::mrNo);
    schliesse(d);
}
