/*
 * Lets the user pay out overtime week by week or take a payout back, in a grid of one employee's
 * weeks in one year. LadeGitter is the centre: it reads the weeks from the store into m_wochen and
 * rebuilds the rows, and changes of year, employee or holiday unit as well as bookings lead back
 * to it. Grid row r belongs to m_wochen[r - kErste]; the edit hook, the style hook and BuchenClick
 * all depend on that. The combo box handlers do nothing while m_laden is set, which showEvent
 * clears.
 */
#include "timerecording/yearview/UZeitBezDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/yearview/PrinterUZefDialog.h"
#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kHell(0xFF, 0xFB, 0xF0);   // $F0FBFF
// Rows 0 and 1 are the two header rows, so this is also the offset between a grid row and its
// index in m_wochen.
constexpr int kErste = 2;              // first week row
constexpr int kSpalteEingabe = 4;
constexpr int kSpalteKnopf = 5;

QString zahl(const Decimal& d)
{
    // The trailing blanks keep right-aligned figures away from the cell's edge.
    return ValueKind::amountText(d, 2, MFormat) + "      ";
}
QString zahl(const zdb::Value& v) { return v.isNull() ? QString() : zahl(v.toDecimal(2)); }

}  // namespace

TUZeitBezDlg::TUZeitBezDlg(QWidget* owner) : TChildWindow("UZeitBezDlg", owner), m_store(*DM1, *DBZef)
{
    // The window deletes itself when closed, so it must be created with new and not be used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    SetCaption(QString::fromUtf8("Überzeit abrechnen"));
    SetHilfeNr(39);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto* menu = new QMenuBar(this);
    menu->setObjectName("MainMenu1");
    QMenu* datei = menu->addMenu("&Datei");
    MnuBeenden = WindowParts::action(datei, "MnuBeenden", "Beenden");
    connect(MnuBeenden, &QAction::triggered, this, [this] {
        SgDat->setFocus();
        close();
    });
    QMenu* drucken = menu->addMenu("Drucken");
    MnuJahresbericht = WindowParts::action(drucken, "MnuJahresbericht", "Jahresbericht Drucken");
    connect(MnuJahresbericht, &QAction::triggered, this, &TUZeitBezDlg::BtnDruckenClick);
    lay->setMenuBar(menu);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    BtnTage = WindowParts::action(bar, "BtnTage", QStyle::SP_FileDialogInfoView, "Anzeige Ferien in Tage");
    BtnTage->setCheckable(true);
    BtnTage->setChecked(true);
    // Connected after the initial setChecked, which would otherwise run LadeGitter before the grid
    // and its binding exist.
    connect(BtnTage, &QAction::toggled, this, [this] { LadeGitter(); });
    bar->addWidget(new QLabel("  Anzeigejahr  ", bar));
    CBJahr = WindowParts::comboBox(bar, "CBJahr");
    bar->addWidget(CBJahr);
    bar->addWidget(new QLabel("                  Mitarbeiter:  ", bar));
    CBMab = WindowParts::comboBox(bar, "CBMab");
    CBMab->setMinimumWidth(220);
    bar->addWidget(CBMab);
    // This and CBMabPerNr are hidden and run parallel to CBMab: the same index means the same
    // employee in all three, so entries must be added to them together.
    CBMabId = new QComboBox(this);
    CBMabId->setObjectName("CBMabId");
    CBMabId->hide();
    CBMabPerNr = new QComboBox(this);
    CBMabPerNr->setObjectName("CBMabPerNr");
    CBMabPerNr->hide();
    bar->addSeparator();
    BtnDrucken = WindowParts::action(bar, "BtnDrucken", QStyle::SP_FileIcon, "Jahresbericht drucken");
    connect(BtnDrucken, &QAction::triggered, this, &TUZeitBezDlg::BtnDruckenClick);
    BtnHilfe = WindowParts::action(bar, "BtnHilfe", QStyle::SP_DialogHelpButton, "Hilfe");
    connect(BtnHilfe, &QAction::triggered, this, &TUZeitBezDlg::BtnHilfeClick);
    lay->addWidget(bar);

    SgDat = new StringGrid(15, 3, this);
    SgDat->setObjectName("SgDat");
    connect(SgDat, &StringGrid::widthChanged, this, &TUZeitBezDlg::Spaltenbreiten);
    DM1->InitGrid(*SgDat);
    SgDat->setGridBackground(kHell);
    SgDat->setFixedRows(2);
    SgDat->setRowSelect(false);
    SgDat->setEditable(!ReadOnly());
    SgDat->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    QFont kopf = SgDat->font();
    kopf.setBold(false);
    SgDat->horizontalHeader()->setFont(kopf);
    // A null upper text marks a column covered by the merged cell to its left. The last number is
    // how many columns to merge, 0 for none.
    const struct { int col; const char* oben; const char* unten; int breite; } kopfzeilen[] = {
        {0, "Zeitbereich", "Datum", 2}, {1, nullptr, "KW", 0}, {2, "Arbeitszeit [Std]", "Soll", 2}, {3, nullptr, "Ist", 0},
        {4, "Auszahlung Überzeit", "Anz. Std.", 2}, {5, nullptr, "Buchen", 0}, {6, "Gleitzeitsaldo [Std]", "Alt", 2},
        {7, nullptr, "Neu", 0}, {8, "Feriensaldo [Tage]", "Alt", 2}, {9, nullptr, "Neu", 0},
        {11, "Prüfdaten", "Datum", 2}, {12, nullptr, "Prüfer", 0}};
    for (const auto& k : kopfzeilen) {
        if (k.oben) SgDat->setCell(k.col, 0, QString::fromUtf8(k.oben));
        if (k.breite) SgDat->mergeCells(k.col, 0, k.breite, 1);
        SgDat->setCell(k.col, 1, QString::fromUtf8(k.unten));
    }
    // Merged downwards over both header rows, unlike the entries of the table above.
    SgDat->setCell(10, 0, "Status\n Wochenbericht");
    SgDat->mergeCells(10, 0, 1, 2);
    SgDat->setFixedRowHeight(0, 24);
    // The two header rows are centred over their columns.
    for (int r = 0; r < kErste; ++r)
        for (int c = 0; c <= 12; ++c) SgDat->setCellAlignment(c, r, Qt::AlignCenter);
    for (int c : {0, 1, 5, 10}) SgDat->setColAlignment(c, Qt::AlignCenter);
    for (int c : {2, 3, 4, 6, 7, 8, 9}) SgDat->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Columns 13 and 14 hold the week's ID and the payout text and stay invisible through their
    // width of zero.
    SgDat->setColWidth(13, 0);
    SgDat->setColWidth(14, 0);
    m_bind = new GridBinding(SgDat, this);
    m_bind->setFirstRow(kErste);
    m_bind->bind(kSpalteEingabe, "ZEF_ABZSTD", ValueKind::amount(2, 12));
    m_bind->setReadOnly(ReadOnly());
    // Hours can be typed only for a week without a payout; an existing one has to be undone first.
    // The index test also covers the hidden row that remains when there are no weeks.
    m_bind->setCanEditHook([this](int col, int row) {
        const int i = row - kErste;
        return col == kSpalteEingabe && i >= 0 && i < int(m_wochen.size()) && !m_wochen[size_t(i)].hatAuszahlung();
    });
    SgDat->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& st) {
        if (row < kErste) return;
        const int i = row - kErste;
        // The same condition as in the edit hook, so that the input colour marks the cells that
        // take hours; change both together.
        const bool eingabe = col == kSpalteEingabe && i < int(m_wochen.size()) && !m_wochen[size_t(i)].hatAuszahlung();
        st.background = (col == kSpalteKnopf || eingabe) ? palette().color(QPalette::Base) : kHell;
    });
    lay->addWidget(SgDat, 1);

    // The configured range of years; the employees who are active.
    for (int j = ZefStartJahr; j <= ZefEndJahr; ++j) CBJahr->addItem(QString::number(j));
    const std::vector<UZeitMitarbeiter> mab = m_store.AktiveMitarbeiter();
    for (const UZeitMitarbeiter& m : mab) {
        CBMab->addItem(m.name);
        CBMabId->addItem(QString::number(m.id));
        CBMabPerNr->addItem(m.perNr);
    }
    if (mab.empty()) {
        // Placeholders go into all three boxes, so the indexes still match and m_perNr gets a
        // value below.
        CBMab->addItem("Kein Mitarbeiter  vorhanden");
        CBMabId->addItem("0");
        CBMabPerNr->addItem("0000");
    }
    CBMab->setCurrentIndex(0);
    m_perNr = CBMabPerNr->itemText(0);
    m_jahr = DBZef->Jetzt().date().year();
    // If the current year lies outside the configured range, findText gives -1 and nothing is
    // selected, while m_jahr keeps the current year and its weeks are loaded.
    CBJahr->setCurrentIndex(CBJahr->findText(QString::number(m_jahr)));
    // Both boxes are connected only after their first selection, so the constructor loads the grid
    // once, at its end.
    connect(CBJahr, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_laden || i < 0) return;
        m_jahr = CBJahr->itemText(i).toInt();
        LadeGitter();
    });
    connect(CBMab, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_laden || i < 0) return;
        m_perNr = CBMabPerNr->itemText(i);
        LadeGitter();
    });
    TFmBldDlg::InitFormFonts(this);
    LadeGitter();
}

void TUZeitBezDlg::showEvent(QShowEvent* e)
{
    TChildWindow::showEvent(e);
    SgDat->setFocus();
    // Setting 6 counts as on only if its row exists, is not empty and is not 0. It is read again
    // each time the window is shown and goes to the store with every booking.
    m_lueckenlos = Settings::rowExists(6) && !Settings::isEmpty(6) && Settings::toInt(6, 0) != 0;
    m_laden = false;
    Spaltenbreiten();
}

void TUZeitBezDlg::Spaltenbreiten()
{
    const int breite = SgDat->viewport()->width();
    // Widths are shares of a thirteenth of the visible width. At 1300, b is 101; columns 0 and 1
    // get 141 and 61, the seven figure columns 80 each, column 5 gets 136 and column 10 gets 121.
    const int b = breite / 13 + 1;
    SgDat->setColWidth(0, int(1.4 * b));
    SgDat->setColWidth(1, 2 * b - SgDat->colWidth(0));
    SgDat->setColWidth(5, int(1.35 * b));
    SgDat->setColWidth(10, int(1.2 * b));
    // The check date shows date and time to the second: never narrower than that text.
    SgDat->setColWidth(11, std::max(b, SgDat->fontMetrics().horizontalAdvance("88.88.8888 88:88:88") + 12));
    for (int c : {2, 3, 4, 6, 7, 8, 9}) SgDat->setColWidth(c, int(0.8 * b));
    int summe = 0;
    for (int c = 0; c <= 11; ++c) summe += SgDat->colWidth(c);
    // The last column takes the rest, but at least 10, since a wide date column can use up the
    // space. In the example, with column 11 at 101, the others add up to 1120 and 179 remain.
    SgDat->setColWidth(12, std::max(10, breite - summe - 1));
}

QPushButton* TUZeitBezDlg::BuchenKnopf(int row) const
{
    // Gives null for a row whose cell holds no button, so callers have to test the result.
    return qobject_cast<QPushButton*>(SgDat->cellWidget(row, kSpalteKnopf));
}

void TUZeitBezDlg::LadeGitter()
{
    m_store.LeseWochenStunden();
    m_wochen = m_store.Wochen(m_jahr, m_perNr);
    const bool tage = BtnTage->isChecked();
    SgDat->setCell(8, 0, tage ? "Feriensaldo [Tage]" : "Feriensaldo [Std]");
    // The old buttons go first: their click handlers carry row numbers that belong to the previous
    // list.
    for (int r = kErste; r < SgDat->rowCount(); ++r) SgDat->removeCellWidget(r, kSpalteKnopf);
    SgDat->clearNormalCells();
    m_bind->clear();
    // One data row always stays below the header. Without weeks it is hidden, and the loop below
    // shows it again once a later load brings weeks.
    SgDat->setRowCount(std::max(kErste + 1, kErste + int(m_wochen.size())));
    for (int r = kErste; r < SgDat->rowCount(); ++r) SgDat->setRowHidden(r, false);
    if (m_wochen.empty()) SgDat->setRowHidden(kErste, true);
    StringGrid::Fill fill(*SgDat);
    for (size_t i = 0; i < m_wochen.size(); ++i) {
        const UZeitWoche& w = m_wochen[i];
        const int r = kErste + int(i);
        const QDate montag = TDBZef::KwStartDatum(m_jahr, w.kw);
        // Balances are divided by the hours per day valid on the week's Monday: 42.00 hours at
        // 8.00 per day show as 5.25. In hours the divisor is 1.
        const Decimal teiler = tage ? m_store.StundenProTag(montag) : Decimal(1, 0);
        auto ferien = [&](const zdb::Value& v) { return v.isNull() ? QString() : zahl(v.toDecimal(2).dividedAt(teiler, 2)); };
        // The texts must follow the column order 0 to 14. Column 5 stays empty because it holds
        // the button, and the last two fill the hidden columns.
        QStringList t;
        t << ValueKind::dateText(montag, MFormat) + " - " +
                 ValueKind::dateText(TDBZef::KwEndDatum(m_jahr, w.kw), MFormat)
          << QString::number(w.kw) << zahl(w.soll) << zahl(w.ist) << (w.hatAuszahlung() ? zahl(w.abz) : QString())
          << QString() << zahl(w.glazAlt) << zahl(w.glazNeu) << ferien(w.ferAlt) << ferien(w.ferNeu)
          << UZeitBezStore::StatusText(w.status)
          << (w.pruedat.isNull() ? QString() : ValueKind::dateTimeText(w.pruedat.toDateTime()))
          << w.pruefer.toString() << QString::number(w.id) << (w.hatAuszahlung() ? zahl(w.abz) : QString());
        SgDat->setRowTexts(r, t);
        auto* knopf = new QPushButton(w.hatAuszahlung() ? QString::fromUtf8("Rückgängig") : QString("Auszahlen"));
        knopf->setObjectName(QString("BtnBuchen%1").arg(w.kw));
        knopf->setEnabled(!ReadOnly());
        // The row is captured by value; it stays right because every reload replaces the buttons
        // along with the rows.
        connect(knopf, &QPushButton::clicked, this, [this, r] { BuchenClick(r); });
        SgDat->setCellWidget(r, kSpalteKnopf, knopf);
    }
}

void TUZeitBezDlg::BuchenClick(int row)
{
    const int i = row - kErste;
    if (ReadOnly() || i < 0 || i >= int(m_wochen.size())) return;
    const UZeitWoche w = m_wochen[size_t(i)];
    UZeitBezStore::Ergebnis e;
    // One button serves both directions: the week as last loaded decides whether the click undoes
    // a payout or books a new one.
    if (w.hatAuszahlung()) {
        e = m_store.Rueckgaengig(m_jahr, w, m_lueckenlos);
    } else {
        bool ok = false;
        const zdb::Value stunden = m_bind->value(row, kSpalteEingabe, &ok);
        // ok is false only for text that cannot be read as hours; an empty cell comes back as null
        // and is dealt with below.
        if (!ok) {
            m_bind->check();   // tells the text that is no amount of hours
            return;
        }
        // Nothing typed, 0 or below: nothing to pay out.
        if (stunden.isNull() || stunden.toDecimal(2).units() <= 0) return;
        e = m_store.Auszahlen(m_jahr, w, stunden.toDecimal(2), m_lueckenlos);
    }
    // Written, or refused with the message of the save: the year as it is stored now.
    if (e != UZeitBezStore::Ergebnis::Nichts) LadeGitter();
}

void TUZeitBezDlg::BtnDruckenClick()
{
    TPrinterUZefDlg dlg(this);
    // Only the selection is passed on. The print reads the weeks from the store itself, so hours
    // typed here but not yet booked do not appear on it.
    dlg.Jahr = m_jahr;
    dlg.Name = CBMab->currentText();
    dlg.PerNr = m_perNr;
    dlg.ATage = BtnTage->isChecked();
    dlg.adjustSize();
    // Centred across the client area, with a third of the free height above: 900 high with a
    // dialog of 300 leaves 200 on top. adjustSize has to come first, as the position depends on
    // the final size.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

void TUZeitBezDlg::BtnHilfeClick()
{
    // Set before the call, which takes no topic of its own; without a main window no help opens.
    AktHilfeNr = 53;
    if (MainForm) MainForm->HilfethemenClick();
}
