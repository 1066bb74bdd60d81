/*
 * Lets the user print the accrual list for a year that the caller has put into Jahr and Scheibe.
 * Ausfuehren places and runs the dialog, FormActivate brings the two values into the read-only
 * controls, and PrintReport passes the same members on to the printing code. The members must
 * therefore be set before Ausfuehren.
 */
#include "accounting/accrual/PrinterAbgDialog.h"
#include "accounting/accrual/AbgDrucken.h"
#include "core/app/MainForm.h"
#include "core/forms/ImageLists.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TPrinterAbgDlg::TPrinterAbgDlg(QWidget* owner) : TPrinterDlg("Abg", owner)
{
    setObjectName("PrinterAbgDlg");
    setWindowTitle("Abgrenzungen drucken");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    EdJahr = new QLineEdit(GBOptionen);
    EdJahr->setObjectName("EdJahr");
    EdJahr->setReadOnly(true);
    EdJahr->setStyleSheet("background-color: #FFFBF0;");
    EdJahr->setMaximumWidth(80);
    CBScheibe = new QCheckBox(" Jahresscheibe (frühere Daten werden ignoriert)", GBOptionen);
    CBScheibe->setObjectName("CBScheibe");
    CBScheibe->setEnabled(false);
    auto* jl = new QHBoxLayout;
    jl->addWidget(new QLabel("Jahr: ", GBOptionen));
    jl->addWidget(EdJahr);
    jl->addStretch(1);
    // The cast is unchecked: the base dialog must have given GBOptionen a vertical box layout.
    auto* ol = static_cast<QVBoxLayout*>(GBOptionen->layout());
    ol->addLayout(jl);
    ol->addWidget(CBScheibe);
    LKopien->setText("Anzahl Kopien:");
    KopienInOptionen();
}

int TPrinterAbgDlg::Ausfuehren()
{
    adjustSize();
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2, ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

// The controls are filled here and not in the constructor, because Jahr and Scheibe are assigned
// after construction. The copy count goes back to 1 in the printer and the spin box together.
void TPrinterAbgDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
    EdJahr->setText(Jahr);
    CBScheibe->setChecked(Scheibe);
}

void TPrinterAbgDlg::PrintReport() { DruckeAbgrenzungsliste(Jahr, Scheibe); }
