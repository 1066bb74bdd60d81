/*
 * Builds two scrolling pages of input fields, private details and bank details, and ties them to
 * columns of the employee row. The constructors create the fields, and BindeFelder then hands them
 * to a RecordBinding supplied by the caller. The pages neither load nor save anything themselves.
 */
#include "timerecording/employees/MabPrivFrame.h"
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/RecordBinding.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <utility>

namespace {

// The texts of the employee row on a page: each field by its column, as long as the column takes.
void bindeTexte(RecordBinding& mab, std::initializer_list<std::pair<QLineEdit*, const char*>> texte)
{
    // The length limit is read from the field itself, so it has to be set when the field is
    // created, before binding. A column that changes its size needs a new length in the
    // constructor only.
    for (auto [e, spalte] : texte) mab.bindText(e, spalte, e->maxLength());
}

}  // namespace

TMabPrivFrm::TMabPrivFrm(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("TsPrivat");
    auto* w = new QWidget;
    WindowParts::FieldRows z(new QGridLayout(w));
    using WindowParts::lineEdit;
    CbAnr = WindowParts::comboBox(w, "CbAnr");
    z.add("Anrede:", CbAnr);
    z.add("Berufsangabe:", EdBeruf = lineEdit(w, "EdBeruf", 60));
    z.add("Strasse:", EdStrasse = lineEdit(w, "EdStrasse", 60));
    // Postcode and town share one row of the form, so they sit in a small widget of their own. The
    // postcode is at most 90 pixels wide, and the town takes the remaining space.
    auto* plzOrt = new QWidget(w);
    auto* h = new QHBoxLayout(plzOrt);
    h->setContentsMargins(0, 0, 0, 0);
    EdPlz = lineEdit(plzOrt, "EdPlz", 10);
    EdPlz->setMaximumWidth(90);
    EdOrt = lineEdit(plzOrt, "EdOrt", 60);
    h->addWidget(EdPlz);
    h->addWidget(EdOrt, 1);
    z.add("PLZ / Ort:", plzOrt);
    z.add("Tel. Privat:", EdPrivTel = lineEdit(w, "EdPrivTel", 30));
    z.add("Mobiltelefon::", EdNatel = lineEdit(w, "EdNatel", 30));
    z.add("Geburtsdatum:", EdGebDatum = WindowParts::dateEdit(w, "EdGebDatum"));
    CbZvs = WindowParts::comboBox(w, "CbZvs");
    z.add("Zivilstand:", CbZvs);
    z.add("AHV-Nummer:", EdAhv = lineEdit(w, "EdAhv", 20));
    z.add("Krankenkasse:", EdKk = lineEdit(w, "EdKk", 60));
    z.add("Nationalität:", EdNation = lineEdit(w, "EdNation", 40));
    z.add("Kant.Ref.:Nr:", EdKtRef = lineEdit(w, "EdKtRef", 30));
    z.add("Bewilligung:", EdBewill = lineEdit(w, "EdBewill", 30));
    z.ende();
    WindowParts::makeScrolling(this, w);
}

// The two combo boxes are bound to key columns and not to their displayed text. A new field on
// this page needs an entry here as well, otherwise it shows up but has no link to the employee
// row.
void TMabPrivFrm::BindeFelder(RecordBinding& mab)
{
    mab.bindKeyCombo(CbAnr, "MAB_ANRID");
    mab.bindKeyCombo(CbZvs, "MAB_ZVSID");
    mab.bindDate(EdGebDatum, "MAB_GEBDATUM");
    bindeTexte(mab, {{EdBeruf, "MAB_BERUF"}, {EdStrasse, "MAB_PRIVSTRASSE"}, {EdPlz, "MAB_PRIVPLZ"},
                     {EdOrt, "MAB_PRIVORT"}, {EdPrivTel, "MAB_PRIVTEL"}, {EdNatel, "MAB_NATEL"}, {EdAhv, "MAB_AHVNR"},
                     {EdKk, "MAB_KK"}, {EdNation, "MAB_NATION"}, {EdKtRef, "MAB_KTREF"}, {EdBewill, "MAB_BEWILL"}});
}

TMabBankFrm::TMabBankFrm(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("TsBank");
    auto* w = new QWidget;
    WindowParts::FieldRows z(new QGridLayout(w));
    using WindowParts::lineEdit;
    z.add("Bank:", EdBank = lineEdit(w, "EdBank", 60));
    z.add("Bankadresse:", EdBankStr = lineEdit(w, "EdBankStr", 60));
    z.add("PLZ und Ort:", EdBankOrt = lineEdit(w, "EdBankOrt", 60));
    z.add("Kontonummer", EdBankKonto = lineEdit(w, "EdBankKonto", 40));
    z.add("IBAN:", EdBankIban = lineEdit(w, "EdBankIban", 40));
    z.ende();
    WindowParts::makeScrolling(this, w);
}

// All bank fields, the IBAN included, are bound as plain text; this page does not check their
// format.
void TMabBankFrm::BindeFelder(RecordBinding& mab)
{
    bindeTexte(mab, {{EdBank, "MAB_BANK"}, {EdBankStr, "MAB_BANKSTR"}, {EdBankOrt, "MAB_BANKORT"},
                     {EdBankKonto, "MAB_BANKKONTO"}, {EdBankIban, "MAB_BANKIBAN"}});
}
