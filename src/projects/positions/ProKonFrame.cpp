/*
 * Shows the address lines of a project in a grid, lets commands and dragging change them, and
 * stores them through a GridBinding. LadeKonDaten opens the dataset set up by ProKonStore and puts
 * each line at row place + 1. The commands change grid cells and rows, and KonModify records that
 * there is something to store. Sichern then lets the binding compute the database fields from the
 * grid and reloads the list. Column CAdrId decides what a line is, so display, menu and storing
 * all depend on it.
 */
#include "projects/positions/ProKonFrame.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/GridBinding.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "projects/positions/KonKopAusDialog.h"
#include "projects/positions/ProKonStore.h"
#include "projects/positions/ProTitelEdit.h"
#include "projects/window/ProDatDialog.h"
#include "platform/WaitCursor.h"
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kSpalten = 8;
constexpr int kLeerzeilen = 20;

// Only a plain address becomes a "mailto:" target: nothing that would add headers or a body.
bool sendbar(const QString& a)
{
    if (a.isEmpty() || a.contains('?') || a.contains('&')) return false;
    // Line breaks fall under the control characters and invisible direction marks under the format
    // characters; one of them anywhere refuses the whole address.
    for (QChar c : a)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    return true;
}

// Writes columns 0 to 6; the line's key in column 7 is not among these texts. A heading gets "0"
// as its company key, which is what sets it apart from an empty line, whose cell is blank.
void zeigeZeile(StringGrid& g, int r, const ProKonStore::Zeile& z)
{
    if (z.adrId == 0) {
        g.setRowTexts(r, {z.text, QString(), QString(), QString(), "0", QString(), QString()});
        return;
    }
    g.setRowTexts(r, {z.text, z.bearbeiter, z.telefon, z.fax, QString::number(z.adrId), z.email,
                      z.kopId ? QString::number(z.kopId) : QString()});
}

// Turns 0, which stands for "none" in the grid, into a null value, so no key 0 is stored that
// would point to no record.
zdb::Value zahlOderNichts(int n) { return n ? zdb::Value(n) : zdb::Value(); }
}

TProKonFrm::TProKonFrm(TProDatDlg& dlg) : TProFrame(&dlg), m_dlg(dlg)
{
    setObjectName("ProKonFrm1");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    SgKon = new StringGrid(kSpalten, 2, this);
    SgKon->setObjectName("SgKon");
    l->addWidget(SgKon);
    PMAdr = new QMenu(this);
    PMAdr->setObjectName("PMAdr");
    MnuTitel = PMAdr->addAction("Ueberschrift Editieren");
    MnuTitel->setObjectName("MnuTitel");
    MnuAdresse = PMAdr->addAction("Adresse einfügen ...");
    MnuAdresse->setObjectName("MnuAdresse");
    MnuEinfuegen = PMAdr->addAction("Zeile einfügen");
    MnuEinfuegen->setObjectName("MnuEinfuegen");
    MnuLoeschen = PMAdr->addAction("Zeile löschen");
    MnuLoeschen->setObjectName("MnuLoeschen");
    PMAdr->addSeparator();
    MnuEMail = PMAdr->addAction("EMail-senden ...");
    MnuEMail->setObjectName("MnuEMail");
    connect(MnuTitel, &QAction::triggered, this, &TProKonFrm::UeberschriftEditierenClick);
    connect(MnuAdresse, &QAction::triggered, this, &TProKonFrm::AdresseEinfuegenClick);
    connect(MnuEinfuegen, &QAction::triggered, this, &TProKonFrm::ZeileEinfuegenClick);
    connect(MnuLoeschen, &QAction::triggered, this, &TProKonFrm::ZeileLoeschenClick);
    connect(MnuEMail, &QAction::triggered, this, &TProKonFrm::EMailSendenClick);
    SgKon->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions are enabled or disabled for the current line just before the menu opens, because
    // the selection may have changed since the last time.
    connect(SgKon, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PMAdrPopup();
        PMAdr->exec(SgKon->viewport()->mapToGlobal(p));
    });
    connect(SgKon, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgKonDblClick(row); });
    // Row 0 is the title row and has no address, so a click there switches the mail command off.
    connect(SgKon, &QTableWidget::cellClicked, this,
            [this](int row, int) { MnuEMail->setEnabled(row >= 1 && !SgKon->cell(CEmail, row).isEmpty()); });
    connect(SgKon, &StringGrid::widthChanged, this, &TProKonFrm::SpaltenBreiten);
    // Not the columns: a row is dragged to its new place with the mouse.
    SgKon->viewport()->installEventFilter(this);

    // Each line by its key: the place is the row, a heading keeps its text, a company line its
    // company and person.
    m_ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQPad");
    m_bind = std::make_unique<GridBinding>(SgKon, this);
    m_bind->setDataSet(m_ds.get());
    m_bind->setKeyColumn(CPadId);
    m_bind->setFirstRow(1);
    m_bind->setRequiredColumn(CAdrId);   // empty lines are gaps between the places
    const auto adr = [this](int r) { return SgKon->cell(CAdrId, r); };
    // Row 1 is place 0. The place follows from the row alone, so inserting, deleting or dragging a
    // line changes the stored place of the lines that shift with it.
    m_bind->bindComputed("PAD_POS", ValueKind::integer(), [](int r) { return zdb::Value(r - 1); });
    // A heading, "0" in the grid, is stored with a null company; a company line with key 42 stores
    // 42. ProKonStore::Zeilen reads null back as 0 and so recognises the heading again.
    m_bind->bindComputed("PAD_ADRID", ValueKind::integer(), [adr](int r) {
        return adr(r) == "0" ? zdb::Value() : zahlOderNichts(adr(r).toInt());
    });
    m_bind->bindComputed("PAD_KOPID", ValueKind::integer(), [this, adr](int r) {
        return adr(r) == "0" ? zdb::Value() : zahlOderNichts(SgKon->cellInt(CKopId, r));
    });
    // Only a heading stores its text, cut to 30 characters to fit the field. A company line stores
    // null, since its name is read from the address book on each load.
    m_bind->bindComputed("PAD_TEXT", ValueKind::text(30), [this, adr](int r) {
        return adr(r) == "0" ? zdb::Value(SgKon->cell(CFirma, r).left(30)) : zdb::Value();
    });
    m_bind->setCanEditHook([](int, int) { return false; });   // lines change by the commands only
    m_bind->setSaver([](zdb::DataSet& ds) {
        return DM1->Save(ds, "Eine Zeile der Projektadressen wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
    });
}

// Defined here because the header only forward-declares DataSet and GridBinding, and unique_ptr
// needs the complete types to delete them.
TProKonFrm::~TProKonFrm() = default;

bool TProKonFrm::NurLesen() const { return m_dlg.ReadOnly(); }

void TProKonFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    DM1->InitGrid(*SgKon);
    SgKon->setRowSelect(true);
    SgKon->setRowTexts(0, {" Firma / Titel", " Bearbeiter", "Telefon", "Fax", "", "", ""});
    // The style is worked out from the cell contents, so a line becomes bold and underlined as
    // soon as "0" stands in its CAdrId cell.
    SgKon->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        s.alignment = col >= CTelefon ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        if (row >= 1 && SgKon->cell(CAdrId, row) == "0") {
            s.font.setBold(true);
            s.font.setUnderline(true);
        }
    });
    SpaltenBreiten();
    for (QAction* a : {MnuTitel, MnuAdresse, MnuEinfuegen, MnuLoeschen}) a->setEnabled(!NurLesen());
}

// For a width of 1000 this gives 280, 200 and 200, and the first column takes the remaining 320,
// including what the integer divisions drop. On a narrow page the minimum widths win and the sum
// may exceed the viewport. The key and mail columns stay in the grid at width 0, because the
// commands read them.
void TProKonFrm::SpaltenBreiten()
{
    const int w = SgKon->viewport()->width();
    const int b1 = w * 28 / 100, b2 = w * 20 / 100;
    SgKon->setColWidth(CBearbeiter, std::max(b1, 40));
    SgKon->setColWidth(CTelefon, std::max(b2, 40));
    SgKon->setColWidth(CFax, std::max(b2, 40));
    SgKon->setColWidth(CFirma, std::max(60, w - b1 - 2 * b2));
    for (int c : {CAdrId, CEmail, CKopId, CPadId}) SgKon->setColWidth(c, 0);
}

// Returns -1 when nothing or the title row is selected, so callers only need to test for a row
// below 1.
int TProKonFrm::AktZeile() const
{
    const int r = SgKon->selectedRow();
    return r >= 1 && r < SgKon->rowCount() ? r : -1;
}

// ---------------------------------------------------------------- loading and storing

void TProKonFrm::LadeKonDaten(int ProNr, int ProId)
{
    (void)ProId;
    m_proNr = ProNr;
    ProKonStore store(DM1->IB1);
    // Select statement and project number are set before open(), and the insert hook is renewed
    // with them, so new lines get the number of the project shown.
    store.RichteEin(*m_ds, ProNr);
    m_ds->open();
    const std::vector<ProKonStore::Zeile> zeilen = ProKonStore::Zeilen(*m_ds);
    KonModify = false;
    m_bind->clear();
    SgKon->clearNormalCells();
    // Lines at places 0, 1 and 5 end in row 6, which makes 27 rows with the title and the empty
    // lines. Rows 3 to 5 stay blank, so gaps between the places survive loading.
    int hoechste = 0;
    for (const auto& z : zeilen) hoechste = std::max(hoechste, z.pos + 1);
    // 20 empty lines follow the list.
    SgKon->setRowCount(hoechste + 1 + kLeerzeilen);
    for (const auto& z : zeilen) {
        m_bind->showRow(z.pos + 1, z.row);
        zeigeZeile(*SgKon, z.pos + 1, z);
    }
    m_bind->touched();
    SgKon->setSelectedRow(1);
    MnuEMail->setEnabled(!SgKon->cell(CEmail, 1).isEmpty());
}

bool TProKonFrm::Sichern(bool Fragen, int ProNr, int ProId)
{
    (void)Fragen;
    // An unchanged or read-only page counts as stored, so it does not hold up the caller.
    if (!KonModify || NurLesen()) return true;
    if (!KonSichern(ProNr, ProId)) return false;
    KonModify = false;
    return true;
}

bool TProKonFrm::KonSichern(int ProNr, int ProId)
{
    // The grid belongs to m_proNr. For another number, or before anything was loaded, there is
    // nothing of that project to store, which is reported as success.
    if (ProNr <= 0 || ProNr != m_proNr || !m_ds->isOpen()) return true;
    // The return has to come before the reload, which would replace the typed lines by the stored
    // ones.
    if (!m_bind->save()) return false;
    // The list as stored now, the lines other workstations added among them.
    const int zeile = SgKon->selectedRow();
    LadeKonDaten(ProNr, ProId);
    // The reloaded list may be shorter than the old one, so the remembered row is limited to the
    // rows that exist.
    SgKon->setSelectedRow(std::clamp(zeile, 1, SgKon->rowCount() - 1));
    return true;
}

// ---------------------------------------------------------------- commands

void TProKonFrm::PMAdrPopup()
{
    const int r = AktZeile();
    const bool schreiben = !NurLesen();
    const QString adr = r > 0 ? SgKon->cell(CAdrId, r) : QString();
    // Only an empty line or a heading can take a title; a company line has its name from the
    // address book.
    MnuTitel->setEnabled(schreiben && r > 0 && (adr.isEmpty() || adr == "0"));
    MnuAdresse->setEnabled(schreiben && r > 0);
    MnuEinfuegen->setEnabled(schreiben && r > 0);
    MnuLoeschen->setEnabled(schreiben && r > 0);
    MnuEMail->setEnabled(r > 0 && !SgKon->cell(CEmail, r).isEmpty());
}

void TProKonFrm::UeberschriftEditierenClick()
{
    const int r = AktZeile();
    if (NurLesen() || r < 1) return;
    const QString adr = SgKon->cell(CAdrId, r);
    if (!adr.isEmpty() && adr != "0") return;
    TProTitelEd ed(this);
    ed.TitelAlt = SgKon->cell(CFirma, r);
    ed.FormTitel = "Adresstitel";
    if (TMainForm::ExecModal(ed) == QDialog::Accepted) {
        SgKon->setCell(CFirma, r, ed.TitelNeu);
        // The "0" turns an empty line into a heading. It also fills the binding's required column,
        // without which the line would count as a gap and not be stored.
        SgKon->setCell(CAdrId, r, "0");
    }
    KonModify = true;
    SgKon->viewport()->update();
}

void TProKonFrm::AdresseEinfuegenClick()
{
    int r = AktZeile();
    if (NurLesen() || r < 1) return;
    TKonKopAusDlg d(this);
    if (TMainForm::ExecModal(d) != QDialog::Accepted || d.KonId <= 0) return;
    ProKonStore store(DM1->IB1);
    const ProKonStore::Zeile z = store.Adresse(d.KonId, d.KopId);
    if (z.adrId == 0) return;   // the company was deleted meanwhile
    // A blank line is filled in place, so a gap is used up. A line with a key or a text is moved
    // down by one, and the company takes its row.
    if (!SgKon->cell(CAdrId, r).isEmpty() || !SgKon->cell(CFirma, r).isEmpty()) SgKon->insertRows(r, 1);
    SgKon->setRowTexts(r, {z.text, z.bearbeiter, z.telefon, z.fax, QString::number(z.adrId), z.email,
                           z.kopId ? QString::number(z.kopId) : QString()});
    SgKon->setSelectedRow(r);
    KonModify = true;
}

void TProKonFrm::ZeileEinfuegenClick()
{
    const int r = AktZeile();
    if (NurLesen() || r < 1) return;
    // The new blank line takes row r, and the line that was there and those below it move down by
    // one.
    SgKon->insertRows(r, 1);
    SgKon->setSelectedRow(r);
}

void TProKonFrm::ZeileLoeschenClick()
{
    const int r = AktZeile();
    if (NurLesen() || r < 1) return;
    SgKon->removeRows(r, 1);
    // At least one row is kept below the title row, so there is still a line to select and to work
    // on.
    if (SgKon->rowCount() < 2) SgKon->setRowCount(2);
    // After deleting the last line the row number is one too high, so the selection falls back to
    // the new last row.
    SgKon->setSelectedRow(std::min(r, SgKon->rowCount() - 1));
    KonModify = true;
}

void TProKonFrm::EMailSendenClick()
{
    const int r = AktZeile();
    if (r < 1) return;
    const QString adresse = SgKon->cell(CEmail, r).trimmed();
    if (!sendbar(adresse)) return;
    // The scheme is ours; the address stays the path of the target.
    QUrl url;
    url.setScheme("mailto");
    url.setPath(adresse);
    if (!url.isValid()) return;
    WaitCursor busy;
    DM1->OpenFile(url.toString(QUrl::FullyEncoded));
}

void TProKonFrm::SgKonDblClick(int row)
{
    if (row < 1 || row >= SgKon->rowCount()) return;
    // Both commands find their line through AktZeile, so the row has to be selected before they
    // are called.
    SgKon->setSelectedRow(row);
    const QString adr = SgKon->cell(CAdrId, row);
    if (adr.isEmpty() || adr == "0") UeberschriftEditierenClick();
    else EMailSendenClick();
}

// Takes the line out and puts it in again at its new row, leaving the number of rows unchanged.
// Dragging row 2 to 5 first moves rows 3 to 5 up to 2 to 4; inserting at 5 then puts the line
// behind them. Dragging 5 to 2 pushes the old rows 2 to 4 down. The texts have to be read before
// the row is removed.
void TProKonFrm::ZeileVerschieben(int von, int nach)
{
    if (NurLesen() || von < 1 || nach < 1 || von == nach || von >= SgKon->rowCount() || nach >= SgKon->rowCount()) return;
    const QStringList texte = SgKon->rowTexts(von);
    SgKon->removeRows(von, 1);
    SgKon->insertRows(nach, 1);
    SgKon->setRowTexts(nach, texte);
    SgKon->setSelectedRow(nach);
    KonModify = true;
}

// A drag is a left press on one row and a left release on another. The events are always passed on
// to the base class, so this only watches them and clicks and selection go on as usual.
bool TProKonFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgKon->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            // A press with another button sets -1, so its release moves nothing.
            m_ziehVon = me->button() == Qt::LeftButton ? SgKon->rowAt(int(me->position().y())) : -1;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int nach = SgKon->rowAt(int(me->position().y()));
            // The start row is cleared on each release, so a release without a press of its own
            // cannot move a line again.
            const int von = std::exchange(m_ziehVon, -1);
            if (me->button() == Qt::LeftButton && von >= 1 && nach >= 1 && von != nach) ZeileVerschieben(von, nach);
        }
    }
    return TProFrame::eventFilter(o, e);
}
