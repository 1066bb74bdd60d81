/*
 * Runs the page for an employee's employment data and periods. The single fields go through the
 * window's record binding, which BindeFelder receives, while the period grid has a binding of its
 * own and is loaded, checked and stored here. Columns 0 to 2 are visible; hidden column 3 holds a
 * stored period's key, and hidden column 5 holds the flag for an incomplete period, which the
 * check, the colouring and the save share. LadeAnstellungen has to set the employee before edits
 * count as changes. Storing or deleting periods ends with new target hours for the years
 * concerned.
 */
#include "timerecording/employees/MabAnsFrame.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/Settings.h"
#include "core/forms/OpenFile.h"
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/GridBinding.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/employees/MabDatStore.h"
#include "platform/WaitCursor.h"
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <algorithm>

namespace {

// An e-mail address that may be handed to the mail program: an "@" before the last character,
// and nothing that would add headers or arguments to the link.
bool mailAdresse(const QString& t)
{
    // The first "@" decides. In "a@b" it is at 1 and 1 < 2 holds; in "ab@" it is at 2 and 2 < 2
    // fails, as it does for a text still being typed.
    const int at = t.indexOf('@');
    return at >= 0 && at < t.size() - 1;
}
bool mailSicher(const QString& t)
{
    // In a mailto link "?" starts the header fields and "&" separates them. A text with either, or
    // with a control character such as a line break, is turned down as a whole, not stripped.
    for (QChar c : t)
        if (c == '?' || c == '&' || c.category() == QChar::Other_Control) return false;
    return true;
}

}  // namespace

TMabAnsFrm::TMabAnsFrm(MabDatStore& store, QWidget* parent) : QScrollArea(parent), m_store(store)
{
    setObjectName("TsAnstellung");
    // BaueFelder creates SgAns, so it has to run before the grid binding below is built on that
    // grid.
    WindowParts::makeScrolling(this, BaueFelder());

    m_ansBind = std::make_unique<GridBinding>(SgAns);
    m_ansBind->setDataSet(&m_store.Anstellungen());
    // An empty key cell is how the rest of the page recognises a period that is not stored yet;
    // deleting goes by the ANS_ID found here.
    m_ansBind->setKeyColumn(3);
    m_ansBind->setFirstRow(1);
    m_ansBind->bind(0, "ANS_PROZENT", ValueKind::amount(2, 5));
    m_ansBind->bind(1, "ANS_SDATUM", ValueKind::date());
    m_ansBind->bind(2, "ANS_EDATUM", ValueKind::date());
    // The owner of a period has no column. The lambda reads m_mabId when it is called, so the
    // value follows the employee loaded last without binding again.
    m_ansBind->bindComputed("ANS_MABID", ValueKind::integer(), [this](int) { return zdb::Value(m_mabId); });
    // Only the three visible columns can be typed into, which keeps the key and the flag out of
    // the user's reach.
    m_ansBind->setCanEditHook([](int col, int) { return col >= 0 && col <= 2; });
    m_ansBind->setSaver([](zdb::DataSet& ds) { return DM1->Save(ds); });
    connect(m_ansBind.get(), &GridBinding::cellChanged, this, [this](int, int) {
        PruefeAnstellungen();
        emit befehleGeaendert();
    });
}

TMabAnsFrm::~TMabAnsFrm() = default;

QWidget* TMabAnsFrm::BaueFelder()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    // Puts a date field and its button into one box. ed and btn are references to the page's
    // members, so the call sets those pointers and returns only the box for the layout.
    auto datum = [&](const char* name, const char* knopf, const QString& hint, DateEdit*& ed, QPushButton*& btn) {
        auto* box = new QWidget(w);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        ed = WindowParts::dateEdit(box, name);
        btn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), box);
        btn->setObjectName(knopf);
        btn->setToolTip(hint);
        h->addWidget(ed, 1);
        h->addWidget(btn);
        return box;
    };
    using WindowParts::fieldLabel;
    using WindowParts::lineEdit;
    int r = 0;
    g->addWidget(fieldLabel("Eintrittsdatum:", w), r, 0);
    g->addWidget(datum("EdEintritt", "BtnEintritt", "Als Eintrittsdatum das aktuelle Datum setzen", EdEintritt, BtnEintritt), r, 1);
    g->addWidget(fieldLabel("Austrittsdatum:", w), r, 2);
    // r is raised in the call that fills the right-hand pair, so the next label starts a new row.
    // A field added in between has to keep to that order.
    g->addWidget(datum("EdAustritt", "BtnAustritt", "Als Austrittsdatum das aktuelle Datum setzen", EdAustritt, BtnAustritt), r++, 3);
    g->addWidget(fieldLabel("Status:", w), r, 0);
    CbAktiv = WindowParts::checkBox(w, "CbAktiv", "(aktiv / passiv)");
    g->addWidget(CbAktiv, r, 1);
    g->addWidget(fieldLabel("Personal Nr. :", w), r, 2);
    EdPerNr = lineEdit(w, "EdPerNr", 12);
    g->addWidget(EdPerNr, r++, 3);
    g->addWidget(fieldLabel("Angestellt als:", w), r, 0);
    EdAnstellung = lineEdit(w, "EdAnstellung", 60);
    g->addWidget(EdAnstellung, r, 1);
    g->addWidget(fieldLabel("Zeiterfassung ab:", w), r, 2);
    g->addWidget(datum("EdStartZef", "BtnStartZef", "Als Startdatum der Zeiterfassung das aktuelle Datum setzen",
                       EdStartZef, BtnStartZef), r++, 3);
    g->addWidget(fieldLabel("Typ:", w), r, 0);
    CbZrf = WindowParts::comboBox(w, "CbZrf");
    g->addWidget(CbZrf, r, 1);
    g->addWidget(fieldLabel("Int. Stundensatz:", w), r, 2);
    CbSts = WindowParts::comboBox(w, "CbSts");
    g->addWidget(CbSts, r++, 3);
    g->addWidget(fieldLabel("E-Mail-Adresse:", w), r, 0);
    EdEmail = lineEdit(w, "EdEmail", 100);
    // Sends the field's events through eventFilter, which turns a double click into opening the
    // address.
    EdEmail->installEventFilter(this);
    g->addWidget(EdEmail, r, 1);
    g->addWidget(fieldLabel("Int. Tel. Nr.:", w), r, 2);
    EdTel = lineEdit(w, "EdTel", 30);
    g->addWidget(EdTel, r++, 3);
    auto* lb = fieldLabel("Beschäftigung:", w);
    lb->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(lb, r, 0);

    SgAns = new StringGrid(6, 2, w);
    SgAns->setObjectName("SgAns");
    SgAns->setFixedRows(1);
    ApplyStandardGridLook(*SgAns);
    SgAns->setRowSelect(false);
    SgAns->setSortOnHeaderClick(false);
    SgAns->setEditable(true);
    SgAns->setContextMenuPolicy(Qt::CustomContextMenu);
    const QStringList kopf{"Anstellung [%]   (0=Std.Basis)", "von [Datum]", "bis [Datum]", "", "", ""};
    for (int c = 0; c < kopf.size(); ++c) SgAns->setCell(c, 0, kopf[c]);
    for (int c = 0; c < 3; ++c) {
        SgAns->setColAlignment(c, Qt::AlignCenter);
        SgAns->setCellAlignment(c, 0, Qt::AlignCenter);
    }
    for (int c = 3; c < 6; ++c) SgAns->setColWidth(c, 0);
    // The hook reads the flag in column 5 while painting, so PruefeAnstellungen only has to set
    // that cell and repaint. Row 0, the header, keeps its own look.
    SgAns->setCellStyleHook([this](int, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        s.background = palette().color(QPalette::Base);
        s.text = SgAns->cell(5, row) == "1" ? QColor(255, 0, 0) : QColor(Qt::black);
    });
    g->addWidget(SgAns, r++, 1, 1, 3);
    // r was already raised when the grid was added, so r - 1 is the grid's row, and that row takes
    // the spare height.
    g->setRowStretch(r - 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    SgAns->setMinimumHeight(160);
    connect(SgAns, &StringGrid::widthChanged, this, &TMabAnsFrm::AnsSpaltenBreiten);

    PmAns = new QMenu(this);
    PmAns->setObjectName("PmAns");
    PmZeileEinfuegen = WindowParts::action(PmAns, "PmZeileEinfuegen", "Zeile einfügen");
    PmPosLoeschen = WindowParts::action(PmAns, "PmPosLoeschen", "Position löschen");
    connect(PmZeileEinfuegen, &QAction::triggered, this, &TMabAnsFrm::ZeileEinfuegenClick);
    connect(PmPosLoeschen, &QAction::triggered, this, &TMabAnsFrm::PositionLoeschenClick);
    // The signal goes out before the menu opens, so the window can set the entries for the current
    // row first.
    connect(SgAns, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        emit befehleGeaendert();
        PmAns->popup(SgAns->viewport()->mapToGlobal(p));
    });
    connect(SgAns, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { emit befehleGeaendert(); });
    connect(EdEmail, &QLineEdit::textChanged, this, [this] { EmailAussehen(); });
    return w;
}

void TMabAnsFrm::BindeFelder(RecordBinding& mab)
{
    // Only the address is kept, so the binding has to live as long as this page uses it.
    m_mab = &mab;
    mab.bindDate(EdEintritt, "MAB_EINTRITT");
    mab.bindDate(EdAustritt, "MAB_AUSTRITT");
    mab.bindDate(EdStartZef, "MAB_STARTZEF");
    mab.bindCheck(CbAktiv, "MAB_AKTIV", QString("1"), QString("0"));
    mab.bindKeyCombo(CbZrf, "MAB_ZRFID");
    mab.bindKeyCombo(CbSts, "MAB_STSID");
    // The lengths given to the fields in BaueFelder are read back here as the limits for the
    // columns; changing one there changes both.
    for (auto [e, spalte] : {std::pair<QLineEdit*, const char*>{EdPerNr, "MAB_PERNR"}, {EdAnstellung, "MAB_ANSTELLUNG"},
                             {EdEmail, "MAB_EMAIL"}, {EdTel, "MAB_TEL"}})
        mab.bindText(e, spalte, e->maxLength());
    connect(BtnEintritt, &QPushButton::clicked, this, [this] { m_mab->setValue("MAB_EINTRITT", QDate::currentDate()); });
    connect(BtnAustritt, &QPushButton::clicked, this, [this] { m_mab->setValue("MAB_AUSTRITT", QDate::currentDate()); });
    connect(BtnStartZef, &QPushButton::clicked, this, [this] { m_mab->setValue("MAB_STARTZEF", QDate::currentDate()); });
    connect(&mab, &RecordBinding::fieldEdited, this, [this](const QString& spalte) {
        if (spalte == "MAB_EINTRITT" || spalte == "MAB_AUSTRITT" || spalte == "MAB_STARTZEF") DatumKnoepfe();
    });
}

void TMabAnsFrm::SetReadOnly()
{
    m_readOnly = true;
    m_ansBind->setReadOnly(true);
    SgAns->setEditable(false);
}

void TMabAnsFrm::DatumKnoepfe()
{
    // m_mab is null until BindeFelder has run, and the binding may be without a record; either
    // case disables all three buttons.
    const bool rw = !m_readOnly && m_mab && m_mab->hasRecord();
    BtnEintritt->setEnabled(rw && m_mab->value("MAB_EINTRITT").isNull());
    BtnAustritt->setEnabled(rw && m_mab->value("MAB_AUSTRITT").isNull());
    BtnStartZef->setEnabled(rw);
}

// Sets underline, colour and cursor for both outcomes, so a field whose address was removed loses
// the look of a link again.
void TMabAnsFrm::EmailAussehen()
{
    const bool link = mailAdresse(EdEmail->text());
    QFont f = EdEmail->font();
    f.setUnderline(link);
    EdEmail->setFont(f);
    QPalette p = EdEmail->palette();
    p.setColor(QPalette::Text, link ? Settings::colorFromStored(16711680) : QColor(Qt::black));
    EdEmail->setPalette(p);
    EdEmail->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TMabAnsFrm::EmailOeffnen()
{
    const QString t = EdEmail->text().trimmed();
    if (!mailAdresse(t) || !mailSicher(t)) return;
    // The address is set as the path of the link instead of being joined into a text to be parsed,
    // so its characters are not taken for other parts of the URL.
    QUrl url;
    url.setScheme("mailto");
    url.setPath(t);
    WaitCursor busy;
    OpenFile(url.toString());
}

void TMabAnsFrm::SetzeBefehle(bool mitarbeiter)
{
    const int ar = SgAns->currentRow();
    PmZeileEinfuegen->setEnabled(!m_readOnly && mitarbeiter);
    // The test for row 1 comes before the key is read, because the current row is -1 without a
    // selection and 0 on the header. An unsaved row has no key and cannot be deleted here.
    PmPosLoeschen->setEnabled(!m_readOnly && ar >= 1 && !SgAns->cell(3, ar).isEmpty());
}

// ---------------------------------------------------------------- employment periods

void TMabAnsFrm::LadeAnstellungen(int mabId)
{
    m_mabId = mabId;
    SgAns->clearNormalCells();
    m_store.LadeAnstellungen(mabId);
    m_ansBind->clear();
    const int n = m_store.Anstellungen().rowCount();
    // One header row, at least one period row and five spare rows for typing: no periods give 1 +
    // 1 + 5 = 7 rows, three periods give 1 + 3 + 5 = 9.
    SgAns->setRowCount(1 + std::max(n, 1) + 5);
    SgAns->clearNormalCells();
    if (n == 0) {
        // The usual period of a new employee, stored by the next save on the employment page.
        SgAns->setCell(0, 1, ValueKind::amount(2, 5).display(zdb::Value(Decimal::fromInt(100))));
        SgAns->setCell(1, 1, "01.01.2000");
        SgAns->setCell(2, 1, "31.12.2030");
    } else {
        for (int r = 0; r < n; ++r) m_ansBind->showRow(r + 1, r);
    }
    m_ansBind->touched();
    AnsSpaltenBreiten();
    PruefeAnstellungen();
}

void TMabAnsFrm::AnsSpaltenBreiten()
{
    // The two dates a third each, the level the rest.
    const int w = std::max(90, SgAns->viewport()->width());
    SgAns->setColWidth(1, w / 3);
    SgAns->setColWidth(2, w / 3);
    // The level also takes what the integer division leaves over, so the three columns fill the
    // width exactly: for 400 pixels the dates get 133 each and the level 134.
    SgAns->setColWidth(0, w - 2 * (w / 3));
    for (int c = 3; c < 6; ++c) SgAns->setColWidth(c, 0);
}

bool TMabAnsFrm::PruefeAnstellungen()
{
    bool ok = true;
    for (int r = 1; r < SgAns->rowCount(); ++r) {
        const bool pro = !SgAns->cell(0, r).trimmed().isEmpty();
        const bool von = !SgAns->cell(1, r).trimmed().isEmpty();
        const bool bis = !SgAns->cell(2, r).trimmed().isEmpty();
        // A period needs its level and its first day; without a last day it runs on.
        const bool unvollstaendig = (pro || von || bis) && !(pro && von);
        // "100" with a first day and no last day is complete, a last day alone is marked, and an
        // entirely empty row is no period and passes. The loop goes on after a faulty row so that
        // each row gets or loses its mark.
        SgAns->setCell(5, r, unvollstaendig ? "1" : QString());
        ok = ok && !unvollstaendig;
    }
    // The flag sits in a hidden column but colours the visible ones, so the whole view is
    // repainted.
    SgAns->viewport()->update();
    return ok;
}

bool TMabAnsFrm::Geaendert() const { return Schreibbar() && m_ansBind->isModified(); }

QList<int> TMabAnsFrm::BetroffeneJahre(const QList<int>& rows) const
{
    QSet<int> jahre;
    const int erstes = ZefStartJahr > 0 ? ZefStartJahr : 2018;
    const int letztes = ZefEndJahr > 0 ? ZefEndJahr : 2018;
    for (int r : rows) {
        // Both the loaded and the edited dates count. For a period moved from 2021 to 2023, both
        // spans are passed to Jahre, because the year it left needs new target hours too. A row
        // without a key has no stored dates, so its first pass is skipped.
        for (bool alt : {true, false}) {
            const zdb::Value v = alt ? m_ansBind->loadedValue(r, 1) : m_ansBind->value(r, 1);
            const zdb::Value b = alt ? m_ansBind->loadedValue(r, 2) : m_ansBind->value(r, 2);
            if (alt && SgAns->cell(3, r).isEmpty()) continue;
            for (int j : MabDatStore::Jahre(v.toDate(), b.toDate(), erstes, letztes)) jahre.insert(j);
        }
    }
    // The set merges years that several periods share but has no order; sorting makes the
    // generation run from the earliest year on.
    QList<int> l(jahre.begin(), jahre.end());
    std::sort(l.begin(), l.end());
    return l;
}

void TMabAnsFrm::GeneriereSollzeiten(const QList<int>& jahre)
{
    if (!DBZef || jahre.isEmpty() || m_mabId <= 0) return;
    // The target hours are kept by personnel number, which is taken from the store and not from
    // the field on the page.
    const QString perNr = m_store.PerNr(m_mabId);
    if (perNr.trimmed().isEmpty()) return;
    WaitCursor busy;
    // A number typed just now has no week rows yet: they are made first, as closing would.
    for (int j : jahre)
        if (!DBZef->WochenPerNr(j, perNr)) {
            DBZef->CheckZeitErfassTabellen(false, true);
            // The call takes no year, so one missing year is reason enough and the search ends.
            break;
        }
    for (int j : jahre) DBZef->SollZeitGenerieren(j, perNr);
}

bool TMabAnsFrm::SpeichereAnstellungen()
{
    // New rows that lack their level or first day are not stored.
    for (int r = SgAns->rowCount() - 1; r >= 1; --r)
        if (SgAns->cell(5, r) == "1" && SgAns->cell(3, r).isEmpty()) SgAns->clearRows(r, 1);
    m_ansBind->touched();
    // The years are collected before save(), while the edits can still be compared with the loaded
    // dates.
    const QList<int> jahre = BetroffeneJahre(m_ansBind->changedRows());
    // After a failed save no target hours are made, so they are not worked out from periods that
    // were not stored.
    if (!m_ansBind->save()) return false;
    GeneriereSollzeiten(jahre);
    PruefeAnstellungen();
    return true;
}

void TMabAnsFrm::ZeileEinfuegenClick()
{
    if (!Schreibbar()) return;
    // Without a selection the current row is -1; the lower limit of 1 keeps the new row below the
    // header.
    const int r = std::max(1, SgAns->currentRow());
    SgAns->insertRows(r, 1);
    m_ansBind->touched();
    PruefeAnstellungen();
    emit befehleGeaendert();
}

void TMabAnsFrm::PositionLoeschenClick()
{
    const int r = SgAns->currentRow();
    if (m_readOnly || r < 1 || SgAns->cell(3, r).isEmpty()) return;
    const int id = SgAns->cellInt(3, r);
    // The years have to be read while the period is still in the grid; they are used after it is
    // gone.
    const QList<int> jahre = BetroffeneJahre({r});
    zdb::DataSet& ds = m_store.Anstellungen();
    if (!ds.locate("ANS_ID", id)) return;
    ds.markDeleted();
    if (!DM1->Save(ds)) {
        // A failed save takes back the deletion mark, and the grid has not been touched yet, so
        // the period stays visible.
        ds.cancelUpdates();
        return;
    }
    // The data set, the binding and the grid each know the period. Once the deletion is stored,
    // the other two drop it as well, and only then are the hours made without it.
    m_ansBind->forgetKey(id);
    SgAns->removeRows(r, 1);
    m_ansBind->touched();
    GeneriereSollzeiten(jahre);
    PruefeAnstellungen();
    emit befehleGeaendert();
}

bool TMabAnsFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == EdEmail && e->type() == QEvent::MouseButtonDblClick) {
        EmailOeffnen();
        // Reporting the event as handled keeps the line edit from selecting the word under the
        // mouse.
        return true;
    }
    return QScrollArea::eventFilter(o, e);
}
