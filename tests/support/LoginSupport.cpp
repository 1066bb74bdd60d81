#include "support/LoginSupport.h"
#include "core/MainForm.h"
#include "core/PassWortDialog.h"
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
