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

QString waehrung() { return MFormat.currencySymbol(); }

Decimal zahl(const QLineEdit* e, int places)
{
    const std::optional<Decimal> d = ValueKind::parseAmount(e->text(), places, 18);
    return d ? d->rescaled(places) : Decimal(0, places);
}

// The rows of the page: the grid on the scrolled inner widget and the row being filled.
// Columns: 0 caption, 1 text field, 2 base / hours, 3 "X" or "%", 4 rate, 5 amount, 6 currency, 7 box.
struct Raster {
    QWidget* innen;
    QGridLayout* g;
    int r = 0;

    QLineEdit* edit(const char* name, bool geld = true) const
    {
        auto* e = new QLineEdit(innen);
        e->setObjectName(name);
        if (!geld) e->setMinimumWidth(170);
        if (geld) {
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(120);
        }
        return e;
    }
    static QLineEdit* nurLesen(QLineEdit* e)
    {
        e->setReadOnly(true);
        WindowParts::setCreme(e);
        return e;
    }
    QLabel* label(const QString& t) const { return new QLabel(t, innen); }
    QCheckBox* box(const char* name, const QString& t) const
    {
        auto* c = new QCheckBox(t, innen);
        c->setObjectName(name);
        return c;
    }
    void zulage(const QString& cap, const char* tn, const char* an, const char* bn, QLineEdit*& t, QLineEdit*& a, QCheckBox*& b)
    {
        g->addWidget(label(cap), r, 0);
        t = edit(tn, false);
        t->setMaxLength(60);
        g->addWidget(t, r, 1);
        a = edit(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r, 6);
        b = box(bn, "  AHV-pflichtig");
        g->addWidget(b, r++, 7);
    }
    QLineEdit* betragZeile(const QString& cap, const char* name)
    {
        g->addWidget(label(cap), r, 0);
        QLineEdit* e = edit(name);
        g->addWidget(e, r, 5);
        g->addWidget(label(waehrung()), r, 6);
        return e;
    }
    void versicherung(const QString& cap, const char* an, const char* sn, const char* bn, QLineEdit*& a, QLineEdit*& s,
                      QLineEdit*& b)
    {
        g->addWidget(label(cap), r, 0);
        a = nurLesen(edit(an));
        g->addWidget(a, r, 2);
        s = edit(sn);
        g->addWidget(s, r, 4);
        g->addWidget(label("%"), r, 3, Qt::AlignRight);
        b = nurLesen(edit(bn));
        g->addWidget(b, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    }
    void abzug(const QString& cap, const char* tn, const char* an, QLineEdit*& t, QLineEdit*& a)
    {
        g->addWidget(label(cap), r, 0);
        t = edit(tn, false);
        t->setMaxLength(60);
        g->addWidget(t, r, 1);
        a = edit(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    }
};

} // namespace

QString LonLohnSeite::Betrag(const Decimal& d) { return ValueKind::amountText(d, 2); }

LonLohnSeite::LonLohnSeite(bool auszahlung, QWidget* parent) : QWidget(parent)
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    aussen->addWidget(scroll);
    auto* innen = new QWidget;
    scroll->setWidget(innen);
    Raster z{innen, new QGridLayout(innen)};
    QGridLayout* g = z.g;
    g->setHorizontalSpacing(6);

    LblMonatslohn = z.label("Akt. Monatslohn:");
    g->addWidget(LblMonatslohn, z.r, 0);
    EdMonatslohnT = z.edit("EdMonatslohnT", false);
    EdMonatslohnT->setMaxLength(60);
    g->addWidget(EdMonatslohnT, z.r, 1);
    EdStunden = z.edit("EdStunden");
    g->addWidget(EdStunden, z.r, 2);
    LblX = z.label("X");
    g->addWidget(LblX, z.r, 3);
    EdStdAnsatz = z.edit("EdStdAnsatz");
    g->addWidget(EdStdAnsatz, z.r, 4);
    LblStdWaehrung = z.label(waehrung());
    EdMonatslohn = z.edit("EdMonatslohn");
    g->addWidget(EdMonatslohn, z.r, 5);
    g->addWidget(z.label(waehrung()), z.r, 6);
    CbStdMon = z.box("CbStdMon", "  Abrechnung Stundenlohn");
    g->addWidget(CbStdMon, z.r++, 7);
    m_titelBreite = EdMonatslohnT;

    z.zulage("Zulage 1:", "EdZul1T", "EdZul1", "CbZul1A", EdZul1T, EdZul1, CbZul1A);
    z.zulage("Zulage 2:", "EdZul2T", "EdZul2", "CbZul2A", EdZul2T, EdZul2, CbZul2A);
    EdPSpesen = z.betragZeile("Pauschalspesen :", "EdPSpesen");
    CbPSpesenA = z.box("CbPSpesenA", "  AHV-pflichtig");
    CbPSpesenA->setChecked(true);
    CbPSpesenA->setEnabled(false);
    g->addWidget(CbPSpesenA, z.r++, 7);
    EdKZulagen = z.betragZeile("Kinderzulagen:", "EdKZulagen");
    CbKZulagenA = z.box("CbKZulagenA", "  AHV-pflichtig");
    CbKZulagenA->setEnabled(false);
    g->addWidget(CbKZulagenA, z.r++, 7);
    EdBrutto = Raster::nurLesen(z.betragZeile("Bruttolohn:", "EdBrutto"));
    ++z.r;
    EdSpesen = z.betragZeile("Individualspesen:", "EdSpesen");
    if (!auszahlung) {
        BtnSpesen = new QToolButton(innen);
        BtnSpesen->setObjectName("BtnSpesen");
        BtnSpesen->setText("...");
        BtnSpesen->setToolTip("Nicht ausbezahlte Spesen berechnen");
        g->addWidget(BtnSpesen, z.r, 7, Qt::AlignLeft);
    }
    ++z.r;

    g->addWidget(z.label("Basis"), z.r, 2);
    g->addWidget(z.label("Satz"), z.r, 4);
    g->addWidget(z.label("Abzug"), z.r++, 5);
    z.versicherung("AHV / IV EO:", "EdAnsAhv", "EdSatzAhv", "EdAbzAhv", EdAnsAhv, EdSatzAhv, EdAbzAhv);
    z.versicherung("ALV:", "EdAnsAlv", "EdSatzAlv", "EdAbzAlv", EdAnsAlv, EdSatzAlv, EdAbzAlv);
    z.versicherung("Krankentaggeld:", "EdAnsKtg", "EdSatzKtg", "EdAbzKtg", EdAnsKtg, EdSatzKtg, EdAbzKtg);
    z.versicherung(auszahlung ? "Ungfallversicherung:" : "Unfallversicherung (NBU):", "EdAnsNbu", "EdSatzNbu", "EdAbzNbu", EdAnsNbu,
                 EdSatzNbu, EdAbzNbu);
    Raster::nurLesen(EdSatzAhv);
    Raster::nurLesen(EdSatzAlv);
    EdAbzPk = z.betragZeile("Abzug PK:", "EdAbzPk");
    ++z.r;
    z.abzug("Abzug 1:", "EdAbz1T", "EdAbz1", EdAbz1T, EdAbz1);
    z.abzug("Abzug 2:", "EdAbz2T", "EdAbz2", EdAbz2T, EdAbz2);
    EdAbzuege = Raster::nurLesen(z.betragZeile("Total Abzüge:", "EdAbzuege"));
    ++z.r;
    EdNetto = Raster::nurLesen(z.betragZeile("Nettolohn (gerundet auf 0.05 " + waehrung() + "):", "EdNetto"));
    ++z.r;
    g->addWidget(z.label("Bemerkungen:"), z.r, 0);
    EdBemerkung = z.edit("EdBemerkung", false);
    EdBemerkung->setMaxLength(249);
    g->addWidget(EdBemerkung, z.r++, 1, 1, 7);
    if (auszahlung) {
        g->addWidget(z.label("Feriensaldo per:"), z.r, 0);
        EdFerienDatum = Raster::nurLesen(z.edit("EdFerienDatum", false));
        g->addWidget(EdFerienDatum, z.r, 1);
        EdFerienSaldo = Raster::nurLesen(z.edit("EdFerienSaldo"));
        g->addWidget(EdFerienSaldo, z.r, 2);
        g->addWidget(z.label("Tage  (-1=Stundenlohn; -2 Wochenbericht unvollständig; -3 Anstellungsdaten unvollständig)"), z.r++, 3, 1, 5);
    }
    LblHinweis = new QLabel(innen);
    LblHinweis->setObjectName("LblHinweis");
    LblHinweis->setStyleSheet("color: #b00000;");
    LblHinweis->setWordWrap(true);
    LblHinweis->hide();
    g->addWidget(LblHinweis, z.r++, 0, 1, 8);
    g->setRowStretch(z.r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(8, 1);
    g->addWidget(LblStdWaehrung, 0, 6);   // the rate's currency sits beside the rate instead
    LblStdWaehrung->hide();
    Stundenlohn(false, !auszahlung);
}

void LonLohnSeite::Stundenlohn(bool an, bool editierbar)
{
    LblMonatslohn->setText(an ? "Akt. Stundenlohn:" : "Akt. Monatslohn:");
    for (QWidget* w : {static_cast<QWidget*>(EdStunden), static_cast<QWidget*>(EdStdAnsatz), static_cast<QWidget*>(LblX)})
        w->setVisible(an);
    EdMonatslohnT->setMaximumWidth(an ? 177 : QWIDGETSIZE_MAX);
    EdMonatslohn->setReadOnly(an || !editierbar);
    if (an || !editierbar)
        WindowParts::setCreme(EdMonatslohn);
    else
        EdMonatslohn->setPalette(QPalette());
}

Lohn::Eingabe LonLohnSeite::Eingabe() const
{
    Lohn::Eingabe e;
    e.stdMon = CbStdMon->isChecked();
    e.stunden = zahl(EdStunden, 2);
    e.stdAnsatz = zahl(EdStdAnsatz, 2);
    e.monatsLohn = zahl(EdMonatslohn, 2);
    e.zul1 = zahl(EdZul1, 2);
    e.zul2 = zahl(EdZul2, 2);
    e.zul1A = CbZul1A->isChecked();
    e.zul2A = CbZul2A->isChecked();
    e.pSpesen = zahl(EdPSpesen, 2);
    e.kZulagen = zahl(EdKZulagen, 2);
    e.spesen = zahl(EdSpesen, 2);
    e.abzPKtg = zahl(EdSatzKtg, 3);
    e.abzPNbu = zahl(EdSatzNbu, 3);
    e.abzBPk = zahl(EdAbzPk, 2);
    e.abz1 = zahl(EdAbz1, 2);
    e.abz2 = zahl(EdAbz2, 2);
    return e;
}

void LonLohnSeite::ZeigeErgebnis(const Lohn::Ergebnis& r, const std::optional<Lohn::Saetze>& s, const QString& hinweis)
{
    EdBrutto->setText(Betrag(r.brutto));
    for (auto [e, d] : {std::pair{EdAnsAhv, r.ansAhv}, {EdAnsAlv, r.ansAlv}, {EdAnsKtg, r.ansKtg}, {EdAnsNbu, r.ansNbu}})
        e->setText(Betrag(d));
    if (s) {
        EdSatzAhv->setText(ValueKind::numberText(s->ahv, 3));
        EdSatzAlv->setText(ValueKind::numberText(s->alv, 3));
        for (auto [e, d] : {std::pair{EdAbzAhv, r.abzAhv}, {EdAbzAlv, r.abzAlv}, {EdAbzKtg, r.abzKtg}, {EdAbzNbu, r.abzNbu},
                            {EdAbzuege, r.abzuege}, {EdNetto, r.netto}})
            e->setText(Betrag(d));
    } else {
        for (QLineEdit* e : {EdSatzAhv, EdSatzAlv, EdAbzAhv, EdAbzAlv, EdAbzKtg, EdAbzNbu, EdAbzuege, EdNetto}) e->setText("--");
    }
    LblHinweis->setText(hinweis);
    LblHinweis->setVisible(!hinweis.isEmpty());
}

void LonLohnSeite::PruefeTitel()
{
    for (auto [t, a] : {std::pair{EdZul1T, EdZul1}, {EdZul2T, EdZul2}, {EdAbz1T, EdAbz1}, {EdAbz2T, EdAbz2}}) {
        const bool rot = zahl(a, 2) > Decimal(0, 2) && t->text().trimmed().isEmpty();
        a->setProperty("ohneTitel", rot);
        a->setStyleSheet(rot ? "QLineEdit { background: #ff0000; }" : QString());
    }
}
