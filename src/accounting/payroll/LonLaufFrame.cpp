/*
 * Builds the page on which one payroll run is shown and edited, and passes the user's commands on
 * as signals instead of carrying them out. SetDataSet must come first, because Zeige loads the run
 * through the binding and then lets ZeigeSummen read the same row. Name and date are bound fields;
 * the generation date and the sums are only painted from the row. Whether anything can be changed
 * rests on three things together: the read-only flag, m_offen from the last Zeige, and whether a
 * generation date is shown. The member list is filled separately by ZeigeMitglieder.
 */
#include "accounting/payroll/LonLaufFrame.h"
#include "core/data/DM1.h"
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Column and caption of each sum, in the order the constructor places them. The order matters:
// gross comes after the wage, expense and allowance sums above it, and the total of deductions
// comes last, because their rows are worked out from the rows filled so far.
const char* const kSummenSpalten[][2] = {
    {"LGN_SUMLOHN", "Summe ausbezahlter Lohn:"},
    {"LGN_SUMPSPESEN", "Summe ausbezahlter Pauschalspesen:"},
    {"LGN_SUMKZULAGEN", "Summe ausbezahlter Kinderzulagen:"},
    {"LGN_SUMZULAGEN", "Summe ausbezahlter allgemeinen Zulagen:"},
    {"LGN_BRUTTO", "Summe Brutto:"},
    {"LGN_SUMSPESEN", "Summe ausbezahlter Individualspesen:"},
    {"LGN_NETTO", "Summe Netto (Brutto + Individualspesen - Abzüge):"},
    {"LGN_SUMAHV", "Summe Abzug AHV / IV / EO:"},
    {"LGN_SUMALV", "Summe Abzug ALV:"},
    {"LGN_SUMKTG", "Summe Abzug Krankentaggeld:"},
    {"LGN_SUMNBU", "Summe Abzug Nichtbetriebsunfall:"},
    {"LGN_SUMPK", "Summe Abzug Pensionskasse"},
    {"LGN_SUMABZUEGE", "Summe Abzug allg. Abzüge:"},
    {"LGN_SUMALLEABZUEGE", "Summe Abzüge:"},
};

// The sums that show "--" while they are empty.
bool mitStrich(const QString& col)
{
    return col != "LGN_SUMPSPESEN" && col != "LGN_SUMKZULAGEN" && col != "LGN_SUMZULAGEN" && col != "LGN_BRUTTO" &&
           col != "LGN_SUMSPESEN" && col != "LGN_NETTO";
}

// An invalid date gives an empty text, and an empty generation date is what Generiert and the
// member boxes take as "not generated".
QString datumText(const QDateTime& d) { return d.isValid() ? ValueKind::date().display(d.date()) : QString(); }

} // namespace

TLonLaufFrm::TLonLaufFrm(bool readOnly, QWidget* parent)
    : QScrollArea(parent), m_readOnly(readOnly), m_bind(std::make_unique<RecordBinding>(this))
{
    setObjectName("tsLolOffen");
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* kopf = new QGridLayout;
    v->addLayout(kopf);
    EdLgnBezeichnung = WindowParts::lineEdit(w, "EdLgnBezeichnung", 60);
    EdLgnDatum = WindowParts::dateEdit(w, "EdLgnDatum");
    EdLgnDatum->setMaximumWidth(140);
    // Not bound to the row: ZeigeSummen fills it, and the user cannot type in it.
    EdLgnGDatum = WindowParts::shownText(w, "EdLgnGDatum");
    EdLgnGDatum->setMaximumWidth(120);
    BtnDatum = new QToolButton(w);
    BtnDatum->setObjectName("BtnDatum");
    BtnDatum->setText("...");
    BtnDatum->setToolTip("Aktualles Datum setzen");
    BtnRuecksetzen = new QPushButton("Generierungslauf rücksetzen", w);
    BtnRuecksetzen->setObjectName("BtnRuecksetzen");
    BtnRuecksetzen->setToolTip("Generierungslauf rücksetzen");
    BtnGenerieren = new QPushButton("Lohnabrechnung Generieren", w);
    BtnGenerieren->setObjectName("BtnGenerieren");
    kopf->addWidget(new QLabel("Lohnlaufbezeichnung:", w), 0, 0);
    kopf->addWidget(EdLgnBezeichnung, 0, 1, 1, 3);
    kopf->addWidget(new QLabel("Ausführung am:", w), 1, 0);
    kopf->addWidget(EdLgnDatum, 1, 1);
    kopf->addWidget(BtnDatum, 1, 2, Qt::AlignLeft);
    kopf->addWidget(new QLabel("Generiert am:", w), 2, 0);
    kopf->addWidget(EdLgnGDatum, 2, 1);
    kopf->addWidget(BtnRuecksetzen, 2, 2);
    kopf->addWidget(BtnGenerieren, 2, 3, Qt::AlignLeft);
    kopf->setColumnStretch(3, 1);

    v->addWidget(new QLabel("Mitarbeiterliste:", w));
    SgMab = new StringGrid(4, 2, w);
    SgMab->setObjectName("SgMab");
    SgMab->setFixedRows(1);
    // The page can also be built without the data module; the grid then goes without its common
    // setup.
    if (DM1) DM1->InitGrid(*SgMab);
    SgMab->setRowTexts(0, {"Anwahl", " Mitarbeiter", " Abteilung", ""});
    SgMab->setColAlignment(0, Qt::AlignCenter);
    SgMab->setColWidth(0, 90);
    SgMab->setColWidth(1, 260);
    SgMab->setColWidth(2, 260);
    // Column 3 has no width: it carries the employee's key, which the click handler reads back
    // from the row.
    SgMab->setColWidth(3, 0);
    SgMab->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        // Worked out anew at each call, so the box column follows the run shown last. Only boxes
        // that may be ticked get the normal background.
        const bool waehlbar = col == 0 && m_offen && !m_readOnly && EdLgnGDatum->text().isEmpty();
        s.background = waehlbar ? palette().color(QPalette::Base) : WindowParts::creme();
    });
    v->addWidget(SgMab, 1);
    connect(SgMab, &StringGrid::checkBoxClicked, this, [this](int col, int row, bool an) {
        // The grid has already flipped the box when this runs. A click that may not count is
        // undone by setting the opposite state, and no signal goes out; the key check also covers
        // the blank row of an empty list.
        const int mab = SgMab->cellInt(3, row);
        if (col != 0 || row < 1 || mab <= 0 || m_readOnly || !m_offen || !EdLgnGDatum->text().isEmpty()) {
            SgMab->setChecked(col, row, !an);
            return;
        }
        emit MitgliedGeklickt(row, mab, an);
    });

    // Two columns of sums; their captions give way (they wrap) before a sum is cut.
    auto* summen = new QGridLayout;
    v->addLayout(summen);
    int links = 0, rechts = 0;
    for (const auto& s : kSummenSpalten) {
        const QString col = s[0];
        // Deductions go to the right, everything else to the left. The ending ABZUEGE catches both
        // the free deductions and the total of all deductions.
        const bool rechtsSpalte = col.contains("SUMAHV") || col.contains("SUMALV") || col.contains("SUMKTG") ||
                                  col.contains("SUMNBU") || col.contains("SUMPK") || col.endsWith("ABZUEGE");
        // The object name is "Ed" plus the column without its "LGN_" prefix, so LGN_SUMLOHN
        // becomes EdSUMLOHN.
        QLineEdit* e = WindowParts::numberField(w, "Ed" + col.mid(4), WindowParts::NumberFormat::amount());
        int& r = rechtsSpalte ? rechts : links;
        // Gross and all deductions stand on one line, as do the free deductions and a gap.
        if (col == "LGN_BRUTTO") r = std::max(links, rechts);
        // By now the left side has filled rows 0 to 6 and the right side rows 0 to 5, so max(6, 7
        // - 1) gives row 6, the line of the net sum.
        if (col == "LGN_SUMALLEABZUEGE") r = std::max(r, links - 1);
        const int c = rechtsSpalte ? 3 : 0;
        auto* label = new QLabel(s[1], w);
        label->setWordWrap(true);
        summen->addWidget(label, r, c);
        summen->addWidget(e, r, c + 1);
        summen->addWidget(new QLabel(MFormat.currencySymbol(), w), r, c + 2);
        ++r;
        Summen.emplace_back(col, e);
    }
    summen->setColumnStretch(0, 1);
    summen->setColumnStretch(3, 1);

    connect(BtnDatum, &QToolButton::clicked, this, &TLonLaufFrm::DatumGeklickt);
    connect(BtnGenerieren, &QPushButton::clicked, this, &TLonLaufFrm::GenerierenGeklickt);
    connect(BtnRuecksetzen, &QPushButton::clicked, this, &TLonLaufFrm::RuecksetzenGeklickt);
    WindowParts::makeScrolling(this, w);
}

// Defined here because the header only declares RecordBinding, and the unique_ptr needs the
// complete type to delete it.
TLonLaufFrm::~TLonLaufFrm() = default;

void TLonLaufFrm::SetDataSet(zdb::DataSet* ds, std::function<bool(zdb::DataSet&)> saver)
{
    m_bind->setDataSet(ds);
    m_bind->setSaver(std::move(saver));
    m_bind->bindText(EdLgnBezeichnung, "LGN_BEZEICHNUNG", 60);
    m_bind->bindDate(EdLgnDatum, "LGN_DATUM");
    m_bind->setReadOnly(m_readOnly);
}

bool TLonLaufFrm::Zeige(int lgnId, bool offen)
{
    // Set before ZeigeSummen, which derives the buttons from it.
    m_offen = offen;
    if (!m_bind->loadByKey(lgnId)) return false;
    const bool schreiben = offen && !m_readOnly;
    m_bind->setReadOnly(!schreiben);
    // The cast gives both fields one type for the list. An empty palette takes back the cream
    // colour left by a run that was locked.
    for (QLineEdit* e : {EdLgnBezeichnung, static_cast<QLineEdit*>(EdLgnDatum)}) {
        if (schreiben)
            e->setPalette(QPalette());
        else
            WindowParts::setCreme(e);
    }
    ZeigeSummen();
    return true;
}

// Reads the current row without checking for one, so it may run only after a successful load.
void TLonLaufFrm::ZeigeSummen()
{
    const zdb::DataSet& ds = *m_bind->dataSet();
    const zdb::Value g = ds.field("LGN_GDATUM");
    EdLgnGDatum->setText(datumText(g.toDateTime()));
    for (const auto& [col, e] : Summen) {
        const zdb::Value v = ds.field(col);
        // An empty sum is told apart from zero: a null LGN_SUMAHV shows "--", a null LGN_BRUTTO
        // stays blank, and a stored 0 is shown as an amount.
        e->setText(v.isNull() ? (mitStrich(col) ? QString("--") : QString()) : ValueKind::amountText(v.toDecimal(2), 2));
    }
    const bool schreiben = m_offen && !m_readOnly;
    const bool generiert = !g.isNull();
    BtnDatum->setEnabled(schreiben);
    // Generating and resetting exclude each other through the generation date. A run with
    // LGN_STATUS 2 keeps its payslips: it offers no reset even when it is open.
    BtnGenerieren->setEnabled(schreiben && !generiert);
    BtnRuecksetzen->setEnabled(schreiben && generiert && ds.field("LGN_STATUS").toInt() != 2);
}

void TLonLaufFrm::ZeigeMitglieder(const std::vector<LonMitglied>& l)
{
    SgMab->clearNormalCells();
    if (l.empty()) {
        // One row below the header has to remain, so an empty list keeps a single blank, hidden
        // row.
        SgMab->setRowCount(2);
        SgMab->setEmptyHiddenRow();
        return;
    }
    // One row more than members, for the header: three members fill rows 1 to 3.
    SgMab->setRowCount(int(l.size()) + 1);
    int r = 1;
    for (const LonMitglied& m : l) {
        // Row 1 may still be hidden from an empty list shown before, so each row gets its height
        // back.
        SgMab->setRowHeight(r, SgMab->defaultRowHeight());
        SgMab->addCheckBox(0, r, m.Angewaehlt);
        SgMab->setCell(1, r, m.Name);
        SgMab->setCell(2, r, m.Abteilung);
        SgMab->setCellInt(3, r, m.MabId);
        ++r;
    }
}

void TLonLaufFrm::SetzeHaken(int row, bool an) { SgMab->setChecked(0, row, an); }

QString TLonLaufFrm::Bezeichnung() const { return EdLgnBezeichnung->text(); }
// Goes by the shown text, so it is false until Zeige has shown a run that has a generation date.
bool TLonLaufFrm::Generiert() const { return !EdLgnGDatum->text().isEmpty(); }
int TLonLaufFrm::Schluessel() const { return int(m_bind->key().toInt()); }
bool TLonLaufFrm::IstGeaendert() const { return m_bind->isModified(); }
bool TLonLaufFrm::Sichern() { return m_bind->save(); }
void TLonLaufFrm::Verwerfen() { m_bind->cancel(); }

void TLonLaufFrm::SetzeDatum(const QDateTime& jetzt)
{
    if (m_offen && !m_readOnly) m_bind->setValue("LGN_DATUM", jetzt);
}
