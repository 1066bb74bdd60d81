/*
 * Fills the shared wage page from a stored payslip row and locks its fields. The sums, rates and
 * deductions come from the LOL_ columns instead of being worked out from today's wage data and
 * settings.
 */
#include "accounting/payroll/LonAuszFrame.h"
#include "core/forms/WindowParts.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

TLonAuszFrm::TLonAuszFrm(QWidget* parent) : LonLohnSeite(true, parent)
{
    setObjectName("tsAuszahlen");
    // The base class constructor has run before this body, so the fields it made are found here. A
    // field added to the page later would not be locked by this loop.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->setReadOnly(true);
        WindowParts::setCreme(e);
    }
    for (QCheckBox* c : findChildren<QCheckBox*>()) c->setEnabled(false);
}

void TLonAuszFrm::Zeige(const LonDatStore::Zeile& z)
{
    // The field list names its columns without a prefix, so the payslip columns are reached by
    // putting LOL_ in front. With 0 decimals the value is shown as text; a numeric column that is
    // null gives an empty field, not a zero.
    for (const Feld& f : Felder()) {
        const zdb::Value v = z.wert(QString("LOL_") + f.spalte);
        (this->*(f.ed))
            ->setText(f.stellen == 0 ? v.toString()
                      : v.isNull()   ? QString()
                                     : ValueKind::numberText(v.toDecimal(f.stellen), f.stellen));
    }
    CbStdMon->setChecked(z.wert("LOL_STDMON").toInt() == 1);
    CbZul1A->setChecked(z.wert("LOL_ZUL1A").toInt() == 1);
    CbZul2A->setChecked(z.wert("LOL_ZUL2A").toInt() == 1);
    Stundenlohn(CbStdMon->isChecked(), false);
    const auto betrag = [&](const char* col) { return Betrag(z.wert(col).toDecimal(2)); };
    const std::pair<QLineEdit*, const char*> betraege[] = {
        {EdBrutto, "LOL_BRUTTOLOHN"}, {EdAnsAhv, "LOL_ANSAHV"}, {EdAnsAlv, "LOL_ANSALV"}, {EdAnsKtg, "LOL_ANSKTG"},
        {EdAnsNbu, "LOL_ANSNBU"},     {EdAbzAhv, "LOL_ABZBAHV"}, {EdAbzAlv, "LOL_ABZBALV"}, {EdAbzKtg, "LOL_ABZBKTG"},
        {EdAbzNbu, "LOL_ABZBNBU"},    {EdAbzuege, "LOL_ABZUEGE"}, {EdNetto, "LOL_NETTOLOHN"}};
    for (const auto& [e, col] : betraege) e->setText(betrag(col));
    EdSatzAhv->setText(ValueKind::numberText(z.wert("LOL_ABZPAHV").toDecimal(3), 3));
    EdSatzAlv->setText(ValueKind::numberText(z.wert("LOL_ABZPALV").toDecimal(3), 3));
    const QDateTime datum = z.wert("LOL_FERIENSALDODATUM").toDateTime();
    EdFerienDatum->setText(datum.isValid() ? ValueKind::date().display(datum.date()) : QString());
    const zdb::Value status = z.wert("LOL_FERIENSTATUS");
    // A stored status text takes the place of the balance; without one the number is shown, and an
    // empty field when that is null too.
    EdFerienSaldo->setText(!status.isNull()                       ? status.toString()
                           : z.wert("LOL_FERIENSALDO").isNull() ? QString()
                                                                : ValueKind::numberText(z.wert("LOL_FERIENSALDO").toDecimal(2), 2));
    ZeigeHinweis({});
    PruefeTitel();
}
