/*
 * Lets the user choose a year and one of the weeks that year has. The caller sets JahrAlt and
 * KwAlt before showing the dialog; showEvent then fills the boxes from them and presets the result
 * fields, which BtnUebernehmenClick overwrites with the chosen values. The caller reads JahrNeu
 * and KwNeu once the dialog is closed.
 */
#include "timerecording/sheet/GeheZuDialog.h"
#include "core/data/KwFunktionen.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TGeheZuDlg::TGeheZuDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("GeheZuDlg");
    setWindowTitle("Gehe zu ......");
    auto* g = new QGridLayout(this);
    CbJahr = new QComboBox(this);
    CbJahr->setObjectName("CbJahr");
    CbKw = new QComboBox(this);
    CbKw->setObjectName("CbKw");
    g->addWidget(new QLabel("Jahr:", this), 0, 0);
    g->addWidget(CbJahr, 0, 1);
    g->addWidget(new QLabel("Kalenderwoche:", this), 1, 0);
    g->addWidget(CbKw, 1, 1);
    auto* knoepfe = new QHBoxLayout;
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    knoepfe->addStretch();
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addWidget(BtnUebernehmen);
    g->addLayout(knoepfe, 2, 0, 1, 2);
    // The years of the time tables' range.
    for (int j = ZefStartJahr; j <= ZefEndJahr && j - ZefStartJahr < 200; ++j) CbJahr->addItem(QString::number(j));
    // The activated signal comes from a choice by the user only, so setting the index in
    // FormActivate does not run CbJahrChange.
    connect(CbJahr, &QComboBox::activated, this, [this] { CbJahrChange(); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TGeheZuDlg::BtnUebernehmenClick);
    TFmBldDlg::InitFormFonts(this);
}

void TGeheZuDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Keeps the chosen week over the refill, cut to the last week of the new year: week 53 with n = 52
// gives index 51, which is week 52. An empty box reads as 0 and leaves the choice to the caller.
void TGeheZuDlg::Wochen(int jahr)
{
    const int n = Kw::AnzahlWochen(jahr);
    const int shown = CbKw->currentText().toInt();
    CbKw->clear();
    for (int k = 1; k <= n; ++k) CbKw->addItem(QString::number(k));
    if (shown > 0) CbKw->setCurrentIndex(std::min(shown, n) - 1);
}

void TGeheZuDlg::FormActivate()
{
    JahrNeu = JahrAlt;
    const int n = Kw::AnzahlWochen(JahrAlt);
    if (KwAlt > n) KwAlt = n;
    KwNeu = KwAlt;
    CbKw->clear();
    Wochen(JahrAlt);
    // A year that is not listed gives index -1 and an empty text, which reads as 0;
    // BtnUebernehmenClick then leaves JahrNeu at JahrAlt.
    CbJahr->setCurrentIndex(CbJahr->findText(QString::number(JahrAlt)));
    CbKw->setCurrentIndex(std::clamp(KwAlt, 1, n) - 1);
}

void TGeheZuDlg::CbJahrChange()
{
    const int jahr = CbJahr->currentText().toInt();
    if (jahr <= 0) return;
    Wochen(jahr);
    const int n = Kw::AnzahlWochen(jahr);
    if (KwAlt > n) KwAlt = n;
    KwNeu = KwAlt;
}

void TGeheZuDlg::BtnUebernehmenClick()
{
    const int jahr = CbJahr->currentText().toInt();
    const int kw = CbKw->currentText().toInt();
    if (jahr > 0) JahrNeu = jahr;
    if (kw > 0) KwNeu = kw;
    accept();
}
