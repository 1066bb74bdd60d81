/*
 * Builds the planner window and turns each user action into a store call followed by a fresh read
 * of the month. A month box index gives AktJahr and AktMonat, LadeMonat then fills the store's
 * dataset and the hidden holiday list, and ZeigeAbsenzen turns both into bars and day colours.
 * Bars find their row through m_position, so LadeMitarbeiter has to run before ZeigeAbsenzen.
 * Changes are not patched into the planner: the insert, edit, move and delete paths end in
 * LadeMonat, so that the screen shows what the database holds. The print takes its picture from
 * Plan.
 */
#include "timerecording/absences/ResDatDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "platform/Clock.h"
#include "platform/MonthPlanner.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FeierTagDialog.h"
#include "timerecording/absences/FetStore.h"
#include "timerecording/absences/PlanAbsEdit.h"
#include "timerecording/absences/PrinterResDialog.h"
#include "timerecording/absences/ResFabDialog.h"
#include "platform/WaitCursor.h"
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

TResDatDlg* ResDatDlg = nullptr;

namespace {
constexpr int kHilfeNr = 28;
// Entry 0 of the month box is January of this year. Filling the box, choosing today's entry and
// decoding an index in MonatWaehlen all count from it and have to stay in step.
constexpr int kErstesJahr = 2016;
}

// Sets up the widgets first, then the connections, then the employee rows. The absences are not
// read here: Timer1 does that once the event loop runs.
TResDatDlg::TResDatDlg(QWidget* owner) : TChildWindow("ResDatDlg", owner)
{
    WaitCursor busy;
    ResDatDlg = this;

    MainMenu = new QMenuBar(this);
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuBeenden = datei->addAction(ILMenus(MiSchliessen), "&Beenden");
    MnuBeenden->setObjectName("MnuBeenden");
    QMenu* bearbeiten = MainMenu->addMenu("Bearbeiten");
    MnuFeiertag = bearbeiten->addAction("Feiertagskalender");
    MnuFeiertag->setObjectName("MnuFeiertag");
    QMenu* extras = MainMenu->addMenu("Extras");
    MnuAutoSichern = extras->addAction("Autosichern");
    MnuAutoSichern->setObjectName("MnuAutoSichern");
    MnuAutoSichern->setCheckable(true);
    // Checked and disabled, so the user cannot switch it: an insert, edit, move or delete is
    // written at once, without a separate save.
    MnuAutoSichern->setChecked(true);
    MnuAutoSichern->setEnabled(false);
    MnuNavigation = extras->addAction("Navigationsmenü");
    MnuNavigation->setObjectName("MnuNavigation");
    MnuNavigation->setCheckable(true);
    MnuFarbInfo = extras->addAction("Info Farbgebung");
    MnuFarbInfo->setObjectName("MnuFarbInfo");
    QMenu* drucken = MainMenu->addMenu("Drucken");
    MnuDatenDrucken = drucken->addAction(ILMenus(MiDrucken), "Daten drucken");
    MnuDatenDrucken->setObjectName("MnuDatenDrucken");

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    CB0 = new QComboBox(ToolBar1);
    CB0->setObjectName("CB0");
    CB0->setMinimumWidth(220);
    ToolBar1->addWidget(CB0);
    ToolBar1->addSeparator();
    BtnFarbe = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), "Farbgebung");
    BtnFarbe->setObjectName("BtnFarbe");
    BtnFeiertag = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Feiertagskalender");
    BtnFeiertag->setObjectName("BtnFeiertag");
    BtnDrucken = ToolBar1->addAction(ILMenus(MiDrucken), "Ausdruck Resourcenplanung");
    BtnDrucken->setObjectName("BtnDrucken");
    BtnHelp = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema");
    BtnHelp->setObjectName("BtnHelp");
    // The month bar stands at the right end of the tool bar.
    auto* fuell = new QWidget(ToolBar1);
    // The empty widget takes all the free width and thereby pushes the month controls added after
    // it to the right.
    fuell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(fuell);
    BtnLeft = ToolBar1->addAction(style()->standardIcon(QStyle::SP_ArrowLeft), "Ein Monat zurück");
    BtnLeft->setObjectName("BtnLeft");
    CBAnz2 = new QComboBox(ToolBar1);
    CBAnz2->setObjectName("CBAnz2");
    CBAnz2->setMinimumWidth(160);
    CBAnz2->setMaxVisibleItems(24);
    ToolBar1->addWidget(CBAnz2);
    BtnRight = ToolBar1->addAction(style()->standardIcon(QStyle::SP_ArrowRight), "Ein Monat weiter");
    BtnRight->setObjectName("BtnRight");
    auto* rand = new QWidget(ToolBar1);
    rand->setFixedWidth(5);
    ToolBar1->addWidget(rand);

    Planner1 = new MonthPlanner(this);
    Planner1->setObjectName("Planner1");
    // Never put into the layout. It only keeps the holiday day numbers as text between LadeMonat,
    // which fills it, and ZeigeAbsenzen, which reads them back.
    LBFT = new QListWidget(this);
    LBFT->setObjectName("LBFT");
    LBFT->hide();

    PmZelle = new QMenu(this);
    MnuEinfuegen = PmZelle->addAction(ILMenus(MiNeu), "Absenz einfügen");
    MnuEinfuegen->setObjectName("MnuEinfuegen");
    PmAbsenz = new QMenu(this);
    MnuLoeschen = PmAbsenz->addAction(ILMenus(MiLoeschen), "Absenz löschen");
    MnuLoeschen->setObjectName("MnuLoeschen");

    // One editor serves both new and existing absences; the edit state and the storing callback
    // are passed with each call.
    AbsItemEditor = new TAbsItemEditor(this);
    AbsItemEditor->Caption = "Absenzdaten bearbeiten";

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(Clock::interval(100));

    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    vl->setMenuBar(MainMenu);
    vl->addWidget(ToolBar1);
    vl->addWidget(Planner1, 1);

    connect(MnuBeenden, &QAction::triggered, this, &TChildWindow::CloseFrame);
    for (QAction* a : {MnuFeiertag, BtnFeiertag}) connect(a, &QAction::triggered, this, &TResDatDlg::FeiertagClick);
    for (QAction* a : {MnuFarbInfo, BtnFarbe}) connect(a, &QAction::triggered, this, &TResDatDlg::FarbeClick);
    for (QAction* a : {MnuDatenDrucken, BtnDrucken}) connect(a, &QAction::triggered, this, &TResDatDlg::DruckenClick);
    connect(BtnHelp, &QAction::triggered, this, &TResDatDlg::HelpClick);
    // The main window's action does the real switching. The check mark is then copied from it,
    // because a checkable action toggles itself on a click and could otherwise drift from the true
    // state.
    connect(MnuNavigation, &QAction::triggered, this, [this] {
        if (MainForm && MainForm->MenNavigation) {
            MainForm->MenNavigation->trigger();
            MnuNavigation->setChecked(MainForm->MenNavigation->isChecked());
        }
    });
    connect(BtnLeft, &QAction::triggered, this, &TResDatDlg::BtnLeftClick);
    connect(BtnRight, &QAction::triggered, this, &TResDatDlg::BtnRightClick);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // MonatWaehlen can move the box without being called again.
    connect(CBAnz2, &QComboBox::activated, this, &TResDatDlg::MonatWaehlen);
    // Another department needs new rows but no new read of the month, since the dataset holds the
    // absences of all employees. The rows come first because the bars are placed by them.
    connect(CB0, &QComboBox::activated, this, [this] {
        LadeMitarbeiter();
        ZeigeAbsenzen();
        if (Planner1->isEnabled()) Planner1->setFocus();
    });
    connect(MnuEinfuegen, &QAction::triggered, this, &TResDatDlg::AbsenzEinfuegen);
    connect(MnuLoeschen, &QAction::triggered, this, &TResDatDlg::AbsenzLoeschen);
    connect(Planner1, &MonthPlanner::itemDoubleClicked, this, &TResDatDlg::AbsenzBearbeiten);
    connect(Planner1, &MonthPlanner::itemMoved, this, &TResDatDlg::AbsenzVerschoben);
    connect(Planner1, &MonthPlanner::contextMenuAt, this, &TResDatDlg::ZeigeMenu);
    // Takes the box entry current when the timer fires, so a month picked before then is not
    // replaced by today's.
    connect(Timer1, &QTimer::timeout, this, [this] { MonatWaehlen(CBAnz2->currentIndex()); });

    // Departments, the month box, today's month and the employee rows.
    CB0->addItem(ResDatStore::kAlleAbteilungen);
    CB0->addItems(ResDatStore::Abteilungen());
    CB0->setCurrentIndex(0);
    const QDate heute = QDate::currentDate();
    // The box runs to December three years ahead. In 2025 that is 2016 to 2028, or 13 * 12 = 156
    // entries.
    for (int j = kErstesJahr; j <= heute.year() + 3; ++j)
        for (int m = 1; m <= 12; ++m) CBAnz2->addItem(MFormat.monthName(m, QLocale::LongFormat) + " " + QString::number(j));
    // March 2025 gives (2025 - 2016) * 12 + 3 - 1 = 110; MonatWaehlen turns it back into 2016 +
    // 110 / 12 = 2025 and 110 % 12 + 1 = 3.
    CBAnz2->setCurrentIndex((heute.year() - kErstesJahr) * 12 + heute.month() - 1);
    // Set by hand, as moving the box from code does not call MonatWaehlen. LadeMitarbeiter below
    // needs month and year for the corner caption.
    AktJahr = heute.year();
    AktMonat = heute.month();
    AnzTage = heute.daysInMonth();
    Planner1->setMonth(AktJahr, AktMonat);
    Farben = ResDatStore::Farben();
    RechteAnwenden();
    LadeMitarbeiter();
    if (Planner1->positionCount() > 0) Planner1->selectCell(0, heute.day());
    MonatsKnoepfe();

    SetHilfeNr(kHilfeNr);
    SetCaption("Resourcenplanung");
    InitFonts();
    busy.release();
    Timer1->start();
}

TResDatDlg::~TResDatDlg()
{
    // Cleared only while it still points here, so that closing this window does not cut off
    // another one that has registered itself since.
    if (ResDatDlg == this) ResDatDlg = nullptr;
    AktHilfeNr = 1;
}

// Applies the write right to dragging and to the popup entries. The handlers test the right again
// themselves, and ZeigeAbsenzen puts it on each bar, so a changed right also needs the bars
// redrawn.
void TResDatDlg::RechteAnwenden()
{
    Planner1->setDragEnabled(Schreibrecht());
    MnuEinfuegen->setVisible(Schreibrecht());
    MnuLoeschen->setVisible(Schreibrecht());
}

// Refreshes what may have changed while the user was elsewhere: colours, rights and employees. The
// absences are redrawn from the rows already read, not read again from the database.
void TResDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    AktHilfeNr = kHilfeNr;
    Farben = ResDatStore::Farben();
    RechteAnwenden();
    if (MainForm && MainForm->MenNavigation) MnuNavigation->setChecked(MainForm->MenNavigation->isChecked());
    // The constructor has just loaded the rows, so the first activation does not query them a
    // second time.
    if (!m_ersteAktivierung) LadeMitarbeiter();
    m_ersteAktivierung = false;
    ZeigeAbsenzen();
}

QString TResDatDlg::MonatsText() const
{
    return "   " + MFormat.monthName(AktMonat, QLocale::LongFormat) + " " + QString::number(AktJahr);
}

// Positionen, m_position and the planner rows are rebuilt together: the index in Positionen is the
// row number. Bars drawn earlier still carry the old numbers, so ZeigeAbsenzen has to follow.
void TResDatDlg::LadeMitarbeiter()
{
    Planner1->setEnabled(true);
    Positionen = ResDatStore::Mitarbeiter(CB0->currentText());
    m_position.clear();
    QStringList captions;
    for (size_t i = 0; i < Positionen.size(); ++i) {
        m_position.insert(Positionen[i].mabId, int(i));
        captions << "   " + Positionen[i].name;
    }
    if (captions.isEmpty()) {
        // The planner gets one placeholder row while Positionen stays empty. Code that goes from a
        // row to an employee must therefore check against Positionen, not against the planner's
        // row count.
        captions << "kein Mitarbeiter";
        Planner1->setEnabled(false);
    }
    Planner1->setPositions(captions);
    Planner1->setCornerCaption(MonatsText());
}

// The common refresh after a write, a month change or a visit to the holiday calendar. The dataset
// and the holiday list must both be filled before ZeigeAbsenzen at the end reads them.
void TResDatDlg::LadeMonat()
{
    ResDatStore::LadeMonat(AktJahr, AktMonat);
    Planner1->setMonth(AktJahr, AktMonat);
    AnzTage = Planner1->days();
    CBAnz2->setEnabled(true);
    LBFT->clear();
    for (int tag : FetStore::TageImMonat(AktJahr, AktMonat)) LBFT->addItem(QString::number(tag));
    Planner1->setCornerCaption(MonatsText());
    ZeigeAbsenzen();
}

// Replaces all bars and day colours from the open dataset and LBFT. It does not read absences from
// the database, so it is enough when only rows, colours or rights have changed.
void TResDatDlg::ZeigeAbsenzen()
{
    std::vector<MonthPlanner::Item> items;
    const std::vector<Absenz> liste = ResDatStore::Absenzen();
    items.reserve(liste.size());
    for (const Absenz& a : liste) {
        const auto it = m_position.constFind(a.mabId);
        // The dataset is not limited to the chosen department; absences of employees without a row
        // here are passed over.
        if (it == m_position.constEnd()) continue;
        MonthPlanner::Item p;
        p.id = a.id;
        p.position = it.value();
        p.start = a.start;
        p.end = a.ende;
        p.color = ResDatStore::Farbe(Farben, a.typ);
        // Types above 10 become background without a caption, the others bars with their title.
        // Type 10 is still a bar, 11 already background; the type list for new absences ends at 10
        // as well.
        p.background = a.typ > 10;
        p.caption = p.background ? QString() : a.titel;
        p.readOnly = !Schreibrecht();
        items.push_back(std::move(p));
    }
    Planner1->setItems(std::move(items));
    // Without this the holidays of the month shown before would stay coloured.
    Planner1->clearCellColors();
    if (!Positionen.empty()) {
        // Fetched once before the loops, because each call runs a query.
        const QColor farbe = ResDatStore::FeiertagsFarbe();
        for (int i = 0; i < LBFT->count(); ++i) {
            const int tag = LBFT->item(i)->text().toInt();
            for (int r = 0; r < Planner1->positionCount(); ++r) Planner1->setCellColor(r, tag, farbe);
        }
    }
}

void TResDatDlg::MonatsKnoepfe()
{
    BtnLeft->setEnabled(CBAnz2->currentIndex() > 0);
    BtnRight->setEnabled(CBAnz2->currentIndex() < CBAnz2->count() - 1);
}

// The one way to change the month, used by the box, the arrow buttons and the timer. An index
// outside the box, such as -1 for no choice, changes nothing.
void TResDatDlg::MonatWaehlen(int index)
{
    if (index < 0 || index >= CBAnz2->count()) return;
    if (CBAnz2->currentIndex() != index) CBAnz2->setCurrentIndex(index);
    // Index 11 is December 2016, index 12 is January 2017.
    AktJahr = kErstesJahr + index / 12;
    AktMonat = index % 12 + 1;
    LadeMonat();
    MonatsKnoepfe();
}

void TResDatDlg::BtnLeftClick()
{
    if (CBAnz2->currentIndex() > 0) MonatWaehlen(CBAnz2->currentIndex() - 1);
}

void TResDatDlg::BtnRightClick()
{
    if (CBAnz2->currentIndex() < CBAnz2->count() - 1) MonatWaehlen(CBAnz2->currentIndex() + 1);
}

// An itemId of 0 means that no absence was hit, which leads to the insert menu; that one stays
// away while the planner is disabled for lack of employees.
void TResDatDlg::ZeigeMenu(const QPoint& global, int itemId)
{
    if (!Schreibrecht()) return;
    if (itemId) PmAbsenz->popup(global);
    else if (Planner1->isEnabled()) PmZelle->popup(global);
}

void TResDatDlg::AbsenzEinfuegen()
{
    const int pos = Planner1->selectedPosition(), tag = Planner1->selectedDay();
    // The row must belong to a real employee, which the placeholder row does not, and the day must
    // exist in the month, or the QDate below would be invalid.
    if (!Schreibrecht() || pos < 0 || size_t(pos) >= Positionen.size() || tag < 1 || tag > AnzTage) return;
    const QDate d(AktJahr, AktMonat, tag);
    Absenz a;
    a.mabId = Positionen[size_t(pos)].mabId;
    const auto typen = ResDatStore::Typen();
    // The type with the lowest number is the default and lends its name as the title. Without any
    // types the absence starts with type 0 and no title.
    if (!typen.empty()) {
        a.typ = typen.front().first;
        a.titel = typen.front().second;
    }
    a.start = QDateTime(d, QTime(8, 0));
    a.ende = QDateTime(d, QTime(17, 0));
    int neueId = 0;
    // The callback checks before it stores and returns true only for a completed save. Neu fills
    // neueId only in that case, so it is used only after the test below.
    const bool gespeichert = AbsItemEditor->Bearbeiten(this, a, false, TEditState::esNew, [&](const Absenz& x) {
        const QString fehler = ResDatStore::Pruefen(x);
        if (!fehler.isEmpty()) {
            MsgBox::error(fehler, this);
            return false;
        }
        return ResDatStore::Neu(x, &neueId) == TDM1::SaveResult::Saved;
    });
    if (!gespeichert) return;
    // The new bar exists in the planner only after the reload, so selecting it comes second.
    LadeMonat();
    Planner1->selectItem(neueId);
}

// Opens the editor on a copy of the loaded row, read-only without the write right. An id that is
// not among the loaded rows is ignored. The month is read again even after a cancel, and the bar
// is then selected anew.
void TResDatDlg::AbsenzBearbeiten(int id)
{
    const std::vector<Absenz> liste = ResDatStore::Absenzen();
    auto it = std::find_if(liste.begin(), liste.end(), [id](const Absenz& a) { return a.id == id; });
    if (it == liste.end()) return;
    Absenz a = *it;
    AbsItemEditor->Bearbeiten(this, a, !Schreibrecht(), TEditState::esEdit, [&](const Absenz& x) {
        const QString fehler = ResDatStore::Pruefen(x);
        if (!fehler.isEmpty()) {
            MsgBox::error(fehler, this);
            return false;
        }
        // Gone meanwhile: there is nothing left to edit (the editor closes); changed by another
        // workstation: the editor stays with the user's values and a second OK writes them knowingly.
        return ResDatStore::Aendern(x) != TDM1::SaveResult::Failed;
    });
    LadeMonat();
    Planner1->selectItem(id);
}

// Both ends move by the same number of days, so clock times and length are kept: 08:00 on the 3rd
// to 17:00 on the 5th, moved by -2, becomes the 1st to the 3rd at the same times.
void TResDatDlg::AbsenzVerschoben(int id, int tage)
{
    if (!Schreibrecht()) return;
    const std::vector<Absenz> liste = ResDatStore::Absenzen();
    auto it = std::find_if(liste.begin(), liste.end(), [id](const Absenz& a) { return a.id == id; });
    if (it == liste.end()) return;
    Absenz a = *it;
    a.start = a.start.addDays(tage);
    a.ende = a.ende.addDays(tage);
    // The result is not needed here: stored or refused, the reload draws the bar where the
    // database has it.
    ResDatStore::Aendern(a);
    LadeMonat();
    Planner1->selectItem(id);
}

void TResDatDlg::AbsenzLoeschen()
{
    const int id = Planner1->selectedItem();
    if (!Schreibrecht() || !id) return;
    ResDatStore::Loeschen(id);
    // The selection is dropped before the reload so that it does not refer to the deleted absence.
    Planner1->selectItem(0);
    LadeMonat();
}

void TResDatDlg::FeiertagClick()
{
    TFeierTagDlg dlg(this);
    dlg.FerRw = Men[25].MenRw;
    TMainForm::ExecModal(dlg);
    // Holidays may have been changed in the dialog; the reload fills LBFT again and recolours the
    // days.
    LadeMonat();
}

void TResDatDlg::FarbeClick()
{
    TResFabDlg dlg(this);
    dlg.adjustSize();
    // Centred across the client area and a third of the free height down: with 900 high and a
    // dialog of 300, it stands 200 below the top. The size must be settled by adjustSize before
    // this.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

QString TResDatDlg::DruckTitel() const
{
    return CB0->currentIndex() <= 0 ? ResDatStore::kAlleAbteilungen : "Abteilung " + CB0->currentText();
}

// Copies the planner's current state into plain values, so the print draws the same rows and
// colours without querying absences itself.
ResPlan TResDatDlg::Plan() const
{
    ResPlan plan;
    plan.werktag = Planner1->workdayColor;
    plan.samstag = Planner1->saturdayColor;
    plan.sonntag = Planner1->sundayColor;
    plan.kopf = Planner1->headerColor;
    plan.zeilen.resize(size_t(Planner1->positionCount()));
    for (int r = 0; r < Planner1->positionCount(); ++r) plan.zeilen[size_t(r)].caption = Planner1->positionCaption(r);
    for (const MonthPlanner::Item& it : Planner1->items()) {
        const MonthPlanner::Span s = Planner1->spanOf(it);
        // Bars without a day in the shown month, marked by a first day of 0, and bars outside the
        // rows are left out; the row number is used as an index right after.
        if (s.first == 0 || it.position < 0 || it.position >= Planner1->positionCount()) continue;
        plan.zeilen[size_t(it.position)].balken.push_back({s.first, s.last, it.color, it.background});
    }
    return plan;
}

void TResDatDlg::DruckenClick()
{
    TPrinterResDlg dlg(this);
    dlg.AktJa = AktJahr;
    dlg.AktMo = AktMonat;
    // Counts employees, not planner rows: for an empty department it is 0 although the planner
    // shows its placeholder row.
    dlg.AnzRes = int(Positionen.size());
    dlg.Titel = DruckTitel();
    dlg.Ausfuehren();
}

void TResDatDlg::HelpClick()
{
    // The help number is shared between windows, so it is set again before the help opens.
    AktHilfeNr = kHilfeNr;
    if (MainForm) MainForm->HilfethemenClick();
}

void TResDatDlg::resizeEvent(QResizeEvent* e) { TChildWindow::resizeEvent(e); }
