#include "projects/orders/ProTplFrame.h"
#include "core/forms/WindowParts.h"
#include "platform/ValueKind.h"
#include "platform/DateEdit.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/WithoutAfterPost.h"
#include "projects/orders/ProTplStore.h"
#include "projects/orders/TplNeuDialog.h"
#include "projects/window/ProDatDialog.h"
#include <QtCore/QHash>
#include <QtGui/QAction>
#include <algorithm>
#include <utility>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kSummenText = QStringLiteral(" Summe  (exkl. MwSt.) :");
constexpr int kAufwand = 5;   // billing by effort: no orders
// Columns of SgAe: the amounts as shown and as loaded, the position, the amounts' row.
constexpr int kBetrag = 1, kKosten = 2, kBetragAlt = 3, kKostenAlt = 4, kPpo = 5, kBebId = 6;

QString wegText(const QString& name)
{
    return QString("Der Auftrag <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}

}

TProTplFrm::TProTplFrm(TProDatDlg& dlg) : TProFrame(&dlg), m_dlg(dlg), m_store(std::make_unique<ProTplStore>(DM1->IB1))
{
    setObjectName("ProTplFrm1");
    auto* top = new QHBoxLayout(this);
    auto* links = new QWidget(this);
    auto* ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);

    auto* gbDaten = new QGroupBox("Allgemeine Daten Aufträge", links);
    auto* gd = new QGridLayout(gbDaten);
    TplEd1 = new QLineEdit(gbDaten);
    TplEd1->setObjectName("TplEd1");
    TplEd2 = new DateEdit(gbDaten);
    TplEd2->setObjectName("TplEd2");
    BtnDatum = new QPushButton("...", gbDaten);
    BtnDatum->setObjectName("BtnDatum");
    BtnDatum->setToolTip("Aktuelles Datum als Datum setzen");
    BtnDatum->setFixedWidth(30);
    gd->addWidget(new QLabel("Bezeichnung:", gbDaten), 0, 0);
    gd->addWidget(TplEd1, 0, 1, 1, 2);
    gd->addWidget(new QLabel("Datum:", gbDaten), 1, 0);
    gd->addWidget(TplEd2, 1, 1);
    gd->addWidget(BtnDatum, 1, 2);
    gd->setColumnStretch(1, 1);
    ll->addWidget(gbDaten);

    auto* gbAe = new QGroupBox("Auftragseingang", links);
    auto* ga = new QGridLayout(gbAe);
    SgAe = new StringGrid(7, 2, gbAe);
    SgAe->setObjectName("SgAe");
    SgAe->setFixedCols(0);
    SgAe->setRowTexts(0, {"Bearbeitungsschritt", "Bestelleing.", "Gepl. Kosten", "", "", "", ""});
    SgAe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ga->addWidget(SgAe, 0, 0, 1, 3);
    PBeb = WindowParts::numberField(gbAe, "PBeb", WindowParts::NumberFormat::shown());
    PKos = WindowParts::numberField(gbAe, "PKos", WindowParts::NumberFormat::shown());
    // The sums stand under their columns (placed by Spaltenbreiten).
    m_summen = new QWidget(gbAe);
    m_summen->setFixedHeight(28);
    m_summenLabel = new QLabel(kSummenText, m_summen);
    PBeb->setParent(m_summen);
    PKos->setParent(m_summen);
    ga->addWidget(m_summen, 1, 0, 1, 3);
    ll->addWidget(gbAe, 1);

    auto* gbListe = new QGroupBox("Auftragsliste", this);
    auto* gl = new QVBoxLayout(gbListe);
    SgTpl = new StringGrid(4, 2, gbListe);
    SgTpl->setObjectName("SgTpl");
    SgTpl->setFixedCols(0);
    SgTpl->setRowSelect(true);
    SgTpl->setRowTexts(0, {"Datum", " Aufträge / Nachträge", "", ""});
    SgTpl->setContextMenuPolicy(Qt::CustomContextMenu);
    SgTpl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gl->addWidget(SgTpl);
    top->addWidget(links, 1);
    top->addWidget(gbListe, 1);

    PmTpl = new QMenu(this);
    PmTpl->setObjectName("PmTpl");
    PMTplNeu = PmTpl->addAction("Neues (Teil) Projekt");
    PMTplNeu->setObjectName("PMTplNeu");
    PmTpl->addSeparator();
    PmTplLoeschen = PmTpl->addAction("Teilprojekt löschen");
    PmTplLoeschen->setObjectName("PmTplLoeschen");

    m_bind = std::make_unique<RecordBinding>();
    m_bind->setDataSet(&DBPro->IBQTpl);
    m_bind->bindText(TplEd1, "TPL_TEXT", 100);
    m_bind->bindDate(TplEd2, "TPL_DATUM");
    // Nothing is shown (nor can be edited) before a project's orders are loaded.
    if (DBPro->IBQTpl.isOpen()) DBPro->IBQTpl.fetchRow(-1);
    m_bind->load();
    // The order's fields and its amounts are one unit.
    m_bind->setSaver([this](zdb::DataSet& ds) { return Speichern(&ds); });

    connect(BtnDatum, &QPushButton::clicked, this, &TProTplFrm::BtnDatumClick);
    connect(PMTplNeu, &QAction::triggered, this, &TProTplFrm::PMTplNeuClick);
    connect(PmTplLoeschen, &QAction::triggered, this, &TProTplFrm::PmTplLoeschenClick);
    connect(SgTpl, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PmTplPopup();
        PmTpl->popup(SgTpl->viewport()->mapToGlobal(p));
    });
    connect(SgTpl, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { SgTplRowChanged(row); });

    // The amounts of the order, each cell by its row's key and old value; a position without a
    // row in the order shows zeros and gets its row when the order is saved.
    m_beb = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQBeb");
    m_bebBind = std::make_unique<GridBinding>(SgAe, this);
    m_bebBind->setDataSet(m_beb.get());
    m_bebBind->setKeyColumn(kBebId);
    m_bebBind->setFirstRow(1);
    m_bebBind->bind(kBetrag, "BEB_BETRAG", ValueKind::amount(2, 12), kBetragAlt);
    m_bebBind->bind(kKosten, "BEB_KOSTEN", ValueKind::amount(2, 12), kKostenAlt);
    m_bebBind->bindComputed("BEB_PPOID", ValueKind::integer(), [this](int r) { return zdb::Value(SgAe->cellInt(kPpo, r)); });
    // Zero amounts are no reason to write a row of its own; a stored row set to zero stays.
    m_bebBind->setDeletesClearedRows(false);
    m_bebBind->setClearedTest([this](int r) {
        for (int c : {kBetrag, kKosten}) {
            bool ok = true;
            const zdb::Value v = m_bebBind->value(r, c, &ok);
            if (!ok || (!v.isNull() && !v.toDecimal(2).isZero())) return false;
        }
        return true;
    });
    m_bebBind->setCanEditHook([this](int col, int row) {
        return (col == kBetrag || col == kKosten) && row >= 1 && Bearbeitbar() && !SgAe->isRowHidden(row);
    });
    m_bebBind->setSaver([this](zdb::DataSet& ds) { return Einheit(&ds, m_tplSave); });
    connect(SgAe, &StringGrid::cellEdited, this, [this](int, int) { Summen(); });
}

TProTplFrm::~TProTplFrm() = default;

void TProTplFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*SgAe);
    DM1->InitGrid(*SgTpl);
    SgAe->setFixedCols(0);
    SgTpl->setFixedCols(0);
    SgTpl->setRowSelect(true);
    SgAe->setRowSelect(false);
    SgAe->setDefaultRowHeight(26);
    SgAe->setEditable(true);
    for (int c = kBetragAlt; c <= kBebId; ++c) SgAe->setColWidth(c, 0);
    for (int c = 2; c <= 3; ++c) SgTpl->setColWidth(c, 0);
    SgAe->setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    SgAe->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    SgTpl->setColAlignment(0, Qt::AlignCenter);
    // The amount cells are white unless the project is billed by order.
    SgAe->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            if (col >= 1) s.alignment = Qt::AlignCenter;
            return;
        }
        if ((col == 1 || col == 2) && m_zam != 4) s.background = Qt::white;
    });
    connect(SgAe, &StringGrid::widthChanged, this, &TProTplFrm::Spaltenbreiten);
    connect(SgTpl, &StringGrid::widthChanged, this, &TProTplFrm::Spaltenbreiten);
    Spaltenbreiten();
    if (m_dlg.ReadOnly()) {
        m_bind->setReadOnly(true);
        m_bebBind->setReadOnly(true);
    }
}

void TProTplFrm::Spaltenbreiten()
{
    // Amounts a fifth of the grid each, the step's name the rest; the sums under their columns,
    // which are as wide as the sums at least.
    const int w = SgAe->viewport()->width();
    const int b = std::max(w / 5, std::max(PBeb->minimumWidth(), PKos->minimumWidth()) + 1);
    SgAe->setColWidth(0, std::max(40, w - 2 * b));
    SgAe->setColWidth(1, b);
    SgAe->setColWidth(2, b);
    for (int c = kBetragAlt; c <= kBebId; ++c) SgAe->setColWidth(c, 0);
    const int links = SgAe->geometry().left() - m_summen->geometry().left() + SgAe->frameWidth() + SgAe->colWidth(0);
    PBeb->setGeometry(links, 2, std::max(20, b - 1), 24);
    PKos->setGeometry(links + b + 1, 2, std::max(20, b - 1), 24);
    // Where the sums leave too little room, the caption is shortened at its end, never at its start.
    const int platz = std::max(0, links - 4);
    m_summenLabel->setGeometry(0, 2, platz, 24);
    m_summenLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_summenLabel->setText(m_summenLabel->fontMetrics().elidedText(kSummenText, Qt::ElideRight, platz));
    m_summenLabel->setToolTip(m_summenLabel->text() == kSummenText ? QString() : kSummenText.trimmed());
    const int t = SgTpl->viewport()->width();
    SgTpl->setColWidth(0, t / 4);
    SgTpl->setColWidth(1, std::max(10, t - t / 4));
    SgTpl->setColWidth(2, 0);
    SgTpl->setColWidth(3, 0);
}

bool TProTplFrm::Bearbeitbar() const { return m_zam != kAufwand && AktTplId > 0 && !m_dlg.ReadOnly(); }

void TProTplFrm::Laden(int, int ProId)
{
    LokProId = ProId;
    int row = -1;
    LadeTplDaten(row, ProId);
}

bool TProTplFrm::Sichern(bool Fragen, int, int ProId) { return TplSpeichern(Fragen, ProId); }

void TProTplFrm::LadeTplDaten(int& RowNr, int ProId)
{
    RowNr = -1;
    LokProId = ProId;
    m_zam = m_store->Abrechnungsart(ProId);
    const auto auftraege = m_zam == kAufwand ? std::vector<ProTplStore::Auftrag>() : m_store->Auftraege(ProId);
    m_laedt = true;
    SgTpl->clearNormalCells();
    if (auftraege.empty()) {
        SgTpl->setRowCount(2);
        SgTpl->setEmptyHiddenRow();
        m_laedt = false;
        AktTplId = -1;
        DBPro->IBQTpl.fetchRow(-1);   // stands on no row
        m_bind->load();
        LadeBebDaten(-1);
        return;
    }
    SgTpl->setRowCount(int(auftraege.size()) + 1);
    for (int i = 0; i < int(auftraege.size()); ++i) {
        const auto& a = auftraege[size_t(i)];
        SgTpl->setRowHidden(i + 1, false);
        SgTpl->setRowTexts(i + 1, {ValueKind::dateText(a.datum), " " + a.text,
                                   QString::number(a.nummer), QString::number(a.id)});
        if (a.id == AktTplId) RowNr = i + 1;
    }
    SgTpl->setSelectedRow(1);
    m_laedt = false;
    ZeigeTplDaten();
}

int TProTplFrm::GezeigteZeile() const
{
    for (int r = 1; r < SgTpl->rowCount(); ++r)
        if (!SgTpl->isRowHidden(r) && SgTpl->cellInt(3, r) == AktTplId) return r;
    return -1;
}

void TProTplFrm::ZeigeTplDaten()
{
    if (SgTpl->isEmptyHiddenRow()) return;
    const int row = std::max(1, SgTpl->selectedRow());
    AktTplId = SgTpl->cellInt(3, row);
    zdb::DataSet& ds = DBPro->IBQTpl;
    if (!ds.isOpen()) ds.open();
    // Read fresh by its key: an order another workstation deleted leaves the list.
    if (!ds.fetchRow(AktTplId)) {
        m_bind->load();
        MsgBox::error(wegText(SgTpl->cell(1, row).trimmed()), this);
        AktTplId = -1;
        int r = -1;
        LadeTplDaten(r, LokProId);
        return;
    }
    m_bind->load();
    LadeBebDaten(AktTplId);
}

void TProTplFrm::LadeBebDaten(int TplId)
{
    const auto positionen = m_zam == kAufwand ? std::vector<ProTplStore::Position>() : m_store->Positionen(LokProId);
    m_bebBind->clear();
    SgAe->clearNormalCells();
    if (TplId > 0 && !positionen.empty()) {
        m_store->RichteBetraegeEin(*m_beb, TplId);
        m_beb->open();
    } else {
        m_beb->close();
    }
    if (positionen.empty()) {
        SgAe->setRowCount(2);
        SgAe->setEmptyHiddenRow();
        Summen();
        return;
    }
    // The first row of each position (by key) is the one shown and written.
    QHash<int, int> zeile;
    for (int i = m_beb->isOpen() ? m_beb->rowCount() - 1 : -1; i >= 0; --i)
        zeile.insert(int(m_beb->value(i, "BEB_PPOID").toInt()), i);
    const QString null = Decimal(0, 2).toString();
    SgAe->setRowCount(int(positionen.size()) + 1);
    {
        StringGrid::Fill fill(*SgAe);
        for (int i = 0; i < int(positionen.size()); ++i) {
            const auto& p = positionen[size_t(i)];
            const int row = i + 1;
            SgAe->setRowHidden(row, false);
            SgAe->setCell(0, row, p.titel);
            SgAe->setCell(kPpo, row, QString::number(p.ppoId));
            const auto it = zeile.find(p.ppoId);
            if (it != zeile.end()) {
                m_bebBind->showRow(row, *it);
            } else {
                for (int c : {kBetrag, kKosten, kBetragAlt, kKostenAlt}) SgAe->setCell(c, row, null);
                SgAe->setCell(kBebId, row, QString());
            }
        }
    }
    m_bebBind->touched();
    Summen();
}

void TProTplFrm::Summen()
{
    Decimal beb(0, 2), kos(0, 2);
    const auto summe = [this](int r, int c) {
        const zdb::Value v = m_bebBind->value(r, c);
        return v.isNull() ? Decimal(0, 2) : v.toDecimal(2);
    };
    if (!SgAe->isEmptyHiddenRow() && m_zam != kAufwand)
        for (int r = 1; r < SgAe->rowCount(); ++r) {
            beb += summe(r, kBetrag);
            kos += summe(r, kKosten);
        }
    PBeb->setText(beb.toString());
    PKos->setText(kos.toString());
    Spaltenbreiten();
}

bool TProTplFrm::BebGeaendert() const { return !SgAe->isEmptyHiddenRow() && m_bebBind->isModified(); }

void TProTplFrm::BetraegeZurueck()
{
    m_beb->cancelUpdates();
    LadeBebDaten(AktTplId);
}

bool TProTplFrm::Speichern(zdb::DataSet* ds)
{
    bool ok;
    if (AktTplId > 0 && BebGeaendert()) {
        m_tplSave = ds;
        ok = m_bebBind->save();
        m_tplSave = nullptr;
        // Nothing of the amounts was left to write: the order row still is.
        if (ok && ds && ds->hasPendingUpdates()) ok = Einheit(nullptr, ds);
    } else {
        ok = Einheit(nullptr, ds);
    }
    return ok;
}

bool TProTplFrm::Einheit(zdb::DataSet* beb, zdb::DataSet* tpl)
{
    const int id = AktTplId;
    bool bebGeschrieben = false;
    const auto r = DM1->RunSave(
        [&] {
            if (beb) {
                m_store->SperreAuftrag(id);
                beb->applyUpdates();
                bebGeschrieben = true;
                // Every position gets its row in the order, zero amounts included.
                m_store->FehlendeBetraege(id, LokProId);
            }
            // Last: a failure of the amounts leaves the order row's edits cached.
            if (tpl) tpl->applyUpdates();
        },
        wegText(TplEd1->text().trimmed()));
    // The amounts were written, then the unit failed: the dataset reads the rows as they are
    // stored, so that the grid keeps the typed amounts as changes.
    if (r != TDM1::SaveResult::Saved && bebGeschrieben) beb->open();
    if (r == TDM1::SaveResult::RowGone) m_weg = true;
    return r == TDM1::SaveResult::Saved;
}

bool TProTplFrm::TplSpeichern(bool Abfrage, int)
{
    const bool felder = m_bind->isModified();
    const bool betraege = AktTplId > 0 && BebGeaendert();
    if (!felder && !betraege) return true;
    if (Abfrage && !MsgBox::confirm(AlgMeldungText(10), this)) {
        m_bind->cancel();
        BetraegeZurueck();
        return true;
    }
    const int row = GezeigteZeile();
    const QString name = TplEd1->text().trimmed(), datum = TplEd2->text().trimmed();
    const bool nameNeu = m_bind->field("TPL_TEXT")->changed(), datumNeu = m_bind->field("TPL_DATUM")->changed();
    m_weg = false;
    bool ok;
    if (felder) {
        // The window's save of the order row, not the module's post: the amounts go with it.
        zdb::WithoutAfterPost ohne(DBPro->IBQTpl);
        ok = m_bind->save();
    } else {
        ok = Speichern(nullptr);
    }
    if (m_weg) {
        // Deleted by another workstation: nothing is left to save; the list shows it gone.
        m_bind->cancel();
        AktTplId = -1;
        int r = -1;
        LadeTplDaten(r, LokProId);
        return true;
    }
    if (!ok) return false;
    // The amounts as stored now, another workstation's changes among them.
    if (betraege) LadeBebDaten(AktTplId);
    if (row > 0) {
        if (nameNeu) SgTpl->setCell(1, row, " " + name);
        if (datumNeu) SgTpl->setCell(0, row, datum);
    }
    return true;
}

void TProTplFrm::BtnDatumClick()
{
    if (!m_bind->hasRecord() || m_bind->isReadOnly()) return;
    m_bind->setValue("TPL_DATUM", QDate::currentDate());
}

void TProTplFrm::PmTplPopup()
{
    const bool rw = !m_dlg.ReadOnly() && LokProId > 0;
    m_zam = m_store->Abrechnungsart(LokProId);
    PMTplNeu->setVisible(m_zam != kAufwand);
    PMTplNeu->setEnabled(rw);
    PmTplLoeschen->setVisible(m_zam != kAufwand && m_store->AnzahlAuftraege(LokProId) > 1);
    PmTplLoeschen->setEnabled(rw && AktTplId > 0);
}

void TProTplFrm::PMTplNeuClick()
{
    PmTplPopup();
    if (!PMTplNeu->isVisible() || !PMTplNeu->isEnabled()) return;
    if (!TplSpeichern(true, LokProId)) return;
    TTplNeuDlg d(this);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    // The project deleted or held by another workstation meanwhile: X-3 from the save.
    int id = 0;
    if (DM1->RunSave([&] { id = m_store->NeuerAuftrag(LokProId, d.Bezeichnung, d.Datum); }) != TDM1::SaveResult::Saved)
        return;
    AktTplId = id;
    int row = -1;
    LadeTplDaten(row, LokProId);
    if (row >= 1) {
        m_laedt = true;
        SgTpl->setSelectedRow(row);
        m_laedt = false;
        ZeigeTplDaten();
    }
}

void TProTplFrm::PmTplLoeschenClick()
{
    PmTplPopup();
    if (!PmTplLoeschen->isVisible() || !PmTplLoeschen->isEnabled()) return;
    const int row = GezeigteZeile();
    if (!MsgBox::confirm(ProMeldungText(11, QString(), QString()), this)) return;
    // What was typed for the order goes with it.
    m_bind->cancel();
    BetraegeZurueck();
    const int id = AktTplId;
    // Another workstation holding the order or its amounts right now: X-3 from the save.
    ProTplStore::Ergebnis ergebnis = ProTplStore::Ergebnis::Ok;
    if (DM1->RunSave([&] { ergebnis = m_store->LoescheAuftrag(id); }) != TDM1::SaveResult::Saved) return;
    switch (ergebnis) {
    case ProTplStore::Ergebnis::Fehlt:
        MsgBox::error(wegText(SgTpl->cell(1, std::max(row, 1)).trimmed()), this);
        break;
    case ProTplStore::Ergebnis::Letzter:
        MsgBox::error("Der letzte Auftrag eines Projekts kann nicht gelöscht werden.", this);
        return;
    case ProTplStore::Ergebnis::Ok: break;
    }
    DBPro->IBQTpl.fetchRow(id);   // leaves the dataset
    int r = -1;
    LadeTplDaten(r, LokProId);
    if (SgTpl->isEmptyHiddenRow()) return;
    m_laedt = true;
    SgTpl->setSelectedRow(std::clamp(row - 1, 1, SgTpl->rowCount() - 1));
    m_laedt = false;
    ZeigeTplDaten();
}

void TProTplFrm::SgTplRowChanged(int row)
{
    if (m_laedt || row < 1 || SgTpl->isEmptyHiddenRow()) return;
    const int gezeigt = GezeigteZeile();
    if (row == gezeigt) return;
    // The order being left is saved first (asked); a failed save keeps it selected with its edits.
    if (gezeigt > 0 && !TplSpeichern(true, LokProId)) {
        m_laedt = true;
        SgTpl->setSelectedRow(gezeigt);
        m_laedt = false;
        return;
    }
    if (GezeigteZeile() != gezeigt) return;   // the list was reloaded meanwhile
    m_laedt = true;
    SgTpl->setSelectedRow(row);
    m_laedt = false;
    ZeigeTplDaten();
}
