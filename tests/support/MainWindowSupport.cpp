#include "support/MainWindowSupport.h"
#include "core/app/PassWortDialog.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include "support/LoginSupport.h"
#include <QtCore/QDir>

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
    if (form)
        for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
    m_druck.reset();
    delete form;
    MainForm = form = nullptr;
}
