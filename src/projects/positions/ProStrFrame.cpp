/*
 * Edits the positions of a project with their cost origin and rates. Hidden grid columns hold the
 * stored values, and ZeigeHerkunft derives the three readable columns from them, so it has to run
 * after each change of a hidden value. LadeKostenstruktur fills the rate lists and the grid and
 * marks positions that already carry costs; that mark limits editing, changing the origin and
 * deleting. Texts and numbers are typed in the cells, the rest is chosen by double click.
 * ProPosSichern tests and writes everything in one unit and then reloads.
 */
#include "projects/positions/ProStrFrame.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "projects/positions/EtsAusDialog.h"
#include "projects/positions/HwsAusDialog.h"
#include "projects/positions/ProStrStore.h"
#include "projects/positions/StsAusDialog.h"
#include "projects/window/ProDatDialog.h"
#include "shared/VarGlobal.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {
// Some of these texts are also compared with cell contents: kIntern decides what a double click
// does and kPauschal the cell's colour. Display and comparison have to go on using the same
// constant.
const QString kIntern = "Interne Stunden";
const QString kExtern = "Externe Belastungen";
const QString kMaSpezifisch = "MA-Spezifisch";
const QString kPauschal = "Pauschal";
const QString kOffen = "Offen";
const QColor kCreme(0xFF, 0xFB, 0xF0);

QString kostenPlus(int h) { return "Kosten + " + QString::number(h) + "%"; }

// A rate that is not chosen is stored as no value.
zdb::Value nullWennNull(int v) { return v ? zdb::Value(v) : zdb::Value(); }

const QString kPositionWeg = "Die Position wurde zwischenzeitlich von einem andern Benutzer gelöscht!";
const QString kProjektWeg = "Das Projekt wurde zwischenzeitlich von einem andern Benutzer gelöscht!";

}

TProStrFrm::TProStrFrm(TProDatDlg& dlg) : TProFrame(&dlg), m_dlg(dlg)
{
    setObjectName("ProStrFrm1");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    SgPos = new StringGrid(11, 3, this);
    SgPos->setObjectName("SgPos");
    l->addWidget(SgPos);
    PMPos = new QMenu(this);
    PMPos->setObjectName("PMPos");
    MnuEinfuegen = PMPos->addAction("Zeile einfügen");
    MnuEinfuegen->setObjectName("MnuEinfuegen");
    MnuLoeschen = PMPos->addAction("Zeile löschen");
    MnuLoeschen->setObjectName("MnuLoeschen");
    connect(MnuEinfuegen, &QAction::triggered, this, &TProStrFrm::ZeileEinfuegenClick);
    connect(MnuLoeschen, &QAction::triggered, this, &TProStrFrm::ZeileLoeschenClick);
    SgPos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgPos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PMPosPopup();
        PMPos->exec(SgPos->viewport()->mapToGlobal(p));
    });
    connect(SgPos, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { SgPosDblClickCell(col, row); });
    m_ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQPpoStr");
    // Origin and rates are kept as stored in hidden columns; the shown texts follow from them.
    m_bind = std::make_unique<GridBinding>(SgPos, this);
    m_bind->setDataSet(m_ds.get());
    m_bind->setKeyColumn(CId);
    // Rows 0 and 1 are the two title rows set up in InitFrame, so row 2 is the first position.
    m_bind->setFirstRow(2);
    m_bind->bind(CText, "PPO_BEZEICHNUNG", ValueKind::text(60));
    m_bind->bind(CPos, "PPO_POS", ValueKind::text(3));
    m_bind->bind(CDlPos, "PPO_DLPOS", ValueKind::text(1));
    m_bind->bind(CSts, "PPO_STSID", ValueKind::integer());
    m_bind->bind(CEts, "PPO_ETSID", ValueKind::integer());
    m_bind->bind(CHws, "PPO_HWSATZ", ValueKind::integer());
    // A row without number is not stored; a stored one whose number the user cleared is deleted.
    m_bind->setRequiredColumn(CPos);
    // The binding fills only the bound columns; the three derived texts have to be added for each
    // row it shows.
    m_bind->afterShowRow = [this](int row) { ZeigeHerkunft(row); };
    // Only a changed number needs the test for duplicates.
    connect(m_bind.get(), &GridBinding::cellChanged, this, [this](int col, int row) {
        if (col == CPos) PosEditiert(row);
    });
    connect(SgPos, &StringGrid::widthChanged, this, &TProStrFrm::SpaltenBreiten);
}

// Defined here for the members held by unique_ptr, whose types have to be complete when they are
// deleted.
TProStrFrm::~TProStrFrm() = default;

bool TProStrFrm::NurLesen() const { return m_dlg.ReadOnly(); }

void TProStrFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*SgPos);
    SgPos->setFixedRows(2);
    SgPos->setRowSelect(false);
    SgPos->setRowTexts(0, {"Positionsinformationen", "", "Kontierung", "", ""});
    SgPos->mergeCells(0, 0, 2, 1);
    SgPos->mergeCells(2, 0, 3, 1);
    SgPos->setRowTexts(1, {"Positions-Langtext", "Pos-Nr", "Kosten-Herkunft", "Int. Stundensatz", "Verrechnung"});
    SgPos->setEditable(!NurLesen());
    m_bind->setReadOnly(NurLesen());
    // The long text can be typed at any time, the number only while no costs are booked on the
    // position. The other columns change through SgPosDblClickCell.
    m_bind->setCanEditHook([this](int col, int row) {
        return col == CText || (col == CPos && SgPos->cell(CKosten, row).isEmpty());
    });
    m_bind->setEditorHook([this](int col, int row, QWidget* editor) {
        auto* ed = qobject_cast<QLineEdit*>(editor);
        if (!ed) return;
        // Keeps the content from before the edit, so PosEditiert can put it back if the new number
        // is already in use.
        m_vorher = SgPos->cell(col, row);
        // Number: of the plain characters only digits and the apostrophe; elsewhere no apostrophe.
        static const QRegularExpression nummer("[^\\x{20}-\\x{26}\\x{28}-\\x{2F}\\x{3A}-\\x{7F}]*");
        static const QRegularExpression text("[^']*");
        ed->setMaxLength(col == CPos ? 3 : 60);
        // The editor owns the validator, which goes away together with it.
        ed->setValidator(new QRegularExpressionValidator(col == CPos ? nummer : text, ed));
    });
    SgPos->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        const bool kopf = row < 2;
        s.alignment = (col == CText && row >= 1) ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        if (kopf) return;
        if (col <= CPos) {
            s.background = QApplication::palette().color(QPalette::Base);
            // Grey text shows that costs are booked and the number is locked.
            if (!SgPos->cell(CKosten, row).isEmpty()) s.text = QColor(0x80, 0x80, 0x80);
        } else {
            // A flat-rate cell takes the button colour; it does not react to a double click, since
            // the project shows no rates.
            s.background = (col == CVerrechnung && SgPos->cell(CVerrechnung, row) == kPauschal)
                               ? QApplication::palette().color(QPalette::Button)
                               : kCreme;
        }
    });
    SpaltenBreiten();
    MnuEinfuegen->setEnabled(!NurLesen());
    MnuLoeschen->setEnabled(!NurLesen());
}

// For a width of 1000 the number column gets 80, the three derived columns 170 each and the long
// text the remaining 410. The columns from 5 on hold stored values and stay at width 0.
void TProStrFrm::SpaltenBreiten()
{
    const int w = SgPos->viewport()->width();
    const int b1 = w * 8 / 100, b = w * 17 / 100;
    SgPos->setColWidth(CPos, std::max(b1, 20));
    for (int c : {CHerkunft, CStdSatz, CVerrechnung}) SgPos->setColWidth(c, std::max(b, 40));
    SgPos->setColWidth(CText, std::max(60, w - b1 - 3 * b));
    for (int c = 5; c <= CKosten; ++c) SgPos->setColWidth(c, 0);
}

// Fills the visible area with blank rows for new positions, counting the two title rows in. The
// grid only grows here, so no loaded row is lost.
void TProStrFrm::Leerzeilen()
{
    const int ziel = SgPos->visibleRowCount() + 2;
    if (SgPos->rowCount() < ziel) SgPos->setRowCount(ziel);
}

int TProStrFrm::LetzteZeile() const { return SgPos->rowCount() - 1; }

// An id of 0 or one that is no longer in the list both read as the employee's own rate.
QString TProStrFrm::StsText(int id) const
{
    for (const auto& [k, t] : m_sts)
        if (id > 0 && k == id) return t;
    return kMaSpezifisch;
}

// Works like StsText; without a matching billing rate the text says that billing is open.
QString TProStrFrm::EtsText(int id) const
{
    for (const auto& [k, t] : m_ets)
        if (id > 0 && k == id) return t;
    return kOffen;
}

// Only "T" means internal hours; another value, or none, shows as external costs. An external
// position with surcharge 15 reads "Kosten + 15%", but if the project shows no rates, both origins
// read "Pauschal".
void TProStrFrm::ZeigeHerkunft(int row)
{
    const bool intern = SgPos->cell(CDlPos, row).trimmed() == "T";
    SgPos->setCell(CHerkunft, row, intern ? kIntern : kExtern);
    SgPos->setCell(CStdSatz, row, intern ? StsText(SgPos->cellInt(CSts, row)) : QString("---"));
    if (!m_zeigtSaetze) SgPos->setCell(CVerrechnung, row, kPauschal);
    else SgPos->setCell(CVerrechnung, row, intern ? EtsText(SgPos->cellInt(CEts, row)) : kostenPlus(SgPos->cellInt(CHws, row)));
}

void TProStrFrm::LadeKostenstruktur(int ProNr, int ProId)
{
    m_proNr = ProNr;
    m_proId = ProId;
    ProStrStore store(DM1->IB1);
    // This flag and the two rate lists have to be ready before the binding shows rows, because
    // ZeigeHerkunft uses them for each row.
    m_zeigtSaetze = store.LeseProjekt(ProId).ZeigtSaetze();
    const QString w = MFormat.currencySymbol();
    m_sts.clear();
    m_ets.clear();
    for (const auto& s : store.Stundensaetze()) m_sts.emplace_back(s.id, ProStrStore::SatzText(s.ansatz, w));
    for (const auto& s : store.Verrechnungssaetze()) m_ets.emplace_back(s.id, ProStrStore::SatzText(s.ansatz, w));

    store.RichteEin(*m_ds, ProId);
    m_ds->open();
    // The booked hours are looked up by project number, the external costs by project id.
    const auto stunden = store.GebuchteStunden(ProNr);
    const auto kosten = store.ExterneKosten(ProId);

    m_bind->load(m_ds->rowCount() == 0 ? 1 : 0);
    for (int r = 2; r < 2 + m_ds->rowCount(); ++r) {
        const int id = SgPos->cellInt(CId, r);
        // The origin decides which of the two sums counts for the position.
        const Decimal summe = (SgPos->cell(CDlPos, r).trimmed() == "T" ? stunden : kosten).value(id);
        // Only a sum above zero sets the mark. The content does not matter later; the other
        // methods just test whether the cell is empty.
        SgPos->setCell(CKosten, r, summe > Decimal() ? "1" : "");
    }
    Leerzeilen();
    SgPos->setSelectedCell(CText, 2);
    SgPos->viewport()->update();
}

// ---------------------------------------------------------------- editing

void TProStrFrm::PosEditiert(int row)
{
    const QString nr = SgPos->cell(CPos, row);
    // A cleared number cannot be a duplicate. For a stored row it means deletion, which
    // ProPosSichern handles.
    if (nr.isEmpty()) return;
    // A number is unique within the project: the project value sums hours by it.
    for (int r = 2; r <= LetzteZeile(); ++r) {
        if (r == row || SgPos->cell(CPos, r) != nr) continue;
        MsgBox::error(ProMeldungText(10, nr), this);
        // If "12" is changed to a "10" that another row has, the cell goes back to "12". If the
        // previous content was that same number, the cell is cleared, as restoring it would keep
        // the duplicate.
        SgPos->setCell(CPos, row, m_vorher == nr ? QString() : m_vorher);
        m_bind->touched();
        return;
    }
}

void TProStrFrm::SgPosDblClickCell(int col, int row)
{
    // A row without a number is not a position yet, so it has no origin or rates to choose.
    if (NurLesen() || row < 2 || row > LetzteZeile() || SgPos->cell(CPos, row).isEmpty()) return;
    const bool intern = SgPos->cell(CHerkunft, row) == kIntern;
    if (col == CHerkunft) {
        // Booked costs belong to one origin, so the origin is fixed once there are some.
        if (!SgPos->cell(CKosten, row).isEmpty()) {
            MsgBox::error(ProMeldungText(50), this);
            return;
        }
        // The other origin starts without rates: the employee's own, billing open, no surcharge.
        m_bind->setValue(row, CDlPos, intern ? "F" : "T");
        m_bind->setValue(row, CSts, zdb::Value());
        // Only the value that the new origin uses is reset: the surcharge when going to external,
        // the billing rate when going to internal. In a flat-rate project both are left as they
        // are stored.
        if (m_zeigtSaetze) {
            if (intern) m_bind->setValue(row, CHws, 0);
            else m_bind->setValue(row, CEts, zdb::Value());
        }
    } else if (col == CStdSatz && intern) {
        TStsAusDlg d(this);
        d.StsId = SgPos->cellInt(CSts, row);
        TMainForm::ExecModal(d);
        m_bind->setValue(row, CSts, nullWennNull(d.StsId));
    } else if (col == CVerrechnung && m_zeigtSaetze) {
        if (intern) {
            TEtsAusDlg d(this);
            d.EtsId = SgPos->cellInt(CEts, row);
            TMainForm::ExecModal(d);
            m_bind->setValue(row, CEts, nullWennNull(d.EtsId));
        } else {
            THwsAusDlg d(this);
            d.HwsId = SgPos->cellInt(CHws, row);
            // The result needs no test: THwsAusDlg changes HwsId only on a double click, so
            // cancelling writes back the value passed in.
            TMainForm::ExecModal(d);
            // A surcharge of 0 is a real choice and is stored as 0, while a rate id of 0 becomes
            // null.
            m_bind->setValue(row, CHws, d.HwsId);
        }
    } else {
        return;
    }
    // The hidden values have changed, so the readable columns have to be derived again.
    ZeigeHerkunft(row);
}

void TProStrFrm::PMPosPopup()
{
    const int row = SgPos->selectedRow();
    MnuEinfuegen->setEnabled(!NurLesen());
    MnuLoeschen->setEnabled(!NurLesen() && row >= 2 && SgPos->cell(CKosten, row).isEmpty());
}

void TProStrFrm::ZeileEinfuegenClick()
{
    if (NurLesen()) return;
    // With a title row or nothing selected, the new row goes to row 2, so the two title rows stay
    // on top.
    const int row = std::max(2, SgPos->selectedRow());
    SgPos->insertRows(std::min(row, SgPos->rowCount()), 1);
    SgPos->setSelectedCell(CText, row);
}

void TProStrFrm::ZeileLoeschenClick()
{
    const int row = SgPos->selectedRow();
    // The same conditions as in PMPosPopup, tested again here because the menu's state is only
    // refreshed when it opens.
    if (NurLesen() || row < 2 || row > LetzteZeile() || !SgPos->cell(CKosten, row).isEmpty()) return;
    const int id = SgPos->cellInt(CId, row);
    // A stored position is deleted from the table at once, not with the next save. A row without a
    // key was never stored and only leaves the grid.
    if (id > 0) {
        ProStrStore store(DM1->IB1);
        QStringList belegt;
        // If the position is in use, it stays in both table and grid, and the message names what
        // uses it.
        if (store.LoeschePosition(id, &belegt) == ProStrStore::Loeschen::Belegt) {
            MsgBox::error(AlgMeldungText(2) + "\n" + ProStrStore::BelegtText(SgPos->cell(CPos, row), belegt), this);
            return;
        }
        // Gone from the table (or already gone): no later save may touch it again.
        m_bind->forgetKey(id);
    }
    SgPos->removeRows(row, 1);
    // Keeps one row below the two title rows to type in.
    if (SgPos->rowCount() < 3) SgPos->setRowCount(3);
}

// ---------------------------------------------------------------- saving

bool TProStrFrm::Sichern(bool Fragen, int ProNr, int ProId)
{
    (void)Fragen;
    return ProPosSichern(ProNr, ProId);
}

bool TProStrFrm::ProPosSichern(int ProNr, int ProId)
{
    if (ProId == 0) {
        MsgBox::error(ProMeldungText(25), this);
        return false;
    }
    // Nothing can be stored for a read-only page, a dataset that is not open or a project other
    // than the loaded one. This counts as success.
    if (NurLesen() || !m_ds->isOpen() || ProId != m_proId) return true;
    (void)ProNr;
    // The stored rows whose number the user cleared: the save deletes them after their test.
    std::vector<int> weg;
    for (int r = 2; r <= LetzteZeile(); ++r)
        if (SgPos->cellInt(CId, r) > 0 && SgPos->cell(CPos, r).isEmpty()) weg.push_back(SgPos->cellInt(CId, r));

    // The saver below fills these by reference, and the code after save() reads them to tell the
    // possible outcomes apart.
    int belegt = 0;
    QStringList belegtDurch;
    QString vergeben;
    bool projektWeg = false, geschrieben = false;
    ProStrStore store(DM1->IB1);
    m_bind->setSaver([&](zdb::DataSet& ds) {
        // Tells whether the binding called the saver at all, since the release is written inside
        // it.
        geschrieben = true;
        const auto r = DM1->RunSave(
            [&] {
                // Reads the project within the unit, so the release uses its present status and a
                // deleted project is noticed before anything is written.
                const auto p = store.LeseProjekt(ProId);
                if (!p.da) {
                    projektWeg = true;
                    return;
                }
                // The delete test runs in the deleting unit.
                for (int id : weg) {
                    belegtDurch = store.PositionBelegt(id);
                    if (!belegtDurch.isEmpty()) {
                        belegt = id;
                        return;
                    }
                }
                // A number another workstation gave to a new row meanwhile is named, not a bare X-3.
                vergeben = store.NummerVergeben(ProId, ds);
                if (!vergeben.isEmpty()) return;
                // The tests come before this line, so leaving early writes no position. The
                // release follows the rows and belongs to the same unit.
                ds.applyUpdates();
                store.SichereKontDaten(ProId, p.pstId);
            },
            kPositionWeg);
        // An early return out of the unit is not visible in the result of RunSave, so the three
        // reasons for one count as well.
        return r == TDM1::SaveResult::Saved && !projektWeg && !belegt && vergeben.isEmpty();
    });
    const bool gesichert = m_bind->save();
    // The saver refers to local variables of this call and has to be removed before they go out of
    // scope.
    m_bind->setSaver({});
    // Unlike the other failures this returns true: the project is gone, so there is nothing left
    // to correct and try again.
    if (projektWeg) {
        MsgBox::error(kProjektWeg, this);
        return true;
    }
    if (belegt) {
        // The position stays: its number comes back and nothing of the save was written.
        const int row = m_bind->rowOfKey(belegt);
        // The user has cleared the cell, so the number for the message and for putting it back
        // comes from the loaded value. If the row is not in the grid, the number stays empty.
        const QString pos = row >= 0 ? m_bind->loadedValue(row, CPos).toString() : QString();
        if (row >= 0) m_bind->setValue(row, CPos, pos);
        MsgBox::error(AlgMeldungText(2) + "\n" + ProStrStore::BelegtText(pos, belegtDurch), this);
        return false;
    }
    if (!vergeben.isEmpty()) {
        MsgBox::error(ProStrStore::VergebenText(vergeben), this);
        return false;
    }
    if (!gesichert) return false;
    // Nothing changed: the release still follows the rates and the status as they are now.
    if (!geschrieben && !SichereKontDaten(ProId)) return false;
    // Shows the stored state with the keys of new rows, and works out the cost marks again.
    LadeKostenstruktur(m_proNr, m_proId);
    return true;
}

// Writes the release in a save unit of its own, with the status read inside that unit; false means
// it was not stored.
bool TProStrFrm::SichereKontDaten(int ProId)
{
    ProStrStore store(DM1->IB1);
    return DM1->RunSave([&] { store.SichereKontDaten(ProId, store.LeseProjekt(ProId).pstId); }) == TDM1::SaveResult::Saved;
}

// Takes the status from the caller and starts no save unit of its own. The status hook in
// PositionsWindows.cpp calls it without a page object, so it uses no members.
void TProStrFrm::SichereKontDaten(int ProId, int Status)
{
    ProStrStore store(DM1->IB1);
    store.SichereKontDaten(ProId, Status);
}
