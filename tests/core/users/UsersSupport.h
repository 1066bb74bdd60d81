/*
 * Gives each test a main window, a temporary data folder and the users window, and lets it act
 * through the same widgets a user would touch. A test usually writes groups and users with
 * addGroup() and addUser(), logs in, calls open() and passes the returned window to the static
 * helpers. The main window lives from SetUp to TearDown, so pointers to windows and tree nodes
 * must not be kept beyond that.
 */
#pragma once
// The users window inside a main window on a fresh database, with helpers that act as a user.
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/app/PassWortDialog.h"
#include "core/users/SegDatDialog.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/LoginSupport.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <set>

class UsersTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        // The global MainForm and the fixture's form point to the same object, which is why
        // TearDown deletes it once and clears both.
        MainForm = form = new TMainForm();
        AktDataDir = dataDir.path();
        TMainForm::RegisterZeltoForms();
    }
    void TearDown() override
    {
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        // subWindowList() returns a copy of the list, so deleting the windows does not disturb the
        // loop. They go while the main window still exists.
        for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
        delete MainForm;
        MainForm = form = nullptr;
        Dm1Test::TearDown();
    }

    // Logs in through the dialog; returns whether it succeeded.
    bool loginWith(const QString& name, const QString& password) { return LoginThroughDialog(*form, name, password); }

    // Opens the window through its navigation number, as the item does.
    TSegDatDlg* open()
    {
        form->LadeForm(3);
        // Takes the first users window found in the MDI area; without one the result is null,
        // which the test can assert on.
        for (QMdiSubWindow* s : form->Mdi()->subWindowList())
            if (auto* d = qobject_cast<TSegDatDlg*>(s->widget())) return d;
        return nullptr;
    }
    bool closeWindow(TSegDatDlg* d)
    {
        // Inside the MDI area the parent is the frame around the dialog, so the frame is closed
        // with it. The result is false when the window refuses to close.
        QWidget* w = d->parentWidget() ? d->parentWidget() : d;
        return w->close();
    }

    // Rows written straight into the database (another workstation, or test set-up).
    int addGroup(int id, const QString& name, const std::set<int>& read, const std::set<int>& write)
    {
        testdb::gruppe(*db, id, name, read, write);
        return id;
    }
    // The group is a database value rather than an int, so that a null can stand for a user
    // without a group.
    void addUser(int id, const QString& name, const QString& password, const zdb::Value& group, const QString& perNr = {})
    {
        testdb::benutzer(*db, id, name, password, group, perNr);
    }
    zdb::Value dbValue(const QString& sql, const std::vector<zdb::Value>& params = {}) { return testdb::wert(*db, sql, params); }
    int dbCount(const QString& sql, const std::vector<zdb::Value>& params = {}) { return int(testdb::anzahl(*db, sql, params)); }

    // ---- acting in the window
    static void select(TSegDatDlg* d, int kind, int data = -1)
    {
        QTreeWidgetItem* n = d->FindNode(kind, data);
        // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_NE(n, nullptr) << kind << "/" << data;
        d->SelectNode(n);
    }
    static QTreeWidgetItem* groupNode(TSegDatDlg* d, const QString& name)
    {
        // Walks the whole tree at every depth. The kind is compared as well as the name, so a user
        // called like the group is not taken for it.
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it)
            if (TSegDatDlg::NodeKind(*it) == TSegDatDlg::KGruppe && (*it)->text(0) == name) return *it;
        return nullptr;
    }
    static QTreeWidgetItem* userNode(TSegDatDlg* d, const QString& name)
    {
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it)
            if (TSegDatDlg::NodeKind(*it) == TSegDatDlg::KBenutzer && (*it)->text(0) == name) return *it;
        return nullptr;
    }
    static void type(QLineEdit* ed, const QString& text)
    {
        // Without the selection the new text would be inserted into the old. Real key events also
        // raise textEdited, which setText() would not.
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }
    // The rights node of navigation group k under a group node.
    static QTreeWidgetItem* bereich(QTreeWidgetItem* group, int k)
    {
        for (int i = 0; i < group->childCount(); ++i)
            if (TSegDatDlg::NodeData(group->child(i)) == k) return group->child(i);
        return nullptr;
    }
    // The grid row of navigation number n (-1 when absent).
    static int rowOf(TSegDatDlg* d, int n)
    {
        // Starts at 1, so row 0 is never returned; column 4 holds the navigation number.
        for (int r = 1; r < d->Sg1->rowCount(); ++r)
            if (d->Sg1->cellInt(4, r) == n) return r;
        return -1;
    }
    // A click on a check box of the rights grid.
    static void clickBox(TSegDatDlg* d, int col, int row)
    {
        // Takes the opposite of the present state, sets it and hands the same value to the
        // window's handler: a ticked box is cleared and the handler gets false.
        const bool now = !d->Sg1->isChecked(col, row);
        d->Sg1->setChecked(col, row, now);
        d->Sg1CheckBoxClick(col, row, now);
    }
    // Sets the rights of the selected group on every navigation item: read, write or neither.
    static void setRights(TSegDatDlg* d, QTreeWidgetItem* group, const std::set<int>& read, const std::set<int>& write)
    {
        // The two sets describe the full target, so a number in neither loses both rights. Only
        // boxes that differ are clicked: with read {7} and write {}, a row 7 with both ticked gets
        // one click, in column 2. The write box is looked at after the read click, so a change
        // made by that click is taken into account.
        for (int i = 0; i < group->childCount(); ++i) {
            ASSERT_TRUE(d->SelectNode(group->child(i)));
            for (int r = 1; r < d->Sg1->rowCount(); ++r) {
                const int n = d->Sg1->cellInt(4, r);
                if (n <= 0) continue;
                if (d->Sg1->isChecked(1, r) != bool(read.count(n))) clickBox(d, 1, r);
                if (d->Sg1->isChecked(2, r) != bool(write.count(n))) clickBox(d, 2, r);
            }
        }
    }
    static void chooseGroup(TSegDatDlg* d, const QString& name)
    {
        const int i = d->CbSegId->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        d->CbSegId->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so
        // it is emitted by hand.
        emit d->CbSegId->activated(i);
    }
    QStringList shownRightsItems() const
    {
        QStringList out;
        // Keeps the order of the navigation bar and leaves out separators, hidden items and items
        // whose tag is not positive.
        for (NavBarItem* it : form->NB1->Items())
            if (!it->IsSeparator() && it->Shown() && it->Tag() > 0) out << it->Name();
        return out;
    }

    TMainForm* form = nullptr;
    // Created with the fixture, so its path is ready in SetUp; the folder is removed when the
    // fixture is destroyed.
    QTemporaryDir dataDir;
};
