#include "accounting/payplan/ProZapFrame.h"
#include "accounting/DueDate.h"
#include "accounting/invoices/RecShoDialog.h"
#include "accounting/payplan/ProZapStore.h"
#include "accounting/payplan/RecNeuDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessProText.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "projects/window/ProDatDialog.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDate>
#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolTip>
#include <QtGui/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kSpalten = 9;
constexpr int kLeerzeilen = 5;
const QColor kHell(0xFF, 0xFB, 0xF0);   // $F0FBFF

QString weg()
{
    return QStringLiteral("Der Zahlungsplaneintrag wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
}

QDate datum(const QString& t) { return ValueKind::date().parse(t.trimmed()).toDate(); }
}

TProZapFrm::TProZapFrm(TProDatDlg* dlg, QWidget* parent)
    : TProFrame(parent ? parent : static_cast<QWidget*>(dlg)), m_dlg(dlg)
{
    setObjectName("ProZapFrm1");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    SgZap = new StringGrid(kSpalten, kErsteZeile + 1, this);
    SgZap->setObjectName("SgZap");
    l->addWidget(SgZap, 1);

    // The totals row: VE at the left, Delta at the right, VP and BE between with equal gaps;
    // where the page is too narrow for all four whole, they wrap into two rows.
    using WindowParts::numberField;
    EdVE = numberField(this, "EdVE");
    EdVP = numberField(this, "EdVP");
    EdBE = numberField(this, "EdBE");
    EdDelta = numberField(this, "EdDelta");
    for (QLineEdit* e : {EdVE, EdVP, EdBE, EdDelta}) e->setFocusPolicy(Qt::NoFocus);
    l->addWidget(WindowParts::fieldPairs(this, "PnlSummen",
                                         {{"Verrechnet [VE]:", EdVE}, {"Geplant [VP]:", EdVP},
                                          {"Bestelleingang [BE]:", EdBE}, {"Delta VE-BE:", EdDelta}}));

    PMZap = new QMenu(this);
    PMZap->setObjectName("PMZap");
    MnuZeileEinfuegen = PMZap->addAction("Zeile einfügen");
    MnuZeileEinfuegen->setObjectName("MnuZeileEinfuegen");
    MnuLoeschen = PMZap->addAction("Zahlungsplan inkl. Rechnung löschen");
    MnuLoeschen->setObjectName("MnuLoeschen");
    connect(MnuZeileEinfuegen, &QAction::triggered, this, &TProZapFrm::ZeileEinfuegenClick);
    connect(MnuLoeschen, &QAction::triggered, this, &TProZapFrm::ZapLoeschenClick);
    SgZap->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgZap, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int r = AktZeile();
        MnuZeileEinfuegen->setEnabled(!NurLesen() && r >= kErsteZeile);
        MnuLoeschen->setEnabled(!NurLesen() && r >= kErsteZeile && !SgZap->cell(CZapId, r).isEmpty());
        PMZap->exec(SgZap->viewport()->mapToGlobal(p));
    });
    connect(SgZap, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { SgZapDblClick(col, row); });
    // The widths follow the grid's own width, which the layout sets only after the frame's
    // resize (and not at all while the page is hidden); the number column's cursor and hint
    // follow the mouse.
    connect(SgZap, &StringGrid::widthChanged, this, &TProZapFrm::SpaltenBreiten);
    // Not the columns: the hand over a stored entry's invoice number, the hint over an unsaved one.
    SgZap->viewport()->installEventFilter(this);
    SgZap->viewport()->setMouseTracking(true);

    m_ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQZap");
    m_bind = std::make_unique<GridBinding>(SgZap, this);
    m_bind->setDataSet(m_ds.get());
    m_bind->setKeyColumn(CZapId);
    m_bind->setFirstRow(kErsteZeile);
    m_bind->bind(CPDatum, "ZAP_PDATUM", ValueKind::date());
    m_bind->bind(CIDatum, "ZAP_IDATUM", ValueKind::date());
    m_bind->bind(CBetrag, "ZAP_BETRAG", ValueKind::amount(2, 12));
    m_bind->setDisplay(CBetrag, [](const zdb::Value& v) {
        return v.isNull() ? QString() : ValueKind::amountText(v.toDecimal(2)) + " ";
    });
    m_bind->bind(CZDatum, "ZAP_ZDATUM", ValueKind::date());
    m_bind->bind(CText, "ZAP_TEXT", ValueKind::text(40));
    // An empty number is no number (NULL); column 6 shows the number as stored.
    m_bind->bind(CRechNr, "ZAP_RECHNR", ValueKind::text(30), CRechNrAlt);
    m_bind->bind(CTyp, "ZAP_TYP", ValueKind::integer());
    // Entries are deleted by their command only; a comment alone makes no entry.
    m_bind->setDeletesClearedRows(false);
    m_bind->setClearedTest([this](int r) { return ZeileLeer(r); });
    m_bind->setCanEditHook([this](int col, int row) {
        switch (col) {
        case CPDatum:
        case CText: return true;
        case CBetrag: return SgZap->cell(CRechNr, row).trimmed().isEmpty();
        default: return false;
        }
    });
    m_bind->setSaver([](zdb::DataSet& ds) { return DM1->Save(ds, weg()); });
    // An amount is stored as soon as it is typed, and the totals follow: once the cell's editor
    // has closed, since a save that finds the entry deleted meanwhile takes its row out of the
    // grid, which the view must not see while it still hands the editor's text over.
    connect(m_bind.get(), &GridBinding::cellChanged, this, [this](int col, int) {
        if (col != CBetrag) return;
        QMetaObject::invokeMethod(this, [this] {
            m_imEditor = true;
            ZapSichern(m_proNr, m_proId, -1);
            m_imEditor = false;
        }, Qt::QueuedConnection);
    });
}

TProZapFrm::~TProZapFrm() = default;

bool TProZapFrm::NurLesen() const { return m_dlg && m_dlg->ReadOnly(); }

int TProZapFrm::AktZeile() const
{
    const int r = SgZap->currentRow();
    return r >= kErsteZeile && r < SgZap->rowCount() ? r : -1;
}

bool TProZapFrm::ZeileLeer(int r) const
{
    for (int c : {CPDatum, CIDatum, CBetrag, CZDatum, CRechNr, CRechNrAlt, CZapId})
        if (!SgZap->cell(c, r).trimmed().isEmpty()) return false;
    return true;
}

void TProZapFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*SgZap);
    SgZap->setFixedRows(kErsteZeile);
    SgZap->setDefaultRowHeight(26);
    SgZap->setRowSelect(false);
    SgZap->setEditable(true);
    SgZap->setCell(0, 0, "ZAHLUNGSPLAN");
    SgZap->mergeCells(0, 0, 6, 1);
    SgZap->setRowTexts(1, {"Plan-Datum", "Ist-Datum", "Betrag [" + MFormat.currencySymbol() + "]", "Bezahlt am", "Bemerkung",
                           "Rechn. Nr."});
    ZellenStil();
    SpaltenBreiten();
    m_bind->setReadOnly(NurLesen());
}

void TProZapFrm::ZellenStil()
{
    SgZap->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            s.alignment = Qt::AlignCenter;
            return;
        }
        switch (col) {
        case CBetrag: s.alignment = row == 1 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter); break;
        case CText: s.alignment = Qt::AlignLeft | Qt::AlignVCenter; break;
        default: s.alignment = Qt::AlignCenter;
        }
        if (row < kErsteZeile) return;
        const bool rechnung = !SgZap->cell(CIDatum, row).isEmpty();
        if (col == CIDatum || col == CZDatum || (col == CBetrag && rechnung) ||
            (col == CRechNr && !SgZap->cell(CRechNr, row).trimmed().isEmpty()))
            s.background = kHell;
        // Invoiced, not paid, and due.
        if (DueDate::overdue(datum(SgZap->cell(CIDatum, row)), datum(SgZap->cell(CZDatum, row)), m_zfrist,
                             QDate::currentDate()))
            s.text = QColor(255, 0, 0);
    });
}

QString TProZapFrm::RechNrHinweis()
{
    return "Bevor Rechnungsdaten erfasst werden können muss der Zahlungsplaneintrag gesichert werden!";
}

bool TProZapFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgZap->viewport()) {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::ToolTip: {
            const QPoint p = e->type() == QEvent::ToolTip ? static_cast<QHelpEvent*>(e)->pos()
                                                          : static_cast<QMouseEvent*>(e)->position().toPoint();
            const int row = SgZap->rowAt(p.y()), col = SgZap->columnAt(p.x());
            const bool eintrag = col == CRechNr && row >= kErsteZeile && !SgZap->cell(CPDatum, row).trimmed().isEmpty();
            const bool gesichert = eintrag && !SgZap->cell(CZapId, row).trimmed().isEmpty();
            if (e->type() == QEvent::MouseMove) {
                // The hand: a double click opens the invoice of a stored entry.
                if (gesichert) SgZap->viewport()->setCursor(Qt::PointingHandCursor);
                else SgZap->viewport()->unsetCursor();
                break;
            }
            if (eintrag && !gesichert) QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), RechNrHinweis(), SgZap);
            else QToolTip::hideText();
            return true;
        }
        default: break;
        }
    }
    return TProFrame::eventFilter(o, e);
}

void TProZapFrm::SpaltenBreiten()
{
    const int breite = SgZap->viewport()->width();
    // A ninth of the grid each, but never narrower than a date or an amount needs: in a narrow
    // window the comment gives way first, then the grid scrolls sideways.
    const QFontMetrics fm(SgZap->font());
    const int w = std::max(breite / 9, fm.horizontalAdvance("00.00.0000") + 14);
    for (int c : {CPDatum, CIDatum, CBetrag, CZDatum, CRechNr}) SgZap->setColWidth(c, w);
    SgZap->setColWidth(CText, std::max(60, std::min(4 * w + 5, breite - 5 * w - 1)));
    for (int c : {CRechNrAlt, CZapId, CTyp}) SgZap->setColWidth(c, 0);
}

void TProZapFrm::Leerzeilen()
{
    while (SgZap->visibleRowCount() >= SgZap->rowCount() - kErsteZeile) SgZap->addRow();
}

// ---------------------------------------------------------------- loading and storing

void TProZapFrm::LadeZapDaten(int ProNr, int ProId)
{
    m_proNr = ProNr;
    m_proId = ProId;
    ProZapStore store(DM1->IB1);
    const ProZapStore::Projekt projekt = store.LeseProjekt(ProId);
    m_zfrist = projekt.zfristGesetzt ? std::optional<int>(projekt.zfrist) : std::nullopt;
    store.RichteEin(*m_ds, ProId);
    m_ds->open();
    m_bind->load(kLeerzeilen);
    Leerzeilen();
    Summen();
}

void TProZapFrm::Summen()
{
    VE = DBPro->VerBetrag(m_proId);
    VP = DBPro->GplBetrag(m_proId);
    BE = DBPro->BebBetrag(m_proId);
    const Decimal delta = VE - BE;
    EdVE->setText(ValueKind::amountText(VE));
    EdVP->setText(ValueKind::amountText(VP));
    EdBE->setText(ValueKind::amountText(BE));
    EdDelta->setText(ValueKind::amountText(delta));
    QPalette p = EdDelta->palette();
    p.setColor(QPalette::Text, delta < Decimal(0, 2) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    EdDelta->setPalette(p);
}

bool TProZapFrm::Sichern(bool Fragen, int ProNr, int ProId)
{
    (void)Fragen;   // the plan is stored without a question
    return ZapSichern(ProNr, ProId, -1);
}

bool TProZapFrm::ZapSichern(int ProNr, int ProId, int ZapTyp)
{
    (void)ProNr;
    if (NurLesen() || ProId != m_proId || !m_ds->isOpen()) return true;
    if (!m_bind->isModified()) return true;
    if (ZapTyp == 0 || ZapTyp == 1)
        for (int r : m_bind->changedRows()) SgZap->setCell(CTyp, r, QString::number(ZapTyp));
    if (!m_bind->save()) return false;
    // While a cell's editor closes the grid stays as it is (the binding showed what was saved);
    // otherwise the plan as stored, in plan-date order, with what other workstations wrote.
    if (m_imEditor) {
        Summen();
        return true;
    }
    const QString key = AktZeile() > 0 ? SgZap->cell(CZapId, AktZeile()) : QString();
    const int col = SgZap->currentColumn();
    LadeZapDaten(m_proNr, m_proId);
    const int r = key.isEmpty() ? -1 : m_bind->rowOfKey(zdb::Value(key));
    if (r > 0) SgZap->setCurrentCell(r, std::max(col, 0));
    return true;
}

// ---------------------------------------------------------------- commands

void TProZapFrm::ZeileEinfuegenClick()
{
    const int r = AktZeile();
    if (NurLesen() || r < 0) return;
    SgZap->insertRows(r, 1);
    SgZap->setCurrentCell(r, CPDatum);
}

void TProZapFrm::ZapLoeschenClick()
{
    const int r = AktZeile();
    if (NurLesen() || r < 0) return;
    const QString key = SgZap->cell(CZapId, r);
    if (key.isEmpty()) return;
    if (!MsgBox::confirm(ProMeldungText(103), this)) return;
    const int zapId = key.toInt();
    ProZapStore store(DM1->IB1);
    const TDM1::SaveResult e = DM1->RunSave([&] {
        if (!store.Loesche(zapId)) throw zdb::Error(weg(), {zdb::Error::RowMissing});
    }, weg());
    if (e == TDM1::SaveResult::Failed) return;
    // Gone either way: the row leaves the plan.
    m_bind->forgetKey(zdb::Value(key));
    const int zeile = m_bind->rowOfKey(zdb::Value(key));
    if (zeile >= kErsteZeile) SgZap->removeRows(zeile, 1);
    if (SgZap->rowCount() <= kErsteZeile) SgZap->addRow();
    Summen();
}

void TProZapFrm::SgZapDblClick(int col, int row)
{
    if (col != CRechNr || row < kErsteZeile || row >= SgZap->rowCount()) return;
    if (SgZap->cell(CPDatum, row).trimmed().isEmpty() || SgZap->cell(CZapId, row).isEmpty()) return;
    ProZapStore store(DM1->IB1);
    const ProZapStore::Projekt p = store.LeseProjekt(m_proId);
    if (!p.rechAdresse) {
        MsgBox::error(ProMeldungText(22), this);
        return;
    }
    if (!p.zfristGesetzt) {
        MsgBox::error(ProMeldungText(21), this);
        return;
    }
    const int zapId = SgZap->cell(CZapId, row).toInt();
    if (SgZap->cell(CRechNr, row).trimmed().isEmpty()) {
        if (NurLesen()) return;
        TRecNeuDlg dlg(this);
        const int links = ClientLinks + ProTreeBreite + (ClientRechts - ClientLinks - ProTreeBreite - dlg.width()) / 2;
        const int oben = ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3;
        if (ClientRechts > ClientLinks) dlg.move(links, oben);
        if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return;
        const QString altNr = SgZap->cell(CRechNr, row), altDatum = SgZap->cell(CIDatum, row);
        // Checked once more just before it is written: another workstation may have taken it.
        if (store.NummerVergeben(dlg.RechNr, zapId)) {
            MsgBox::error("Nummer bereits verwendet !", this);
            return;
        }
        m_bind->setValue(row, CRechNr, dlg.RechNr);
        m_bind->setValue(row, CIDatum, QDate::currentDate());
        if (!ZapSichern(m_proNr, m_proId, dlg.RechTyp)) {
            // Not stored: the entry stays without number and invoice date.
            const int r = m_bind->rowOfKey(zapId);
            if (r >= kErsteZeile) {
                SgZap->setCell(CRechNr, r, altNr);
                SgZap->setCell(CIDatum, r, altDatum);
                m_bind->touched();
            }
            return;
        }
        Summen();
    }
    const int r = m_bind->rowOfKey(zapId);
    if (r >= kErsteZeile) OeffneRechnung(r);
}

void TProZapFrm::OeffneRechnung(int row)
{
    // The editor writes the entry's invoice settings itself: what the plan holds is stored first.
    if (!ZapSichern(m_proNr, m_proId, -1)) return;
    row = m_bind->rowOfKey(zdb::Value(SgZap->cell(CZapId, row)));
    if (row < kErsteZeile) return;
    const int zapId = SgZap->cell(CZapId, row).toInt();
    AktZapId = zapId;
    TRecShoDlg ed(this, NurLesen());
    const QDate d = datum(SgZap->cell(CIDatum, row));
    ed.RDatum = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime::currentDateTime();
    ed.ZapId = zapId;
    ed.RecNr = SgZap->cell(CRechNr, row);
    ed.ProNr = m_proNr;
    ed.ProId = m_proId;
    if (ClientRechts > ClientLinks) {
        int w = ed.width();
        if (ClientRechts - ClientLinks - w > 200) w = ClientRechts - ClientLinks - 200;
        ed.setGeometry(ClientLinks + (ClientRechts - ClientLinks - w) / 2, ClientOben, w, ClientUnten - ClientOben);
    }
    TMainForm::ExecModal(ed);
    if (NurLesen()) return;
    // The editor wrote the invoice date and the positions: the plan as stored, then the amount
    // that follows the positions.
    LadeZapDaten(m_proNr, m_proId);
    const int r = m_bind->rowOfKey(zapId);
    if (r < kErsteZeile) return;   // deleted meanwhile
    // The invoice date is in the reloaded row as stored: the editor wrote it only over the value it
    // read, so writing its own copy here again would undo another workstation's date unseen.
    m_bind->setValue(r, CBetrag, ed.SummBetrag);
    ZapSichern(m_proNr, m_proId, -1);
    Summen();
}
