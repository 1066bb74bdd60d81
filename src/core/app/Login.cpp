// The login of the main window: automatic by the operating-system account or through the dialog.
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/messages/MessBenText.h"
#include "core/app/PassWortDialog.h"
#include "platform/MsgBox.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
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
    // The login reads users through queries of its own: the users dataset may hold unsaved
    // edits of the users window.
    if (WindowsLogin && DM1) {
        zdb::Query ben(DM1->IB1, "SELECT BEN_ID, BEN_SEGID, BEN_PERNR FROM BENDATEN WHERE BEN_NAME = ? ORDER BY BEN_ID");
        ben.bind(0, WindowsBenutzerName());   // exact, case-sensitive
        if (ben.open()) {
            MnuPasswort->setEnabled(false);
            AktBenId = int(ben.field("BEN_ID").toInt());
            AktSegId = int(ben.field("BEN_SEGID").toInt(-1));
            AktPwPerNr = ben.field("BEN_PERNR").toString().trimmed();
            automatisch = true;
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
        zdb::Query ben(DM1->IB1, "SELECT BEN_NAME FROM BENDATEN WHERE BEN_ID = ?");
        ben.bind(0, AktBenId);
        if (ben.open()) {
            AktPwLogin = ben.field("BEN_NAME").toString();
            text = "Benutzer : " + AktPwLogin;
        }
    }
    StatusPanel(0)->setText(text);
    QCoreApplication::processEvents();
    WaitCursor::clearAll();
}

void TMainForm::MnuPasswortClick()
{
    const bool abmelden = AktBenId == -1 ||
        MsgBox::show(MsgBox::Kind::Confirmation, BenMeldungText(16), MsgBox::Yes | MsgBox::No, this) == MsgBox::mrYes;
    // The open windows first save or drop their edits, as before closing; "Abbrechen" keeps the
    // login as it is.
    if (abmelden && SichereKindFenster()) BenutzerAnmelden();
    ZeigeAktSegDaten();
}
