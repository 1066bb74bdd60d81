/*
 * Sets up the global data modules, the main form and the menu flags on top of Dm1Test, and takes
 * them down again in reverse. A test usually calls open(), then select() to bring up a list, then
 * type() or pick() on its grid. sql() and addRate() write straight to the database, past the
 * window, and dbValue() reads from it. The window is reached through the main form, so open()
 * depends on everything SetUp has put in place.
 */
#pragma once
// The definitions editor inside a main window on a fresh database, with helpers that act as a
// user in its grid and write rows as another workstation would.
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/definitions/DefDatDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessDefText.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTreeWidget>

class DefTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        // Both modules take *dm, so they can be made only after the base SetUp, and TearDown
        // deletes them before the base one runs.
        DBMab = new TDBMab(*dm);
        DBPro = new TDBPro(*dm);
        MainForm = form = new TMainForm();
        // A temporary directory for each test, removed together with the fixture.
        AktDataDir = dataDir.path();
        TMainForm::RegisterZeltoForms();
        Men[27].MenRo = true;
        Men[27].MenRw = true;
        AutoSichern = true;
    }
    void TearDown() override
    {
        // The windows go first, while the main form and the data modules still exist.
        // subWindowList() returns a list by value, so deleting inside the loop does not disturb
        // the iteration.
        for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
        delete MainForm;
        MainForm = form = nullptr;
        delete DBPro;
        DBPro = nullptr;
        delete DBMab;
        DBMab = nullptr;
        Dm1Test::TearDown();
    }
    // Opens the window through its navigation number, as the item does.
    TDefDatDlg* open()
    {
        form->LadeForm(27);
        // The window is searched for by type among the subwindows; nullptr means that it did not
        // open. FormActivate() is called directly, so its work is done before the test gets the
        // window.
        for (QMdiSubWindow* s : form->Mdi()->subWindowList())
            if (auto* d = qobject_cast<TDefDatDlg*>(s->widget())) {
                d->FormActivate();
                return d;
            }
        return nullptr;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
    // type().
    static void select(TDefDatDlg* d, int code)
    {
        QTreeWidgetItem* n = d->FindNode(code);
        ASSERT_NE(n, nullptr) << code;
        d->SelectNode(n);
    }
    // Types into a cell through its editor and ends the edit with Enter.
    static void type(TDefDatDlg* d, int col, int row, const QString& text)
    {
        StringGrid* g = d->SgDat;
        g->setCurrentCell(row, col);
        // This helper takes the column first, Qt takes the row first. edit() creates the line edit
        // inside the viewport, where findChild() then finds it.
        g->edit(g->model()->index(row, col));
        auto* ed = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(ed, nullptr) << "no editor in " << col << "/" << row;
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();
        // processEvents() does not deliver deferred deletions. Sending them here removes the
        // closed editor, so that the next type() cannot find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The grid row whose name is `name`, -1 when none.
    static int rowOf(TDefDatDlg* d, const QString& name)
    {
        // Row 0 is the header; cell() takes the column first, so this compares column 1.
        for (int r = 1; r < d->SgDat->rowCount(); ++r)
            if (d->SgDat->cell(1, r) == name) return r;
        return -1;
    }
    static void pick(TDefDatDlg* d, int row) { d->SgDat->setCurrentCell(row, 1); }

    // ---- another workstation
    void sql(const QString& s, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, s, p); }
    zdb::Value dbValue(const QString& s, const std::vector<zdb::Value>& p = {}) { return testdb::wert(*db, s, p); }
    void addRate(int id, const QString& name, const QString& ansatz)
    {
        sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (?, ?, ?)", {id, name, Decimal::parse(ansatz)});
    }

    TMainForm* form = nullptr;
    QTemporaryDir dataDir;
};
