/*
 * Edits the holidays of one year, with a list, a month view and an editor that all show the same
 * day. A click in the list or the month view first saves the typed name, then loads the row into
 * the editor; changes are written at once, field by field, and the list and the coloured days are
 * read again where they are affected. m_id is the key of the row shown, 0 for a day without a
 * holiday, and m_name and m_typ hold its values as last read or saved. m_laedt marks date changes
 * made by the code, and m_bereit is false while the editor is being filled.
 */
#include "timerecording/absences/FeierTagDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MonthView.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FetStore.h"
#include "timerecording/absences/PrinterFetDialog.h"
#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kHilfeNr = 30;
// The order must match the texts given to setRowTexts in LadeListe. SpId carries the row's key in
// a column of width 0.
enum Spalte { SpDatum, SpHalb, SpName, SpTyp, SpId };
const QColor kRot(255, 0, 0);   // stored as 255 ($0000FF)
}

TFeierTagDlg::TFeierTagDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("FeierTagDlg");
    setWindowTitle("Feiertage eingeben");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (MainForm) setWindowIcon(MainForm->windowIcon());
    // A default from the rights of item 25. A caller may still set FerRw before showing the
    // dialog, because FormActivate applies it only then.
    FerRw = Men[25].MenRw;

    SgDat = new StringGrid(5, 2, this);
    SgDat->setObjectName("SgDat");
    connect(SgDat, &StringGrid::widthChanged, this, &TFeierTagDlg::SpaltenBreiten);
    SgDat->setFixedRows(1);
    SgDat->setRowSelect(true);
    if (DM1) DM1->InitGrid(*SgDat);
    else ApplyStandardGridLook(*SgDat);
    // The title with the year runs across the four visible columns.
    SgDat->mergeCells(0, 0, 4, 1);
    SgDat->setCellAlignment(0, 0, Qt::AlignCenter);
    SgDat->setColAlignment(SpDatum, Qt::AlignCenter);
    SgDat->setColAlignment(SpHalb, Qt::AlignCenter);
    SgDat->setColWidth(SpId, 0);
    SgDat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SgDat->setMinimumWidth(460);

    PM = new MonthView(this);
    PM->setObjectName("PM");
    PM->setMinimumSize(330, 240);
    // The hook reads m_feiertage each time it is called, so a changed set of holidays needs
    // PM->update() to become visible.
    PM->setDayColorHook([this](const QDate& d) { return FetStore::IstFeiertag(m_feiertage, d) ? kRot : QColor(); });

    auto* editor = new QGroupBox(this);
    editor->setObjectName("GBEditor");
    auto* lname = new QLabel("Bezeichnung:", editor);
    Ed1 = new QLineEdit(editor);
    Ed1->setObjectName("Ed1");
    lname->setBuddy(Ed1);
    CB0 = new QCheckBox("Fixer Tag im Monat", editor);
    CB0->setObjectName("CB0");
    CB1 = new QCheckBox("Nur halber Tag bezahlt", editor);
    CB1->setObjectName("CB1");
    RB0 = new QRadioButton("Nationaler Feiertag", editor);
    RB0->setObjectName("RB0");
    RB1 = new QRadioButton("Regionaler Feiertag", editor);
    RB1->setObjectName("RB1");
    RB2 = new QRadioButton("Sonstiger Feiertag", editor);
    RB2->setObjectName("RB2");
    RB3 = new QRadioButton("kein Feiertag", editor);
    RB3->setObjectName("RB3");
    // Makes the four buttons exclusive; ZeigeZeile reaches this group through RB0.
    auto* gruppe = new QButtonGroup(this);
    for (QRadioButton* rb : {RB0, RB1, RB2, RB3}) gruppe->addButton(rb);
    auto* el = new QVBoxLayout(editor);
    el->addWidget(lname);
    el->addWidget(Ed1);
    el->addWidget(CB0);
    el->addWidget(CB1);
    auto* tl = new QHBoxLayout;
    auto* t1 = new QVBoxLayout;
    t1->addWidget(RB0);
    t1->addWidget(RB1);
    auto* t2 = new QVBoxLayout;
    t2->addWidget(RB2);
    t2->addWidget(RB3);
    tl->addLayout(t1);
    tl->addLayout(t2);
    el->addLayout(tl);

    BtnDrucken = new QPushButton("Drucken", this);
    BtnDrucken->setObjectName("BtnDrucken");
    BtnHilfe = new QPushButton("Hilfe", this);
    BtnHilfe->setObjectName("BtnHilfe");
    BtnBeenden = new QPushButton("Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(PM, 1);
    rechts->addWidget(editor);
    auto* oben = new QHBoxLayout;
    oben->addWidget(SgDat, 1);
    oben->addLayout(rechts);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(BtnDrucken);
    unten->addWidget(BtnHilfe);
    unten->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addLayout(oben, 1);
    vl->addLayout(unten);
    resize(900, 560);

    connect(SgDat, &QTableWidget::cellClicked, this, [this](int row, int) { SgDatClick(row); });
    connect(PM, &MonthView::daySelected, this, &TFeierTagDlg::PMDaySelect);
    // Code that moves the month view sets m_laedt around the call; otherwise PMDaySelect would run
    // in the middle of loading.
    connect(PM, &MonthView::dateChanged, this, [this](const QDate& d) {
        if (!m_laedt) PMDaySelect(d);
    });
    // A type can be chosen only once there is a name, since choosing the type is what stores a new
    // holiday.
    connect(Ed1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (FerRw) TypKnoepfe(!t.isEmpty());
    });
    // The filter sees the key releases, which save the name of an existing row key by key.
    Ed1->installEventFilter(this);
    // Leaving the field writes a name the last key did not (the database was away then).
    connect(Ed1, &QLineEdit::editingFinished, this, [this] { NameSichern(); });
    // clicked comes from the user only, not from setChecked, so filling the editor does not write
    // to the database.
    connect(RB0, &QRadioButton::clicked, this, [this] { RBClick(0); });
    connect(RB1, &QRadioButton::clicked, this, [this] { RBClick(1); });
    connect(RB2, &QRadioButton::clicked, this, [this] { RBClick(2); });
    connect(RB3, &QRadioButton::clicked, this, &TFeierTagDlg::RB3Click);
    connect(CB0, &QCheckBox::clicked, this, &TFeierTagDlg::CB0Click);
    connect(CB1, &QCheckBox::clicked, this, &TFeierTagDlg::CB1Click);
    connect(BtnDrucken, &QPushButton::clicked, this, &TFeierTagDlg::BtnDruckenClick);
    connect(BtnHilfe, &QPushButton::clicked, this, [] {
        AktHilfeNr = kHilfeNr;
        if (MainForm) MainForm->HilfethemenClick();
    });
    // reject ends in done, which saves the typed name first.
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);

    TFmBldDlg::InitFormFonts(this);
    const QDate heute = QDate::currentDate();
    m_laedt = true;
    PM->setDate(heute);
    m_laedt = false;
    // Has to be set before LadeListe, which reads the list and the coloured days for this year.
    m_jahr = heute.year();
    LadeListe();
    AktHilfeNr = kHilfeNr;
}

void TFeierTagDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs each time the dialog is shown and applies the write right to the editor. m_bereit stays
// false until ZeigeTag has filled the fields, so nothing is saved in between.
void TFeierTagDlg::FormActivate()
{
    m_bereit = false;
    Ed1->setReadOnly(!FerRw);
    for (QWidget* w : std::initializer_list<QWidget*>{CB0, CB1, RB0, RB1, RB2, RB3}) w->setEnabled(FerRw);
    Ed1->clear();
    setWindowTitle(FerRw ? "Feiertage eingeben" : "Feiertage eingeben (RO)");
    ZeigeTag();
    SpaltenBreiten();
}

// Reads the neighbouring years too, so that with 2024 shown the days of December 2023 and January
// 2025 can be coloured as well.
void TFeierTagDlg::LadeFeiertage() { m_feiertage = FetStore::Feiertage(m_jahr - 1, m_jahr + 1); }

void TFeierTagDlg::LadeListe()
{
    m_laedt = true;
    const std::vector<FetZeile> zeilen = FetStore::Liste(m_jahr);
    SgDat->setCell(0, 0, "Liste der Feiertage " + QString::number(m_jahr));
    if (zeilen.empty()) {
        // Header and one blank row, marked as empty so that SgDatClick ignores clicks on it.
        SgDat->setRowCount(2);
        SgDat->clearNormalCells();
        SgDat->setEmptyHiddenRow();
    } else {
        SgDat->setRowCount(int(zeilen.size()) + 1);
        StringGrid::Fill fill(*SgDat);
        SgDat->clearNormalCells();
        int r = 1;
        for (const FetZeile& z : zeilen) {
            SgDat->setRowTexts(r, {QString::number(z.tag) + ". " + MFormat.monthName(z.monat, QLocale::LongFormat),
                                   z.halbtag ? "½" : QString(), z.bezeichnung, FetStore::TypText(z.typ),
                                   QString::number(z.id)});
            ++r;
        }
    }
    // Keeps the position clicked last, or takes row 1 when the list has become too short: with 10
    // holidays the rows are 1 to 10, and after one is deleted position 10 no longer exists.
    if (!zeilen.empty()) SgDat->setSelectedRow(m_zeile < SgDat->rowCount() ? m_zeile : 1);
    LadeFeiertage();
    PM->update();
    m_laedt = false;
}

void TFeierTagDlg::TypKnoepfe(bool an)
{
    for (QRadioButton* rb : {RB0, RB1, RB2, RB3}) rb->setEnabled(an && FerRw);
}

// Fills the editor from one row and records its values as the basis of later comparisons. The
// month view must already stand on the row's day, because m_tag is taken from it and PMDaySelect
// returns there when a save fails.
void TFeierTagDlg::ZeigeZeile(int id, const QString& name, int typ, bool jedesJahr, bool halb)
{
    m_bereit = false;
    m_id = id;
    m_tag = PM->date();
    if (id == 0) {
        m_name.clear();
        // No stored type; RBClick then has no button to go back to.
        m_typ = -1;
        Ed1->clear();
        RB3->setChecked(true);
        TypKnoepfe(false);
        CB0->setChecked(false);
        CB1->setChecked(false);
    } else {
        Ed1->setText(name);
        m_name = name;
        m_typ = typ;
        QRadioButton* rb = typ == 0 ? RB0 : typ == 1 ? RB1 : typ == 2 ? RB2 : nullptr;
        if (rb) rb->setChecked(true);
        else {
            // A type without a button: none of the four is shown as chosen.
            auto* g = RB0->group();
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for the moment.
            g->setExclusive(false);
            for (QRadioButton* b : {RB0, RB1, RB2, RB3}) b->setChecked(false);
            g->setExclusive(true);
        }
        CB0->setChecked(jedesJahr);
        CB1->setChecked(halb);
        // Comes after setText, whose textChanged signal also switches the buttons, so a stored row
        // with an empty name still gets them enabled.
        TypKnoepfe(true);
    }
    m_bereit = true;
}

void TFeierTagDlg::ZeigeTag()
{
    const FetZeile z = FetStore::TagesZeile(PM->date());
    // Year 0 marks a holiday of every year, which is what the box CB0 shows.
    ZeigeZeile(z.id, z.bezeichnung, z.typ, z.jahr == 0, z.halbtag);
}

void TFeierTagDlg::Neuladen()
{
    LadeListe();
    ZeigeTag();
}

// Asked just before a new row is written. When the day is taken, the editor is filled with the
// other user's holiday in place of the typed name, and the caller must not insert.
bool TFeierTagDlg::OhneZeileFrei()
{
    // The editor shows no holiday: another workstation may have entered one for the day meanwhile.
    if (FetStore::TagesZeile(PM->date()).id == 0) return true;
    MsgBox::error("Für diesen Tag wurde zwischenzeitlich von einem andern Benutzer ein Feiertag eingetragen!", this);
    Neuladen();
    return false;
}

void TFeierTagDlg::PMDaySelect(const QDate& d)
{
    // The typed name belongs to the day shown so far: written before another day is shown. Not
    // written (X-3, a lost connection): the month view goes back to that day.
    bool zurueck = true;
    // Works in the destructor so that the day is put back both on the early return and when
    // NameSichern throws.
    struct Zurueck {
        TFeierTagDlg* dlg;
        bool& aktiv;
        ~Zurueck()
        {
            if (!aktiv || !dlg->m_tag.isValid()) return;
            dlg->m_laedt = true;
            dlg->PM->setDate(dlg->m_tag);
            dlg->m_laedt = false;
        }
    } guard{this, zurueck};
    if (!NameSichern()) return;
    // From here on the new day stands, even if loading it fails.
    zurueck = false;
    SgDat->clearSelection();
    if (d.year() != m_jahr) {
        m_jahr = d.year();
        LadeListe();
        // LadeListe selects a row again, but the editor is to follow the day clicked and not that
        // row.
        SgDat->clearSelection();
    }
    ZeigeTag();
}

void TFeierTagDlg::SgDatClick(int row)
{
    if (m_laedt || row < 1 || SgDat->isEmptyHiddenRow()) return;
    if (!NameSichern()) return;
    m_zeile = row;
    const int id = SgDat->cellInt(SpId, row);
    // The row as stored now, by its key.
    const std::optional<FetZeile> z = FetStore::Zeile(id);
    if (!z) {
        MsgBox::error("Der Feiertag wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
        LadeListe();
        ZeigeTag();
        return;
    }
    const int monat = z->monat, tag = z->tag;
    QDate d(m_jahr, monat, tag);
    // An every-year 29 February in a year without that day stands on the last day of February.
    if (!d.isValid() && monat >= 1 && monat <= 12) d = QDate(m_jahr, monat, 1).addMonths(1).addDays(-1);
    if (d.isValid()) {
        m_laedt = true;
        PM->setDate(d);
        m_laedt = false;
    }
    SgDat->setSelectedRow(row);
    // Shows the clicked row itself instead of asking for the day's row: a day can have an
    // every-year row and one for a single year.
    ZeigeZeile(id, z->bezeichnung, z->typ, z->jahr == 0, z->halbtag);
}

bool TFeierTagDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == Ed1 && e->type() == QEvent::KeyRelease) Ed1KeyUp();
    return QDialog::eventFilter(o, e);
}

void TFeierTagDlg::Ed1KeyUp() { NameSichern(); }

// The name field loses its focus while the dialog's widgets are taken down; by then "done" has
// written what was typed, and nothing of the dialog may run any more.
TFeierTagDlg::~TFeierTagDlg()
{
    Ed1->disconnect(this);
}

// Returns true when the caller may go on: nothing to save, saved, or the row is gone and the day
// was loaded again. False means that another workstation changed the name, and the caller has to
// stay on the row.
bool TFeierTagDlg::NameSichern()
{
    // Without a row the name waits for a type.
    if (!FerRw || !m_bereit || m_id == 0 || Ed1->text() == m_name) return true;
    // A lost connection throws out of here: the typed name stays in the field, unsaved, and the
    // next key, leaving the field, another day or "Beenden" writes it once the database is back.
    const TDM1::SaveResult r = FetStore::Aendern(m_id, "FET_BEZEICHNUNG", Ed1->text(), zdb::Value(m_name));
    if (r == TDM1::SaveResult::Saved) {
        m_name = Ed1->text();
        LadeListe();
        return true;
    }
    if (r == TDM1::SaveResult::RowGone) {
        Neuladen();
        return true;
    }
    // Changed by another workstation (X-3 was shown): the typed name stays in the field and
    // the next key writes it over the stored one knowingly.
    const std::optional<FetZeile> z = FetStore::Zeile(m_id);
    // Takes over the name stored now, so the next attempt compares with that one; empty when the
    // row has gone.
    m_name = z ? z->bezeichnung : QString();
    LadeListe();
    return false;
}

void TFeierTagDlg::done(int r)
{
    // "Beenden" and the close box: the name typed last is written first; the dialog stays open
    // with it when that fails (the user was told why).
    if (!NameSichern()) return;
    m_bereit = false;   // closing: the field's focus going does not write again
    QDialog::done(r);
}

// Changes the type of an existing holiday or, on a day without one, stores a new holiday from all
// the fields of the editor. The name is saved first, since the reloading below would overwrite it.
void TFeierTagDlg::RBClick(int typ)
{
    if (!FerRw || !m_bereit || Ed1->text().isEmpty()) return;
    if (!NameSichern()) {
        // The type shown before stays chosen.
        if (QRadioButton* rb = m_typ == 0 ? RB0 : m_typ == 1 ? RB1 : m_typ == 2 ? RB2 : nullptr) rb->setChecked(true);
        return;
    }
    const QDate d = PM->date();
    if (m_id != 0) {
        const int id = m_id;
        // The type shown so far is passed as the expected old value; without a known type none is
        // passed.
        if (FetStore::Aendern(id, "FET_TYP", typ, m_typ >= 0 ? std::optional<zdb::Value>(m_typ) : std::nullopt) ==
            TDM1::SaveResult::Saved) {
            m_typ = typ;
            // Only the text of the type changes, so the row is found by its hidden key and the
            // list is not read again.
            for (int r = 1; r < SgDat->rowCount(); ++r)
                if (SgDat->cellInt(SpId, r) == id) SgDat->setCell(SpTyp, r, FetStore::TypText(typ));
        } else {
            Neuladen();
        }
        return;
    }
    if (!OhneZeileFrei()) return;
    FetZeile neu;
    neu.bezeichnung = Ed1->text();
    neu.tag = d.day();
    neu.monat = d.month();
    // For 1 May 2024 a checked box stores day 1, month 5, year 0; unchecked, the year is 2024.
    neu.jahr = CB0->isChecked() ? 0 : d.year();
    neu.typ = typ;
    neu.halbtag = CB1->isChecked();
    FetStore::Neu(neu);
    LadeListe();
    // Brings the key of the new row into m_id, so that the next change updates it instead of
    // adding a second one.
    ZeigeTag();
}

// "kein Feiertag" deletes the row at once. The typed name is not saved before, as it goes with the
// row.
void TFeierTagDlg::RB3Click()
{
    if (!FerRw || !m_bereit || m_id == 0) return;
    FetStore::Loeschen(m_id);
    Neuladen();
}

void TFeierTagDlg::CB1Click()
{
    if (!FerRw || !m_bereit || m_id == 0) return;   // the box's state waits for the next new holiday
    if (!NameSichern()) {
        // The click has already switched the box, so switching it once more restores the stored
        // state.
        CB1->setChecked(!CB1->isChecked());
        return;
    }
    // The old value is the opposite of the box's new state. The result needs no test because
    // Neuladen shows what is stored either way.
    FetStore::Aendern(m_id, "FET_HALBTAG", CB1->isChecked(), zdb::Value(!CB1->isChecked()));
    Neuladen();
}

// Turns the holiday into one of every year, or into one of the year shown in the month view only.
void TFeierTagDlg::CB0Click()
{
    if (!FerRw || !m_bereit || m_id == 0) return;
    if (!NameSichern()) {
        CB0->setChecked(!CB0->isChecked());
        return;
    }
    const QDate d = PM->date();
    const std::optional<FetZeile> alt = FetStore::Zeile(m_id);
    // A row gone meanwhile gives -1, which equals neither 0 nor the year shown, so the method does
    // not stop at the comparison.
    const int altJahr = alt ? alt->jahr : -1;
    const int jahr = CB0->isChecked() ? 0 : d.year();
    if (jahr == altJahr) return;
    // One day never gets two rows of the same year (or two every-year rows).
    if (FetStore::TagBelegt(d.month(), d.day(), jahr, m_id)) {
        MsgBox::error(jahr == 0 ? "Für diesen Tag ist bereits ein Feiertag in jedem Jahr eingetragen."
                                : "Für diesen Tag ist in diesem Jahr bereits ein Feiertag eingetragen.", this);
        // Puts the box back to the stored state.
        ZeigeTag();
        return;
    }
    if (FetStore::Aendern(m_id, "FET_JAHR", jahr) != TDM1::SaveResult::Saved) Neuladen();
    // The list has no year column and the holiday stays in the year shown, so after a save only
    // the colours are read again; those of the neighbouring years can change.
    LadeFeiertage();
    PM->update();
}

void TFeierTagDlg::BtnDruckenClick()
{
    TPrinterFetDlg dlg(this);
    dlg.Ausfuehren();
    Ed1->setFocus();
}

// Shares out the visible width again whenever it changes. A width of 460 gives 92, 46 and 184, and
// the type column takes the remaining 138 including what the integer divisions lose, but at least
// 20.
void TFeierTagDlg::SpaltenBreiten()
{
    const int w = SgDat->viewport()->width();
    const int c0 = w * 20 / 100, c1 = w * 10 / 100, c2 = w * 40 / 100;
    SgDat->setColWidth(SpDatum, c0);
    SgDat->setColWidth(SpHalb, c1);
    SgDat->setColWidth(SpName, c2);
    SgDat->setColWidth(SpTyp, std::max(20, w - c0 - c1 - c2));
    SgDat->setColWidth(SpId, 0);
}
