/*
 * Edits the filter in the dialog's own public fields. The caller sets them before showing;
 * FormActivate copies them into the controls on show, and BtnBeendenClick collects period and
 * employees again and accepts if the period holds. The state choice is written to ATyp at the
 * click itself. The fields can thus have changed without OK, so a caller should take them over
 * only after the dialog was accepted.
 */
#include "accounting/debtors/DebFilDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/scope/AswFilDialog.h"
#include "core/scope/PeriodBox.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TDebFilDlg::TDebFilDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("DebFilDlg");
    setWindowTitle("Ansicht Debitorenliste");
    setWindowFlag(Qt::Tool, true);
    GBDaten = new PeriodBox(this);
    GBAusgabe = new QGroupBox("Ausgabe", this);
    GBAusgabe->setObjectName("GBAusgabe");
    RB1 = new QRadioButton("Alle Debitoren", GBAusgabe);
    RB1->setObjectName("RB1");
    RB2 = new QRadioButton("Alle offene Debitoren", GBAusgabe);
    RB2->setObjectName("RB2");
    RB3 = new QRadioButton("Alle verfallenen Debitoren", GBAusgabe);
    RB3->setObjectName("RB3");
    auto* al = new QVBoxLayout(GBAusgabe);
    for (QRadioButton* r : {RB1, RB2, RB3}) al->addWidget(r);
    GBMitarbeiter = new TAswAuswahl(this);
    // Set before the first Zeige(), which FormActivate calls on show.
    GBMitarbeiter->MitEhemaligen = true;
    BtnBeenden = new QPushButton("Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");
    BtnBeenden->setDefault(true);

    auto* oben = new QHBoxLayout;
    oben->addWidget(GBDaten);
    oben->addWidget(GBAusgabe);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addLayout(oben);
    vl->addWidget(GBMitarbeiter);
    vl->addStretch(1);
    vl->addLayout(bl);
    resize(560, 330);

    const QList<QRadioButton*> typen{RB1, RB2, RB3};
    // `clicked` fires for the user's clicks but not for setChecked, so FormActivate can preset the
    // buttons without writing ATyp back.
    for (int i = 0; i < 3; ++i)
        connect(typen[i], &QRadioButton::clicked, this, [this, i] { ATyp = i; });
    connect(BtnBeenden, &QPushButton::clicked, this, &TDebFilDlg::BtnBeendenClick);
    TFmBldDlg::InitFormFonts(this);
}

void TDebFilDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TDebFilDlg::FormActivate()
{
    GBDaten->Zeige(SDatum, EDatum);
    RB1->setChecked(ATyp == 0);
    RB2->setChecked(ATyp == 1);
    RB3->setChecked(ATyp == 2);
    GBMitarbeiter->MaTyp = MaTyp;
    GBMitarbeiter->MaTypId = MaTypId;
    GBMitarbeiter->Zeige();
}

void TDebFilDlg::BtnBeendenClick()
{
    // The period is read into copies, so an end before the start returns below with SDatum and
    // EDatum untouched. Equal days pass: a period of one day is allowed.
    QDate von = SDatum, bis = EDatum;
    bool gut = GBDaten->Uebernehmen(von, bis);
    if (gut && bis < von) {
        // An end before the start lists nothing and sums nothing: said, and the dialog stays open.
        MsgBox::error("Das Enddatum <" + ValueKind::dateText(bis) + "> liegt vor dem Startdatum <" +
                          ValueKind::dateText(von) + ">. Bitte ein Enddatum ab dem Startdatum eingeben.",
                      this);
        GBDaten->Ed2->setFocus();
        return;
    }
    SDatum = von;
    EDatum = bis;
    GBMitarbeiter->Uebernehmen();
    MaTyp = GBMitarbeiter->MaTyp;
    MaTypId = GBMitarbeiter->MaTypId;
    // Without two usable dates the dialog stays open, although the employee choice has already
    // been taken over.
    if (gut) accept();
}
