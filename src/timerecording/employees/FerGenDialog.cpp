/*
 * Calculates a holiday entitlement in up to three rows, each a period with its weekly hours and
 * employment level, and adds the rows up. On first show FormActivate fills the rows from
 * FerGen::Perioden and computes them; after that the user edits a row and computes it again with
 * its button. RechneZeile passes the inputs to FerGen::Rechne, writes the result into the row's
 * fields and calls Summen, which reads those fields back. An edited input empties its row's
 * result, so a total never rests on outdated inputs. PerNr, Jahr and Typ must be set before the
 * dialog is shown; Wert is filled when the user accepts.
 */
#include "timerecording/employees/FerGenDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/employees/FerGenStore.h"
#include <QtGui/QIntValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
// A blank field gives nullopt and not zero. RechneZeile needs the difference, as it computes
// nothing while an input is blank; Summen turns it into zero itself.
std::optional<Decimal> zahl(const QLineEdit* e, int stellen)
{
    if (e->text().trimmed().isEmpty()) return std::nullopt;
    return ValueKind::parseAmount(e->text(), stellen, 18);
}
QString text(const Decimal& d) { return ValueKind::amountText(d, 2); }
}

TFerGenDlg::TFerGenDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("FerGenDlg");
    setWindowTitle("Ferienanspruch berechnen");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    auto* g = new QGridLayout(this);
    using WindowParts::NumberFormat;
    using WindowParts::numberEdit;
    using WindowParts::numberField;
    g->addWidget(new QLabel("Ferienanspruch bei 100% Anstellung:", this), 0, 0, 1, 3);
    FA100 = numberEdit(this, "FA100", 2, 0);
    // Whole weeks from 0 to 52. The field may also be left blank, which RechneZeile reads as 0.
    FA100->setValidator(new QIntValidator(0, 52, FA100));
    FA100->setText("4");
    g->addWidget(FA100, 0, 3);
    g->addWidget(new QLabel("Wochen", this), 0, 4);
    Lstatus = new QLabel(this);
    Lstatus->setObjectName("Lstatus");
    g->addWidget(Lstatus, 0, 5, 1, 4);

    const QStringList kopf{"Wochenarbeitszeit:", "Anstellung:", "Startdatum:", "Enddatum:", "Differenz:",
                           "Effektiver Ferienanspruch:"};
    // Columns 1 and 3 get no heading, since they hold the units "Std." and "%" of the rows. The
    // last heading spans columns 7 to 9, above the results and the button.
    const int spalten[] = {0, 2, 4, 5, 6, 7};
    for (int i = 0; i < kopf.size(); ++i) g->addWidget(new QLabel(kopf[i], this), 1, spalten[i], 1, i == 5 ? 3 : 1);
    for (int n = 0; n < 3; ++n) {
        const int r = n + 2;
        const QString k = QString::number(n + 1);
        EWA[n] = numberEdit(this, "EWA" + k, 3, 2);
        g->addWidget(EWA[n], r, 0);
        g->addWidget(new QLabel("Std.", this), r, 1);
        EA[n] = numberEdit(this, "EA" + k, 3, 0);
        EA[n]->setValidator(new QIntValidator(0, 100, EA[n]));
        g->addWidget(EA[n], r, 2);
        g->addWidget(new QLabel("%", this), r, 3);
        ESDat[n] = new DateEdit(this);
        ESDat[n]->setObjectName("ESDat" + k);
        EEDat[n] = new DateEdit(this);
        EEDat[n]->setObjectName("EEDat" + k);
        for (DateEdit* e : {ESDat[n], EEDat[n]}) {
            e->setAlignment(Qt::AlignCenter);
            e->setPlaceholderText("TT.MM.JJJJ");
        }
        g->addWidget(ESDat[n], r, 4);
        g->addWidget(EEDat[n], r, 5);
        AD[n] = numberField(this, "AD" + k, NumberFormat::count(5, true));
        g->addWidget(AD[n], r, 6);
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        FAS[n] = numberField(this, "FAS" + k, NumberFormat::hours());
        FAT[n] = numberField(this, "FAT" + k, NumberFormat{3, 2, true, false, {}});
        h->addWidget(FAS[n]);
        h->addWidget(new QLabel("Std.  ca.", box));
        h->addWidget(FAT[n]);
        h->addWidget(new QLabel("Tage", box));
        g->addWidget(box, r, 7, 1, 2);
        SB[n] = new QPushButton("Berechnen", this);
        SB[n]->setObjectName("SB" + k);
        g->addWidget(SB[n], r, 9);
        connect(SB[n], &QPushButton::clicked, this, [this, n] { RechneZeile(n); });
        // A change of any of the four inputs empties the row's result until "Berechnen" is pressed
        // again. m_setzt holds this back while FormActivate fills the rows.
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{EWA[n], EA[n], ESDat[n], EEDat[n]})
            connect(e, &QLineEdit::textChanged, this, [this, n] {
                if (!m_setzt) LeereZeile(n);
            });
        if (n < 2) {
            // A first value is offered to the next row while that still has none.
            connect(EWA[n], &QLineEdit::textEdited, this, [this, n] {
                const std::optional<Decimal> v = zahl(EWA[n + 1], 2);
                if (!v || v->isZero()) EWA[n + 1]->setText(EWA[n]->text());
            });
            connect(EA[n], &QLineEdit::textEdited, this, [this, n] {
                if (EA[n + 1]->text().trimmed().toInt() == 0) EA[n + 1]->setText(EA[n]->text());
            });
            // Connected for the first two rows only, because EndeVerlassen writes to row n + 1 and
            // the arrays end at index 2.
            connect(EEDat[n], &QLineEdit::editingFinished, this, [this, n] { EndeVerlassen(n); });
        }
    }
    g->addWidget(new QLabel("Summe:", this), 5, 5);
    ASS = numberField(this, "ASS", NumberFormat::count(5, true));
    g->addWidget(ASS, 5, 6);
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    SAS = numberField(this, "SAS", NumberFormat::hours());
    SAT = numberField(this, "SAT", NumberFormat{3, 2, true, false, {}});
    h->addWidget(SAS);
    h->addWidget(new QLabel("Std.  ca.", box));
    h->addWidget(SAT);
    h->addWidget(new QLabel("Tage", box));
    g->addWidget(box, 5, 7, 1, 2);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addWidget(BtnUebernehmen);
    g->addLayout(knoepfe, 6, 0, 1, 10);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] {
        // Takes the total as displayed, so Wert has the two decimals the user saw; an empty total
        // gives zero.
        Wert = zahl(SAS, 2).value_or(Decimal());
        accept();
    });
    // The number of weeks enters every row, so a change makes all three results outdated at once.
    connect(FA100, &QLineEdit::textChanged, this, [this] {
        for (int n = 0; n < 3; ++n) LeereZeile(n);
    });
    // Has to follow the creation of the total fields and of BtnUebernehmen, which Summen uses.
    // With no results yet, it also leaves that button disabled.
    for (int n = 0; n < 3; ++n) LeereZeile(n);
    TFmBldDlg::InitFormFonts(this);
    adjustSize();
    // Needs the final size, hence after adjustSize. Centred across the client area, with a third
    // of the free height above: at a client height of 900 and a dialog height of 300, 200 lie
    // above and 400 below.
    WindowParts::placeDialog(this, ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
                             ClientOben + (ClientUnten - ClientOben - height()) / 3);
}

void TFerGenDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_aktiviert) FormActivate();
}

void TFerGenDlg::FormActivate()
{
    // Set before loading, so that a later show event does not overwrite rows the user has changed
    // by hand.
    m_aktiviert = true;
    BtnUebernehmen->setVisible(Typ == 1);
    bool mehr = false;
    // Asks for as many periods as there are rows. `mehr` becomes true when the year has a fourth
    // one, which the total then lacks.
    const std::vector<FerGen::Periode> perioden = FerGen::Perioden(PerNr, Jahr, 3, &mehr);
    // Filling a field emits textChanged like typing does; with m_setzt set the handlers leave the
    // results alone. The rows are computed once all inputs stand.
    m_setzt = true;
    for (int n = 0; n < 3; ++n) {
        if (n >= int(perioden.size())) break;
        const FerGen::Periode& p = perioden[size_t(n)];
        EWA[n]->setText(text(p.wochenStunden));
        EA[n]->setText(QString::number(p.prozent.toInt()));
        ESDat[n]->setDate(p.von);
        EEDat[n]->setDate(p.bis);
    }
    m_setzt = false;
    for (int n = 0; n < int(perioden.size()) && n < 3; ++n) RechneZeile(n);
    if (Typ == 1) {
        Lstatus->setText(mehr ? "Werte teilweise gültig aber unvollständig (manuell)!" : "Werte gültig!");
        QPalette p = Lstatus->palette();
        p.setColor(QPalette::WindowText, mehr ? QColor(255, 0, 0) : QColor(0, 128, 0));
        Lstatus->setPalette(p);
        // Must come after the calls of RechneZeile, because Summen enables the button for any
        // total other than zero, even when periods are missing from it.
        BtnUebernehmen->setEnabled(!mehr && zahl(SAS, 2).value_or(Decimal()) != Decimal());
    }
}

void TFerGenDlg::RechneZeile(int n)
{
    const std::optional<Decimal> ewa = zahl(EWA[n], 2);
    const std::optional<Decimal> ea = zahl(EA[n], 0);
    // A blank or unreadable number of weeks counts as 0. The row then shows an entitlement of
    // zero, not an empty result.
    const int wochen = FA100->text().trimmed().toInt();
    std::optional<FerGen::Anspruch> a;
    // No result either when a date is missing, the end lies before the start or the weekly hours
    // are not above 0. Example: 4 weeks, 42 hours, 80 %, 01.01.2023 to 30.06.2023 is 181 of 365
    // days, so 4 x 42 x 0.8 x 181 / 365 = 66.65 hours and 5 x 4 x 0.8 x 181 / 365 = 7.93 days.
    if (ewa && ea) a = FerGen::Rechne(wochen, *ewa, *ea, ESDat[n]->date(), EEDat[n]->date());
    m_setzt = true;
    for (QLineEdit* e : {FAS[n], FAT[n]}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, a ? QColor(Qt::black) : QColor(255, 0, 0));
        e->setPalette(p);
    }
    AD[n]->setText(a ? QString::number(a->tage) : QString());
    FAS[n]->setText(a ? text(a->stunden) : QString());
    FAT[n]->setText(a ? text(a->tageAnspruch) : QString());
    m_setzt = false;
    Summen();
}

void TFerGenDlg::LeereZeile(int n)
{
    AD[n]->clear();
    FAS[n]->clear();
    FAT[n]->clear();
    Summen();
}

// Adds the rounded values the rows display, so the totals agree with what can be added up on
// screen: 66.65 and 33.70 give 100.35. Rows without a result count as zero, and a total of zero is
// shown as blank.
void TFerGenDlg::Summen()
{
    Decimal stunden, tage;
    qint64 anzahl = 0;
    for (int n = 0; n < 3; ++n) {
        stunden += zahl(FAS[n], 2).value_or(Decimal());
        tage += zahl(FAT[n], 2).value_or(Decimal());
        anzahl += AD[n]->text().trimmed().toLongLong();
    }
    SAS->setText(stunden > Decimal() ? text(stunden) : QString());
    SAT->setText(tage > Decimal() ? text(tage) : QString());
    ASS->setText(anzahl > 0 ? QString::number(anzahl) : QString());
    BtnUebernehmen->setEnabled(stunden != Decimal());
}

void TFerGenDlg::EndeVerlassen(int n)
{
    const QDate d = EEDat[n]->date();
    // An end on 31 December leaves nothing of the year for a following period, and without a valid
    // end there is no next day to start from.
    if (!d.isValid() || (d.month() == 12 && d.day() == 31)) return;
    // The next row continues without a gap: an end on 30.06.2024 gives it 01.07.2024 to
    // 31.12.2024, replacing dates already there. The changed dates also empty that row's result.
    ESDat[n + 1]->setDate(d.addDays(1));
    EEDat[n + 1]->setDate(QDate(d.addDays(1).year(), 12, 31));
}
