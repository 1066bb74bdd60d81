/*
 * Builds the main window around a navigation bar and an MDI area and opens the child window or
 * modal dialog registered for a navigation number. Start-up goes in steps: the constructor builds,
 * FormShow measures and waits for the first expose, NachErstemZeigen does the first work and
 * starts Timer1, which waits for FormActivate, logs in and applies the rights. From then on Timer4
 * keeps the items for time recording in step with the open window. One number serves as item tag,
 * registry key and index into Men. Closing asks the child windows first and only then tells the
 * help viewer.
 */
#include "core/app/MainForm.h"
#include "core/forms/WindowParts.h"
#include "core/data/Nummern.h"
#include "platform/Speicher.h"
#include "platform/LineFile.h"
#include "core/forms/ChildWindow.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/app/HelpDialog.h"
#include "core/app/HelpLink.h"
#include "core/forms/ImageLists.h"
#include "core/app/ProgramUpdate.h"
#include "core/app/ZeltoApp.h"
#include "core/app/NavBar.h"
#include "core/data/Settings.h"
#include "platform/Clock.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <memory>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <map>

// The registration functions test this for null, so windows can be registered before the main
// window exists. The destructor clears it.
TMainForm* MainForm = nullptr;

// ModalItemClick and MnuInfoClick run their dialogs through this function, so replacing it
// replaces the blocking exec() for both.
std::function<int(QDialog&)> TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
// Optional work that NachErstemZeigen runs once, when the window is on the screen; an empty
// function means none.
std::function<void()> TMainForm::OnFirstShow;
std::function<void()> TMainForm::OnFirstShowAhead;

namespace {

// The busy cursor from the first showing of the main window until its first work has run.
std::unique_ptr<WaitCursor> g_startCursor;
// Starts with a slash because it is appended directly to the standard data and document locations.
const char* const kFolder = "/Kastrel/Zelto ZU103";
const QColor kSkyBlue(166, 202, 240);
constexpr int kNavWidth = 270;
// Also added to the bar's width in FormResize to find the left edge of the client area, so handle
// and calculation must use the same value.
constexpr int kSplitterWidth = 2;

// What is registered for one navigation number. RegisterForm and RegisterDialog each clear the
// other's factory, so at most one of form and dialog is set. The two hooks are independent of both
// and survive UnregisterForm.
struct WindowEntry {
    TMainForm::FormFactory form;
    TMainForm::DialogFactory dialog;
    // Run by LadeForm just before it makes a new window, not when it brings an open one to the
    // front.
    std::function<void()> beimOeffnen;
    // Handed out by ReadAheads, and only while the number also has a form or dialog factory.
    std::function<void()> vorLesen;
};
// Built on first use. Access by operator[] creates an empty entry, so hooks and factories for a
// number can be registered in either order.
std::map<int, WindowEntry>& registry()
{
    static std::map<int, WindowEntry> r;
    return r;
}



// The shaded background of the free client area.
class ShadePanel : public QWidget {
public:
    explicit ShadePanel(QWidget* parent) : QWidget(parent) { setObjectName("SH1"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomLeft());
        g.setColorAt(0, QColor(0xc5, 0xdb, 0xf5));   // 16112837 as $00BBGGRR
        g.setColorAt(1, kSkyBlue);
        p.fillRect(rect(), g);
    }
};

// Keeps SH1 as large as the area's viewport and behind the child windows.
class ShadeKeeper : public QObject {
public:
    // The shade is the parent, so this object is deleted together with the widget it looks after.
    ShadeKeeper(QWidget* viewport, QWidget* shade) : QObject(shade), m_vp(viewport), m_shade(shade)
    {
        viewport->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_vp && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)) {
            m_shade->setGeometry(m_vp->rect());
            m_shade->lower();
        }
        // False lets the event go on to the viewport: this filter only watches.
        return false;
    }

private:
    QWidget* m_vp;
    QWidget* m_shade;
};

// The navigation bar: groups in order, each with its items and separators.
struct NavEntry {
    const char* name;
    const char* caption;
    int tag;        // -1: a separator (its caption is its name)
};
struct NavGroup {
    const char* name;
    const char* caption;
    int image;      // index into the group images
    std::vector<NavEntry> entries;
};
// An item's picture: "Alle Fenster schliessen" (tag 0) shows the second one.
QIcon navBild(const NavEntry& e) { return ILZeltiGr(e.tag == 0 ? 2 : e.tag); }

// The order here is the order on the screen. Names are keys: separatorOf links items to
// separators, and ZeigeAktSegDaten finds the items with tag 0 by name, so a new group needs its
// closing item added there. Another item needs a tag from 1 to MaxMen, or it is never shown after
// the login.
const std::vector<NavGroup>& navigation()
{
    static const std::vector<NavGroup> groups = {
        {"G1", "Favoriten", 0,
         {{"G1_1", "Alle Fenster schliessen", 0},
          {"G1_3", "Adresskartei", 7}, {"SepLieferanten", "", -1},
          {"G1_5", "Kunden- / Projektdaten", 10}, {"SepKunden", "", -1},
          {"G1_6", "Zeiterfassung", 12},
          {"G1_7", "Zentr. Zeiterfassung", 22}}},
        {"G3", "Auswertungen", 2,
         {{"G3_0", "Alle Fenster schliessen", 0},
          {"G3_1", "Projektkostenübersicht", 13}, {"SepKosten", "", -1},
          {"G3_2", "Leistungsbezüge bei Lieferanten", 41}, {"SepLeistung", "", -1},
          {"G3_5", "Auslastungsstatistik", 23}, {"SepAuslastung", "", -1},
          {"G3_4", "Geschäftseckdaten", 16},
          {"G3_6", "Kundenumsätze", 9}}},
        {"G2", "Organisation / Definitionen", 1,
         {{"G2_0", "Alle Fenster schliessen", 0},
          {"G2_6", "Allgemeine Definitionen", 27}, {"SepDefinitionen", "", -1},
          {"G2_1", "Mitarbeiter / Kostenstellen", 6},
          {"G2_2", "Mitarbeiterabsenzen", 14}, {"SepMitarbeiter", "", -1},
          {"G2_5", "Prüfen der Zeiterfassung", 19}, {"SepPZeit", "", -1},
          {"G2_4", "Feiertagskalender", 25}}},
        {"G5", "Buchhaltung", 4,
         {{"G5_0", "Alle Fenster schliessen", 0},
          {"G5_1", "Stunden verbuchen", 21}, {"SepStunden", "", -1},
          {"G5_5", "Debitorenliste", 15}, {"SepDebitoren", "", -1},
          {"G5_2", "Stundenabrechnung Teilzeit", 40}, {"SepTeilzeit", "", -1},
          {"G5_4", "Überzeit abrechnen", 17}, {"SepUeberzeit", "", -1},
          {"G5_6", "Lohnbuchhaltung", 33}, {"SepLohn", "", -1},
          {"G5_3", "Zahlungen erfassen", 29},
          {"G5_7", "Abgrenzung Dienstleistungen", 20},
          {"G5_8", "Offene Abrechnungen", 18}}},
        {"G4", "Extras", 3,
         {{"G4_0", "Alle Fenster schliessen", 0},
          {"G4_1", "Benutzer / Gruppen", 3}, {"SepMulti", "", -1},
          {"G4_2", "Systemeinstellungen", 5}, {"SepSystem", "", -1},
          {"G4_3", "RDB Bereinigen", 30}, {"SepBereinigen", "", -1},
          {"G4_4", "Tools öffnen", 43}}},
    };
    return groups;
}

// The separator whose visibility follows an item (in the bar's item order the later item decides).
const std::map<QString, QString>& separatorOf()
{
    // Every separator of navigation() is the target of at least one item. G2_1 and G2_2 share
    // SepMitarbeiter, and as G2_2 comes later in the bar, the right for tag 14 decides.
    static const std::map<QString, QString> m = {
        {"G1_3", "SepLieferanten"}, {"G1_5", "SepKunden"},   {"G3_1", "SepKosten"},     {"G3_2", "SepLeistung"},
        {"G3_5", "SepAuslastung"},  {"G2_6", "SepDefinitionen"}, {"G2_1", "SepMitarbeiter"},
        {"G2_2", "SepMitarbeiter"}, {"G2_5", "SepPZeit"},    {"G5_1", "SepStunden"},    {"G5_5", "SepDebitoren"},
        {"G5_2", "SepTeilzeit"},    {"G5_4", "SepUeberzeit"}, {"G5_6", "SepLohn"},      {"G4_1", "SepMulti"},
        {"G4_2", "SepSystem"},      {"G4_3", "SepBereinigen"}};
    return m;
}

// A right counts as given for T or Y, in upper or lower case and with blanks around it. Any other
// text, an empty one included, means no right.
bool rightSet(const zdb::Value& v)
{
    const QString s = v.toString().trimmed().toUpper();
    return s == "T" || s == "Y";
}
}

// After a child window is gone: a large window (the project tree, the address book) leaves its
// freed memory inside the allocator; it goes back to the system.
void TMainForm::GibSpeicherZurueck() { Speicher::gibZurueck(); }

// ---------------------------------------------------------------- registry

void TMainForm::RegisterForm(int nr, FormFactory factory)
{
    // A second registration replaces the first, and a number that had a dialog becomes a child
    // window. Hooks already set for the number are kept.
    WindowEntry& e = registry()[nr];
    e.form = std::move(factory);
    e.dialog = {};
    // When the main window exists, its item becomes clickable at once; otherwise BuildNavigation
    // sets the state while building the bar.
    if (MainForm) MainForm->UpdateItemStates();
}

void TMainForm::RegisterDialog(int nr, DialogFactory factory)
{
    WindowEntry& e = registry()[nr];
    e.form = {};
    e.dialog = std::move(factory);
    if (MainForm) MainForm->UpdateItemStates();
}

void TMainForm::RegisterOpenHook(int nr, std::function<void()> hook)
{
    // The items need no refresh here, because a hook alone does not give the number a window.
    registry()[nr].beimOeffnen = std::move(hook);
}

void TMainForm::RegisterReadAhead(int nr, std::function<void()> read) { registry()[nr].vorLesen = std::move(read); }

std::vector<std::function<void()>> TMainForm::ReadAheads()
{
    // Highest number first: the engine's cache keeps best what was read last, and the lower
    // numbers are the larger windows (the address book, the project window).
    std::vector<std::function<void()>> l;
    // The map is sorted by number, so walking it backwards turns entries 3, 7 and 10 into the
    // order 10, 7, 3. Numbers without a factory are left out.
    for (auto it = registry().crbegin(); it != registry().crend(); ++it)
        if (it->second.vorLesen && (it->second.form || it->second.dialog)) l.push_back(it->second.vorLesen);
    return l;
}

void TMainForm::UnregisterForm(int nr)
{
    // Uses find and not operator[], so that an unknown number leaves no empty entry behind.
    auto it = registry().find(nr);
    if (it != registry().end()) { it->second.form = {}; it->second.dialog = {}; }
    if (MainForm) MainForm->UpdateItemStates();
}

bool TMainForm::HasWindow(int nr)
{
    auto it = registry().find(nr);
    return it != registry().end() && (it->second.form || it->second.dialog);
}

bool TMainForm::IsModal(int nr)
{
    auto it = registry().find(nr);
    return it != registry().end() && it->second.dialog;
}

// ---------------------------------------------------------------- creation

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Zelto Professional ZI102");
    // No pixmap cache: Qt keeps there the pictures the style draws of every icon under the key of
    // that icon's pixmap, and this Qt (6.4) never forgets such a key, not even when the picture
    // is dropped or the cache cleared. A window makes its icons anew each time it opens, so every
    // opening and closing of a window left 10-50 KB behind for good. The style draws its
    // pictures at each paint instead.
    QPixmapCache::setCacheLimit(0);
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(16);
    setFont(f);

    m_mdi = new QMdiArea;
    m_mdi->setObjectName("MdiArea");
    m_mdi->setBackground(kSkyBlue);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A child of the viewport, not of the area, because the child windows live there too and only
    // siblings can be stacked behind one another.
    SH1 = new ShadePanel(m_mdi->viewport());
    new ShadeKeeper(m_mdi->viewport(), SH1);
    SH1->lower();

    NB1 = new NavBar;
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("Splitter1");
    split->setHandleWidth(kSplitterWidth);
    split->addWidget(NB1);
    split->addWidget(m_mdi);
    // Additional width goes to the MDI area, while the navigation bar keeps its own.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The bar can be dragged shut with the splitter, the MDI area cannot.
    split->setCollapsible(1, false);
    split->setSizes({kNavWidth, 1000});
    NB1->resize(kNavWidth, NB1->height());
    setCentralWidget(split);

    // Must exist before BuildMenu, which connects to its viewerStarted signal.
    m_help = new HelpLink(this, this);
    BuildNavigation();
    BuildMenu();
    BuildStatusLine();
    setWindowIcon(ILZeltoKlein(2));

    // The timers are only prepared here. Timer1 starts in NachErstemZeigen, Timer2 when a child
    // window has been opened and Timer4 after the login.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(Clock::interval(300));
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(Clock::interval(500));
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    Timer4 = new QTimer(this);
    Timer4->setObjectName("Timer4");
    Timer4->setInterval(Clock::interval(300));
    connect(Timer4, &QTimer::timeout, this, &TMainForm::Timer4Timer);

    // Passes the activation on to the child window itself. The area reports null when no sub
    // window is active any more, and widgets that are not a TChildWindow are skipped.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (sub)
            if (auto* cw = qobject_cast<TChildWindow*>(sub->widget())) cw->FormActivate();
    });

    // Comes last because FormCreate processes pending events, and their handlers need the finished
    // widgets and timers.
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this) {
        MainForm = nullptr;
        // Both callbacks capture this window; left in place, they would reach into a destroyed
        // object.
        TChildWindow::NavigationShown = nullptr;
        TChildWindow::NavigationClick = nullptr;
    }
}

void TMainForm::FormCreate()
{
    // While m_shown is false, changeEvent ignores an activation; while m_activated is false,
    // FormActivate still has its one-time part to do.
    m_shown = false;
    m_activated = false;
    HilfeGestartet = false;
    FormScaled = false;
    AktBenId = 1;
    WpFontName = "Calibri";
    WpFontSize = 11;
    TFmBldDlg::InitFormFonts(this);
    ZefModus = -1;
    TitelFarbe = 15780518;
    GridLook = 8;
    const QString ver = ZeltoVersion();
    // Cuts off the last part of the version, so 1.2.3 gives 1.2. Without a dot the index is -1,
    // and left(-1) returns the whole text.
    VerNr = ver.left(ver.lastIndexOf('.'));
    // The folder the program was started in, which need not be the folder of the executable.
    AktPrgDir = QDir::currentPath();

    AktDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + kFolder;
    AktDokuDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + kFolder;
    // mkpath creates missing parent folders and accepts existing ones, so it serves the first and
    // every later start. It has to come before ZaehleStart, which writes its file into this
    // folder.
    QDir().mkpath(AktDataDir + "/User");
    for (const char* sub : {"/Temp", "/Graphic", "/Daten", "/Daten/Export"}) QDir().mkpath(AktDokuDir + sub);
    // With an empty path the two names below would point to the root of the file system.
    if (!PfadDB.isEmpty()) {
        QDir().mkpath(PfadDB + "/Profiles");
        QDir().mkpath(PfadDB + "/Vorlagen");
    }

    LoginAnzahl = ZaehleStart(AktDataDir + "/User/Config.Ini");
    QCoreApplication::processEvents();
    AktPwLogin.clear();
    InitMenTabelle();
}

// Requests the same pictures as BuildNavigation and drops the results, so the two loops have to
// stay alike. Separators have tag -1 and no picture.
void TMainForm::NavBilderVorbereiten()
{
    for (const NavGroup& g : navigation()) {
        ILGroup(g.image);
        for (const NavEntry& e : g.entries)
            if (e.tag >= 0) navBild(e);
    }
}

void TMainForm::BuildNavigation()
{
    for (const NavGroup& g : navigation()) {
        const int gi = NB1->AddGroup(g.name, g.caption, ILGroup(g.image));
        for (const NavEntry& e : g.entries) {
            if (e.tag < 0) NB1->AddSeparator(gi, e.name);
            else NB1->AddItem(gi, e.name, e.caption, e.tag, navBild(e));
        }
    }
    NB1->SetGroupExpanded(0, true);
    connect(NB1, &NavBar::itemClicked, this, &TMainForm::NavItemClick);
    // Before the login nobody has a right: only "Alle Fenster schliessen" shows.
    for (NavBarItem* it : NB1->Items())
        if (it->Tag() != 0 || it->IsSeparator()) it->SetShown(false);
    UpdateItemStates();
}

void TMainForm::BuildMenu()
{
    QMenuBar* mb = menuBar();
    QMenu* datei = mb->addMenu("&Datei");
    datei->setObjectName("MnuDatei");
    QAction* beenden = datei->addAction("&Beenden");
    beenden->setObjectName("MnuBeenden");
    connect(beenden, &QAction::triggered, this, &QWidget::close);

    QMenu* extras = mb->addMenu("&Extras");
    extras->setObjectName("MnuExtras");
    QAction* auto_ = extras->addAction("Auto sichern");
    auto_->setObjectName("MnuAutoSichern");
    MenNavigation = extras->addAction("Navigationsmenü");
    MenNavigation->setObjectName("MenNavigation");
    MenNavigation->setCheckable(true);
    MenNavigation->setChecked(true);
    // Disabled in this menu; TChildWindow gets at its state and its click through the two
    // callbacks below.
    MenNavigation->setEnabled(false);
    TChildWindow::NavigationShown = [this] { return MenNavigation->isChecked(); };
    TChildWindow::NavigationClick = [this] { MenNavigationClick(); };

    QMenu* pass = mb->addMenu("Pass&wort");
    pass->setObjectName("MnuPasswortMenu");
    MnuPasswort = pass->addAction("&Passwort eingeben ");
    MnuPasswort->setObjectName("MnuPasswort");
    connect(MnuPasswort, &QAction::triggered, this, &TMainForm::MnuPasswortClick);

    MnuFenster = mb->addMenu("Fenster");
    MnuFenster->setObjectName("MnuFenster");
    QAction* cascade = MnuFenster->addAction("Uebereinander");
    cascade->setObjectName("MnuUebereinander");
    connect(cascade, &QAction::triggered, this, &TMainForm::Uebereinander);
    QAction* tile = MnuFenster->addAction("Nebeneinander");
    tile->setObjectName("MnuNebeneinander");
    connect(tile, &QAction::triggered, this, &TMainForm::Nebeneinander);
    MnuFenster->addSeparator();
    // Ten hidden entries are made once, and UpdateFensterMenu fills them. k counts from 1 as the
    // object names do, while Fnd counts from 0.
    for (int k = 1; k <= 10; ++k) {
        QAction* a = MnuFenster->addAction(QString());
        a->setObjectName(QString("Fnd%1").arg(k));
        a->setCheckable(true);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { FndClick(k); });
        Fnd[size_t(k - 1)] = a;
    }
    // The window list is filled each time the menu opens, so opening, closing or renaming a window
    // needs no update of the menu.
    connect(MnuFenster, &QMenu::aboutToShow, this, &TMainForm::UpdateFensterMenu);

    QMenu* hilfe = mb->addMenu("&Hilfe");
    hilfe->setObjectName("MnuHilfe");
    QAction* info = hilfe->addAction("&Info");
    info->setObjectName("MnuInfo");
    connect(info, &QAction::triggered, this, &TMainForm::MnuInfoClick);
    QAction* win = hilfe->addAction("Hilfefenster öffnen");
    win->setObjectName("MnuHelpWindow");
    connect(win, &QAction::triggered, this, &TMainForm::MnuHelpWindowClick);
    m_mnuHelpWindow = win;
    m_helpSeparator = hilfe->addSeparator();
    // Once the viewer runs, the item and its separator are gone for the rest of the run.
    connect(m_help, &HelpLink::viewerStarted, this, [this] {
        m_mnuHelpWindow->setVisible(false);
        m_helpSeparator->setVisible(false);
    });
    QAction* themen = hilfe->addAction("&Hilfethemen (in Hilfsfenster)");
    themen->setObjectName("MnuHilfethemen");
    connect(themen, &QAction::triggered, this, &TMainForm::HilfethemenClick);
}

void TMainForm::BuildStatusLine()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName("StatusLine");
    sb->setSizeGripEnabled(true);
    const int widths[5] = {200, 130, 403, 120, 130};
    const char* texts[5] = {"Benutzer: --", "Loginzähler : ---", "DB=unbekannt", "", "Kastrel Software"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(texts[i]));
        l->setObjectName(QString("StatusPanel%1").arg(i));
        l->setFixedWidth(widths[i]);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        // Panel 3 carries the update sign. A label has no signal for a double click, so the main
        // window's eventFilter picks it up.
        if (i == 3) {
            l->setAlignment(Qt::AlignCenter);
            l->installEventFilter(this);
        }
        sb->addWidget(l);
        m_panels[size_t(i)] = l;
    }
}

QString TMainForm::StatusText(int i) const { return m_panels.at(size_t(i))->text(); }

// A line "AnzLogin=41" gives 42, which is written back and returned. Without such a line the
// counter is written as 0, and the next start makes it 1. Should the line occur more than once,
// the last one counts.
int TMainForm::ZaehleStart(const QString& configFile)
{
    bool ok = false;
    const QStringList lines = LineFile::read(configFile, &ok);
    if (!ok) LineFile::write(configFile, {});
    int count = 0;
    for (const QString& l : lines) {
        if (!l.startsWith("AnzLogin=")) continue;
        bool num = false;
        // Skips the nine characters of "AnzLogin="; blanks around the number do no harm.
        const int v = l.mid(9).trimmed().toInt(&num);
        // A value that is not a whole number starts the counter again.
        count = (num ? v : 0) + 1;
    }
    LineFile::write(configFile, {"AnzLogin=" + QString::number(count)});
    return count;
}

void TMainForm::InitMenTabelle()
{
    // The names are compared with the object names of the open windows in FindeFenster, so both
    // must match exactly. 12, 19 and 22 share ZeitErfDlg, which makes LadeForm bring up the one
    // open window for all three.
    static const std::pair<int, const char*> names[] = {
        {1, "PassWortDlg"}, {2, "MainForm"}, {3, "SegDatDlg"}, {5, "ZeltoSysDlg"}, {6, "MabDatDlg"},
        {7, "KonDatDlg"}, {9, "FirUmsDlg"}, {10, "ProDatDlg"}, {12, "ZeitErfDlg"}, {14, "ResDatDlg"},
        {15, "DebDatDlg"}, {16, "UmsDatDlg"}, {17, "UZeitBezDlg"}, {18, "WiaDatDlg"}, {19, "ZeitErfDlg"},
        {20, "AbgDatDlg"}, {21, "BuchDatDlg"}, {22, "ZeitErfDlg"}, {23, "ZefStaDlg"}, {27, "DefDatDlg"},
        {33, "LonDatDlg"}, {41, "LifUbDlg"}};
    // Clears the entries first, so that a repeated call leaves no old name behind. The numbers
    // count from 1, and entry 0 is not touched.
    for (int i = 1; i <= MaxMen; ++i) {
        Men[size_t(i)].DlgName.clear();
        Men[size_t(i)].DlgDDat = QDateTime();
        Men[size_t(i)].DlgCDat = QDateTime();
    }
    for (auto [nr, name] : names) Men[size_t(nr)].DlgName = name;
}

// ---------------------------------------------------------------- show, activation, resize

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // FormShow sets m_shown near its end, so hiding and showing the window later does not repeat
    // the start.
    if (!m_shown) FormShow();
}

void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The same event also reports the loss of activation, hence the test for the active window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_shown) FormActivate();
}

void TMainForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TMainForm::FormShow()
{
    g_startCursor = std::make_unique<WaitCursor>(Qt::BusyCursor);
    // Without a window manager nothing maximizes the window: it takes the screen's free area.
    if (QScreen* s = screen(); s && !isMaximized()) setGeometry(s->availableGeometry());
    // Lets the pending size changes arrive before the frame and the shade are measured.
    QCoreApplication::processEvents();
    const QRect fr = frameGeometry();
    const QPoint shTop = SH1->mapTo(this, QPoint(0, 0));
    // First values only: FormResize computes all four anew, with its own offsets, at every resize
    // and activation.
    ClientOben = fr.top() + shTop.y() + 60;
    ClientUnten = ClientOben + SH1->height() - 25;
    ClientLinks = fr.left() + 15;
    ClientRechts = fr.left() + SH1->width() - 5;
    m_shown = true;
    // The snapshot's window is to appear over the drawn main window, not over a blank screen:
    // it follows the first expose. A platform that never reports one gets it after a real second
    // (not through the clock seam, whose zero in tests would run it before the expose).
    QWindow* w = windowHandle();
    if (w && !w->isExposed()) {
        w->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { NachErstemZeigen(); });
    } else {
        QTimer::singleShot(0, this, [this] { NachErstemZeigen(); });
    }
}

void TMainForm::NachErstemZeigen()
{
    // The expose event and the timers started in FormShow can both lead here; the flag lets only
    // the first one through.
    if (m_ersteAnzeige) return;
    m_ersteAnzeige = true;
    if (QWindow* w = windowHandle()) w->removeEventFilter(this);
    // Draws at once and not at the next turn of the event loop, which the work below would hold
    // up.
    repaint();
    if (OnFirstShow) {
        // An exception is reported and ends here, so that the steps below still run: if Timer1 did
        // not start, no login would follow.
        try {
            OnFirstShow();
        } catch (...) {
            ZeltoApplication::reportError(std::current_exception());
        }
    }
    // What the first showing used and freed (the month's cost snapshot, when it ran) goes back.
    GibSpeicherZurueck();
    Timer1->start();
    g_startCursor.reset();
    // The activation leads through changeEvent to FormActivate, which Timer1Timer waits for.
    activateWindow();
}

void TMainForm::LeseNummernFormate()
{
    ProNrVorangestellt = Settings::text(38);
    ProNrNachgestellt = Settings::text(39);
    ProNrLaenge = Nummern::BandLaenge(Settings::text(42), Settings::text(43));
    // Must stand before the next line, which passes KnrNrLaenge on.
    KnrNrLaenge = Nummern::BandLaenge(Settings::text(45), Settings::text(46));
    KnrNrVorangestellt = Nummern::KnrVorangestellt(Settings::text(48), Settings::text(47), KnrNrLaenge);
    KnrNrNachgestellt = Settings::text(49);
}

void TMainForm::FormActivate()
{
    QCoreApplication::processEvents();
    // Restores the maximized state at every activation, while the block below runs only at the
    // first.
    if (!isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
    if (!m_activated) {
        bool ok = false;
        // Only the number 1 switches automatic saving on. A text that is no number leaves ok
        // false, and saving stays off.
        const int autoSave = Settings::text(3).trimmed().toInt(&ok);
        AutoSichern = ok && autoSave == 1;
        // On only when row 4 exists and holds something other than an empty text or "0".
        // BenutzerAnmelden reads the flag, so it has to be set before the login.
        WindowsLogin = Settings::rowExists(4) && !Settings::text(4).isEmpty() && Settings::text(4) != "0";
        LeseNummernFormate();
        m_panels[1]->setText("Loginzähler : " + QString::number(LoginAnzahl));
        m_panels[2]->setText("   DB = " + (DM1 ? DM1->DBProf.connection() : DBBez) + "   ");
        m_updateSign = ProgramUpdate::CheckUpdate();
        if (m_updateSign) {
            m_panels[3]->setPixmap(ILMenus(MiAktualisieren).pixmap(16, 16));
            m_panels[3]->setToolTip("Update");
        }
        // Timer1Timer takes this as the sign that the settings are loaded and the login may begin.
        m_activated = true;
    }
    FormResize();
    AktHilfeNr = 1;
}

// Computes the bounds used to place modal dialogs, in screen coordinates. With the frame at 0,0,
// 1920 wide, and the bar at 270, ClientLinks becomes 272 and ClientRechts 1920. The fixed offset
// at the top leaves room for the title and the menu.
void TMainForm::FormResize()
{
    const QRect fr = frameGeometry();
    ClientOben = fr.top() + 55;
    ClientUnten = fr.top() + fr.height() - statusBar()->height() - 5;
    ClientLinks = fr.left() + NB1->width() + kSplitterWidth;
    ClientRechts = fr.left() + fr.width();
}

// ---------------------------------------------------------------- timers

void TMainForm::Timer1Timer()
{
    if (!m_shown || !Timer1->isActive()) return;
    // As long as some window of the program is active but FormActivate has not yet run, the method
    // returns and the timer tries again at its next tick.
    if (!m_activated) {
        // Without a window manager nothing may ever activate the window: then it counts as active.
        if (QApplication::activeWindow()) return;
        FormActivate();
    }
    // Stopped before the login, because the login dialog runs an event loop of its own in which
    // the next tick would start a second login.
    Timer1->stop();
    BenutzerAnmelden();
    QCoreApplication::processEvents();
    // The rights depend on the group that the login has set, and Timer4 works with these rights,
    // so the order is login, rights, timer.
    ZeigeAktSegDaten();
    Timer4->start();
}

void TMainForm::Timer2Timer()
{
    QMdiSubWindow* cur = m_mdi->currentSubWindow();
    // Hides the shade once the current child window is maximized and covers the area; until then
    // the timer goes on ticking.
    if (!m_mdi->subWindowList().isEmpty() && cur && cur->isMaximized()) {
        Timer2->stop();
        SH1->hide();
    }
}

// Items 12, 22 and 19 open the same form in different modes. While it is open, only the item of
// its mode can be clicked: ZefModus 0 stands for 12, 1 for 22 and 2 for 19. Without the window,
// the user's rights and the registration decide.
void TMainForm::Timer4Timer()
{
    static const int items[3] = {12, 22, 19};
    QMdiSubWindow* sheet = FindeFenster("ZeitErfDlg");
    if (sheet) {
        // A window without a valid mode leaves the items as they are until a later tick; the range
        // also protects the comparison with the three entries below.
        if (ZefModus < 0 || ZefModus > 2) return;
        for (int m = 0; m < 3; ++m)
            if (NavBarItem* it = NB1->ItemByTag(items[m])) it->setEnabled(m == ZefModus && HasWindow(items[m]));
        return;
    }
    // The window is gone, so its mode must not carry over to the next one.
    ZefModus = -1;
    for (int nr : items) {
        const MenRec& r = Men[size_t(nr)];
        if (NavBarItem* it = NB1->ItemByTag(nr)) it->setEnabled((r.MenRo || r.MenRw) && HasWindow(nr));
    }
}

// ---------------------------------------------------------------- rights

void TMainForm::UpdateItemStates()
{
    // Being enabled depends on a registered window, being shown on the user's rights. The two
    // states are set apart from each other, and an item can be shown but disabled.
    for (NavBarItem* it : NB1->Items()) {
        if (it->IsSeparator()) continue;
        it->setEnabled(it->Tag() == 0 || HasWindow(it->Tag()));
    }
}

// Loads the rights of group AktSegId into Men and shows the navigation accordingly. A group that
// is not found, or no database at all, leaves the user without rights.
void TMainForm::ZeigeAktSegDaten()
{
    bool found = false;
    if (DM1) {
        const auto seg = TDM1::GruppenZeile(DM1->IB1, AktSegId);
        found = seg.has_value();
        for (int i = 1; i <= MaxMen; ++i) {
            // For item 7 the columns SEG_MB7 and SEG_MR7 fill MenRw and MenRo; either of them is
            // enough to show the item.
            Men[size_t(i)].MenRw = found && rightSet(seg->value(QString("SEG_MB%1").arg(i)));
            Men[size_t(i)].MenRo = found && rightSet(seg->value(QString("SEG_MR%1").arg(i)));
        }
    }
    // Also covers the case without a database, where the loop above did not run and the rights of
    // an earlier login would remain.
    if (!found)
        for (int i = 1; i <= MaxMen; ++i) Men[size_t(i)].MenRw = Men[size_t(i)].MenRo = false;

    const auto& seps = separatorOf();
    std::map<QString, bool> sepShown;
    for (NavBarItem* it : NB1->Items()) {
        if (it->IsSeparator() || !it->Name().startsWith('G')) continue;
        const int tag = it->Tag();
        // Tag 0 fails the range test, so the closing items are hidden here and shown again by name
        // further down.
        const bool on = tag >= 1 && tag <= MaxMen && (Men[size_t(tag)].MenRw || Men[size_t(tag)].MenRo);
        it->SetShown(on);
        auto s = seps.find(it->Name());
        if (s != seps.end()) sepShown[s->second] = on;
    }
    // A second pass, because the state of a separator is settled only when all the items have been
    // seen.
    for (NavBarItem* it : NB1->Items()) {
        if (!it->IsSeparator()) continue;
        auto s = sepShown.find(it->Name());
        // A separator that no item refers to stays visible.
        it->SetShown(s == sepShown.end() ? true : s->second);
    }
    for (const char* name : {"G1_1", "G2_0", "G3_0", "G4_0", "G5_0"})
        if (NavBarItem* it = NB1->Item(name)) it->SetShown(true);
    // First the general rule by registration, then the special rule for 12, 19 and 22, which
    // overrides it without waiting for the next tick of Timer4.
    UpdateItemStates();
    Timer4Timer();
}

// ---------------------------------------------------------------- child windows

QList<QMdiSubWindow*> TMainForm::ChildList() const
{
    // Qt lists the topmost window last. Reversed, it comes first and is number 1 in the window
    // menu.
    QList<QMdiSubWindow*> list = m_mdi->subWindowList(QMdiArea::StackingOrder);
    std::reverse(list.begin(), list.end());
    return list;
}

QWidget* TMainForm::ActiveMDIChild() const
{
    // The current window stays known while another window, such as a dialog, is active;
    // activeSubWindow would give null then.
    QMdiSubWindow* cur = m_mdi->currentSubWindow();
    return cur ? cur->widget() : nullptr;
}

QMdiSubWindow* TMainForm::FindeFenster(const QString& formName) const
{
    QMdiSubWindow* found = nullptr;
    // Numbers without an entry in InitMenTabelle have an empty name, which would otherwise match a
    // window without an object name.
    if (formName.isEmpty()) return nullptr;
    // The loop goes on after a hit, so of several windows with the same name the lowest in the
    // stack is returned.
    for (QMdiSubWindow* sub : ChildList())
        if (sub->widget() && sub->widget()->objectName() == formName) found = sub;
    return found;
}

void TMainForm::NavItemClick(NavBarItem* item)
{
    if (!item || item->IsSeparator() || !item->isEnabled()) return;
    const int n = item->Tag();
    if (n == 0) AlleFensterSchliessen();
    else if (IsModal(n)) ModalItemClick(n);
    else LadeForm(n);
}

void TMainForm::LadeForm(NavBarItem* item)
{
    if (item && !item->IsSeparator()) LadeForm(item->Tag());
}

void TMainForm::LadeForm(int n)
{
    // Protects the access to Men, whose usable numbers run from 1 to MaxMen.
    if (n < 1 || n > MaxMen) return;
    const QString name = Men[size_t(n)].DlgName;
    bool create = false;
    // Three cases follow: the wanted window is already current and is only maximized, it is open
    // behind others and is brought up, or it has to be made.
    if (m_mdi->subWindowList().isEmpty()) {
        create = true;
    } else {
        QMdiSubWindow* cur = m_mdi->currentSubWindow();
        if (cur && cur->widget() && !name.isEmpty() && cur->widget()->objectName() == name) {
            cur->showMaximized();
        } else if (QMdiSubWindow* found = FindeFenster(name)) {
            SH1->show();
            if (cur) cur->showMaximized();
            m_mdi->setActiveSubWindow(found);
            found->showMaximized();
            found->raise();
            SH1->hide();
        } else {
            create = true;
        }
    }
    if (create) {
        SH1->show();
        QCoreApplication::processEvents();
        WaitCursor busy;
        FormResize();
        // Neither the hook nor the factory receives the number. AktMenNr is set before both, so
        // they can read there which item was chosen, for example 12, 19 or 22 for the shared form.
        AktMenNr = n;
        auto it = registry().find(n);
        if (it != registry().end() && it->second.beimOeffnen) it->second.beimOeffnen();
        QWidget* w = (it != registry().end() && it->second.form) ? it->second.form(this) : nullptr;
        // A QPointer, because the window can close itself while it is being shown; it then becomes
        // null, and the tests below notice it.
        QPointer<QMdiSubWindow> sub;
        if (w) {
            sub = m_mdi->addSubWindow(w);
            // Closing deletes the sub window instead of hiding it; the destroyed signal connected
            // below depends on this.
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWindowIcon(w->windowIcon());
            // The last child window gone: the background comes back. Whatever window goes gives
            // its memory back (below).
            connect(sub, &QObject::destroyed, this, [this] {
                // The signal comes in the middle of the deletion. Put off to the next turn of the
                // event loop, the window is out of the list and its memory is free to be returned.
                QTimer::singleShot(0, this, [this] {
                    if (MainForm == this && m_mdi->subWindowList().isEmpty()) SH1->show();
                    GibSpeicherZurueck();
                });
            });
        }
        // Ends the busy cursor before the window is shown, not at the end of the block.
        busy.release();
        // The area activates only a shown window: show the new one first, then make it active,
        // so that one click on the item brings it up.
        if (sub) {
            sub->showMaximized();
            m_mdi->setActiveSubWindow(sub);
            if (sub) sub->widget()->setFocus();
            Timer2->start();
        } else if (SH1->isHidden()) {
            SH1->show();
        }
    }
    SH1->hide();
}

void TMainForm::ModalItemClick(int n)
{
    auto it = registry().find(n);
    if (it == registry().end() || !it->second.dialog) return;
    AktMenNr = n;
    // Remembered so that both ways out, with a dialog and without one, leave the shade as it was.
    const bool shVisible = !SH1->isHidden();
    SH1->show();
    // This method owns the dialog that the factory returns and deletes it after it has run.
    QDialog* d = it->second.dialog(this);
    if (!d) {
        SH1->setVisible(shVisible);
        return;
    }
    // Both are centred across the client area and stand a third of the free height below its top.
    // With ClientLinks 272, ClientRechts 1920 and a dialog 648 wide, the left edge is 272 + (1648
    // - 648) / 2 = 772.
    if (n == 13 || n == 25) {
        WindowParts::placeDialog(d, ClientLinks + (ClientRechts - ClientLinks - d->width()) / 2,
                ClientOben + (ClientUnten - ClientOben - d->height()) / 3);
    } else if (n == 40) {
        // Nearly fills the client area: margins of 30 on the left, 40 on the right, 15 at the top
        // and 35 at the bottom.
        d->setGeometry(ClientLinks + 30, ClientOben + 15, ClientRechts - ClientLinks - 70, ClientUnten - ClientOben - 50);
    }
    ExecModal(*d);
    delete d;
    // A modal window's rows go with it (the part-time statement's month of the firm): the memory
    // goes back to the system at its close, as with a child window.
    GibSpeicherZurueck();
    // The system settings can change the number formats, which are kept in global variables;
    // reading them again makes a change take effect without a restart.
    if (n == 5) LeseNummernFormate();
    SH1->setVisible(shVisible);
}

bool TMainForm::SchliesseKindFenster()
{
    bool alle = true;
    // From the end of the child list (the lowest window) to its start (the active window).
    QList<QPointer<QMdiSubWindow>> list;
    // Held as QPointers, since closing one window may delete others that are still in the list.
    for (QMdiSubWindow* s : m_mdi->subWindowList(QMdiArea::StackingOrder)) list.append(s);
    for (const QPointer<QMdiSubWindow>& sub : list) {
        if (!sub) continue;
        // Each window's query gets the flag as it stands and gives its own answer, which closes
        // that window only: a later window's yes cannot overrule one that refused.
        bool darf = alle;
        if (auto* cw = qobject_cast<TChildWindow*>(sub->widget())) {
            // The query can withdraw the permission. CloseApproved follows only after a yes, and
            // it too can still report that the window stays.
            cw->FormCloseQuery(darf);
            if (darf) darf = cw->CloseApproved();
        } else {
            darf = darf && sub->close();
        }
        // One refusal keeps the overall result false. Later child windows are still asked, but
        // with the flag already false, and other sub windows are then not closed.
        alle = alle && darf;
    }
    return alle;
}

bool TMainForm::SichereKindFenster()
{
    QList<QPointer<QMdiSubWindow>> list;
    for (QMdiSubWindow* s : m_mdi->subWindowList(QMdiArea::StackingOrder)) list.append(s);
    for (const QPointer<QMdiSubWindow>& sub : list) {
        if (!sub) continue;
        // Stops at the first refusal, unlike the closing above. Windows stay open here, and those
        // asked before the refusal have already dealt with their edits. Sub windows of other types
        // are not asked.
        if (auto* cw = qobject_cast<TChildWindow*>(sub->widget()))
            if (!cw->SichernVorAnmeldung()) return false;
    }
    return true;
}

void TMainForm::AlleFensterSchliessen()
{
    // The answer is not needed: a window that refuses simply stays open.
    SchliesseKindFenster();
    SH1->show();
}

void TMainForm::UpdateFensterMenu()
{
    const QList<QMdiSubWindow*> list = ChildList();
    for (int k = 1; k <= 10; ++k) {
        QAction* a = Fnd[size_t(k - 1)];
        // With three windows, entries 1 to 3 appear with their titles and 4 to 10 are hidden. An
        // eleventh window gets no entry.
        const bool on = list.size() >= k;
        a->setVisible(on);
        a->setText(on ? list.at(k - 1)->windowTitle() : QString());
        // Only the topmost window is marked. Setting every entry also undoes the change of the
        // mark that a click on a checkable entry makes.
        a->setChecked(k == 1 && on);
    }
}

void TMainForm::FndClick(int k)
{
    const QList<QMdiSubWindow*> list = ChildList();
    // The number belongs to the list at the time the menu was filled; if fewer windows are left by
    // now, the click does nothing.
    if (k < 1 || k > list.size()) return;
    SH1->show();
    QMdiSubWindow* sub = list.at(k - 1);
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
    sub->show();
    SH1->hide();
}

void TMainForm::Uebereinander() { m_mdi->cascadeSubWindows(); }

void TMainForm::Nebeneinander()
{
    // Horizontally tiled: each window the full width, one below the other.
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (!s->isMinimized() && !s->isHidden()) list.append(s);
    // Must leave before the height is divided by the number of windows.
    if (list.isEmpty()) return;
    const QRect area = m_mdi->viewport()->rect();
    // Whole-number division: 800 pixels for three windows give 266 each, at 0, 266 and 532, and 2
    // pixels stay free at the bottom.
    const int h = area.height() / int(list.size());
    int y = 0;
    for (QMdiSubWindow* s : list) {
        // Ends the maximized state first, so that the geometry set next applies to the window as
        // it is shown.
        s->showNormal();
        s->setGeometry(0, y, area.width(), h);
        y += h;
    }
}

// ---------------------------------------------------------------- closing

void TMainForm::closeEvent(QCloseEvent* e)
{
    // If a child window refuses, the main window stays open and the help viewer is not told to
    // close.
    if (!SchliesseKindFenster()) {
        e->ignore();
        return;
    }
    AktHilfeNr = 0;
    SendHelpClose();
    e->accept();
}

// ---------------------------------------------------------------- help

void TMainForm::SendHelpClose()
{
    ++m_helpCloseSent;
    m_help->SendClose();
}

void TMainForm::HilfethemenClick() { m_help->HilfethemenClick(); }

void TMainForm::MnuHelpWindowClick() { m_help->MnuHelpWindowClick(); }

void TMainForm::MnuInfoClick()
{
    THelpDlg dlg(this);
    ExecModal(dlg);
}

// ---------------------------------------------------------------- update

bool TMainForm::eventFilter(QObject* o, QEvent* e)
{
    // FormShow puts this filter on the window handle. An expose event also comes when a window
    // stops being visible, so isExposed is tested too.
    if (e->type() == QEvent::Expose && o == windowHandle() && windowHandle()->isExposed())
        QTimer::singleShot(0, this, [this] { NachErstemZeigen(); });   // after the expose has been drawn
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 5; ++i)
            if (o == m_panels[size_t(i)]) StatusLinePanelDblClick(i);
    // The cases above only watch; whether the event goes on to its target is left to the base
    // class.
    return QMainWindow::eventFilter(o, e);
}

void TMainForm::StatusLinePanelDblClick(int panel)
{
    if (panel != 3 || !m_updateSign) return;
    // StartUpdate learns whether child windows are open and receives their closing as a function
    // it can call. When it returns true, the main window closes through closeEvent, which asks the
    // child windows that are still open.
    const bool childrenOpen = !m_mdi->subWindowList().isEmpty();
    if (ProgramUpdate::StartUpdate(Settings::text(2), childrenOpen, [this] { return SchliesseKindFenster(); }, this))
        close();
}
