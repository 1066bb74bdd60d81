/*
 * Installs a scripted run of the login dialog before starting the login. The hook outlives this
 * call, so the lambda holds copies of name and password, not references.
 */
#include "support/LoginSupport.h"
#include "core/app/MainForm.h"
#include "core/app/PassWortDialog.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QLineEdit>

bool LoginThroughDialog(TMainForm& form, const QString& name, const QString& password)
{
    TMainForm::RunLoginDialog = [name, password](TPassWortDlg& d) {
        d.EdLogin->setText(name);
        d.EdPasswort->setText(password);
        d.BtnUebernehmenClick();
        if (d.result() != QDialog::Accepted) d.BtnAbbrechenClick();
    };
    form.BenutzerAnmelden();
    form.ZeigeAktSegDaten();
    return AktBenId > 0;
}
