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
    auto* g = new QGridLayout(innen);
    g->setHorizontalSpacing(6);

    const auto edit = [&](const char* name, bool geld = true) {
        auto* e = new QLineEdit(innen);
        e->setObjectName(name);
        if (!geld) e->setMinimumWidth(170);
        if (geld) {
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(120);
        }
        return e;
    };
    const auto nurLesen = [](QLineEdit* e) {
        e->setReadOnly(true);
        WindowParts::setCreme(e);
        return e;
    };
    const auto label = [&](const QString& t) { return new QLabel(t, innen); };
    const auto box = [&](const char* name, const QString& t) {
        auto* c = new QCheckBox(t, innen);
        c->setObjectName(name);
        return c;
    };
    int r = 0;
    // Columns: 0 caption, 1 text field, 2 base / hours, 3 "X" or "%", 4 rate, 5 amount, 6 currency, 7 box.
    LblMonatslohn = label("Akt. Monatslohn:");
    g->addWidget(LblMonatslohn, r, 0);
    EdMonatslohnT = edit("EdMonatslohnT", false);
    EdMonatslohnT->setMaxLength(60);
    g->addWidget(EdMonatslohnT, r, 1);
    EdStunden = edit("EdStunden");
    g->addWidget(EdStunden, r, 2);
    LblX = label("X");
    g->addWidget(LblX, r, 3);
    EdStdAnsatz = edit("EdStdAnsatz");
    g->addWidget(EdStdAnsatz, r, 4);
    LblStdWaehrung = label(waehrung());
    EdMonatslohn = edit("EdMonatslohn");
    g->addWidget(EdMonatslohn, r, 5);
    g->addWidget(label(waehrung()), r, 6);
    CbStdMon = box("CbStdMon", "  Abrechnung Stundenlohn");
    g->addWidget(CbStdMon, r++, 7);
    m_titelBreite = EdMonatslohnT;

    const auto zulage = [&](const QString& cap, const char* tn, const char* an, const char* bn, QLineEdit*& t, QLineEdit*& a, QCheckBox*& b) {
        g->addWidget(label(cap), r, 0);
        t = edit(tn, false);
        t->setMaxLength(60);
        g->addWidget(t, r, 1);
        a = edit(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r, 6);
        b = box(bn, "  AHV-pflichtig");
        g->addWidget(b, r++, 7);
    };
    zulage("Zulage 1:", "EdZul1T", "EdZul1", "CbZul1A", EdZul1T, EdZul1, CbZul1A);
    zulage("Zulage 2:", "EdZul2T", "EdZul2", "CbZul2A", EdZul2T, EdZul2, CbZul2A);
    const auto betragZeile = [&](const QString& cap, const char* name) {
        g->addWidget(label(cap), r, 0);
        QLineEdit* e = edit(name);
        g->addWidget(e, r, 5);
        g->addWidget(label(waehrung()), r, 6);
        return e;
    };
    EdPSpesen = betragZeile("Pauschalspesen :", "EdPSpesen");
    CbPSpesenA = box("CbPSpesenA", "  AHV-pflichtig");
    CbPSpesenA->setChecked(true);
    CbPSpesenA->setEnabled(false);
    g->addWidget(CbPSpesenA, r++, 7);
    EdKZulagen = betragZeile("Kinderzulagen:", "EdKZulagen");
    CbKZulagenA = box("CbKZulagenA", "  AHV-pflichtig");
    CbKZulagenA->setEnabled(false);
    g->addWidget(CbKZulagenA, r++, 7);
    EdBrutto = nurLesen(betragZeile("Bruttolohn:", "EdBrutto"));
    ++r;
    EdSpesen = betragZeile("Individualspesen:", "EdSpesen");
    if (!auszahlung) {
        BtnSpesen = new QToolButton(innen);
        BtnSpesen->setObjectName("BtnSpesen");
        BtnSpesen->setText("...");
        BtnSpesen->setToolTip("Nicht ausbezahlte Spesen berechnen");
        g->addWidget(BtnSpesen, r, 7, Qt::AlignLeft);
    }
    ++r;

    g->addWidget(label("Basis"), r, 2);
    g->addWidget(label("Satz"), r, 4);
    g->addWidget(label("Abzug"), r++, 5);
    const auto versicherung = [&](const QString& cap, const char* an, const char* sn, const char* bn, QLineEdit*& a, QLineEdit*& s,
                                  QLineEdit*& b) {
        g->addWidget(label(cap), r, 0);
        a = nurLesen(edit(an));
        g->addWidget(a, r, 2);
        s = edit(sn);
        g->addWidget(s, r, 4);
        g->addWidget(label("%"), r, 3, Qt::AlignRight);
        b = nurLesen(edit(bn));
        g->addWidget(b, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    };
    versicherung("AHV / IV EO:", "EdAnsAhv", "EdSatzAhv", "EdAbzAhv", EdAnsAhv, EdSatzAhv, EdAbzAhv);
    versicherung("ALV:", "EdAnsAlv", "EdSatzAlv", "EdAbzAlv", EdAnsAlv, EdSatzAlv, EdAbzAlv);
    versicherung("Krankentaggeld:", "EdAnsKtg", "EdSatzKtg", "EdAbzKtg", EdAnsKtg, EdSatzKtg, EdAbzKtg);
    versicherung(auszahlung ? "Ungfallversicherung:" : "Unfallversicherung (NBU):", "EdAnsNbu", "EdSatzNbu", "EdAbzNbu", EdAnsNbu,
                 EdSatzNbu, EdAbzNbu);
    nurLesen(EdSatzAhv);
    nurLesen(EdSatzAlv);
    EdAbzPk = betragZeile("Abzug PK:", "EdAbzPk");
    ++r;
    const auto abzug = [&](const QString& cap, const char* tn, const char* an, QLineEdit*& t, QLineEdit*& a) {
        g->addWidget(label(cap), r, 0);
        t = edit(tn, false);
        t->setMaxLength(60);
        g->addWidget(t, r, 1);
        a = edit(an);
        g->addWidget(a, r, 5);
        g->addWidget(label(waehrung()), r++, 6);
    };
    abzug("Abzug 1:", "EdAbz1T", "EdAbz1", EdAbz1T, EdAbz1);
    abzug("Abzug 2:", "EdAbz2T", "EdAbz2", EdAbz2T, EdAbz2);
    EdAbzuege = nurLesen(betragZeile("Total Abzüge:", "EdAbzuege"));
    ++r;
    EdNetto = nurLesen(betragZeile("Nettolohn (gerundet auf 0.05 " + waehrung() + "):", "EdNetto"));
    ++r;
    g->addWidget(label("Bemerkungen:"), r, 0);
    EdBemerkung = edit("EdBemerkung", false);
    EdBemerkung->setMaxLength(249);
    g->addWidget(EdBemerkung, r++, 1, 1, 7);
    if (auszahlung) {
        g->addWidget(label("Feriensaldo per:"), r, 0);
        EdFerienDatum = nurLesen(edit("EdFerienDatum", false));
        g->addWidget(EdFerienDatum, r, 1);
        EdFerienSaldo = nurLesen(edit("EdFerienSaldo"));
        g->addWidget(EdFerienSaldo, r, 2);
        g->addWidget(label("Tage  (-1=Stundenlohn; -2 Wochenbericht unvollständig; -3 Anstellungsdaten unvollständig)"), r++, 3, 1, 5);
    }
    LblHinweis = new QLabel(innen);
    LblHinweis->setObjectName("LblHinweis");
    LblHinweis->setStyleSheet("color: #b00000;");
    LblHinweis->setWordWrap(true);
    LblHinweis->hide();
    g->addWidget(LblHinweis, r++, 0, 1, 8);
    g->setRowStretch(r, 1);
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
