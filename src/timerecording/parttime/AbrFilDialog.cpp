/*
 * Lets the user set the period and the employees of the statement. The caller fills the public
 * members, showing the dialog passes them to the two boxes, and "Übernehmen" brings them back.
 * Cancelling leaves the members as the caller set them.
 */
#include "timerecording/parttime/AbrFilDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/scope/AswFilDialog.h"
#include "core/scope/PeriodBox.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TAbrFilDlg::TAbrFilDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("AbrFilDlg");
    setWindowTitle("Ansicht Abrechnungsübersicht");
    setWindowFlag(Qt::Tool, true);
    GBDaten = new PeriodBox(this);
    // One employee is chosen among the active ones; a former employee's hours still show in the
    // whole firm's and the department's statement.
    GBMitarbeiter = new TAswAuswahl(this);
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    BtnUebernehmen->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");

    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnUebernehmen);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(GBDaten);
    vl->addWidget(GBMitarbeiter);
    vl->addStretch(1);
    vl->addLayout(bl);
    resize(420, 330);

    connect(BtnUebernehmen, &QPushButton::clicked, this, &TAbrFilDlg::BtnUebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFonts(this);
}

void TAbrFilDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The owner's centre in screen coordinates less half the dialog's own size; without an owner
    // the position is left alone.
    if (QWidget* o = parentWidget()) move(o->mapToGlobal(o->rect().center()) - rect().center());
    // Runs at every showing, so the boxes start from the members each time.
    FormActivate();
}

void TAbrFilDlg::FormActivate()
{
    GBDaten->Zeige(SDatum, EDatum);
    GBMitarbeiter->MaTyp = MaTyp;
    GBMitarbeiter->MaTypId = MaTypId;
    GBMitarbeiter->Zeige();
}

void TAbrFilDlg::BtnUebernehmenClick()
{
    // Read into copies: if the period box refuses the input, the dialog stays open and neither the
    // dates nor the employee choice have changed.
    QDate von = SDatum, bis = EDatum;
    if (!GBDaten->Uebernehmen(von, bis)) return;
    GBMitarbeiter->Uebernehmen();
    SDatum = von;
    EDatum = bis;
    MaTyp = GBMitarbeiter->MaTyp;
    MaTypId = GBMitarbeiter->MaTypId;
    accept();
}
