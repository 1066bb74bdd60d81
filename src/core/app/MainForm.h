#pragma once
// The main window: the multi-document parent of all child windows, with the navigation bar NB1,
// the status line, the main menu with the window menu, the delayed login and the rights of the
// logged-in group on the navigation items.
#include <QtWidgets/QMainWindow>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class NavBar;
class NavBarItem;
class TPassWortDlg;
class HelpLink;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* Mdi() const { return m_mdi; }

    // ---- the windows of the navigation numbers
    // A child window: created with the main window as owner, shown inside it, one instance;
    // it carries the form name of Men[nr].DlgName as objectName.
    using FormFactory = std::function<QWidget*(QWidget* owner)>;
    // A modal dialog: created, placed, shown modally and freed by the item's click.
    using DialogFactory = std::function<QDialog*(QWidget* owner)>;
    static void RegisterForm(int nr, FormFactory factory);
    static void RegisterDialog(int nr, DialogFactory factory);
    static void UnregisterForm(int nr);
    // Runs before the window of the number is created (the area's mode settings, for example).
    static void RegisterOpenHook(int nr, std::function<void()> hook);
    // A window exists for the number: its navigation item can be enabled.
    static bool HasWindow(int nr);
    static bool IsModal(int nr);
    // Registers the windows of all areas (called once at start, before the main window exists).
    static void RegisterZeltoForms();

    // How a modal dialog is shown; tests replace it so that nothing blocks.
    static std::function<int(QDialog&)> ExecModal;
    // How the login dialog is shown; tests fill its fields and press its buttons instead.
    static std::function<void(TPassWortDlg&)> RunLoginDialog;
    // Runs once when the window is first shown, before the delayed login starts (the monthly
    // cost snapshot). Its errors are shown; the login follows.
    static std::function<void()> OnFirstShow;   // set in projects/figures/FiguresWindows.cpp
    // Its reads, without writing or showing anything: done while the splash waits, so that the
    // first showing finds their pages in the database's cache.
    static std::function<void()> OnFirstShowAhead;   // set in projects/figures/FiguresWindows.cpp
    // The reads of a window's opening, without showing anything: done while the splash waits, so
    // that the first opening after the start finds their pages in the database's cache as later
    // ones do. One per navigation number.
    static void RegisterReadAhead(int nr, std::function<void()> read);
    static std::vector<std::function<void()>> ReadAheads();
    // Draws the pictures of the navigation ahead (they are drawn once and kept); the splash's
    // wait is used for it.
    static void NavBilderVorbereiten();
    // Memory freed inside the allocator (by a closed window, by the start's work) goes back to
    // the system.
    static void GibSpeicherZurueck();

    // Fills the form names of the navigation table and clears its dates.
    static void InitMenTabelle();
    // The start counter in AktDataDir + "/User/Config.Ini": reads, adds 1, writes back.
    static int ZaehleStart(const QString& configFile);

    // ---- components other windows use
    NavBar* NB1 = nullptr;
    QWidget* SH1 = nullptr;
    QAction* MenNavigation = nullptr;
    QAction* MnuPasswort = nullptr;
    QMenu* MnuFenster = nullptr;
    std::array<QAction*, 10> Fnd{};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer4 = nullptr;

    // The active child window's widget (none when no child window is open).
    QWidget* ActiveMDIChild() const;
    // The open child windows, the active one first, then down the stacking order.
    QList<QMdiSubWindow*> ChildList() const;
    // The open child window with this form name (the last match in the child list), or none.
    QMdiSubWindow* FindeFenster(const QString& formName) const;

    QLabel* StatusPanel(int i) const { return m_panels.at(size_t(i)); }
    QString StatusText(int i) const;

    // ---- behaviour
    // Opens the window of navigation number n (1..60) or brings the open one forward.
    void LadeForm(int n);
    void LadeForm(NavBarItem* item);
    // A click on a navigation item.
    void NavItemClick(NavBarItem* item);
    // Applies the rights of group AktSegId to Men and the navigation bar.
    void ZeigeAktSegDaten();
    // The login as a whole (automatic or through the dialog) and the user in the status line.
    void BenutzerAnmelden();
    // "&Passwort eingeben ": log in again.
    void MnuPasswortClick();
    // The name of the operating-system user; "Unknown" when it cannot be read.
    static QString WindowsBenutzerName();
    // Asks every child window, the lowest in the stacking order first; true when all closed.
    // Each window answers for itself: one that refuses stays open whatever the others answer.
    bool SchliesseKindFenster();
    // Asks every child window's save question before a re-login; false when one was cancelled.
    bool SichereKindFenster();
    // "Alle Fenster schliessen".
    void AlleFensterSchliessen();
    // Number formats of project and customer numbers from the settings.
    static void LeseNummernFormate();
    void UpdateFensterMenu();
    void FndClick(int k);
    void Uebereinander();
    void Nebeneinander();

    void FormShow();
    void FormActivate();
    void FormResize();
    void Timer1Timer();
    void Timer2Timer();
    void Timer4Timer();

    // The help link.
    void HilfethemenClick();
    void MnuHelpWindowClick();
    void MnuInfoClick();
    void MenNavigationClick() {}
    HelpLink* Help() const { return m_help; }
    // A double click on a status panel: on the update sign (panel 3) it starts the update.
    void StatusLinePanelDblClick(int panel);
    bool UpdateSignShown() const { return m_updateSign; }

    bool WasShown() const { return m_shown; }
    bool WasActivated() const { return m_activated; }
    // Page 0 went to the help viewer because the main window closed (count of such sends).
    int HelpCloseSent() const { return m_helpCloseSent; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void BuildNavigation();
    void BuildMenu();
    void BuildStatusLine();
    void ModalItemClick(int n);
    void UpdateItemStates();
    void SendHelpClose();
    // After the first show, once the window is on the screen: the monthly snapshot, then the
    // delayed login.
    void NachErstemZeigen();

    QMdiArea* m_mdi = nullptr;
    HelpLink* m_help = nullptr;
    QAction* m_mnuHelpWindow = nullptr;
    QAction* m_helpSeparator = nullptr;
    bool m_updateSign = false;
    std::array<QLabel*, 5> m_panels{};
    bool m_shown = false;
    bool m_ersteAnzeige = false;
    bool m_activated = false;
    int m_helpCloseSent = 0;
};

extern TMainForm* MainForm;
