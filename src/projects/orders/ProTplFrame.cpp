#include "projects/orders/ProTplFrame.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/MsgBox.h"
#include "platform/db/DbError.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "projects/orders/ProTplStore.h"
#include "projects/orders/TplNeuDialog.h"
#include "projects/window/ProDatDialog.h"
#include <QtCore/QEvent>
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
constexpr int kAufwand = 5;   // billing by effort: no orders
const QColor kCreme(0xff, 0xfb, 0xf0);

QString wegText(const QString& name)
{
    return QString("Der Auftrag <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}

Decimal zahl(const QString& text, bool* ok = nullptr)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (ok) *ok = true;
        return Decimal(0, 2);
    }
    bool gut = false;
    const Decimal d = Decimal::parse(t, &gut);
    gut = gut && d.scale() <= 2;
    if (ok) *ok = gut;
    return gut ? d.rescaled(2) : Decimal(0, 2);
}

void creme(QLineEdit* e)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kCreme);
    e->setPalette(p);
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
    TplEd2 = new QLineEdit(gbDaten);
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
    SgAe = new StringGrid(6, 2, gbAe);
    SgAe->setObjectName("SgAe");
    SgAe->setFixedCols(0);
    SgAe->setRowTexts(0, {"Bearbeitungsschritt", "Bestelleing.", "Gepl. Kosten", "", "", ""});
    SgAe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ga->addWidget(SgAe, 0, 0, 1, 3);
    PBeb = new QLineEdit(gbAe);
    PBeb->setObjectName("PBeb");
    PKos = new QLineEdit(gbAe);
    PKos->setObjectName("PKos");
    for (QLineEdit* e : {PBeb, PKos}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The sums stand under their columns (placed by Spaltenbreiten).
    m_summen = new QWidget(gbAe);
    m_summen->setFixedHeight(28);
    m_summenLabel = new QLabel(" Summe  (exkl. MwSt.) :", m_summen);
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
    connect(SgAe, &StringGrid::cellEdited, this, [this](int c, int r) { SgAeCellEdited(c, r); });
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
    creme(PBeb);
    creme(PKos);
    SgAe->setEditable(true);
    SgAe->setCanEditHook([this](int col, int row) {
        return (col == 1 || col == 2) && row >= 1 && Bearbeitbar() && !SgAe->isRowHidden(row);
    });
    for (int c = 3; c <= 5; ++c) SgAe->setColWidth(c, 0);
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
    SgAe->viewport()->installEventFilter(this);
    SgTpl->viewport()->installEventFilter(this);
    Spaltenbreiten();
    if (m_dlg.ReadOnly()) m_bind->setReadOnly(true);
}

bool TProTplFrm::eventFilter(QObject* o, QEvent* e)
{
    if ((o == SgAe->viewport() || o == SgTpl->viewport()) && e->type() == QEvent::Resize) Spaltenbreiten();
    return TProFrame::eventFilter(o, e);
}

void TProTplFrm::Spaltenbreiten()
{
    // Amounts a fifth of the grid each, the step's name the rest; the sums under their columns.
    const int w = SgAe->viewport()->width();
    const int b = w / 5;
    SgAe->setColWidth(0, std::max(40, w - 2 * b));
    SgAe->setColWidth(1, b);
    SgAe->setColWidth(2, b);
    for (int c = 3; c <= 5; ++c) SgAe->setColWidth(c, 0);
    const int links = SgAe->geometry().left() - m_summen->geometry().left() + SgAe->frameWidth() + SgAe->colWidth(0);
    PBeb->setGeometry(links, 2, std::max(20, b - 1), 24);
    PKos->setGeometry(links + b + 1, 2, std::max(20, b - 1), 24);
    m_summenLabel->setGeometry(0, 2, std::max(0, links - 4), 24);
    m_summenLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
        SgTpl->setRowTexts(i + 1, {a.datum.isValid() ? a.datum.toString("dd.MM.yyyy") : QString(), " " + a.text,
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
    const auto betraege = m_zam == kAufwand ? std::vector<ProTplStore::Betrag>() : m_store->Betraege(LokProId, TplId);
    SgAe->clearNormalCells();
    if (betraege.empty()) {
        SgAe->setRowCount(2);
        SgAe->setEmptyHiddenRow();
    } else {
        SgAe->setRowCount(int(betraege.size()) + 1);
        for (int i = 0; i < int(betraege.size()); ++i) {
            const auto& b = betraege[size_t(i)];
            SgAe->setRowHidden(i + 1, false);
            SgAe->setRowTexts(i + 1, {b.titel, b.betrag.toString(), b.kosten.toString(), b.betrag.toString(),
                                      b.kosten.toString(), QString::number(b.ppoId)});
        }
    }
    Summen();
}

void TProTplFrm::Summen()
{
    Decimal beb(0, 2), kos(0, 2);
    if (!SgAe->isEmptyHiddenRow() && m_zam != kAufwand)
        for (int r = 1; r < SgAe->rowCount(); ++r) {
            beb += zahl(SgAe->cell(1, r));
            kos += zahl(SgAe->cell(2, r));
        }
    PBeb->setText(beb.toString());
    PKos->setText(kos.toString());
}

void TProTplFrm::ZeigeBetrag(int col, int row, const QString& text) { SgAe->setCell(col, row, text); }

void TProTplFrm::SgAeCellEdited(int col, int row)
{
    if (col != 1 && col != 2) return;
    bool ok = false;
    const QString getippt = SgAe->cell(col, row).trimmed();
    const Decimal d = zahl(getippt, &ok);
    if (!ok) {
        // Refused where it is typed; the cell shows what it held before.
        MsgBox::error(QString("'%1' ist kein gültiger Betrag.").arg(getippt.left(40)), this);
        ZeigeBetrag(col, row, SgAe->cell(col + 2, row));
    } else {
        ZeigeBetrag(col, row, d.toString());
    }
    Summen();
}

bool TProTplFrm::BebGeaendert() const
{
    if (SgAe->isEmptyHiddenRow()) return false;
    for (int r = 1; r < SgAe->rowCount(); ++r)
        if (zahl(SgAe->cell(1, r)) != zahl(SgAe->cell(3, r)) || zahl(SgAe->cell(2, r)) != zahl(SgAe->cell(4, r)))
            return true;
    return false;
}

void TProTplFrm::BetraegeZurueck()
{
    for (int r = 1; r < SgAe->rowCount(); ++r) {
        ZeigeBetrag(1, r, SgAe->cell(3, r));
        ZeigeBetrag(2, r, SgAe->cell(4, r));
    }
    Summen();
}

bool TProTplFrm::Speichern(zdb::DataSet* ds)
{
    const bool betraege = AktTplId > 0 && BebGeaendert();
    std::vector<ProTplStore::Zeile> zeilen, geschrieben;
    for (int r = 1; betraege && r < SgAe->rowCount(); ++r)
        zeilen.push_back({SgAe->cellInt(5, r), zahl(SgAe->cell(1, r)), zahl(SgAe->cell(2, r)), zahl(SgAe->cell(3, r)),
                          zahl(SgAe->cell(4, r))});
    bool konflikt = false;
    const int id = AktTplId;
    const auto r = DM1->RunSave(
        [&] {
            if (betraege) {
                geschrieben = zeilen;
                try {
                    m_store->BebSpeichern(id, geschrieben);
                } catch (const zdb::Error& e) {
                    konflikt = e.isConflict();
                    throw;
                }
            }
            // Last: a failure of the amounts leaves the order row's edits cached.
            if (ds) ds->applyUpdates();
        },
        wegText(TplEd1->text().trimmed()));
    // Saved, or another workstation changed amounts meanwhile: the grid shows what is stored
    // now, with the user's own changes still on top.
    if (betraege && (r == TDM1::SaveResult::Saved || konflikt)) {
        for (size_t i = 0; i < geschrieben.size(); ++i) {
            const int row = int(i) + 1;
            SgAe->setCell(1, row, geschrieben[i].betrag.toString());
            SgAe->setCell(2, row, geschrieben[i].kosten.toString());
            SgAe->setCell(3, row, geschrieben[i].betragAlt.toString());
            SgAe->setCell(4, row, geschrieben[i].kostenAlt.toString());
        }
        Summen();
    }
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
        zdb::DataSet& ds = DBPro->IBQTpl;
        auto nachPost = std::exchange(ds.afterPost, {});
        ok = m_bind->save();
        ds.afterPost = nachPost;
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
    try {
        AktTplId = m_store->NeuerAuftrag(LokProId, d.Bezeichnung, d.Datum);
    } catch (const zdb::Error& e) {
        // The project deleted or held by another workstation meanwhile.
        if (e.isConnectionFailure() || e.isConnectionLost()) throw;
        MsgBox::error(AlgMeldungText(3), this);
        return;
    }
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
    ProTplStore::Ergebnis ergebnis;
    try {
        ergebnis = m_store->LoescheAuftrag(id);
    } catch (const zdb::Error& e) {
        // Another workstation holds the order or its amounts right now.
        if (e.isConnectionFailure() || e.isConnectionLost()) throw;
        MsgBox::error(AlgMeldungText(3), this);
        return;
    }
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
