#include "projects/positions/ProStrFrame.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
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
const QString kIntern = "Interne Stunden";
const QString kExtern = "Externe Belastungen";
const QString kMaSpezifisch = "MA-Spezifisch";
const QString kPauschal = "Pauschal";
const QString kOffen = "Offen";
const QColor kCreme(0xFF, 0xFB, 0xF0);

QString kostenPlus(int h) { return "Kosten + " + QString::number(h) + "%"; }

int alsZahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

zdb::Value nullWennNull(int v) { return v ? zdb::Value(v) : zdb::Value(); }

// Sets a column only when its value differs from the row's (NULL and 0, NULL and "" count as
// equal), so that a save writes what the user changed and nothing else.
void setzeText(zdb::DataSet& ds, const QString& spalte, const QString& wert)
{
    if (ds.field(spalte).toString() != wert) ds.setField(spalte, wert);
}
void setzeZahl(zdb::DataSet& ds, const QString& spalte, int wert, bool nullStattNull)
{
    if (alsZahl(ds.field(spalte)) == wert) return;
    ds.setField(spalte, nullStattNull ? nullWennNull(wert) : zdb::Value(wert));
}

const QString kPositionWeg = "Die Position wurde zwischenzeitlich von einem andern Benutzer gelöscht!";
const QString kProjektWeg = "Das Projekt wurde zwischenzeitlich von einem andern Benutzer gelöscht!";

}

struct TProStrFrm::Werte {
    int id = 0;
    QString pos, text;
    bool intern = false;
    int stsId = 0, etsId = 0, hws = 0;
};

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
    connect(SgPos, &StringGrid::cellEdited, this, [this](int col, int row) {
        if (col == CPos) PosEditiert(row);
    });
    m_ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQPpoStr");
    SgPos->viewport()->installEventFilter(this);
}

bool TProStrFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgPos->viewport() && e->type() == QEvent::Resize) SpaltenBreiten();
    return TProFrame::eventFilter(o, e);
}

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
    SgPos->setCanEditHook([this](int col, int row) {
        if (NurLesen() || row < 2) return false;
        return col == CText || (col == CPos && SgPos->cell(CKosten, row).isEmpty());
    });
    SgPos->setEditorHook([this](int col, int row, QWidget* editor) {
        auto* ed = qobject_cast<QLineEdit*>(editor);
        if (!ed) return;
        m_vorher = SgPos->cell(col, row);
        // Number: of the plain characters only digits and the apostrophe; elsewhere no apostrophe.
        static const QRegularExpression nummer("[^\\x{20}-\\x{26}\\x{28}-\\x{2F}\\x{3A}-\\x{7F}]*");
        static const QRegularExpression text("[^']*");
        ed->setMaxLength(col == CPos ? 3 : 60);
        ed->setValidator(new QRegularExpressionValidator(col == CPos ? nummer : text, ed));
    });
    SgPos->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        const bool kopf = row < 2;
        s.alignment = (col == CText && row >= 1) ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        if (kopf) return;
        if (col <= CPos) {
            s.background = QApplication::palette().color(QPalette::Base);
            if (!SgPos->cell(CKosten, row).isEmpty()) s.text = QColor(0x80, 0x80, 0x80);
        } else {
            s.background = (col == CVerrechnung && SgPos->cell(CVerrechnung, row) == kPauschal)
                               ? QApplication::palette().color(QPalette::Button)
                               : kCreme;
        }
    });
    SpaltenBreiten();
    MnuEinfuegen->setEnabled(!NurLesen());
    MnuLoeschen->setEnabled(!NurLesen());
}

void TProStrFrm::resizeEvent(QResizeEvent* e)
{
    TProFrame::resizeEvent(e);
    SpaltenBreiten();
}

void TProStrFrm::SpaltenBreiten()
{
    const int w = SgPos->viewport()->width();
    const int b1 = w * 8 / 100, b = w * 17 / 100;
    SgPos->setColWidth(CPos, std::max(b1, 20));
    for (int c : {CHerkunft, CStdSatz, CVerrechnung}) SgPos->setColWidth(c, std::max(b, 40));
    SgPos->setColWidth(CText, std::max(60, w - b1 - 3 * b));
    for (int c = 5; c <= CKosten; ++c) SgPos->setColWidth(c, 0);
}

void TProStrFrm::Leerzeilen()
{
    const int ziel = SgPos->visibleRowCount() + 2;
    if (SgPos->rowCount() < ziel) SgPos->setRowCount(ziel);
}

int TProStrFrm::LetzteZeile() const { return SgPos->rowCount() - 1; }

QString TProStrFrm::StsText(int id) const
{
    for (const auto& [k, t] : m_sts)
        if (id > 0 && k == id) return t;
    return kMaSpezifisch;
}

QString TProStrFrm::EtsText(int id) const
{
    for (const auto& [k, t] : m_ets)
        if (id > 0 && k == id) return t;
    return kOffen;
}

void TProStrFrm::ZeigeWerte(int row, const Werte& w)
{
    SgPos->setCell(CText, row, w.text);
    SgPos->setCell(CPos, row, w.pos);
    SgPos->setCell(CId, row, w.id ? QString::number(w.id) : QString());
    SgPos->setCell(CSts, row, w.stsId ? QString::number(w.stsId) : QString());
    if (w.intern) {
        SgPos->setCell(CHerkunft, row, kIntern);
        SgPos->setCell(CStdSatz, row, StsText(w.stsId));
    } else {
        SgPos->setCell(CHerkunft, row, kExtern);
        SgPos->setCell(CStdSatz, row, "---");
    }
    if (!m_zeigtSaetze) {
        SgPos->setCell(CVerrechnung, row, kPauschal);
        SgPos->setCell(CEts, row, QString());
        SgPos->setCell(CHws, row, QString());
        return;
    }
    SgPos->setCell(CEts, row, w.etsId ? QString::number(w.etsId) : QString());
    SgPos->setCell(CHws, row, QString::number(w.hws));
    SgPos->setCell(CVerrechnung, row, w.intern ? EtsText(w.etsId) : kostenPlus(w.hws));
}

void TProStrFrm::LadeKostenstruktur(int ProNr, int ProId)
{
    m_proNr = ProNr;
    m_proId = ProId;
    ProStrStore store(DM1->IB1);
    m_zeigtSaetze = store.LeseProjekt(ProId).ZeigtSaetze();
    const QString w = MFormat.currencySymbol();
    m_sts.clear();
    m_ets.clear();
    for (const auto& s : store.Stundensaetze()) m_sts.emplace_back(s.id, ProStrStore::SatzText(s.ansatz, w));
    for (const auto& s : store.Verrechnungssaetze()) m_ets.emplace_back(s.id, ProStrStore::SatzText(s.ansatz, w));

    store.RichteEin(*m_ds, ProId);
    m_ds->open();
    const auto stunden = store.GebuchteStunden(ProNr);
    const auto kosten = store.ExterneKosten(ProId);

    SgPos->clearNormalCells();
    SgPos->setRowCount(std::max(3, m_ds->rowCount() + 2));
    for (int r = 0; r < m_ds->rowCount(); ++r) {
        Werte x;
        x.id = alsZahl(m_ds->value(r, "PPO_ID"));
        x.pos = m_ds->value(r, "PPO_POS").toString();
        x.text = m_ds->value(r, "PPO_BEZEICHNUNG").toString();
        x.intern = m_ds->value(r, "PPO_DLPOS").toString().trimmed() == "T";
        x.stsId = alsZahl(m_ds->value(r, "PPO_STSID"));
        x.etsId = alsZahl(m_ds->value(r, "PPO_ETSID"));
        x.hws = alsZahl(m_ds->value(r, "PPO_HWSATZ"));
        ZeigeWerte(r + 2, x);
        const Decimal summe = (x.intern ? stunden : kosten).value(x.id);
        SgPos->setCell(CKosten, r + 2, summe > Decimal() ? "1" : "");
    }
    Leerzeilen();
    SgPos->setSelectedCell(CText, 2);
    SgPos->viewport()->update();
}

// ---------------------------------------------------------------- editing

void TProStrFrm::PosEditiert(int row)
{
    const QString nr = SgPos->cell(CPos, row);
    if (nr.isEmpty()) return;
    // A number is unique within the project: the project value sums hours by it.
    for (int r = 2; r <= LetzteZeile(); ++r) {
        if (r == row || SgPos->cell(CPos, r) != nr) continue;
        MsgBox::error(ProMeldungText(10, nr), this);
        SgPos->setCell(CPos, row, m_vorher == nr ? QString() : m_vorher);
        return;
    }
}

void TProStrFrm::SgPosDblClickCell(int col, int row)
{
    if (NurLesen() || row < 2 || row > LetzteZeile() || SgPos->cell(CPos, row).isEmpty()) return;
    const bool intern = SgPos->cell(CHerkunft, row) == kIntern;
    if (col == CHerkunft) {
        if (!SgPos->cell(CKosten, row).isEmpty()) {
            MsgBox::error(ProMeldungText(50), this);
            return;
        }
        SgPos->setCell(CSts, row, QString());
        if (!intern) {
            SgPos->setCell(CHerkunft, row, kIntern);
            SgPos->setCell(CStdSatz, row, kMaSpezifisch);
            if (m_zeigtSaetze) {
                SgPos->setCell(CEts, row, "0");
                SgPos->setCell(CVerrechnung, row, kOffen);
            }
        } else {
            SgPos->setCell(CHerkunft, row, kExtern);
            SgPos->setCell(CStdSatz, row, "---");
            if (m_zeigtSaetze) {
                SgPos->setCell(CHws, row, "0");
                SgPos->setCell(CVerrechnung, row, kostenPlus(0));
            }
        }
    } else if (col == CStdSatz && intern) {
        TStsAusDlg d(this);
        d.StsId = SgPos->cellInt(CSts, row);
        TMainForm::ExecModal(d);
        SgPos->setCell(CSts, row, QString::number(d.StsId));
        SgPos->setCell(CStdSatz, row, StsText(d.StsId));
    } else if (col == CVerrechnung && m_zeigtSaetze) {
        if (intern) {
            TEtsAusDlg d(this);
            d.EtsId = SgPos->cellInt(CEts, row);
            TMainForm::ExecModal(d);
            SgPos->setCell(CEts, row, QString::number(d.EtsId));
            SgPos->setCell(CVerrechnung, row, EtsText(d.EtsId));
        } else {
            THwsAusDlg d(this);
            d.HwsId = SgPos->cellInt(CHws, row);
            TMainForm::ExecModal(d);
            SgPos->setCell(CHws, row, QString::number(d.HwsId));
            SgPos->setCell(CVerrechnung, row, kostenPlus(d.HwsId));
        }
    }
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
    const int row = std::max(2, SgPos->selectedRow());
    SgPos->insertRows(std::min(row, SgPos->rowCount()), 1);
    SgPos->setSelectedCell(CText, row);
}

void TProStrFrm::ZeileLoeschenClick()
{
    const int row = SgPos->selectedRow();
    if (NurLesen() || row < 2 || row > LetzteZeile() || !SgPos->cell(CKosten, row).isEmpty()) return;
    const int id = SgPos->cellInt(CId, row);
    if (id > 0) {
        ProStrStore store(DM1->IB1);
        QStringList belegt;
        if (store.LoeschePosition(id, &belegt) == ProStrStore::Loeschen::Belegt) {
            MsgBox::error(AlgMeldungText(2) + "\n" + ProStrStore::BelegtText(SgPos->cell(CPos, row), belegt), this);
            return;
        }
        // Gone from the table (or already gone): no later save may touch it again.
        if (m_ds->isOpen() && m_ds->locate("PPO_ID", id)) m_ds->markDeleted();
    }
    SgPos->removeRows(row, 1);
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
    if (NurLesen() || !m_ds->isOpen() || ProId != m_proId) return true;
    (void)ProNr;
    // The grid into the dataset: changed columns of known rows, new rows, cleared numbers.
    std::vector<int> weg;
    for (int r = 2; r <= LetzteZeile(); ++r) {
        const QString nr = SgPos->cell(CPos, r);
        const int id = SgPos->cellInt(CId, r);
        if (nr.isEmpty()) {
            if (id > 0 && m_ds->locate("PPO_ID", id)) {
                m_ds->markDeleted();
                weg.push_back(id);
            }
            continue;
        }
        const bool intern = SgPos->cell(CHerkunft, r) == kIntern;
        const int s = SgPos->cellInt(CSts, r), e = SgPos->cellInt(CEts, r), h = SgPos->cellInt(CHws, r);
        const bool neu = !(id > 0 && m_ds->locate("PPO_ID", id));
        if (neu) {
            m_ds->append();
            SgPos->setCell(CId, r, m_ds->field("PPO_ID").toString());
        }
        setzeText(*m_ds, "PPO_BEZEICHNUNG", SgPos->cell(CText, r));
        setzeText(*m_ds, "PPO_POS", nr);
        if (neu || (m_ds->field("PPO_DLPOS").toString().trimmed() == "T") != intern)
            m_ds->setField("PPO_DLPOS", intern ? "T" : "F");
        setzeZahl(*m_ds, "PPO_STSID", s, true);
        // Billing rate and surcharge are shown, and so written, only where the project bills by them.
        if (m_zeigtSaetze || neu) {
            setzeZahl(*m_ds, "PPO_ETSID", m_zeigtSaetze ? e : 0, true);
            if (neu) m_ds->setField("PPO_HWSATZ", m_zeigtSaetze ? h : 0);
            else setzeZahl(*m_ds, "PPO_HWSATZ", h, false);
        }
        m_ds->post();
    }

    int belegt = 0;
    QStringList belegtDurch;
    QString vergeben;
    bool projektWeg = false;
    ProStrStore store(DM1->IB1);
    const auto r = DM1->RunSave(
        [&] {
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
            vergeben = store.NummerVergeben(ProId, *m_ds);
            if (!vergeben.isEmpty()) return;
            m_ds->applyUpdates();
            store.SichereKontDaten(ProId, p.pstId);
        },
        kPositionWeg);
    if (r == TDM1::SaveResult::Saved && projektWeg) {
        m_ds->cancelUpdates();
        MsgBox::error(kProjektWeg, this);
        return true;
    }
    if (r == TDM1::SaveResult::Saved && belegt) {
        // The position stays: its number comes back and nothing of the save was written.
        m_ds->revertDeletes();
        QString pos;
        for (int row = 2; row <= LetzteZeile(); ++row)
            if (SgPos->cellInt(CId, row) == belegt && m_ds->locate("PPO_ID", belegt)) {
                pos = m_ds->field("PPO_POS").toString();
                SgPos->setCell(CPos, row, pos);
            }
        MsgBox::error(AlgMeldungText(2) + "\n" + ProStrStore::BelegtText(pos, belegtDurch), this);
        return false;
    }
    if (r == TDM1::SaveResult::Saved && !vergeben.isEmpty()) {
        MsgBox::error(ProStrStore::VergebenText(vergeben), this);
        return false;
    }
    if (r != TDM1::SaveResult::Saved) {
        NachFehlschlag();
        return false;
    }
    LadeKostenstruktur(m_proNr, m_proId);
    return true;
}

void TProStrFrm::NachFehlschlag()
{
    // The rows show what the dataset holds now: the user's edits over the stored values; a row
    // deleted meanwhile leaves the page.
    for (int r = LetzteZeile(); r >= 2; --r) {
        const int id = SgPos->cellInt(CId, r);
        if (id <= 0 || SgPos->cell(CPos, r).isEmpty()) continue;
        if (!m_ds->locate("PPO_ID", id)) {
            SgPos->removeRows(r, 1);
            continue;
        }
        Werte x;
        x.id = id;
        x.pos = m_ds->field("PPO_POS").toString();
        x.text = m_ds->field("PPO_BEZEICHNUNG").toString();
        x.intern = m_ds->field("PPO_DLPOS").toString().trimmed() == "T";
        x.stsId = alsZahl(m_ds->field("PPO_STSID"));
        x.etsId = alsZahl(m_ds->field("PPO_ETSID"));
        x.hws = alsZahl(m_ds->field("PPO_HWSATZ"));
        ZeigeWerte(r, x);
    }
    if (SgPos->rowCount() < 3) SgPos->setRowCount(3);
}

bool TProStrFrm::SichereKontDaten(int ProId)
{
    ProStrStore store(DM1->IB1);
    return DM1->RunSave([&] { store.SichereKontDaten(ProId, store.LeseProjekt(ProId).pstId); }) == TDM1::SaveResult::Saved;
}

void TProStrFrm::SichereKontDaten(int ProId, int Status)
{
    ProStrStore store(DM1->IB1);
    store.SichereKontDaten(ProId, Status);
}
