/*
 * Shows the balance with which one employee's previous flextime year ended and lets the user enter
 * the start balance of the year. Activation reads both into m_stand, which the carry-over button
 * reuses without asking the store again; only the apply button stores a value.
 */
#include "timerecording/employees/GlzSetDialog.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TGlzSetDlg::TGlzSetDlg(QWidget* owner) : StartSaldoDialog(SaldoSetStore::Art::Gleitzeit, owner)
{
    setObjectName("GlzSetDlg");
    setWindowTitle("Startsaldo Gleitzeit eingeben");
    Ed0 = Zeile("Ed0", false, &L0);
    Ed1 = Zeile("Ed1", true, &L1);
    BtnUebertrag = new QPushButton("Übertrag letzt. Jahr", this);
    BtnUebertrag->setObjectName("BtnUebertrag");
    Knoepfe(BtnUebertrag);
    connect(BtnUebertrag, &QPushButton::clicked, this, &TGlzSetDlg::UebertragClick);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TGlzSetDlg::UebernehmenClick);
    Fertig();
}

void TGlzSetDlg::FormActivate()
{
    L0->setText(QString("Endwert Gleitzeitsaldo %1:").arg(Jahr - 1));
    L1->setText(QString("Startwert Gleitzeitsaldo %1:").arg(Jahr));
    m_stand = m_store.Lese(PerNr, Jahr);
    if (!m_stand.vorjahrImBereich) {
        // The first year of the time tables: there is no year before it to carry.
        Ed0->setAlignment(Qt::AlignLeft);
        Ed0->setText("--- ");
        BtnUebertrag->setEnabled(false);
    } else {
        Ed0->setText(Text(m_stand.vorjahr));
    }
    // Only a record with woche1 set supplies a start value; otherwise Ed1 keeps its text.
    if (m_stand.woche1) Ed1->setText(Text(m_stand.start()));
    Ed1->setFocus();
    Ed1->selectAll();
}

void TGlzSetDlg::UebertragClick()
{
    if (m_stand.vorjahrImBereich) Ed1->setText(Text(m_stand.vorjahr));
}

void TGlzSetDlg::UebernehmenClick()
{
    // An empty optional from Zahl ends the click without storing.
    if (const std::optional<Decimal> wert = Zahl(Ed1, true)) Speichere(*wert);
}
