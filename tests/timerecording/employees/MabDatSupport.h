/*
 * Builds the year tables before each test and hands out an activated employee window for the
 * helpers to drive. SetUp has to run first, because the window and the read-backs work on the
 * tables it creates. The pointer from oeffne is passed to the node helpers, which click in its
 * tree, and finally to schliesse. The read-backs go past the window to the database, so a value
 * still only typed does not show in them.
 */
#pragma once
// The employee window inside a main window on a fresh database with the week tables of 2026:
// opened with a click on its navigation item, nodes chosen with the mouse, and read-backs of
// week rows and employment periods as another workstation sees them.
#include "../absences/AbsenceSupport.h"
#include "platform/Decimal.h"
#include "support/TreeSupport.h"
#include "timerecording/employees/MabDatDialog.h"

class MabDatTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID IN (60, 61)");
        // One row covers 2000 to 2099, so a week of any tested year finds 40 company hours, which
        // make 8 hours a day over five days.
        anderer("INSERT INTO WOCDATEN (WOC_ID, WOC_SDATUM, WOC_EDATUM, WOC_STD) VALUES (1, '2000-01-01', '2099-12-31', 40)");
        // Opened after the UPDATE and before the table check, so that the check works with 2026.
        dm->IBQSys.open();
        DBZef->CheckZeitErfassTabellen(true, true);
        AutoSichern = false;
    }
    void TearDown() override
    {
        // Reset here as well, because a test may switch it on and the value outlives the fixture.
        AutoSichern = false;
        AbsenceTest::TearDown();
    }

    // Opens the window with one click on navigation item 6.
    TMabDatDlg* oeffne(bool schreibrecht = true)
    {
        form->resize(1400, 900);
        form->show();
        QCoreApplication::processEvents();
        Men[6].MenRw = schreibrecht;
        auto* d = haupt.open<TMabDatDlg>(6);
        EXPECT_NE(d, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so callers must test the
        // pointer themselves.
        if (!d) return nullptr;
        d->parentWidget()->showMaximized();
        QCoreApplication::processEvents();
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    void schliesse(TMabDatDlg* d)
    {
        QWidget* w = d->parentWidget() && d->parentWidget()->inherits("QMdiSubWindow") ? d->parentWidget() : d;
        w->close();
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deleteLater outside a running event loop. Do not
        // use d after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void waehle(TMabDatDlg* d, QTreeWidgetItem* n)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(n, nullptr);
        // The user opens the branches down to the node first.
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        d->TV1->scrollToItem(n);
        QCoreApplication::processEvents();
        ASSERT_TRUE(ClickNode(d->TV1, n)) << d->TV1->isVisible() << " " << d->TV1->width() << "x" << d->TV1->height()
                                          << " rect " << d->TV1->visualItemRect(n).y() << " " << d->TV1->visualItemRect(n).height()
                                          << " win " << d->width() << " pf " << PTreeFaktor << " pnl " << d->PnlTree->width() << " hidden " << n->isHidden() << " exp " << (n->parent() ? n->parent()->isExpanded() : true);
    }
    static QTreeWidgetItem* mabKnoten(TMabDatDlg* d, const QString& name)
    {
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it)
            if (TMabDatDlg::NodeKind(*it) == TMabDatDlg::KMitarbeiter && (*it)->text(0) == name) return *it;
        return nullptr;
    }
    static QTreeWidgetItem* kind(QTreeWidgetItem* mab, int k) { return TMabDatDlg::FindChild(mab, k); }
    Decimal soll(const QString& perNr, int kw)
    {
        // The table name is fixed, so kw is a week of 2026.
        return Decimal::parse(wert("SELECT ZEF_SOLLSTD FROM Z26DATEN WHERE ZEF_PERNR = ? AND ZEF_KW = ?", {perNr, kw}).toString());
    }
    QStringList perioden(int mabId)
    {
        QStringList r;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT ANS_PROZENT, ANS_SDATUM, ANS_EDATUM FROM ANSDATEN WHERE ANS_MABID = ? ORDER BY ANS_SDATUM");
        q.bind(0, mabId);
        for (q.open(); !q.eof(); q.next())
            r << q.field(0).toString() + " " + q.field(1).toDate().toString("dd.MM.yyyy") + " " +
                     (q.field(2).isNull() ? QString("offen") : q.field(2).toDate().toString("dd.MM.yyyy"));
        return r;
    }
};
