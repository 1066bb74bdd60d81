// The absence planner as a user works it: a department's month, new absences through the editor,
// moving along the row with a second workstation at work, rights, and the resource-plan print.
#include "AbsenceSupport.h"
#include "core/messages/MessAlgText.h"
#include "support/DateSupport.h"
#include "timerecording/absences/PrinterResDialog.h"
#include "timerecording/absences/ResDrucken.h"
#include "timerecording/absences/ResFabDialog.h"

namespace {

// Adds two departments with staff to the window. "Bau" has Anna and Bruno active and Dora
// inactive, so its planner has two rows; Carla is in "Büro" and serves as the one who must not
// appear there.
class ResDatTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        abteilung(1, "Bau");
        abteilung(2, "Büro");
        mitarbeiter(1, "Anna", 1);
        mitarbeiter(2, "Bruno", 1);
        mitarbeiter(3, "Carla", 2);
        mitarbeiter(4, "Dora", 1, {}, false);
        // Stands in for modal execution: the dialog is shown without blocking, and the test's own
        // function works it while it is visible. A result other than 0 from that function wins;
        // otherwise the dialog's own result counts, which is 0 when nobody closed it with another
        // one.
        TMainForm::ExecModal = [this](QDialog& dlg) {
            dlg.show();
            QCoreApplication::processEvents();
            const int r = dialog ? dialog(dlg) : 0;
            return r ? r : dlg.result();
        };
    }
    // The index is set before the signal is sent, so a handler that reads the box finds the new
    // department. An unknown name ends only this helper, and the test itself goes on.
    static void abteilungWaehlen(TResDatDlg* d, const QString& name)
    {
        const int i = d->CB0->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        d->CB0->setCurrentIndex(i);
        emit d->CB0->activated(i);
    }
    // A drag with the left button held, from one point of the planner to another.
    static void ziehen(TResDatDlg* d, const QPoint& von, const QPoint& nach)
    {
        QWidget* vp = d->Planner1->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, von);
        // The moves are built by hand so that each one states the left button as held. Four equal
        // steps are sent, and the last lands exactly on nach.
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = von + (nach - von) * i / 4;
            QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, nach);
    }
    // Rows count from 0 and days from 1: (1, 15) in June for "Bau" is Bruno on the 15th.
    static void zelleWaehlen(TResDatDlg* d, int pos, int tag)
    {
        QTest::mouseClick(d->Planner1->viewport(), Qt::LeftButton, {}, d->Planner1->cellRect(pos, tag).center());
    }
    // Set by a test before it opens a dialog. It runs inside the call that opens the dialog, so
    // the variables it captures by reference must still exist then. While it is empty, dialogs are
    // shown and left at once.
    std::function<int(QDialog&)> dialog;
};

// The seven absences try the edges of June: one reaches beyond both ends, one ends on the last
// day, one ends the day before the month begins, and one belongs to another department. The last
// two must not become planner items at all.
TEST_F(ResDatTest, ADepartmentsMonthShowsEveryOverlappingAbsenceAndItsHolidays)
{
    absenz(1, 1, 0, am(2026, 5, 20), am(2026, 7, 10, 17), "Ferien");   // spans June
    absenz(2, 1, 1, am(2026, 6, 3), am(2026, 6, 12, 17), "Krankheit");
    absenz(3, 1, 2, am(2026, 6, 10), am(2026, 6, 30, 17), "Unfall");    // ends on the last day
    absenz(4, 2, 0, am(2026, 5, 1), am(2026, 5, 31, 17));               // May only
    absenz(5, 2, 11, am(2026, 6, 15), am(2026, 6, 16, 17));             // background
    absenz(6, 3, 0, am(2026, 6, 1), am(2026, 6, 2, 17));                // other department
    absenz(7, 2, 15, am(2026, 6, 22), am(2026, 6, 22, 17));             // a type without a row
    anderer("INSERT INTO FETDATEN VALUES (1, 'Test', 8, 6, 0, 0, FALSE)");

    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    MonthPlanner* p = d->Planner1;
    // Two rows, because Dora is inactive and Carla is in the other department.
    ASSERT_EQ(p->positionCount(), 2);
    EXPECT_EQ(p->positionCaption(0), "   Anna");
    EXPECT_EQ(p->positionCaption(1), "   Bruno");
    EXPECT_EQ(p->cornerCaption(), "   " + MFormat.monthName(6, QLocale::LongFormat) + " 2026");
    for (int id : {1, 2, 3, 5, 7}) EXPECT_FALSE(p->itemRect(id).isEmpty()) << id;
    for (int id : {4, 6}) EXPECT_EQ(p->item(id), nullptr) << id;
    // Three absences share 10 to 12 June: three lanes, none sharing one.
    EXPECT_EQ(p->lanesOfRow(0), 3);
    // Compared as a set, so it stays open which absence gets which lane. Lane numbers begin at 1
    // when a row has overlaps.
    EXPECT_EQ(QSet<int>({p->laneOf(1), p->laneOf(2), p->laneOf(3)}), QSet<int>({1, 2, 3}));
    // The span is cut to the month shown: 20 May to 10 July becomes days 1 to 30.
    EXPECT_EQ(p->spanOf(*p->item(1)).first, 1);
    EXPECT_EQ(p->spanOf(*p->item(1)).last, 30);
    EXPECT_EQ(p->item(2)->color, QColor(255, 0, 0));   // Krankheit, stored as 255
    EXPECT_TRUE(p->item(5)->background);
    // The row was stored with the title "Typ 11", yet a background item shows no caption.
    EXPECT_TRUE(p->item(5)->caption.isEmpty());
    // With no settings row for type 15, black is the colour to fall back on.
    EXPECT_EQ(p->item(7)->color, QColor(Qt::black));
    // The holiday has year 0 and so applies in every year. It colours 8 June in both employees'
    // rows, while the 9th, an ordinary Tuesday, has no cell colour of its own.
    EXPECT_EQ(p->cellColor(0, 8), QColor(0, 0, 255));    // the holiday colour of type 5
    EXPECT_EQ(p->cellColor(1, 8), QColor(0, 0, 255));
    EXPECT_FALSE(p->cellColor(0, 9).isValid());

    // Month bar: the first month has no earlier one.
    monat(d, 2016, 1);
    EXPECT_FALSE(d->BtnLeft->isEnabled());
    klick(d->ToolBar1, d->BtnRight);
    EXPECT_EQ(d->AktMonat, 2);
    EXPECT_TRUE(d->BtnLeft->isEnabled());

    // A department without active employees.
    abteilung(3, "Leer");
    mitarbeiter(9, "Ehemalig", 3, {}, false);
    abteilung(4, "Nur Ehemalige");
    // Department 4 was inserted while the planner was open, so its name is added to the box by
    // hand for abteilungWaehlen to find it. With nobody to list, the planner is disabled and a
    // placeholder takes the first row.
    d->CB0->addItem("Nur Ehemalige");
    abteilungWaehlen(d, "Nur Ehemalige");
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(p->positionCaption(0), "kein Mitarbeiter");
}

// Runs the editor twice from the same cell. The first round cancels and must leave the table
// empty; the second tries an end before the start, corrects it and confirms.
TEST_F(ResDatTest, ANewAbsenceIsStoredOnlyWhenTheEditorIsConfirmedWithAnEndAfterItsStart)
{
    // The editor's idea of now is pinned to a time before the new absence, so what it shows does
    // not depend on the day the test runs.
    TAbsPlannerItemEditForm::Jetzt = [] { return QDateTime(QDate(2026, 6, 1), QTime(9, 0)); };
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);

    // Counts the editors opened and tells the two rounds apart. The checks after each trigger also
    // prove that the function below really ran.
    int runde = 0;
    dialog = [&](QDialog& dlg) {
        auto* f = qobject_cast<TAbsPlannerItemEditForm*>(&dlg);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        ++runde;
        EXPECT_EQ(f->windowTitle(), "Absenzdaten bearbeiten");
        // The day comes from the selected cell, and 8:00 to 17:00 are the hours a new absence
        // starts with. Both rounds check this, so nothing may carry over from the cancelled one.
        EXPECT_EQ(f->StartDate->date(), QDate(2026, 6, 15));
        EXPECT_EQ(f->StartTime->time(), QTime(8, 0));
        EXPECT_EQ(f->EndTime->time(), QTime(17, 0));
        EXPECT_TRUE(f->WarningPanel->isHidden());
        if (runde == 1) {
            klick(f->BtnAbbrechen);
            return f->result();
        }
        // An end before the start is refused and the editor stays open.
        f->EndDate->setDate(QDate(2026, 6, 12));
        MsgBox::clearShown();
        klick(f->BtnOk);
        // A cancelled dialog also has result 0, so only this together with the visibility check
        // below shows that the editor is still open.
        EXPECT_EQ(f->result(), 0);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("vor ihrem Beginn"));
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN"), 0);
        f->EndDate->setDate(QDate(2026, 6, 19));
        // Only the type is chosen here. The stored title "Krankheit" checked further down has to
        // follow from it.
        f->CBAbsTyp->setCurrentIndex(f->CBAbsTyp->findText("Krankheit"));
        f->Notes->setFocus();
        QTest::keyClicks(f->Notes, "Grippe");
        klick(f->BtnOk);
        return f->result();
    };
    zelleWaehlen(d, 1, 15);
    d->MnuEinfuegen->trigger();
    EXPECT_EQ(runde, 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN"), 0);

    zelleWaehlen(d, 1, 15);
    d->MnuEinfuegen->trigger();
    EXPECT_EQ(runde, 2);
    // Fatal when it fails, because the reads below have no WHERE and depend on there being exactly
    // one row.
    ASSERT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN"), 1);
    // Row 1 of the planner is Bruno, whose MAB_ID is 2.
    EXPECT_EQ(wert("SELECT ABS_MABID FROM ABSDATEN").toInt(), 2);
    EXPECT_EQ(wert("SELECT ABS_TYP FROM ABSDATEN").toInt(), 1);
    EXPECT_EQ(wert("SELECT ABS_TITEL FROM ABSDATEN").toString(), "Krankheit");
    EXPECT_EQ(wert("SELECT ABS_TEXT FROM ABSDATEN").toString(), "Grippe");
    EXPECT_EQ(wert("SELECT ABS_START FROM ABSDATEN").toDateTime(), am(2026, 6, 15));
    EXPECT_EQ(wert("SELECT ABS_ENDE FROM ABSDATEN").toDateTime(), am(2026, 6, 19, 17));
    // The program chose the id, so it is read back. The bar must be on the planner without the
    // month being chosen again.
    const int id = int(wert("SELECT ABS_ID FROM ABSDATEN").toInt());
    EXPECT_FALSE(d->Planner1->itemRect(id).isEmpty());
}

// The planner keeps working with the rows it loaded when the month was chosen. Each part changes
// one row behind its back and then drags the bar it still shows: first a deleted row, then one
// changed in another column, then one changed in the very columns the move writes.
TEST_F(ResDatTest, MovingAnAbsenceThatAnotherWorkstationDeletedOrChangedWritesNothing)
{
    absenz(1, 1, 0, am(2026, 6, 3), am(2026, 6, 5, 17));
    absenz(2, 2, 0, am(2026, 6, 8), am(2026, 6, 9, 17));
    absenz(3, 2, 1, am(2026, 6, 22), am(2026, 6, 23, 17));
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    // Width of one day in pixels, taken from the left edges of days 1 and 2. A drag by 2 * tag
    // therefore moves a bar by two days.
    const int tag = d->Planner1->cellRect(0, 2).left() - d->Planner1->cellRect(0, 1).left();

    // Deleted meanwhile: the message, no row comes back, the planner no longer shows it.
    anderer("DELETE FROM ABSDATEN WHERE ABS_ID = 1");
    MsgBox::clearShown();
    ziehen(d, mitte(d, 1), mitte(d, 1) + QPoint(2 * tag, 0));
    EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("gelöscht")) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN WHERE ABS_ID = 1"), 0);
    EXPECT_EQ(d->Planner1->item(1), nullptr);

    // Notes changed meanwhile: the move writes only the dates, both changes stay.
    anderer("UPDATE ABSDATEN SET ABS_TEXT = 'Arzt' WHERE ABS_ID = 2");
    MsgBox::clearShown();
    ziehen(d, mitte(d, 2), mitte(d, 2) + QPoint(2 * tag, 0));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    // Two days to the right turn 8 to 9 June into 10 to 11 June, with the hours 8:00 and 17:00
    // kept.
    EXPECT_EQ(wert("SELECT ABS_START FROM ABSDATEN WHERE ABS_ID = 2").toDateTime(), am(2026, 6, 10));
    EXPECT_EQ(wert("SELECT ABS_ENDE FROM ABSDATEN WHERE ABS_ID = 2").toDateTime(), am(2026, 6, 11, 17));
    EXPECT_EQ(wert("SELECT ABS_TEXT FROM ABSDATEN WHERE ABS_ID = 2").toString(), "Arzt");
    EXPECT_EQ(d->Planner1->spanOf(*d->Planner1->item(2)).first, 10);

    // Dates changed meanwhile: X-3, the other workstation's dates stay.
    anderer("UPDATE ABSDATEN SET ABS_START = ?, ABS_ENDE = ? WHERE ABS_ID = 3", {am(2026, 6, 24), am(2026, 6, 25, 17)});
    MsgBox::clearShown();
    // The bar is still drawn at the 22nd, so this drag aims at the 19th, while the table already
    // says the 24th.
    ziehen(d, mitte(d, 3), mitte(d, 3) - QPoint(3 * tag, 0));
    EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("X-3")) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(wert("SELECT ABS_START FROM ABSDATEN WHERE ABS_ID = 3").toDateTime(), am(2026, 6, 24));
    // After the refusal the bar stands at the stored 24th, neither at the old 22nd nor at the 19th
    // it was dragged to.
    EXPECT_EQ(d->Planner1->spanOf(*d->Planner1->item(3)).first, 24);
}

TEST_F(ResDatTest, AnAbsenceEditedWhileAnotherWorkstationDeletedItIsNotWrittenBack)
{
    absenz(1, 1, 0, am(2026, 6, 3), am(2026, 6, 5, 17));
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    dialog = [&](QDialog& dlg) {
        auto* f = qobject_cast<TAbsPlannerItemEditForm*>(&dlg);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        EXPECT_EQ(f->StartDate->date(), QDate(2026, 6, 3));
        // The row disappears after the editor has loaded it and before OK is pressed, which is the
        // moment this test is about.
        anderer("DELETE FROM ABSDATEN WHERE ABS_ID = 1");
        f->Notes->setFocus();
        QTest::keyClicks(f->Notes, "neu");
        // Cleared just before OK, so the text found below must come from the attempt to save.
        MsgBox::clearShown();
        klick(f->BtnOk);
        EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("gelöscht"));
        return f->result();
    };
    QTest::mouseDClick(d->Planner1->viewport(), Qt::LeftButton, {}, mitte(d, 1));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN"), 0);
    // The planner must drop the bar too, not only leave the table alone.
    EXPECT_EQ(d->Planner1->item(1), nullptr);
}

// Tries each way to change an absence in turn: dragging, the editor, and the insert and delete
// entries. The single row is checked once at the end, so any of them that wrote something would
// show there.
TEST_F(ResDatTest, WithoutTheWriteRightNothingCanBeInsertedMovedOrEdited)
{
    absenz(1, 1, 0, am(2026, 6, 3), am(2026, 6, 5, 17));
    TResDatDlg* d = oeffnePlaner(false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Resourcenplanung (RO)");
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    EXPECT_FALSE(d->MnuEinfuegen->isVisible());
    EXPECT_FALSE(d->MnuLoeschen->isVisible());
    EXPECT_FALSE(d->Planner1->dragEnabled());
    const int tag = d->Planner1->cellRect(0, 2).left() - d->Planner1->cellRect(0, 1).left();
    // The drag is made even though dragging is reported as off. Its effect would show in ABS_START
    // at the end.
    ziehen(d, mitte(d, 1), mitte(d, 1) + QPoint(3 * tag, 0));
    int gezeigt = 0;
    // The editor still opens for reading. Its fields are disabled, and pressing OK must write
    // nothing.
    dialog = [&](QDialog& dlg) {
        auto* f = qobject_cast<TAbsPlannerItemEditForm*>(&dlg);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        ++gezeigt;
        for (QWidget* w : std::initializer_list<QWidget*>{f->CBAbsTyp, f->StartDate, f->StartTime, f->EndDate, f->EndTime, f->Notes})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        klick(f->BtnOk);
        return f->result();
    };
    QTest::mouseDClick(d->Planner1->viewport(), Qt::LeftButton, {}, mitte(d, 1));
    EXPECT_EQ(gezeigt, 1);
    // The entries are hidden, but triggering them directly must also leave the row as it is.
    d->MnuEinfuegen->trigger();
    d->MnuLoeschen->trigger();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN"), 1);
    EXPECT_EQ(wert("SELECT ABS_START FROM ABSDATEN").toDateTime(), am(2026, 6, 3));
}

// Both absences cover the same days in different rows, so only the selection can decide which one
// goes. The selected item is identified by its ABS_ID.
TEST_F(ResDatTest, DeleteRemovesTheSelectedAbsence)
{
    absenz(1, 1, 0, am(2026, 6, 3), am(2026, 6, 5, 17));
    absenz(2, 2, 0, am(2026, 6, 3), am(2026, 6, 5, 17));
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    QTest::mouseClick(d->Planner1->viewport(), Qt::LeftButton, {}, mitte(d, 2));
    EXPECT_EQ(d->Planner1->selectedItem(), 2);
    d->MnuLoeschen->trigger();
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN WHERE ABS_ID = 2"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ABSDATEN WHERE ABS_ID = 1"), 1);
}

TEST_F(ResDatTest, ThePrintStacksOverlappingAbsencesInLanesAndBreaksAfterTenRows)
{
    // Together with Anna and Bruno this makes twelve rows. Ten fit on a page, so Zeta 18 and Zeta
    // 19 go to the second.
    for (int i = 10; i < 20; ++i) mitarbeiter(i, QString("Zeta %1").arg(i), 1);   // 12 active in "Bau"
    absenz(1, 1, 0, am(2026, 5, 20), am(2026, 7, 10, 17), "Ferien");
    absenz(2, 1, 1, am(2026, 6, 3), am(2026, 6, 12, 17), "Krankheit");
    absenz(3, 1, 2, am(2026, 6, 10), am(2026, 6, 30, 17), "Unfall");
    absenz(4, 2, 3, am(2026, 6, 3), am(2026, 6, 4, 17), "Militär");
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 6);
    dialog = [&](QDialog& dlg) {
        auto* p = qobject_cast<TPrinterResDlg*>(&dlg);
        EXPECT_NE(p, nullptr);
        if (!p) return 0;
        // The print form has to take over the month, the number of rows and the department from
        // the planner.
        EXPECT_EQ(p->AktJa, 2026);
        EXPECT_EQ(p->AktMo, 6);
        EXPECT_EQ(p->AnzRes, 12);
        EXPECT_EQ(p->Titel, "Abteilung Bau");
        klick(p->BtnVorschau);
        return p->result();
    };
    klick(d->ToolBar1, d->BtnDrucken);
    PrintPreview& pp = PreviewLog::pp();
    ASSERT_EQ(pp.totalPages(), 2);
    for (int seite = 1; seite <= 2; ++seite) {
        SCOPED_TRACE(seite);
        EXPECT_NE(PreviewLog::find("Resourcenplanung Abteilung Bau", seite), nullptr);
        EXPECT_NE(PreviewLog::find("Ferien", seite), nullptr);   // the legend
        EXPECT_NE(PreviewLog::find(MFormat.monthName(6, QLocale::LongFormat) + " 2026", seite), nullptr);
    }
    EXPECT_EQ(PreviewLog::pageOf("   Anna"), 1);
    EXPECT_EQ(PreviewLog::pageOf("   Zeta 19"), 2);

    // Anna's row: three bars in three lanes, one above the other; Bruno's one bar in the middle.
    const int U = RandUnten;
    // Height of one printed row: ten rows share the space, and the first starts at 400. If U were
    // 2700, q would be 200 and Bruno's row would start at 600.
    const double q = (U - 700) / 10.0;
    // Finds the bars of one row on page 1 by their colour and by lying wholly inside that row. The
    // height limit leaves out rectangles that fill the row from top to bottom.
    auto balken = [&](int zeile, const QColor& farbe) {
        QList<QRect> out;
        for (const auto& r : pp.rectLog())
            if (r.page == 1 && r.color == farbe && r.rect.top() >= 400 + zeile * q && r.rect.bottom() < 400 + (zeile + 1) * q &&
                r.rect.height() < q - 1)
                out << r.rect;
        return out;
    };
    const QList<QRect> ferien = balken(0, QColor(0, 192, 0)), krank = balken(0, QColor(255, 0, 0)),
                       unfall = balken(0, QColor(255, 128, 0));
    // These checks are fatal because the first element of each list is used below.
    ASSERT_EQ(ferien.size(), 1);
    ASSERT_EQ(krank.size(), 1);
    ASSERT_EQ(unfall.size(), 1);
    // Sorted, so the test does not fix which absence lies on top, only that the three tops differ.
    QList<int> oben{ferien[0].top(), krank[0].top(), unfall[0].top()};
    std::sort(oben.begin(), oben.end());
    EXPECT_LT(oben[0], oben[1]);
    EXPECT_LT(oben[1], oben[2]);
    EXPECT_EQ(oben[0], int(400 + 5));   // three lanes: top offset 5
    // Goes through all pairs and leaves out a bar compared with itself. Two different bars cannot
    // be skipped as equal, since their tops were just shown to differ.
    for (const QRect& a : {ferien[0], krank[0], unfall[0]})
        for (const QRect& b : {ferien[0], krank[0], unfall[0]})
            if (a != b) EXPECT_FALSE(a.intersects(b));
    const QList<QRect> militaer = balken(1, QColor(128, 128, 0));
    ASSERT_EQ(militaer.size(), 1);
    // A bar without overlap starts a quarter of the row height down. With q = 200 that is 400 +
    // 200 + 50 = 650.
    EXPECT_EQ(militaer[0].top(), int(400 + q + q / 4));
}

// Checks the lane calculation by itself, without window or database. Lane 0 means that a bar needs
// no lane and keeps the middle of the row; real lanes count from 1. A row without overlaps reports
// one lane.
TEST(ResSpurenTest, LanesAreAsManyAsTheGreatestOverlapAndNeverShared)
{
    // One case: the bars of a row, the number of lanes expected for it, and the lane of each bar
    // in the order given.
    struct Fall {
        const char* warum;
        std::vector<ResBalken> balken;
        int spuren;
        std::vector<int> erwartet;
    };
    // Both days belong to the bar, so 1 to 5 and 5 to 9 overlap on day 5, while 1 to 5 and 6 to 9
    // do not.
    auto b = [](int von, int bis, bool hg = false) { return ResBalken{von, bis, Qt::red, hg}; };
    // In the case with one long bar, 1 to 20 takes lane 1 and 2 to 5 takes lane 2. By day 10 lane
    // 2 is free again, so 10 to 12 takes it as well, and two lanes suffice for three bars.
    const Fall faelle[] = {
        {"one bar: no lanes", {b(1, 5)}, 1, {0}},
        {"two apart: no lanes", {b(1, 5), b(6, 9)}, 1, {0, 0}},
        {"two overlapping", {b(1, 5), b(5, 9)}, 2, {1, 2}},
        {"three on one day", {b(1, 30), b(3, 12), b(10, 30)}, 3, {1, 2, 3}},
        // A long one with two that do not meet: two lanes are enough (the count of a bar's
        // overlaps would ask for three).
        {"long with two apart", {b(1, 20), b(2, 5), b(10, 12)}, 2, {1, 2, 2}},
        {"a lone bar beside an overlap keeps the middle", {b(1, 3), b(2, 4), b(20, 25)}, 2, {1, 2, 0}},
        {"background bars take no lane", {b(1, 30, true), b(2, 4), b(3, 6)}, 2, {0, 1, 2}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        // No case expects 0, so the count has to be written by the call.
        int n = 0;
        EXPECT_EQ(ResSpuren(f.balken, &n), f.erwartet);
        EXPECT_EQ(n, f.spuren);
    }
}

TEST_F(ResDatTest, TheColourLegendShowsTheNineTypesOfTheSettings)
{
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    // Proves that the dialog opened. Without it, a button that did nothing would pass, as the
    // checks inside would never run.
    bool gezeigt = false;
    dialog = [&](QDialog& dlg) {
        auto* f = qobject_cast<TResFabDlg*>(&dlg);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        gezeigt = true;
        EXPECT_EQ(f->windowTitle(), "Farbinfo");
        EXPECT_EQ(f->Ed[0]->text(), "Ferien");      // "Absenztext 1 :" is type 0
        EXPECT_EQ(f->Ed[8]->text(), "Diverses");
        // The same red that the planner gives to a bar of type 1.
        EXPECT_EQ(f->Farbe[1]->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_TRUE(f->Ed[0]->isReadOnly());
        klick(f->BtnBeenden);
        return f->result();
    };
    klick(d->ToolBar1, d->BtnFarbe);
    EXPECT_TRUE(gezeigt);
}

} // namespace

#include "FirmFiller.h"
#include "timerecording/absences/PrinterResDialog.h"
#include <QtGui/QPainter>

namespace {

// A picture of the planner on firm-scale data (200 staff, ten years of absences), opened from its
// navigation item in the main window, for a look by eye: run under Xvfb with ZELTO_SHOT set to the
// file to write (skipped otherwise).
TEST_F(AbsenceTest, ScreenshotOfThePlannerOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    // Leaves the test here, before the costly filling of the database.
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    firm::FirmFiller(tdb->path()).fill(firm::Staff | firm::Absences);
    // Department 1 is emptied first and then given up to 60 active employees, the ones with the
    // lowest ids. Without the first statement its earlier staff would come on top of those.
    anderer("UPDATE MABDATEN SET MAB_GRPID = 2 WHERE MAB_GRPID = 1");
    anderer("UPDATE MABDATEN SET MAB_GRPID = 1 WHERE MAB_ID IN "
            "(SELECT FIRST 60 MAB_ID FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_ID)");
    DBMab->IBQAGrp.open();
    form->show();
    form->setMinimumSize(1560, 960);
    QCoreApplication::processEvents();
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    d->parentWidget()->showMaximized();
    // The name comes from the filled data, so it is looked up by id.
    const int i = d->CB0->findText(wert("SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = 1").toString());
    d->CB0->setCurrentIndex(i);
    emit d->CB0->activated(i);
    const QDate heute = QDate::currentDate();
    monat(d, heute.year(), heute.month());
    // Gives timers and repaints about 400 ms (20 times 20 ms) to finish before the window is
    // captured.
    for (int k = 0; k < 20; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    ASSERT_TRUE(form->grab().save(datei));
    const QString druck = qEnvironmentVariable("ZELTO_SHOT_PRINT");
    if (!druck.isEmpty()) {
        PreviewLog::pp().setPrintableAreaOverride(std::nullopt);   // the printer's own area, landscape
        // This test uses the plain fixture, which has no dialog function, so it installs its own
        // handling of modal dialogs.
        TMainForm::ExecModal = [&](QDialog& dlg) {
            dlg.show();
            if (auto* p = qobject_cast<TPrinterResDlg*>(&dlg)) klick(p->BtnVorschau);
            return dlg.result();
        };
        klick(d->ToolBar1, d->BtnDrucken);
        PrintPreview& pp = PreviewLog::pp();
        // At scale 0.5 the image has room for a page of 2970 by 2100 units.
        QImage bild(1485, 1050, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        pp.renderPage(maler, 1, 0.5);
        // Painting is ended before the image is saved.
        maler.end();
        EXPECT_TRUE(bild.save(druck));
    }
    const QString feiertage = qEnvironmentVariable("ZELTO_SHOT_FET");
    if (!feiertage.isEmpty()) {
        // Replaces the handler again, because the tool-bar button below opens the holiday editor,
        // which is captured while it is shown.
        TMainForm::ExecModal = [&](QDialog& dlg) {
            dlg.show();
            for (int k = 0; k < 10; ++k) {
                QCoreApplication::processEvents();
                QTest::qWait(20);
            }
            EXPECT_TRUE(dlg.grab().save(feiertage));
            return 0;
        };
        klick(d->ToolBar1, d->BtnFeiertag);
    }
}

} // namespace

// Opens the same absence twice. The first round types an impossible date and cancels, the second
// types a valid one and confirms.
TEST_F(ResDatTest, AnEndDateTypedOverTheShownOneIsStoredWhole)
{
    TAbsPlannerItemEditForm::Jetzt = [] { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); };
    absenz(1, 1, 0, am(2026, 12, 7), am(2026, 12, 10, 17));
    TResDatDlg* d = oeffnePlaner();
    ASSERT_NE(d, nullptr);
    abteilungWaehlen(d, "Bau");
    monat(d, 2026, 12);
    int runde = 0;
    dialog = [&](QDialog& dlg) {
        auto* f = qobject_cast<TAbsPlannerItemEditForm*>(&dlg);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        ++runde;
        // Checked in both rounds: the date refused in the first must not turn up in the second.
        EXPECT_EQ(f->EndDate->date(), QDate(2026, 12, 10));
        if (runde == 1) {
            // A bad date keeps the editor open with X-97; nothing is stored.
            MsgBox::clearShown();
            TypeOverDate(f->EndDate, "32.12.2026");
            klick(f->BtnOk);
            EXPECT_TRUE(f->isVisible());
            // The expected message is built from its number and the text as typed, so the bad
            // entry must be quoted unchanged.
            EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(97, "32.12.2026"));
            klick(f->BtnAbbrechen);
            return f->result();
        }
        // Real keys over the selected date: the new day is taken, not the old one.
        TypeOverDate(f->EndDate, "11.12.2026");
        // Read before OK is pressed, so the field itself must already hold the typed date.
        EXPECT_EQ(f->EndDate->date(), QDate(2026, 12, 11));
        klick(f->BtnOk);
        return f->result();
    };
    QTest::mouseDClick(d->Planner1->viewport(), Qt::LeftButton, {}, mitte(d, 1));
    EXPECT_EQ(wert("SELECT ABS_ENDE FROM ABSDATEN WHERE ABS_ID = 1").toDateTime(), am(2026, 12, 10, 17));
    QTest::mouseDClick(d->Planner1->viewport(), Qt::LeftButton, {}, mitte(d, 1));
    EXPECT_EQ(runde, 2);
    // Only the date was typed, and the end time of 17:00 stays.
    EXPECT_EQ(wert("SELECT ABS_ENDE FROM ABSDATEN WHERE ABS_ID = 1").toDateTime(), am(2026, 12, 11, 17));
}
