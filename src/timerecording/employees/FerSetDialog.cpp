/*
 * Enters an employee's holiday start value for a year as the rest of the previous year plus the
 * entitlement of the year. FormActivate reads the stored state into m_stand, whose `vorjahr` stays
 * the fixed part of the sum. Ed1 is the input: typing or the holiday calculator changes it, and
 * Ed1Change shows the new sum in Ed2. Only UebernehmenClick hands a value to Speichere.
 */
#include "timerecording/employees/FerSetDialog.h"
#include "core/app/MainForm.h"
#include "timerecording/employees/FerGenDialog.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TFerSetDlg::TFerSetDlg(QWidget* owner) : StartSaldoDialog(SaldoSetStore::Art::Ferien, owner)
{
    setObjectName("FerSetDlg");
    setWindowTitle("Ferienguthaben eingeben");
    Ed0 = Zeile("Ed0", false, &L0);
    Ed1 = Zeile("Ed1", true, &L1);
    Ed2 = Zeile("Ed2", false, &L2);
    BtnRechner = new QPushButton("Ferienrechner", this);
    BtnRechner->setObjectName("BtnRechner");
    Knoepfe(BtnRechner);
    connect(Ed1, &QLineEdit::textChanged, this, &TFerSetDlg::Ed1Change);
    connect(BtnRechner, &QPushButton::clicked, this, &TFerSetDlg::FerienrechnerClick);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TFerSetDlg::UebernehmenClick);
    Fertig();
}

void TFerSetDlg::FormActivate()
{
    L0->setText(QString("Ferien Restguthaben %1:").arg(Jahr - 1));
    L1->setText(QString("Ferienguthaben %1:").arg(Jahr));
    L2->setText(QString("Startwert Feriensaldo %1:").arg(Jahr));
    m_stand = m_store.Lese(PerNr, Jahr);
    Ed0->setText(Text(m_stand.vorjahr));
    // The entitlement is worked back from the start value: a start of 180.50 with a rest of 12.50
    // gives 168.00. Without `woche1`, Ed1 is left as it is.
    if (m_stand.woche1) Ed1->setText(Text(m_stand.start() - m_stand.vorjahr));
    // Called directly because textChanged is not emitted when Ed1 keeps its text, and Ed2 would
    // then miss the rest just read.
    Ed1Change();
    Ed1->setFocus();
    Ed1->selectAll();
}

void TFerSetDlg::Ed1Change()
{
    // What cannot be read as a number leaves the start value open until it can.
    const std::optional<Decimal> anspruch = Zahl(Ed1, false);
    Ed2->setText(anspruch ? Text(m_stand.vorjahr + *anspruch) : QString());
}

void TFerSetDlg::FerienrechnerClick()
{
    TFerGenDlg d(this);
    d.PerNr = PerNr;
    d.Jahr = Jahr;
    d.Typ = 1;
    // Setting the text runs Ed1Change, so Ed2 follows; nothing is stored yet. A cancelled
    // calculator leaves Ed1 untouched.
    if (TMainForm::ExecModal(d) == QDialog::Accepted) Ed1->setText(Text(d.Wert));
}

void TFerSetDlg::UebernehmenClick()
{
    const std::optional<Decimal> anspruch = Zahl(Ed1, true);
    if (!anspruch) return;
    // The start value as shown: the rest and the entitlement, each to the hundredth.
    Speichere(m_stand.vorjahr + *anspruch);
}
