/*
 * Brings up the main window for a test, works it through navigation clicks and takes it down
 * again. start() points the global folders to the temporary directory before it logs in; stop()
 * puts back the hooks that scripted dialogs replaced, then removes the windows. Both keep the
 * global MainForm and the member form equal.
 */
#include "support/MainWindowSupport.h"
#include "core/app/NavBar.h"
#include "core/app/PassWortDialog.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include "support/LoginSupport.h"
#include <QtCore/QDir>
#include <QtTest/QTest>

void LetItSettle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

bool SaveWindowShot(TMainForm& form, QWidget* child, const QString& file)
{
    form.show();
    // Inside an MDI area the child's parent is its frame, and the frame has to be maximized.
    if (child) (child->parentWidget() ? child->parentWidget() : child)->showMaximized();
    LetItSettle();
    return form.grab().save(file);
}

NavBarItem* NavItem(TMainForm& form, int nr) { return form.NB1 ? form.NB1->ItemByTag(nr) : nullptr; }

bool ClickNavItem(TMainForm& form, int nr)
{
    NavBarItem* item = NavItem(form, nr);
    if (!item || !item->isEnabled()) return false;
    item->Click();
    return true;
}

bool MainWindowForTests::start(const QString& name, const QString& password)
{
    CreateFmBldDlg();
    MainForm = form = new TMainForm();
    AktDataDir = dir.path() + "/user";
    PfadDB = dir.path() + "/shared";
    AktDokuDir = dir.path() + "/doku";
    QDir().mkpath(AktDataDir + "/User");
    QDir().mkpath(PfadDB + "/Profiles");
    TMainForm::RegisterZeltoForms();
    m_druck.emplace();
    return LoginThroughDialog(*form, name, password);
}

void MainWindowForTests::stop()
{
    TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
    TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
    // subWindowList() returns a list of its own, so deleting windows does not disturb the loop.
    if (form)
        for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
    m_druck.reset();
    delete form;
    MainForm = form = nullptr;
}
