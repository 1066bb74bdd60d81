/*
 * Adds the choice between three reminder levels to the invoice print dialog. Gelesen presets the
 * level from the dates the base dialog has read into m_mahnDatum, and Mahnstufe reports the
 * choice, which the base dialog asks for when it prepares the print.
 */
#include "accounting/layout/PrinterManDialog.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TPrinterManDlg::TPrinterManDlg(QWidget* owner) : TPrinterRecDlg("PrnRec", owner)
{
    setObjectName("PrinterManDlg");
    setWindowTitle("Mahnung drucken");
    GBMahnung = new QGroupBox("Mahnung auswählen", this);
    GBMahnung->setObjectName("GBMahnung");
    RB1 = new QRadioButton("Erste Mahnung", GBMahnung);
    RB1->setObjectName("RB1");
    RB2 = new QRadioButton("Zweite Mahnung", GBMahnung);
    RB2->setObjectName("RB2");
    RB3 = new QRadioButton("Dritte Mahnung", GBMahnung);
    RB3->setObjectName("RB3");
    auto* l = new QVBoxLayout(GBMahnung);
    l->addWidget(RB1);
    l->addWidget(RB2);
    l->addWidget(RB3);
    // Above the print options.
    if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) vl->insertWidget(1, GBMahnung);
    TFmBldDlg::InitFormFonts(this);
}

int TPrinterManDlg::Mahnstufe() const { return RB3->isChecked() ? 3 : RB2->isChecked() ? 2 : 1; }

void TPrinterManDlg::Gelesen()
{
    // The level after the last one printed; a level only after the one before it.
    RB1->setEnabled(true);
    // Checking from level 1 upwards lets the last step win, as the buttons exclude each other:
    // with dates for levels 1 and 2, RB3 ends up checked.
    RB1->setChecked(true);
    RB2->setEnabled(m_mahnDatum[0].isValid());
    if (m_mahnDatum[0].isValid()) RB2->setChecked(true);
    RB3->setEnabled(m_mahnDatum[1].isValid());
    if (m_mahnDatum[1].isValid()) RB3->setChecked(true);
    AnzKopien = 1;
}
