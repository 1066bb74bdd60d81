// The payroll window as a user works it: opened from navigation item 33, nodes clicked, the wage
// page typed into, runs created, generated, printed (completed) and reset, and a second
// workstation changing rows meanwhile.
#include "LonDatWindowSupport.h"
#include "core/messages/MessAlgText.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

// Relies on the fixture's rows: Anna (1) and Bruno (2) have a department, Cäsar (3) has none.
// Opening the window with write access adds missing wage rows, so LONDATEN grows from Anna's one
// row to two. Cäsar gets neither a tree node nor a wage row.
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

// The counterpart of the writable opening above: with oeffne(false) the table keeps its single
// wage row, so the filling-in of missing rows has to respect the access right too, not just the
// buttons.
TEST_F(LonDatTest, AReadOnlyUserChangesNoRow)
{
    TLonDatDlg* d = oeffne(false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->windowTitle().endsWith(" (RO)"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN"), 1) << "not even the tree's wage rows";
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("TsLohn"));
    EXPECT_TRUE(Seite(d, "TsLohn").ed("EdMonatslohn")->isReadOnly());
    for (QAction* a : {d->findChild<QAction*>("BtnNeu"), d->findChild<QAction*>("BtnLoeschen"), d->findChild<QAction*>("BtnSichern")}) EXPECT_FALSE(a->isEnabled());
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    EXPECT_FALSE(d->findChild<QAction*>("BtnNeu")->isEnabled());
    // Calls the handler directly, past the disabled button. The handler itself has to refuse,
    // because a disabled action protects only the way through the toolbar.
    d->NeuClick();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 0);
    schliesse(d);
}

// Anna's figures run through the test: 6000.00 a month gives 318.00 AHV, which is 5.3 %. The
// figures follow while typing, but the row changes only at a save, and a save touches just the
// columns edited or computed here, so edits made elsewhere to other columns survive.
TEST_F(LonDatTest, TheWagePageComputesLiveAndSavesOnlyWhatChanged)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    const Seite s(d, "TsLohn");
    ASSERT_EQ(d->PC1->currentWidget(), s.w);
    EXPECT_EQ(s.ed("EdAbzAhv")->text(), betrag("318.00"));
    // Saving is possible before anything is typed. The base amounts on show are computed and may
    // still be missing in the row, as the NULL in LON_ANSAHV on the next line shows.
    EXPECT_EQ(d->findChild<QAction*>("BtnSichern")->isEnabled(), true);
    EXPECT_TRUE(wert("SELECT LON_ANSAHV FROM LONDATEN WHERE LON_MABID = 1").isNull()) << "showing writes nothing";

    tippen(s.ed("EdZul1"), "200");
    EXPECT_EQ(s.ed("EdBrutto")->text(), betrag("6200.00"));
    EXPECT_EQ(s.ed("EdAbzAhv")->text(), betrag("318.00")) << "allowance 1 not AHV-liable yet";
    // Clicks 8 pixels from the left edge, on the box itself. QTest clicks the centre by default,
    // and in a check box wider than its text that point can lie outside the area that toggles it.
    QTest::mouseClick(s.cb("CbZul1A"), Qt::LeftButton, {}, QPoint(8, s.cb("CbZul1A")->height() / 2));
    // The tick lifts the base from 6000 to 6200, and 5.3 % of 6200 is 328.60.
    EXPECT_EQ(s.ed("EdAbzAhv")->text(), betrag("328.60"));
    EXPECT_EQ(s.ed("EdZul1")->styleSheet().contains("ff0000"), true) << "an allowance without caption is red";
    tippen(s.ed("EdZul1T"), "Funktion");
    EXPECT_EQ(s.ed("EdZul1")->styleSheet().isEmpty(), true);
    // Net worked out: the deductions are now taken from 6200, namely AHV 328.60, ALV 68.20, KTG
    // 31.00 and NBU 77.50, together 505.30. 6200.00 - 505.30 = 5694.70.
    EXPECT_EQ(s.ed("EdNetto")->text(), betrag("5694.70"));

    // Another workstation changes the comment meanwhile: both changes survive.
    anderer("UPDATE LONDATEN SET LON_BEMERKUNG = 'von anderswo' WHERE LON_MABID = 1");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "200.00");
    // The base is stored with the allowance in it, 6000 + 200, although nobody typed into that
    // column: a save writes the computed bases along with the edited fields.
    EXPECT_EQ(geld("SELECT LON_ANSAHV FROM LONDATEN WHERE LON_MABID = 1"), "6200.00");
    EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 1").toString(), "von anderswo");

    // The same column changed elsewhere: X-3, the typed value stays, nothing lost.
    tippen(s.ed("EdZul1"), "300");
    anderer("UPDATE LONDATEN SET LON_ZUL1 = 250 WHERE LON_MABID = 1");
    // Forget earlier messages, so that the check after the save can be met only by the conflict
    // message.
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "250.00");
    EXPECT_EQ(Decimal::parse(s.ed("EdZul1")->text()).toString(), "300.00") << "the typed value stays";
    // Nothing is retyped before this save. The conflict has been told once, so 300 now replaces
    // 250; a second refusal would leave the user no way to store the value.
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 1"), "300.00") << "the second save writes knowingly";
    schliesse(d);
}

// Takes one run through its whole life: created, generated, reset, generated again, printed, put
// back and deleted. Each stage starts from the rows and tree nodes the previous one left, so the
// order of the blocks cannot be changed. The pointer lauf stays in use until the deletion, which
// also checks that the window moves the run's node instead of building a new one.
TEST_F(LonDatTest, ARunIsCreatedGeneratedPrintedAndPutBack)
{
    // Stands in for the print dialog: nothing is printed, but an order for a whole open run
    // completes it as a finished printout would. Orders of another kind pass without effect.
    LonDruck::Dialog = [](QWidget*, const LonDruckAuftrag& a) {
        if (a.Kind == TLonDatDlg::KLaufOffen) LohnlaufAbschliessen(a.LgnId);
    };
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnNeu"));
    // The new run is expected to be the current node at once. Its kind is asserted before the
    // pointer is used further, since the rest of the test works on this item.
    QTreeWidgetItem* lauf = d->TV1->currentItem();
    ASSERT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufOffen);
    EXPECT_EQ(lauf->text(0), "31.03.2025 Monatslauf");
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsLolOffen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN"), 3) << "every active employee";
    // Three grid rows are the heading and two employees, Anna and Bruno. The run itself has three
    // members, because Cäsar is active but has no department to be listed under.
    ASSERT_EQ(d->findChild<StringGrid*>("SgMab")->rowCount(), 3) << "the page lists those with a department";

    // Bruno is cleared; the generation pays Anna and names Cäsar.
    ASSERT_EQ(d->findChild<StringGrid*>("SgMab")->cell(1, 2), "Bruno");
    // The grid's arguments are column first, then row: column 0 holds the tick, row 2 is Bruno.
    // The signal is emitted as a click on the box would do it, and the membership row is deleted
    // at once, without a save.
    emit d->findChild<StringGrid*>("SgMab")->checkBoxClicked(0, 2, false);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LLMDATEN WHERE LLM_MABID = 2"), 0);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    // One payslip node for two remaining members: Cäsar is still in the run but is skipped and
    // named in the message, so a missing department does not stop the others from being paid.
    EXPECT_EQ(lauf->childCount(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("Cäsar: keine Abteilung"));
    EXPECT_FALSE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnRuecksetzen")->isEnabled());
    // The run's net total is Anna's alone: 6000.00 less AHV 318.00, ALV 66.00, KTG 30.00 and NBU
    // 75.00 gives 5511.00.
    EXPECT_EQ(d->findChild<QLineEdit*>("EdNETTO")->text(), betrag("5511.00"));

    // "Generierungslauf rücksetzen" (M-51), then again.
    MsgBox::queueAnswer(MsgBox::mrYes);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnRuecksetzen"), Qt::LeftButton);
    // The reset removes the payslips but keeps the members as they were chosen. That is why the
    // second generation again gives one payslip: Bruno stays cleared.
    EXPECT_EQ(lauf->childCount(), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    ASSERT_EQ(lauf->childCount(), 1);

    // Printing the whole run completes it: under "Erledigt", its payslip under Anna's payouts.
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnDrucken"));
    // The same item has changed its kind, its parent and its text. A completed run shows its name
    // without the date that an open one carries in front.
    EXPECT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufErledigt);
    EXPECT_EQ(lauf->parent(), d->FindNode(TLonDatDlg::KErledigt));
    EXPECT_EQ(lauf->text(0), "Monatslauf");
    // The key given for this node kind is the employee's, here Anna's, not that of a payslip.
    QTreeWidgetItem* aus = d->FindNode(TLonDatDlg::KAuszahlungen, 1);
    ASSERT_EQ(aus->childCount(), 1);
    EXPECT_EQ(aus->child(0)->text(0), "Monatslauf");
    waehle(d, aus->child(0));
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsAuszahlen"));
    // Decimal(600000, 2) is 600000 with two decimal places, so 6000.00, the wage the payslip was
    // generated with.
    EXPECT_EQ(Seite(d, "tsAuszahlen").ed("EdMonatslohn")->text(), ValueKind::numberText(Decimal(600000, 2)));

    // "Erl. Lohnlauf zurücksetzen" (M-52): back in check with its payslip.
    waehle(d, lauf);
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->findChild<QAction*>("RsLohnlauf")->trigger();
    EXPECT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufOffen);
    // Putting the run back keeps the payslip with the run and takes it away only from Anna's
    // payouts, so the same payslip is listed under the payouts just while its run is completed.
    EXPECT_EQ(lauf->childCount(), 1);
    EXPECT_EQ(aus->childCount(), 0);
    // The helper returns the first column as a number, so it serves here to read a status and not
    // a count: 1 is a run in check, 2 a completed one.
    EXPECT_EQ(anzahl("SELECT LGN_STATUS FROM LGNDATEN"), 1);

    // Deleting the run (M-50) takes its members and payslips.
    waehle(d, lauf);
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    // The three counts are added because none can be negative: a sum of 0 proves each table empty.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN") + anzahl("SELECT COUNT(*) FROM LLMDATEN") + anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    // The node is looked up by its kind. The pointer lauf must not be used from here on, as its
    // item has left the tree with the run.
    EXPECT_EQ(d->FindNode(TLonDatDlg::KLaufOffen), nullptr);
    schliesse(d);
}

TEST_F(LonDatTest, TheSelectedNodeIsRememberedAndHelpFollowsThePage)
{
    // The last argument is the run's status. With 2 the run appears under the completed ones; the
    // tests that leave it out get a run in check.
    lauf(7, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1}, 2);
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    // The order matters beyond the help numbers: the last node chosen in the loop is the one the
    // window remembers when it closes, and the file check below expects run 7.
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
    // The key behind the equals sign is the run's LGN_ID. Reading the file, and not just reopening
    // the window, pins the stored form that a later opening has to understand.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), "36_LGNID=7");
    f.close();
    d = oeffne();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(TLonDatDlg::KLaufErledigt, 7));
    schliesse(d);
}

// Ten years of payslips would hold the window back: it is painted without the paid ones, which
// follow under each employee's "Auszahlungen" in run order; a remembered paid payslip is still
// found and selected at the opening.
TEST_F(LonDatTest, PaidPayslipsFollowThePaintedTreeAndARememberedOneIsSelected)
{
    // Run 8 is inserted before run 7, and its payslip gets the lower key. Insertion order and
    // payslip key would therefore both put run 8 first, and only the run date gives the expected
    // order 7, 8.
    lauf(8, QDateTime(QDate(2025, 2, 28), QTime(8, 0)), {1}, 2);
    lauf(7, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1}, 2);
    lauf(9, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1});
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (1, 8, 1)");
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (2, 7, 1)");
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (3, 9, 1)");
    // Walks from the root over the departments to the employee with key 1 and returns that
    // employee's payouts node, or null when a level is missing. Callers have to check for null
    // before they count its children.
    const auto auszahlungen = [](TLonDatDlg* d) {   // Anna's "Auszahlungen", found without a search
        QTreeWidgetItem* abt = TLonDatDlg::FindChild(d->TV1->topLevelItem(0), TLonDatDlg::KAbteilungen);
        for (int g = 0; abt && g < abt->childCount(); ++g)
            for (int m = 0; m < abt->child(g)->childCount(); ++m)
                if (TLonDatDlg::NodeData(abt->child(g)->child(m)) == 1)
                    return TLonDatDlg::FindChild(abt->child(g)->child(m), TLonDatDlg::KAuszahlungen);
        // The cast is needed: the lambda's return type is deduced, and a bare nullptr would have a
        // different type from the pointer returned inside the loop, which does not compile.
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    const auto texte = [](QTreeWidgetItem* n) {
        QStringList l;
        // Joins the run's name and the payslip's key, so one comparison checks order, identity and
        // number. "Lauf 7=2" is payslip 2 of run 7. A null node gives an empty list.
        for (int i = 0; n && i < n->childCount(); ++i) l << n->child(i)->text(0) + "=" + QString::number(TLonDatDlg::NodeData(n->child(i)));
        return l;
    };
    const QStringList erwartet{"Lauf 7=2", "Lauf 8=1"};   // by run date, not by key

    // This window is built directly instead of through oeffne, so the write right for navigation
    // item 33 is set by hand. Building it here leaves room for checks between the constructor and
    // show().
    Men[33].MenRw = true;
    {
        TLonDatDlg d;
        ASSERT_NE(auszahlungen(&d), nullptr);
        EXPECT_EQ(auszahlungen(&d)->childCount(), 0) << "not before the window is painted";
        ASSERT_NE(d.FindNode(TLonDatDlg::KLaufOffen, 9), nullptr);
        EXPECT_EQ(texte(d.FindNode(TLonDatDlg::KLaufOffen, 9)), QStringList{"Anna=3"}) << "a run in check shows its payslips at once";
        d.resize(900, 600);
        d.show();
        // The payslips arrive through the event loop after the window is shown, so the test keeps
        // processing events until the first one appears. The limit of 5 seconds turns a missing
        // load into a failed comparison instead of an endless wait.
        QElapsedTimer t;
        t.start();
        while (auszahlungen(&d)->childCount() == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(texte(auszahlungen(&d)), erwartet) << "once painted";
        // One more round of events gives a second, superfluous load the chance to run. It would
        // double the list and fail the comparison that follows.
        QCoreApplication::processEvents();
        EXPECT_EQ(texte(auszahlungen(&d)), erwartet) << "and only once";
    }

    // The window remembers a paid payslip: the opening finds it among the payslips it adds at once.
    {
        // The block ends the file's life before the window opens: the destructor closes it and
        // flushes the line, which the window could otherwise miss.
        QFile f(ProfilDateiMitNummer("LOHN", ".ini"));
        // The folder need not exist yet, and opening a file for writing does not create it.
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Payslip 1 belongs to run 8, the second in date order, so merely selecting the first
        // payout would not pass.
        f.write("40_LOLID=1\n");
    }
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->TV1->currentItem(), nullptr);
    EXPECT_EQ(TLonDatDlg::NodeData(d->TV1->currentItem()), 1);
    EXPECT_EQ(d->TV1->currentItem()->parent(), auszahlungen(d));
    EXPECT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsAuszahlen"));
    // Finding the remembered payslip brings the payouts in early. The list must still hold each of
    // them once and in date order.
    EXPECT_EQ(texte(auszahlungen(d)), erwartet);
    schliesse(d);
}

// Whether an employee may be deleted is tested twice: when the node is selected, which sets the
// button, and again when the deletion is carried out, because the first answer can be outdated by
// then.
TEST_F(LonDatTest, AnEmployeeWithOnlyAWageRowIsDeletedWithItAndOneWithPayslipsStays)
{
    lauf(7, QDateTime(QDate(2025, 1, 31), QTime(8, 0)), {1}, 2);
    anderer("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID) VALUES (1, 7, 1)");
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 1));
    // A payslip blocks the deletion, while a wage row alone does not: it is removed together with
    // the employee, as Bruno's case shows at the end.
    EXPECT_FALSE(d->findChild<QAction*>("BtnLoeschen")->isEnabled()) << "Anna has a payslip";
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 2));
    ASSERT_TRUE(d->findChild<QAction*>("BtnLoeschen")->isEnabled()) << "Bruno has only his wage row";
    // Meanwhile another workstation makes Bruno a member of a run: the delete test at delete time says so.
    lauf(8, QDateTime(QDate(2025, 2, 28), QTime(8, 0)), {2});
    // The answer is queued before the click because the question comes up inside it. Clearing
    // first lets the size check count just this attempt's two messages.
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN WHERE MAB_ID = 2"), 1);
    EXPECT_EQ(MsgBox::shownTexts().size(), 2) << "M-11, then why not";
    // Removing the run's row has to be enough to free Bruno again; the test deletes no membership
    // row of its own.
    anderer("DELETE FROM LGNDATEN WHERE LGN_ID = 8");
    // Goes to another node and back, so that Bruno is selected anew and the button's state is
    // worked out from the present rows.
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    waehle(d, d->FindNode(TLonDatDlg::KMitarbeiter, 2));
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnLoeschen"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN WHERE MAB_ID = 2"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LONDATEN WHERE LON_MABID = 2"), 0);
    EXPECT_EQ(d->FindNode(TLonDatDlg::KMitarbeiter, 2), nullptr);
    schliesse(d);
}

// Two outcomes of a save on a run that changed elsewhere: a different column changed there is
// merged, a deleted row is reported. An UPDATE that meets no row raises no database error, so the
// missing row has to be noticed and told.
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
    // The text joins both edits, the date from the other workstation and the name typed here, so
    // the node has to be rebuilt from the stored row and not from what the page held before.
    EXPECT_EQ(n->text(0), "27.02.2025 Februar");
    // Deleted there meanwhile: the "deleted" message, the node stays with the typed name.
    tippen(d->findChild<QLineEdit*>("EdLgnBezeichnung"), "Maerz");
    anderer("DELETE FROM LGNDATEN WHERE LGN_ID = 5");
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    // Looks at the last message, so others before it would not disturb the check.
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("gelöscht")) << MsgBox::shownTexts().last().toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 0);
    // "Maerz" was never stored, so the page still holds an unsaved change and closing asks about
    // it. The answer has to be waiting, and No lets the window close without writing.
    MsgBox::queueAnswer(MsgBox::mrNo);
    schliesse(d);
}

// A missing birth date leaves the deductions open, since they depend on the age. The page must
// show this as unknown and not as zero, yet stay usable for the wage data, and recover when the
// date is entered.
TEST_F(LonDatTest, AWagePageWithoutBirthDateSaysSoInItsRedLineAndDeductsNothing)
{
    // An empty QDate is stored as no birth date. Dora has a department, so she appears in the tree
    // and her page can be opened.
    mitarbeiter(4, "Dora", 1, QDate());
    lohn(4, {{"MONATSLOHN", "5000"}, {"ABZPKTG", "0.500"}, {"ABZPNBU", "1.250"}});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 4));
    const Seite s(d, "TsLohn");
    ASSERT_EQ(d->PC1->currentWidget(), s.w);
    // Not reckoned a pensioner: no base, no deduction, no net wage; the red line says why.
    EXPECT_TRUE(s.lbl("LblHinweis")->isVisible());
    EXPECT_EQ(s.lbl("LblHinweis")->text(), Lohn::OhneGeburtsdatumText("Dora"));
    EXPECT_TRUE(s.lbl("LblHinweis")->text().contains("kein Geburtsdatum"));
    // The dashes tell "not worked out" from an amount of 0.00, which would read as a valid result.
    // The gross wage below needs no age and is still shown.
    for (QLineEdit* e : {s.ed("EdAnsAhv"), s.ed("EdAnsAlv"), s.ed("EdAnsKtg"), s.ed("EdAnsNbu"), s.ed("EdAbzAhv"), s.ed("EdAbzAlv"), s.ed("EdAbzKtg"), s.ed("EdAbzNbu"),
                         s.ed("EdAbzuege"), s.ed("EdNetto")})
        EXPECT_EQ(e->text(), "--") << e->objectName().toStdString();
    EXPECT_EQ(s.ed("EdBrutto")->text(), betrag("5000.00"));

    // The wage data is still edited and saved; no base amounts are written for him. Another
    // workstation's comment meanwhile survives.
    tippen(s.ed("EdZul1"), "100");
    EXPECT_EQ(s.ed("EdBrutto")->text(), betrag("5100.00"));
    EXPECT_EQ(s.ed("EdNetto")->text(), "--");
    anderer("UPDATE LONDATEN SET LON_BEMERKUNG = 'von anderswo' WHERE LON_MABID = 4");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_ZUL1 FROM LONDATEN WHERE LON_MABID = 4"), "100.00");
    EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 4").toString(), "von anderswo");
    // The save wrote the allowance but left the base NULL: an unknown base must not be stored as a
    // figure that looks computed.
    EXPECT_TRUE(wert("SELECT LON_ANSAHV FROM LONDATEN WHERE LON_MABID = 4").isNull());

    // With a birth date entered elsewhere the page works out his deductions when shown again.
    anderer("UPDATE MABDATEN SET MAB_GEBDATUM = '1985-06-01' WHERE MAB_ID = 4");
    // Moves to Anna and back, because the birth date was changed in the database and the page
    // takes it up when the employee is shown again.
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 4));
    EXPECT_FALSE(s.lbl("LblHinweis")->isVisible());
    // 5.3 % of 5000.00 is 265.00. The gross wage is 5100.00, but the allowance of 100 stays
    // outside the base.
    EXPECT_EQ(s.ed("EdAbzAhv")->text(), betrag("265.00"));   // allowance 1 is not AHV-liable
    schliesse(d);
}

// Generation is all or nothing when a birth date is missing: Anna's data is complete, yet she gets
// no payslip either. This differs from a missing department, where the one employee is skipped and
// the others are paid.
TEST_F(LonDatTest, AnEmployeeWithoutBirthDateInARunOfThreeStopsTheGenerationAndLeavesTheRunAsItWas)
{
    mitarbeiter(4, "Dora", 1, QDate());
    anderer("UPDATE MABDATEN SET MAB_GEBDATUM = NULL WHERE MAB_ID = 2");
    // Both get a wage, so that the missing birth date is the one reason left for the refusal.
    lohn(2, {{"MONATSLOHN", "4000"}});
    lohn(4, {{"MONATSLOHN", "5000"}});
    lauf(5, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2, 4});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLaufOffen, 5);
    waehle(d, n);
    ASSERT_EQ(d->PC1->currentWidget(), d->findChild<QWidget*>("tsLolOffen"));
    ASSERT_TRUE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    MsgBox::clearShown();
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    // One message naming both, nothing generated, the run as it was.
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    const QString m = MsgBox::shownTexts()[0];
    EXPECT_TRUE(m.contains("kein Geburtsdatum")) << m.toStdString();
    EXPECT_TRUE(m.contains("Bruno") && m.contains("Dora")) << m.toStdString();
    EXPECT_FALSE(m.contains("Anna")) << m.toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 5").isNull());
    EXPECT_TRUE(wert("SELECT LGN_NETTO FROM LGNDATEN WHERE LGN_ID = 5").isNull());
    EXPECT_EQ(n->childCount(), 0);
    // The buttons must agree with the rows: the run can still be generated, and there is nothing
    // to reset.
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    EXPECT_FALSE(d->findChild<QPushButton*>("BtnRuecksetzen")->isEnabled());
    EXPECT_TRUE(d->findChild<QLineEdit*>("EdLgnGDatum")->text().isEmpty());

    // Another workstation enters the birth dates: the run generates all three.
    anderer("UPDATE MABDATEN SET MAB_GEBDATUM = '1990-07-01' WHERE MAB_ID IN (2, 4)");
    MsgBox::clearShown();
    // The node is not selected again in between, so the generation has to read the birth dates at
    // the click and not use those from the moment the run was shown.
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 5"), 3);
    EXPECT_EQ(n->childCount(), 3);
    EXPECT_FALSE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 5").isNull());
    schliesse(d);
}

// A refused value is told when the field is left and again at the save, and it holds back the
// whole row. Accepted bounds are tested beside the refused values, so a limit moved by one step
// shows up.
TEST_F(LonDatTest, RatesAndWagesOutOfTheirRangeAreRefusedWhereTyped)
{
    // The placeholder takes the text exactly as typed, so -0.05 appears in the message as -0.05
    // and not reformatted as an amount.
    const QString negativ = "'%1' ist nicht möglich: der Betrag kann nicht negativ sein.";
    const QString satz = "'%1' ist kein gültiger Satz: erlaubt sind 0 bis 100 %.";
    struct Fall {
        const char* feld;
        const char* spalte;
        const char* getippt;
        QString meldung;   // empty: taken
        const char* gespeichert;
    };
    // The rows run one after the other on the same page and build on each other. The refused -200
    // expects LON_ZUL1 still to be NULL, so it has to come before the row that stores 0; likewise
    // 100.5 expects the old rate 0.50 before 0 replaces it.
    const Fall faelle[] = {
        {"EdMonatslohn", "LON_MONATSLOHN", "-5000", negativ, "6000.00"},
        {"EdZul1", "LON_ZUL1", "-200", negativ, "NULL"},
        {"EdZul2", "LON_ZUL2", "-0.05", negativ, "NULL"},
        {"EdPSpesen", "LON_PSPESEN", "-300", negativ, "NULL"},
        {"EdKZulagen", "LON_KZULAGEN", "-215", negativ, "NULL"},
        {"EdSatzKtg", "LON_ABZPKTG", "100.5", satz, "0.50"},
        {"EdSatzNbu", "LON_ABZPNBU", "-1.25", satz, "1.25"},
        {"EdSatzNbu", "LON_ABZPNBU", "100", {}, "100.00"},     // the bounds are rates
        {"EdSatzKtg", "LON_ABZPKTG", "0", {}, "0.00"},
        {"EdZul1", "LON_ZUL1", "0", {}, "0.00"},
        {"EdSpesen", "LON_SPESEN", "-12.50", {}, "-12.50"},   // individual expenses paid too much
    };
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    const Seite s(d, "TsLohn");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.spalte) + " " + f.getippt);
        QLineEdit* e = s.ed(f.feld);
        // Kept to put the field back after a refusal. With the bad value left in it, the save of
        // the next row would be held back as well.
        const QString vorher = e->text();
        MsgBox::clearShown();
        tippen(e, f.getippt);
        // Leaving the field triggers the check of the typed text, which gives the first of the two
        // messages expected for a refused value.
        QTest::keyClick(e, Qt::Key_Tab);
        // Another workstation writes the comment meanwhile.
        anderer("UPDATE LONDATEN SET LON_BEMERKUNG = ? WHERE LON_MABID = 1", {QString("anderswo %1").arg(f.getippt)});
        klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
        // A column name cannot be bound as a parameter, so it is set into the text; it comes from
        // the table above. A column without a value is reported as the word NULL.
        const QString ist = geld(QString("SELECT %1 FROM LONDATEN WHERE LON_MABID = 1").arg(f.spalte));
        EXPECT_EQ(ist, f.gespeichert);
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        } else {
            // Told where typed and again at saving; nothing of the row written, the typed text stays.
            EXPECT_EQ(MsgBox::shownTexts(), QStringList({f.meldung.arg(f.getippt), f.meldung.arg(f.getippt)}));
            EXPECT_EQ(e->text(), f.getippt);
            tippen(e, vorher);
            QTest::keyClick(e, Qt::Key_Tab);
            klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
        }
        // Holds on both paths: neither the accepted save nor the repaired one after a refusal may
        // write back the older comment that the page had loaded.
        EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 1").toString(),
                  QString("anderswo %1").arg(f.getippt));
    }
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 1"), "6000.00");
    schliesse(d);
}

// For an hourly employee the monthly wage is a result, not an input: hours times rate fill the
// read-only field, feed the gross wage and are stored by a save.
TEST_F(LonDatTest, AnHourlyWagePageShowsAndStoresHoursTimesRate)
{
    // STDMON 1 marks the row as hourly. No monthly wage is given, so the amount on the page can
    // come only from 86.50 x 32.40 = 2802.60.
    lohn(2, {{"STDMON", "1"}, {"STUNDEN", "86.50"}, {"STDANSATZ", "32.40"}, {"ABZPKTG", "0.500"}, {"ABZPNBU", "1.250"}});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 2));
    const Seite s(d, "TsLohn");
    ASSERT_EQ(d->PC1->currentWidget(), s.w);
    EXPECT_EQ(s.lbl("LblMonatslohn")->text(), "Akt. Stundenlohn:");
    EXPECT_TRUE(s.ed("EdStunden")->isVisible());
    EXPECT_TRUE(s.ed("EdMonatslohn")->isReadOnly());
    EXPECT_EQ(s.ed("EdMonatslohn")->text(), "2802.60");
    EXPECT_EQ(s.ed("EdBrutto")->text(), betrag("2802.60"));
    // Saved with another workstation's comment meanwhile: both are kept.
    anderer("UPDATE LONDATEN SET LON_BEMERKUNG = 'von anderswo' WHERE LON_MABID = 2");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    // Stored although no field was edited here: a save writes the product on show, so the row
    // agrees with its own hours and rate.
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "2802.60");
    EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 2").toString(), "von anderswo");

    // Hours typed: the wage follows at once and is stored with them.
    tippen(s.ed("EdStunden"), "90");
    // 90 x 32.40 = 2916.00, shown before any save or change of focus.
    EXPECT_EQ(s.ed("EdMonatslohn")->text(), "2916.00");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(geld("SELECT LON_STUNDEN FROM LONDATEN WHERE LON_MABID = 2"), "90.00");
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "2916.00");
    schliesse(d);
}

// Covers three ways into the field: keys, the calendar and an impossible date. The first two must
// reach the row, the last must leave it alone.
TEST_F(LonDatTest, TheRunsExecutionDateIsTheProgramsDateField)
{
    lauf(5, QDateTime(QDate(2025, 2, 28), QTime(8, 0)), {1});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLaufOffen, 5);
    waehle(d, n);
    DateEdit* datum = d->findChild<DateEdit*>("EdLgnDatum");
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->date(), QDate(2025, 2, 28));
    // Typed over with real keys; another workstation renames the run meanwhile: both survive.
    tippen(datum, "15.3.25");
    QTest::keyClick(datum, Qt::Key_Tab);
    anderer("UPDATE LGNDATEN SET LGN_BEZEICHNUNG = 'März' WHERE LGN_ID = 5");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(wert("SELECT LGN_DATUM FROM LGNDATEN WHERE LGN_ID = 5").toDate(), QDate(2025, 3, 15));
    EXPECT_EQ(n->text(0), "15.03.2025 März");
    // Picked in its calendar.
    datum->setFocus();
    datum->showCalendar();
    ASSERT_TRUE(datum->isCalendarShown());
    // Emits the calendar's own signal for a chosen day instead of aiming the mouse at a cell,
    // whose position depends on style and size.
    emit datum->calendar()->clicked(QDate(2025, 3, 20));
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(wert("SELECT LGN_DATUM FROM LGNDATEN WHERE LGN_ID = 5").toDate(), QDate(2025, 3, 20));
    // No date: X-97 where typed, nothing saved.
    MsgBox::clearShown();
    tippen(datum, "31.2.25");
    QTest::keyClick(datum, Qt::Key_Tab);
    EXPECT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().join("|").contains("X-97")) << MsgBox::shownTexts().join("|").toStdString();
    // The save is tried with the impossible date still in the field. The row keeps 20 March, so
    // the text is neither stored nor moved to a neighbouring day such as 3 March.
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    EXPECT_EQ(wert("SELECT LGN_DATUM FROM LGNDATEN WHERE LGN_ID = 5").toDate(), QDate(2025, 3, 20));
    // Puts the stored date back, so that the page equals the row again; no answer is queued for a
    // question at closing.
    tippen(datum, "20.03.2025");
    QTest::keyClick(datum, Qt::Key_Tab);
    schliesse(d);
}

// Looking at an hourly wage asks nothing, although the row holds a monthly wage other than hours
// x rate; "Nein" to X-10 drops the typed hours and is not asked again until the user types.
TEST_F(LonDatTest, TheWagePageOfAnHourlyWageAsksNothingWhenOnlyViewedAndNoIsNotAskedAgain)
{
    // The stored 100 is deliberately far from 86.50 x 32.40 = 2802.60. Page and row therefore
    // differ as soon as the page is shown, without the user having done anything.
    lohn(2, {{"STDMON", "1"}, {"STUNDEN", "86.50"}, {"STDANSATZ", "32.40"}, {"MONATSLOHN", "100"}});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* bruno = d->FindNode(TLonDatDlg::KLohndaten, 2);
    QTreeWidgetItem* anna = d->FindNode(TLonDatDlg::KLohndaten, 1);
    const Seite s(d, "TsLohn");
    MsgBox::clearShown();
    waehle(d, bruno);
    EXPECT_EQ(s.ed("EdMonatslohn")->text(), "2802.60") << "hours x rate is shown";
    waehle(d, anna);
    waehle(d, bruno);
    waehle(d, anna);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    // The selection really moved: a question about unsaved changes could have held it on Bruno.
    EXPECT_EQ(d->TV1->currentItem(), anna);
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "100.00") << "viewing writes nothing";

    // Hours typed, then "Nein": the page as stored, asked once.
    waehle(d, bruno);
    tippen(s.ed("EdStunden"), "90");
    EXPECT_EQ(s.ed("EdMonatslohn")->text(), "2916.00");
    MsgBox::queueAnswer(MsgBox::mrNo);
    waehle(d, anna);
    // The messages were last cleared before the first look at Bruno, so this count of one also
    // covers all the switching above. The later check for one relies on the same running count.
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(MsgBox::shownTexts()[0], AlgMeldungText(10));
    waehle(d, bruno);
    // "Nein" has to bring back the stored hours, not just silence the question. Left at 90, they
    // would be saved by the next click on the save button.
    EXPECT_EQ(s.ed("EdStunden")->text(), "86.50");
    waehle(d, anna);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1) << "not asked again";
    EXPECT_EQ(geld("SELECT LON_STUNDEN FROM LONDATEN WHERE LON_MABID = 2"), "86.50");
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "100.00");

    // Saving the page stores hours x rate; another workstation's comment meanwhile stays.
    waehle(d, bruno);
    anderer("UPDATE LONDATEN SET LON_BEMERKUNG = 'von anderswo' WHERE LON_MABID = 2");
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnSichern"));
    // The difference that viewing left alone is settled by an explicit save: 100.00 becomes
    // 2802.60.
    EXPECT_EQ(geld("SELECT LON_MONATSLOHN FROM LONDATEN WHERE LON_MABID = 2"), "2802.60");
    EXPECT_EQ(wert("SELECT LON_BEMERKUNG FROM LONDATEN WHERE LON_MABID = 2").toString(), "von anderswo");
    schliesse(d);
}

// Text a field refuses never reaches the figures: they are those of the value the field held
// before, until a valid one is typed.
TEST_F(LonDatTest, ARefusedTypedValueNeverReachesTheComputedFields)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    const Seite s(d, "TsLohn");
    // The net wage before any entry, which the first case expects to find unchanged.
    const QString netto = s.ed("EdNetto")->text();
    struct Fall {
        const char* feld;
        const char* getippt;
        const char *brutto, *netto;   // nullptr: as before the entry
        bool verweigert;
    };
    // Accepted values stay in the fields, so later rows build on them: 200 makes the gross wage
    // 6200.00 from then on. A KTG rate of 1 takes 60 instead of 30 from the base of 6000, so the
    // net wage falls from 5711.00 to 5681.00, which the last row expects again.
    const Fall faelle[] = {
        {"EdZul1", "1e20", nullptr, nullptr, true},          // not read as 0, nor as 1e20
        {"EdZul1", "200", "6200.00", "5711.00", false},      // AHV 318, ALV 66, KTG 30, NBU 75
        {"EdSatzKtg", "100.5", "6200.00", "5711.00", true},  // not a net of -319.00
        {"EdSatzKtg", "1", "6200.00", "5681.00", false},
        {"EdMonatslohn", "-5000", "6200.00", "5681.00", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " " + f.getippt);
        MsgBox::clearShown();
        tippen(s.ed(f.feld), f.getippt);
        // Checked before the field is left. The figures follow each key, so a refused text has to
        // be kept out of them already here and not just when the message comes.
        EXPECT_EQ(s.ed("EdBrutto")->text(), f.brutto ? betrag(f.brutto) : betrag("6000.00"));
        EXPECT_EQ(s.ed("EdNetto")->text(), f.netto ? betrag(f.netto) : netto);
        QTest::keyClick(s.ed(f.feld), Qt::Key_Tab);
        EXPECT_EQ(MsgBox::shownTexts().size(), f.verweigert ? 1 : 0) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(s.ed("EdNetto")->text(), f.netto ? betrag(f.netto) : netto) << "after the message";
        if (f.verweigert) {
            // Types a valid value so that the next row starts from a proper field. Converting to
            // std::string makes the comparison look at the text; two const char pointers would be
            // compared by address.
            tippen(s.ed(f.feld), f.feld == std::string("EdZul1") ? "0" : f.feld == std::string("EdSatzKtg") ? "0.5" : "6000");
            QTest::keyClick(s.ed(f.feld), Qt::Key_Tab);
        }
    }
    // Nothing was saved in this test, so closing finds unsaved entries and asks; No discards them.
    MsgBox::queueAnswer(MsgBox::mrNo);
    schliesse(d);
}

// Wage rows stored before such figures were refused: the page says so in its red line and works
// out nothing from them; the generation names every employee and figure in one message and
// writes nothing.
TEST_F(LonDatTest, StoredFiguresOutOfRangeAreNamedOnThePageAndStopTheGeneration)
{
    // Both bad figures are written straight to the tables, past the checks of the fields, as the
    // page would refuse to take them.
    lohn(2, {{"MONATSLOHN", "-5000"}});
    anderer("UPDATE LONDATEN SET LON_ABZPNBU = 150 WHERE LON_MABID = 1");
    lauf(5, QDateTime(QDate(2025, 3, 31), QTime(8, 0)), {1, 2});
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    const Seite s(d, "TsLohn");
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 1));
    ASSERT_EQ(d->PC1->currentWidget(), s.w);
    EXPECT_TRUE(s.lbl("LblHinweis")->isVisible());
    EXPECT_TRUE(s.lbl("LblHinweis")->text().contains("Satz Unfallversicherung (NBU) 150.000 %")) << s.lbl("LblHinweis")->text().toStdString();
    // Here even the gross wage is withheld, unlike with a missing birth date: once a figure of the
    // row is out of range, no total is built on it.
    for (const char* e : {"EdBrutto", "EdAnsAhv", "EdAbzNbu", "EdAbzuege", "EdNetto"}) EXPECT_EQ(s.ed(e)->text(), "--") << e;
    MsgBox::clearShown();
    waehle(d, d->FindNode(TLonDatDlg::KLaufOffen, 5));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << "viewing asks nothing";
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    // The message comes up in the middle of the generation. An override cursor set for the work
    // has to be taken back on this early way out too, or the whole program would keep showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no busy cursor left behind";
    const QString m = MsgBox::shownTexts()[0];
    EXPECT_TRUE(m.contains("Anna: Satz Unfallversicherung (NBU) 150.000 %")) << m.toStdString();
    // Each entry names the employee, the figure and its value, so the user can find and mend it
    // without opening every wage page.
    EXPECT_TRUE(m.contains("Bruno: Monatslohn " + betrag("-5000.00"))) << m.toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN"), 0);
    EXPECT_TRUE(wert("SELECT LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = 5").isNull());
    EXPECT_EQ(d->FindNode(TLonDatDlg::KLaufOffen, 5)->childCount(), 0);
    EXPECT_TRUE(d->findChild<QPushButton*>("BtnGenerieren")->isEnabled());

    // Mended at another workstation: generated.
    anderer("UPDATE LONDATEN SET LON_ABZPNBU = 1.25 WHERE LON_MABID = 1");
    anderer("UPDATE LONDATEN SET LON_MONATSLOHN = 5000 WHERE LON_MABID = 2");
    MsgBox::clearShown();
    // Pressed again without choosing the run anew, so the mended figures have to be read from the
    // database at the click.
    QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LOLDATEN WHERE LOL_LGNID = 5"), 2);
    schliesse(d);
}

// A run in check that another workstation made after this window read its runs is named with the
// day and time it was made, whenever that was; none is made here.
TEST_F(LonDatTest, ANewRunFindsOneMadeElsewhereAndNamesItsDayAndTime)
{
    // The window is opened before the run is made, so its tree does not know the run and the check
    // for an existing one has to ask the database.
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    {
        // A connection of its own plays the other workstation. The run has to be committed before
        // the window's connection can see it, and the block ends the transaction before the test
        // goes on.
        auto andere = tdb->attach();
        zdb::Transaction tr(*andere);
        LonDatStore(tr).NeuerLaufEinmal(QDateTime(QDate(2025, 3, 28), QTime(14, 35)), {});
        tr.commit();
    }
    waehle(d, d->FindNode(TLonDatDlg::KLaeufe));
    MsgBox::clearShown();
    klick(d->findChild<QToolBar*>("ToolBar1"), d->findChild<QAction*>("BtnNeu"));
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    const QString m = MsgBox::shownTexts()[0];
    EXPECT_TRUE(m.contains("am 28.03.2025 um 14:35 Uhr den Lohnlauf <Monatslauf> angelegt")) << m.toStdString();
    // The date is a fixed day, so a wording that claims the run was made just now would be false.
    EXPECT_FALSE(m.contains("soeben"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM LGNDATEN"), 1) << "none made here";
    // Instead of making a second run, the window takes up the one it found and selects it.
    EXPECT_EQ(TLonDatDlg::NodeKind(d->TV1->currentItem()), TLonDatDlg::KLaufOffen);
    schliesse(d);
}

// The window's activation takes back no cursor it did not set: a busy cursor of another part of
// the program stays until that part ends it.
TEST_F(LonDatTest, ActivatingTheWindowLeavesACursorItDidNotSet)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Called directly, so the test does not depend on the window system handing out the
    // activation.
    d->FormActivate();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors form a stack. Taking back the one set here must leave it empty, which shows
    // that the activation added none of its own either.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    schliesse(d);
}
