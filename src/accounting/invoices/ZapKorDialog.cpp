/*
 * Asks for an invoice date and hands it back in Datum. showEvent copies Datum into the date field,
 * the button "Übernehmen" checks the field and copies it back, and the caller finds the result in
 * Datum once the dialog was accepted.
 */
#include "accounting/invoices/ZapKorDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/DateEdit.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TZapKorDlg::TZapKorDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("ZapKorDlg");
    setWindowTitle("Rechnungsdatum anpassen....");
    auto* g = new QGridLayout(this);
    DTPDatum = new DateEdit(this);
    DTPDatum->setObjectName("DTPDatum");
    BtnHeute = new QPushButton("Aktuelles Datum setzen", this);
    BtnHeute->setObjectName("BtnHeute");
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    g->addWidget(new QLabel("Rechnungsdatum: ", this), 0, 0);
    g->addWidget(DTPDatum, 0, 1);
    g->addWidget(BtnHeute, 0, 2);
    g->addWidget(BtnUebernehmen, 1, 1);
    g->addWidget(BtnAbbrechen, 1, 2);
    connect(BtnHeute, &QPushButton::clicked, this, [this] { DTPDatum->setDate(QDate::currentDate()); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] {
        // An invoice date is required: no date or a bad one keeps the dialog open.
        if (!DTPDatum->checkDate()) return;
        // Datum changes only here, after the check, so cancelling leaves it as the caller set it.
        Datum = DTPDatum->date();
        accept();
    });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    TFmBldDlg::InitFormFonts(this);
}

// Filling at show time and not in the constructor lets the caller set Datum in between; without a
// valid one today is offered.
void TZapKorDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DTPDatum->setDate(Datum.isValid() ? Datum : QDate::currentDate());
}
