/*
 * Builds the form of wage fields shared by the pages that show a wage, and paints calculated
 * results into it; it neither loads, saves nor calculates. The constructor fills a grid from top
 * to bottom through Raster, whose row counter decides where each field lands. Felder tells a
 * derived page which widgets belong to which columns, so that it can bind or fill them. After a
 * calculation that page calls ZeigeErgebnis, or ZeigeOhneErgebnis when the input gives none, and
 * then PruefeTitel. Stundenlohn switches the first row between hourly and monthly pay and can be
 * called again at any time after construction.
 */
#include "accounting/payroll/LonLohnSeite.h"
#include "core/forms/WindowParts.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace {

// Labels take the symbol when the page is built; a later change of the format does not reach them.
QString waehrung() { return MFormat.currencySymbol(); }

// Text that is no number, such as "--" or an empty field, counts as 0.
Decimal zahl(const QLineEdit* e, int places)
{
    const std::optional<Decimal> d = ValueKind::parseAmount(e->text(), places, 18);
    return d ? d->rescaled(places) : Decimal(0, places);
}

// A wage's amount: up to millions, with sign (the field grows for a longer value).
const WindowParts::NumberFormat kBetrag{7, 2, true, true, {}};
const WindowParts::NumberFormat kStunden = WindowParts::NumberFormat::hours();
const WindowParts::NumberFormat kSatz = WindowParts::NumberFormat::percent(3);
// Signed, because the vacation balance can also be one of the codes -1 to -3 explained in the note
// beside it.
const WindowParts::NumberFormat kTage{5, 2, true, true, {}};
// An hourly wage: up to thousands, never below 0.
const WindowParts::NumberFormat kStundenlohn{4, 2, false, true, {}};

// The rows of the page: the grid on the scrolled inner widget and the row being filled.
// Columns: 0 caption, 1 text field, 2 base / hours, 3 "X" or "%", 4 rate, 5 amount, 6 currency, 7 box.
struct Raster {
    // Parent of every widget made here, and so their owner.
    QWidget* innen;
    QGridLayout* g;
    // The next free row. zulage, versicherung and abzug move it on themselves; betragZeile leaves
    // it, so that the caller can still add a box or button to the same row and must then advance
    // it.
    int r = 0;

    // A number the user types, as wide as the widest value of its format.
    QLineEdit* zahl(const char* name, const WindowParts::NumberFormat& f = kBetrag) const
    {
        // Only creates the field. The caller places it, as with the other small helpers below.
        QLineEdit* e = WindowParts::lineEdit(innen, name);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        WindowParts::fitNumber(e, f);
        return e;
    }
    // A number the page works out.
    QLineEdit* ergebnis(const char* name, const WindowParts::NumberFormat& f = kBetrag) const
    {
        return WindowParts::numberField(innen, name, f);
    }
    QLineEdit* text(const char* name, int maxLength) const
    {
        QLineEdit* e = WindowParts::lineEdit(innen, name, maxLength);
        e->setMinimumWidth(90);   // texts give way to the numbers
        return e;
    }
    QLabel* label(const QString& t) const { return new QLabel(t, innen); }
    QCheckBox* box(const char* name, const QString& t) const { return WindowParts::checkBox(innen, name, t); }
    // Creates the three widgets and hands them back through the reference parameters, which are
    // the page's members. The text spans columns 1 to 4 and ends just before the amount in column
    // 5.
    void zulage(const QString& cap, const char* tn, const char* an, const char* bn, QLineEdit*& t, QLineEdit*& a, QCheckBox*& b)
    {
        g->addWidget(label(cap), r, 0);
        t = text(tn, 60);
        g->addWidget(t, r, 1, 1, 4);
        a = zahl(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r, 6);
        b = box(bn, "  AHV-pflichtig");
        g->addWidget(b, r++, 7);
    }
    // Does not advance the row. If the caller forgets to, the next row is drawn on top of this
    // one.
    void betragZeile(const QString& cap, QLineEdit* e)
    {
        g->addWidget(label(cap), r, 0);
        g->addWidget(e, r, 5);
        g->addWidget(label(waehrung()), r, 6);
    }
    // Base and deduction are always results. satzBerechnet decides about the rate: true for AHV
    // and ALV, whose rates ZeigeErgebnis fills in, false for daily sickness and accident
    // insurance, whose rates are typed per employee.
    void versicherung(const QString& cap, const char* an, const char* sn, const char* bn, QLineEdit*& a, QLineEdit*& s,
                      QLineEdit*& b, bool satzBerechnet)
    {
        g->addWidget(label(cap), r, 0);
        a = ergebnis(an);
        g->addWidget(a, r, 2);
        s = satzBerechnet ? ergebnis(sn, kSatz) : zahl(sn, kSatz);
        g->addWidget(s, r, 4);
        g->addWidget(label("%"), r, 3, Qt::AlignRight);
        b = ergebnis(bn);
        g->addWidget(b, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    }
    // Laid out like an allowance, but without the AHV box, and it moves on to the next row.
    void abzug(const QString& cap, const char* tn, const char* an, QLineEdit*& t, QLineEdit*& a)
    {
        g->addWidget(label(cap), r, 0);
        t = text(tn, 60);
        g->addWidget(t, r, 1, 1, 4);
        a = zahl(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    }
};

} // namespace

// The fields that hold stored values, each with its column name without the table prefix and its
// decimals; 0 marks a text. TLonLohnFrm makes LON_STUNDEN from STUNDEN and treats 3 decimals as a
// percentage. Results and check boxes are not in the list, so a derived page has to handle those
// itself.
const std::vector<LonLohnSeite::Feld>& LonLohnSeite::Felder()
{
    // Pointers to members, not widgets, so one table serves every instance of the page.
    static const std::vector<Feld> felder{
        {&LonLohnSeite::EdMonatslohnT, "MONATSLOHNT", 0}, {&LonLohnSeite::EdStunden, "STUNDEN", 2},
        {&LonLohnSeite::EdStdAnsatz, "STDANSATZ", 2},     {&LonLohnSeite::EdMonatslohn, "MONATSLOHN", 2},
        {&LonLohnSeite::EdZul1T, "ZUL1T", 0},             {&LonLohnSeite::EdZul1, "ZUL1", 2},
        {&LonLohnSeite::EdZul2T, "ZUL2T", 0},             {&LonLohnSeite::EdZul2, "ZUL2", 2},
        {&LonLohnSeite::EdPSpesen, "PSPESEN", 2},         {&LonLohnSeite::EdKZulagen, "KZULAGEN", 2},
        {&LonLohnSeite::EdSpesen, "SPESEN", 2},           {&LonLohnSeite::EdSatzKtg, "ABZPKTG", 3},
        {&LonLohnSeite::EdSatzNbu, "ABZPNBU", 3},         {&LonLohnSeite::EdAbzPk, "ABZBPK", 2},
        {&LonLohnSeite::EdAbz1T, "ABZ1T", 0},             {&LonLohnSeite::EdAbz1, "ABZ1", 2},
        {&LonLohnSeite::EdAbz2T, "ABZ2T", 0},             {&LonLohnSeite::EdAbz2, "ABZ2", 2},
        {&LonLohnSeite::EdBemerkung, "BEMERKUNG", 0},
    };
    return felder;
}

QString LonLohnSeite::Betrag(const Decimal& d) { return ValueKind::amountText(d, 2); }

// auszahlung picks the variant: only without it is there a button for the expenses, only with it
// the vacation balance. Code shared by both variants must not touch the widgets of just one of
// them.
LonLohnSeite::LonLohnSeite(bool auszahlung, QWidget* parent) : QScrollArea(parent)
{
    m_innen = new QWidget;
    QWidget* innen = m_innen;
    Raster z{innen, new QGridLayout(innen)};
    QGridLayout* g = z.g;
    g->setHorizontalSpacing(6);

    LblMonatslohn = z.label("Akt. Monatslohn:");
    LblMonatslohn->setObjectName("LblMonatslohn");
    g->addWidget(LblMonatslohn, z.r, 0);
    // Not placed yet: Stundenlohn puts it into the grid at the end, with a width that depends on
    // the kind of pay.
    EdMonatslohnT = z.text("EdMonatslohnT", 60);
    EdStunden = z.zahl("EdStunden", kStunden);
    g->addWidget(EdStunden, z.r, 2);
    LblX = z.label("X");
    g->addWidget(LblX, z.r, 3);
    EdStdAnsatz = z.zahl("EdStdAnsatz", kStundenlohn);
    g->addWidget(EdStdAnsatz, z.r, 4);
    LblStdWaehrung = z.label(waehrung());
    EdMonatslohn = z.zahl("EdMonatslohn");
    g->addWidget(EdMonatslohn, z.r, 5);
    g->addWidget(z.label(waehrung()), z.r, 6);
    CbStdMon = z.box("CbStdMon", "  Abrechnung Stundenlohn");
    g->addWidget(CbStdMon, z.r++, 7);

    z.zulage("Zulage 1:", "EdZul1T", "EdZul1", "CbZul1A", EdZul1T, EdZul1, CbZul1A);
    z.zulage("Zulage 2:", "EdZul2T", "EdZul2", "CbZul2A", EdZul2T, EdZul2, CbZul2A);
    // The assignment inside the call creates the field and stores it in the member in one go.
    z.betragZeile("Pauschalspesen :", EdPSpesen = z.zahl("EdPSpesen"));
    CbPSpesenA = z.box("CbPSpesenA", "  AHV-pflichtig");
    // Ticked and locked: the box informs the user that flat-rate expenses are subject to AHV and
    // takes no input. The one for child allowances below is locked in the cleared state.
    CbPSpesenA->setChecked(true);
    CbPSpesenA->setEnabled(false);
    g->addWidget(CbPSpesenA, z.r++, 7);
    z.betragZeile("Kinderzulagen:", EdKZulagen = z.zahl("EdKZulagen"));
    CbKZulagenA = z.box("CbKZulagenA", "  AHV-pflichtig");
    CbKZulagenA->setEnabled(false);
    g->addWidget(CbKZulagenA, z.r++, 7);
    z.betragZeile("Bruttolohn:", EdBrutto = z.ergebnis("EdBrutto"));
    ++z.r;
    z.betragZeile("Individualspesen:", EdSpesen = z.zahl("EdSpesen"));
    if (!auszahlung) {
        BtnSpesen = new QToolButton(innen);
        BtnSpesen->setObjectName("BtnSpesen");
        BtnSpesen->setText("...");
        BtnSpesen->setToolTip("Nicht ausbezahlte Spesen berechnen");
        // Shares the row of the individual expenses, so it has to be added before the row is
        // advanced.
        g->addWidget(BtnSpesen, z.r, 7, Qt::AlignLeft);
    }
    ++z.r;

    // Captions for columns 2, 4 and 5, matching the columns that versicherung fills in the four
    // rows below.
    g->addWidget(z.label("Basis"), z.r, 2);
    g->addWidget(z.label("Satz"), z.r, 4);
    g->addWidget(z.label("Abzug"), z.r++, 5);
    z.versicherung("AHV / IV EO:", "EdAnsAhv", "EdSatzAhv", "EdAbzAhv", EdAnsAhv, EdSatzAhv, EdAbzAhv, true);
    z.versicherung("ALV:", "EdAnsAlv", "EdSatzAlv", "EdAbzAlv", EdAnsAlv, EdSatzAlv, EdAbzAlv, true);
    z.versicherung("Krankentaggeld:", "EdAnsKtg", "EdSatzKtg", "EdAbzKtg", EdAnsKtg, EdSatzKtg, EdAbzKtg, false);
    z.versicherung(auszahlung ? "Ungfallversicherung:" : "Unfallversicherung (NBU):", "EdAnsNbu", "EdSatzNbu", "EdAbzNbu", EdAnsNbu,
                   EdSatzNbu, EdAbzNbu, false);
    z.betragZeile("Abzug PK:", EdAbzPk = z.zahl("EdAbzPk"));
    ++z.r;
    z.abzug("Abzug 1:", "EdAbz1T", "EdAbz1", EdAbz1T, EdAbz1);
    z.abzug("Abzug 2:", "EdAbz2T", "EdAbz2", EdAbz2T, EdAbz2);
    z.betragZeile("Total Abzüge:", EdAbzuege = z.ergebnis("EdAbzuege"));
    ++z.r;
    z.betragZeile("Nettolohn (gerundet auf 0.05 " + waehrung() + "):", EdNetto = z.ergebnis("EdNetto"));
    ++z.r;
    g->addWidget(z.label("Bemerkungen:"), z.r, 0);
    EdBemerkung = z.text("EdBemerkung", 249);
    g->addWidget(EdBemerkung, z.r++, 1, 1, 7);
    if (auszahlung) {
        g->addWidget(z.label("Feriensaldo per:"), z.r, 0);
        EdFerienDatum = WindowParts::shownText(innen, "EdFerienDatum");
        EdFerienDatum->setMinimumWidth(WindowParts::widthFor(EdFerienDatum, "88.88.8888"));   // a date, whole
        g->addWidget(EdFerienDatum, z.r, 1);
        EdFerienSaldo = z.ergebnis("EdFerienSaldo", kTage);
        g->addWidget(EdFerienSaldo, z.r, 2);
        // The note gives way where the page is narrow: it wraps.
        QLabel* note = z.label("Tage  (-1=Stundenlohn; -2 Wochenbericht unvollständig; -3 Anstellungsdaten unvollständig)");
        note->setWordWrap(true);
        // Takes columns 3 to 7, the rest of the row beside the balance.
        g->addWidget(note, z.r++, 3, 1, 5);
    }
    LblHinweis = new QLabel(innen);
    LblHinweis->setObjectName("LblHinweis");
    LblHinweis->setStyleSheet("color: #b00000;");
    LblHinweis->setWordWrap(true);
    LblHinweis->hide();
    g->addWidget(LblHinweis, z.r++, 0, 1, 8);
    // The empty row after the last one takes up spare height, so the rows stay together at the
    // top. Spare width goes to the texts in column 1 and to the empty column 8.
    g->setRowStretch(z.r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(8, 1);
    // Stundenlohn moves a field within this grid, so it must be set before the call at the end of
    // the constructor.
    m_raster = g;
    g->addWidget(LblStdWaehrung, 0, 6);   // the rate's currency sits beside the rate instead
    // It lies in the same cell as the currency of the monthly wage, so showing it would draw one
    // over the other.
    LblStdWaehrung->hide();
    // The page scrolls rather than squeezing a number or the tree beside it.
    WindowParts::makeScrolling(this, innen);
    // Starts with monthly pay and gives the wage caption its place in the grid. With auszahlung
    // the wage field is read-only from the start.
    Stundenlohn(false, !auszahlung);
}

// Adding the caption to the grid again moves it rather than doubling it. With monthly pay it spans
// columns 1 to 4, which is possible only because the hours, the "X" and the rate lying there are
// hidden.
void LonLohnSeite::Stundenlohn(bool an, bool editierbar)
{
    LblMonatslohn->setText(an ? "Akt. Stundenlohn:" : "Akt. Monatslohn:");
    for (QWidget* w : {static_cast<QWidget*>(EdStunden), static_cast<QWidget*>(EdStdAnsatz), static_cast<QWidget*>(LblX)})
        w->setVisible(an);
    // Paid by the month the caption is as wide as those of the allowances; by the hour it makes
    // room for the hours and the rate.
    m_raster->addWidget(EdMonatslohnT, 0, 1, 1, an ? 1 : 4);
    // The limit has to be lifted again for monthly pay, or the caption would stay narrow after a
    // switch back from hourly pay.
    EdMonatslohnT->setMaximumWidth(an ? 177 : QWIDGETSIZE_MAX);
    // With hourly pay the wage is hours x rate, so it cannot be typed even where the page is
    // editable; the cream colour shows this.
    EdMonatslohn->setReadOnly(an || !editierbar);
    if (an || !editierbar)
        WindowParts::setCreme(EdMonatslohn);
    else
        EdMonatslohn->setPalette(QPalette());
}

// Gross and bases are shown even without rates. Whatever depends on the rates then shows "--", so
// that a deduction or net wage worked out with missing rates is not taken for a real one.
void LonLohnSeite::ZeigeErgebnis(const Lohn::Ergebnis& r, const std::optional<Lohn::Saetze>& s)
{
    EdBrutto->setText(Betrag(r.brutto));
    for (auto [e, d] : {std::pair{EdAnsAhv, r.ansAhv}, {EdAnsAlv, r.ansAlv}, {EdAnsKtg, r.ansKtg}, {EdAnsNbu, r.ansNbu}})
        e->setText(Betrag(d));
    if (s) {
        // Only these two rates are written. Those of daily sickness and accident insurance are the
        // user's entries and stay as they are.
        EdSatzAhv->setText(ValueKind::numberText(s->ahv, 3));
        EdSatzAlv->setText(ValueKind::numberText(s->alv, 3));
        for (auto [e, d] : {std::pair{EdAbzAhv, r.abzAhv}, {EdAbzAlv, r.abzAlv}, {EdAbzKtg, r.abzKtg}, {EdAbzNbu, r.abzNbu},
                            {EdAbzuege, r.abzuege}, {EdNetto, r.netto}})
            e->setText(Betrag(d));
    } else {
        for (QLineEdit* e : {EdSatzAhv, EdSatzAlv, EdAbzAhv, EdAbzAlv, EdAbzKtg, EdAbzNbu, EdAbzuege, EdNetto}) e->setText("--");
    }
}

// For input from which nothing can be calculated: figures from an earlier calculation must not
// remain beside it.
void LonLohnSeite::ZeigeOhneErgebnis()
{
    for (QLineEdit* e : {EdBrutto, EdAnsAhv, EdAnsAlv, EdAnsKtg, EdAnsNbu, EdAbzAhv, EdAbzAlv, EdAbzKtg, EdAbzNbu, EdAbzuege, EdNetto})
        e->setText("--");
    // Only with hourly pay is the wage a result. With monthly pay the field holds what the user
    // typed, and "--" would overwrite it.
    if (CbStdMon->isChecked()) EdMonatslohn->setText("--");
}

void LonLohnSeite::ZeigeHinweis(const QString& hinweis)
{
    LblHinweis->setText(hinweis);
    // Hidden while there is nothing to say, so the empty line takes no room.
    LblHinweis->setVisible(!hinweis.isEmpty());
}

// Marks the amounts of allowances and deductions that have no title; it only colours the field and
// stops nothing. Since it looks at the current texts, it has to run again after each change.
void LonLohnSeite::PruefeTitel()
{
    for (auto [t, a] : {std::pair{EdZul1T, EdZul1}, {EdZul2T, EdZul2}, {EdAbz1T, EdAbz1}, {EdAbz2T, EdAbz2}}) {
        // An amount of 50 with a title of blanks turns red. Zero, a negative amount or text that
        // is no number does not.
        const bool rot = zahl(a, 2) > Decimal(0, 2) && t->text().trimmed().isEmpty();
        a->setProperty("ohneTitel", rot);
        // The empty style sheet takes the red away once a title is there or the amount is gone.
        a->setStyleSheet(rot ? "QLineEdit { background: #ff0000; }" : QString());
    }
}
