// The login of the main window: automatic by the operating-system account or through the dialog.
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/messages/MessBenText.h"
#include "core/app/PassWortDialog.h"
#include "platform/MsgBox.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

std::function<void(TPassWortDlg&)> TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };

QString TMainForm::WindowsBenutzerName()
{
    const QString name = zdb::systemAccountName().left(255);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

void TMainForm::BenutzerAnmelden()
{
    bool automatisch = false;
    if (WindowsLogin && DM1) {
        zdb::DataSet& ben = DM1->IBQBen;
        ben.open();
        const QString account = WindowsBenutzerName();
        for (int r = 0; r < ben.rowCount(); ++r) {
            if (ben.value(r, "BEN_NAME").toString() != account) continue;   // exact, case-sensitive
            MnuPasswort->setEnabled(false);
            AktBenId = int(ben.value(r, "BEN_ID").toInt());
            AktSegId = int(ben.value(r, "BEN_SEGID").toInt(-1));
            AktPwPerNr = ben.value(r, "BEN_PERNR").toString().trimmed();
            automatisch = true;
            break;
        }
    }
    if (!automatisch) {
        MnuPasswort->setEnabled(true);
        AktMenNr = 1;
        TPassWortDlg dlg(this);
        RunLoginDialog(dlg);
    }
    AktPwLogin.clear();
    QString text = "Benutzer : Unbekannt";
    if (AktBenId > 0 && DM1) {
        zdb::DataSet& ben = DM1->IBQBen;
        ben.open();
        if (ben.locate("BEN_ID", AktBenId)) {
            AktPwLogin = ben.field("BEN_NAME").toString();
            text = "Benutzer : " + AktPwLogin;
        }
        ben.close();
    } else if (DM1) {
        DM1->IBQBen.close();
    }
    StatusPanel(0)->setText(text);
    QCoreApplication::processEvents();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TMainForm::MnuPasswortClick()
{
    if (AktBenId == -1) {
        BenutzerAnmelden();
    } else if (MsgBox::show(MsgBox::Kind::Confirmation, BenMeldungText(16), MsgBox::Yes | MsgBox::No, this)
               == MsgBox::mrYes) {
        BenutzerAnmelden();
    }
    ZeigeAktSegDaten();
}
