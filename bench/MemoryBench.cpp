// Memory of the windows: the real program's start and login, then every window of the navigation
// opened and closed many times as the user does it (a click on its item; a child window closed by
// its frame, a modal window by Esc), and the modal windows the child windows open from their tool
// bars (print, filter, reminder, search), each opened by its button and closed by Esc. Prints,
// per window, what its first opening keeps and how much the heap grows per cycle after the first
// few (goal: below 1 KB each; the smaller of the figures of the two halves of the counted cycles,
// so that what is kept once late does not count as kept per cycle); then, for the project window and the address book, the program's
// memory (RSS) before opening, while open and after closing (goal: back within 10 % of before).
//
//   bench_memory [cycles] [database] [number ...]
//
// Numbers pick windows: a navigation number, or "nr:button" for the modal window that button of
// that child window opens (as listed in the table printed). Without a database a small firm is
// filled (all parts, a tenth of the firm's sizes), so that 200 cycles of every window take
// minutes, not hours; a given database (a copy of the firm's, say) is copied first, so that the
// snapshot and the yearly tables the start makes do not change it. Heap figures are glibc's bytes
// in use (mallinfo2), which, unlike the RSS, count memory given back to the allocator the moment
// it is given.
#include "BenchSupport.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/forms/TreeWindow.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "core/app/PassWortDialog.h"
#include "core/app/StartUp.h"
#include "core/app/ZeltoApp.h"
#include "platform/Clock.h"
#include "platform/LineFile.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <vector>

namespace {

// A modal window a window opens from its tool bar: the window's navigation number,
// the button (action) that opens it, and for the payroll window the kind of tree node the print
// is for (its print dialog depends on it; 0: whatever is selected; -1: the first row's check box
// in the list ticked, as the accrual prints only ticked rows).
struct Knopf {
    int nr;
    const char* knopf;
    int knoten;
    const char* was;
};
const Knopf kKnoepfe[] = {
    {3, "BtnDrucken", 0, "print"},
    {6, "BtnDrucken", 0, "print"},
    {7, "BtnDrucken", 0, "print"},
    {7, "BtnAnpassen", 0, "columns"},
    {9, "MnuStatistikDrucken", 0, "print"},
    {22, "TbGeheZu", 0, "go to"},
    {22, "TbMitarbeiter", 0, "employee choice"},
    {14, "BtnFeiertag", 0, "holidays"},
    {14, "BtnDrucken", 0, "print"},
    {15, "BtnFilter", 0, "filter"},
    {15, "BtnKnrFilter", 0, "customer filter"},
    {15, "BtnStatistik", 0, "statistics"},
    {15, "BtnMahnen", 0, "reminder"},
    {15, "BtnSuchen", 0, "search"},
    {15, "BtnDrucken", 0, "print"},
    {16, "BtnDrucken", 0, "print"},
    {16, "BtnKundenFilter", 0, "customer filter"},
    {17, "BtnDrucken", 0, "print"},
    {18, "BtnDrucken", 0, "print"},
    {20, "BtnDrucken", -1, "print"},
    {23, "BtnDrucken", 0, "print"},
    {27, "BtnDrucken", 0, "print"},
    {10, "BtnSuchen", 0, "search"},
    {13, "BtnFilter", 0, "filter"},
    {13, "BtnProjekt", 0, "project choice"},
    {13, "BtnDrucken", 0, "print"},
    {25, "BtnDrucken", 0, "print"},
    {40, "BtnFilter", 0, "filter"},
    {40, "BtnDrucken", 0, "print"},
    {33, "BtnDrucken", 12, "print employee"},
    {33, "BtnDrucken", 30, "print runs"},
    {33, "BtnDrucken", 35, "print open run"},
    {33, "BtnDrucken", 36, "print completed run"},
    {33, "BtnDrucken", 40, "print payslip"},
};

qint64 heap()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

void ruhe()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The modal windows shown through the program's one seam in the current cycle, by class.
QStringList g_modal;
int g_nichtMitEsc = 0;
// Runs once inside the next modal window shown, before its Esc (the cycles of a modal window
// that this one opens).
std::function<void(QDialog&)> g_darin;

// How the user ends a modal window: Esc, into the field that has the focus. One that stays
// open after it is rejected (and counted: its Esc does not close it).
int modalMitEsc(QDialog& d)
{
    g_modal << QString::fromLatin1(d.metaObject()->className());
    d.show();
    ruhe();
    if (g_darin) {
        const auto darin = std::move(g_darin);
        g_darin = nullptr;
        darin(d);
    }
    QWidget* ziel = d.focusWidget() ? d.focusWidget() : &d;
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ziel, &los);
    ruhe();
    if (d.isVisible()) {
        ++g_nichtMitEsc;
        d.reject();
        ruhe();
    }
    return d.result();
}

// A click on the navigation item (as the user gives it).
void klicke(NavBarItem* item)
{
    item->Click();
    ruhe();
}

// Closes every child window as the user does (its frame's close, save questions answered).
void schliesse()
{
    for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) s->close();
    ruhe();
}

QMdiSubWindow* offenesFenster(int nr)
{
    return MainForm->FindeFenster(Men[size_t(nr)].DlgName);
}

// Ticks the first check box of the window's list as a click on it does.
bool kreuzeAn(QWidget* fenster)
{
    auto* sg = fenster->findChild<StringGrid*>("Sg1");
    if (!sg) return false;
    for (int r = 0; r < sg->rowCount(); ++r)
        for (int c = 0; c < sg->columnCount(); ++c)
            if (sg->hasCheckBox(c, r)) {
                sg->setChecked(c, r, true);
                emit sg->checkBoxClicked(c, r, true);
                ruhe();
                return true;
            }
    return false;
}

// Selects the first tree node of the kind (expanding the tree down to it as a user would).
bool waehleKnoten(QWidget* fenster, int art)
{
    auto* tv = fenster->findChild<QTreeWidget*>("TV1");
    if (!tv) return false;
    for (int runde = 0; runde < 4; ++runde) {
        for (QTreeWidgetItemIterator it(tv); *it; ++it) {
            if ((*it)->data(0, TTreeWindow::RoleKind).toInt() == art) {
                tv->setCurrentItem(*it);
                ruhe();
                return true;
            }
        }
        for (QTreeWidgetItemIterator it(tv); *it; ++it)
            if ((*it)->childCount() > 0 || (*it)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
                (*it)->setExpanded(true);
        ruhe();
    }
    return false;
}

// Lets the event loop run until bereit() holds, at most half a minute: a window that reads its
// rows after it shows enables its buttons and check boxes when they are there.
void warteBis(const std::function<bool()>& bereit)
{
    for (int i = 0; i < 600 && !bereit(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
}

bool knopfBereit(QWidget* fenster, const char* name)
{
    for (QAction* a : fenster->findChildren<QAction*>(QString::fromLatin1(name)))
        if (a->isEnabled()) return true;
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (b->isEnabled()) return true;
    return false;
}

// The button of the child window, as an action of its tool bar or as a push button.
bool drueckeKnopf(QWidget* fenster, const char* name)
{
    for (QAction* a : fenster->findChildren<QAction*>(QString::fromLatin1(name)))
        if (a->isEnabled() && a->isVisible()) {
            a->trigger();
            ruhe();
            return true;
        }
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (b->isEnabled()) {
            b->click();
            ruhe();
            return true;
        }
    return false;
}

struct Messung {
    QString name;
    qint64 erste = 0;      // bytes kept by the first cycles
    double proZyklus = 0;  // bytes per cycle after them
    QString fehlt;         // why it was not measured
    QString modal;         // the modal window's class, where one was opened
    QString haelften;      // bytes per cycle in the first and the second half of the counted cycles
};

// Runs `zyklus` the given number of times and measures the heap's growth.
Messung miss(int zyklen, int ab, const std::function<bool()>& zyklus)
{
    Messung m;
    const qint64 vorher = heap();
    qint64 beiAb = 0;
    qint64 halb = 0;
    const int mitte = (ab + zyklen) / 2;
    for (int i = 1; i <= zyklen; ++i) {
        g_modal.clear();
        if (!zyklus()) {
            m.fehlt = i == 1 ? "did not open" : QString("closed in cycle %1").arg(i);
            if (!MsgBox::shownTexts().isEmpty()) m.fehlt += " after the box \"" + MsgBox::shownTexts().last() + "\"";
            return m;
        }
        if (m.modal.isEmpty() && !g_modal.isEmpty()) m.modal = g_modal.join('/');
        // Boxes answered without a user are remembered by the scripted seam: not the program's.
        MsgBox::clearShown();
        if (i == ab) beiAb = heap();
        if (i == mitte) halb = heap();
    }
    m.erste = beiAb - vorher;
    // What each cycle keeps shows in both halves of the counted cycles alike; what is kept once
    // only (a helper thread Qt's painting starts late, a cache that fills once) lands in one of
    // them. The smaller of the two is the steady growth per cycle.
    const double erst = double(halb - beiAb) / double(mitte - ab);
    const double dann = double(heap() - halb) / double(zyklen - mitte);
    m.proZyklus = std::min(erst, dann);
    m.haelften = QString("%1 / %2").arg(erst, 0, 'f', 0).arg(dann, 0, 'f', 0);
    return m;
}

QString ordner(const QTemporaryDir& dir, const QString& datenbank)
{
    const QString o = dir.filePath("programm");
    QDir().mkpath(o + "/User");
    QDir().mkpath(o + "/shared");
    QDir().mkpath(o + "/home");
    LineFile::write(o + "/User/PfadDB.CFG", {datenbank, o + "/shared"});
    return o;
}

// The offscreen platform's notes on every window shown would bury the table.
void ohneHinweise(QtMsgType typ, const QMessageLogContext&, const QString& text)
{
    if (typ == QtDebugMsg || typ == QtInfoMsg || text.startsWith("This plugin does not support")) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    // glibc keeps a few freed blocks of each size per thread for reuse and counts them as in use:
    // the heap figure then grows by up to a few hundred KB that nobody holds, a little each
    // cycle, as sizes not met before come up. Without that cache (a setting read only at start:
    // the bench starts itself anew with it) the figure counts only what the program holds.
    if (!qEnvironmentVariableIsSet("GLIBC_TUNABLES")) {
        setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
        execv("/proc/self/exe", argv);
    }
    qInstallMessageHandler(ohneHinweise);
    ZeltoApplication::blockTerminationSignals();
    zdb::Database::keepEngineOnSignals();
    // Offscreen unless another platform is asked for (xcb under Xvfb, as the program runs).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath("programm/home").toUtf8());
    // The single-instance guard's socket lies in the temporary folder: one of this run's own.
    QDir().mkpath(dir.filePath("programm/tmp"));
    qputenv("TMPDIR", dir.filePath("programm/tmp").toUtf8());
    ZeltoApplication app(argc, argv);
    ZeltoApplication::UseGermanTexts(&app);
    MsgBox::setScripted(true);
    ResetVarGlobal();
    QApplication::setApplicationName("ZeltoMain");
    ProgName = "Zelto Professional ZI102";
    const int zyklen = argc > 1 ? std::max(12, atoi(argv[1])) : 200;
    try {
        QString datenbank = dir.filePath("firma.fdb");
        if (argc > 2) {
            if (!QFile::copy(QString::fromLocal8Bit(argv[2]), datenbank))
                throw zdb::Error("Die Datenbank lässt sich nicht kopieren: " + QString::fromLocal8Bit(argv[2]));
            QFile::setPermissions(datenbank, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            zdb::NewDatabaseOptions o;
            o.connection = datenbank;
            o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
            o.systemLogin = true;
            o.forcedWrites = false;
            zdb::createNewDatabase(o);
            firm::FirmScale s;
            s.staff = 20;
            s.departments = 4;
            s.years = 3;
            s.companies = 1000;
            s.customers = 200;
            s.projects = 1000;
            s.costRows = 20000;
            s.invoices = 500;
            s.yearCostRows = 100000;
            s.planEntries = 20;
            s.planPositions = 20;
            s.effortCostRows = 20000;
            firm::FirmFiller f(datenbank, s);
            f.fill(firm::All);
        }
        const QString o = ordner(dir, datenbank);
        QDir::setCurrent(o);
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) {
            d.EdLogin->setText("admin");
            d.EdPasswort->setText("admin");
            d.BtnUebernehmenClick();
        };
        TMainForm::RegisterZeltoForms();
        TStartUp start;
        if (start.Start({QStringLiteral("ZeltoMain")}) != TStartUp::Result::Started)
            throw zdb::Error("Der Start ist misslungen.");
        MainForm->show();
        // Every window with every right, whatever the firm's groups hold.
        BenchAnmeldungAbwarten();
        for (NavBarItem* item : MainForm->NB1->Items())
            if (!item->IsSeparator() && TMainForm::HasWindow(item->Tag())) {
                item->SetShown(true);
                item->setEnabled(true);
            }
        ruhe();

        const int ab = 10;   // "after the first few": the cycles before this one fill caches
        const QStringList wahl = [&] {
            QStringList l;
            for (int i = 3; i < argc; ++i) l << QString::fromLocal8Bit(argv[i]);
            return l;
        }();
        TMainForm::ExecModal = modalMitEsc;
        std::printf("cycles per window: %d; growth counted from cycle %d on\n", zyklen, ab);
        std::printf("%-4s %-44s %14s %16s %18s\n", "item", "window", "first open KB", "growth/cycle B", "halves B/cycle");
        bool alle = true;
        auto zeige = [&](const QString& nr, const Messung& m) {
            const QByteArray name = (m.modal.isEmpty() ? m.name : m.name + " (" + m.modal + ")").toUtf8();
            if (!m.fehlt.isEmpty()) {
                std::printf("%-4s %-44s %s\n", qPrintable(nr), name.constData(), qPrintable(m.fehlt));
            } else {
                alle = alle && m.proZyklus < 1024;
                std::printf("%-4s %-44s %14.1f %16.0f %18s%s\n", qPrintable(nr), name.constData(), double(m.erste) / 1024.0,
                            m.proZyklus, qPrintable(m.haelften), m.proZyklus < 1024 ? "" : "  MISSED");
            }
            std::fflush(stdout);
        };
        // Every item of the navigation with a window; an item whose window another item opens
        // already (the week sheet's three modes) is measured once.
        QStringList gemessen;
        for (NavBarItem* item : MainForm->NB1->Items()) {
            const int nr = item->Tag();
            if (item->IsSeparator() || nr <= 0 || !TMainForm::HasWindow(nr)) continue;
            // The week sheet is measured through the central time recording: the administrator
            // logged in here is no employee, and for such a user "Zeiterfassung" closes itself
            // (M-4) before anything is shown.
            if (nr == 12) continue;
            if (!wahl.isEmpty() && !wahl.contains(QString::number(nr))) continue;
            const QString form = TMainForm::IsModal(nr) ? QString() : Men[size_t(nr)].DlgName;
            if (!form.isEmpty() && gemessen.contains(form)) continue;
            gemessen << form;
            if (!item->isEnabled() || !item->Shown()) {
                zeige(QString::number(nr), {item->Caption(), 0, 0, "not enabled", {}});
                continue;
            }
            Messung m = miss(zyklen, ab, [&] {
                klicke(item);
                const bool offen = TMainForm::IsModal(nr) ? !g_modal.isEmpty() : offenesFenster(nr) != nullptr;
                schliesse();
                return offen;
            });
            m.name = item->Caption();
            zeige(QString::number(nr), m);
        }
        // The modal windows of the child windows' buttons, the child window open meanwhile.
        for (const Knopf& k : kKnoepfe) {
            const QString schluessel = QString("%1:%2").arg(k.nr).arg(QString::fromLatin1(k.knopf));
            if (!wahl.isEmpty() && !wahl.contains(schluessel) && !wahl.contains(QString::number(k.nr) + ":")) continue;
            NavBarItem* item = MainForm->NB1->ItemByTag(k.nr);
            if (!item || !TMainForm::HasWindow(k.nr)) continue;
            Messung m;
            if (TMainForm::IsModal(k.nr)) {
                // A modal window's own modal windows: measured while it is open.
                bool offen = false;
                g_darin = [&](QDialog& d) {
                    offen = true;
                    warteBis([&] { return knopfBereit(&d, k.knopf); });
                    m = miss(zyklen, ab, [&] { return drueckeKnopf(&d, k.knopf) && !g_modal.isEmpty(); });
                };
                klicke(item);
                g_darin = nullptr;
                if (!offen) m.fehlt = "its window did not open";
                m.name = item->Caption() + ": " + QString::fromLatin1(k.was);
                zeige(schluessel, m);
                continue;
            }
            klicke(item);
            QPointer<QMdiSubWindow> sub = offenesFenster(k.nr);
            if (sub && k.knoten < 0) warteBis([&] { return !sub || kreuzeAn(sub->widget()); });
            // A window that fills after it shows enables its buttons once its rows are there.
            warteBis([&] { return !sub || knopfBereit(sub->widget(), k.knopf); });
            if (!sub) m.fehlt = "its window did not open";
            else if (k.knoten > 0 && !waehleKnoten(sub->widget(), k.knoten)) m.fehlt = "no such tree node";
            else {
                m = miss(zyklen, ab, [&] { return sub && drueckeKnopf(sub->widget(), k.knopf) && !g_modal.isEmpty(); });
                if (!sub) m.fehlt = "its window " + m.fehlt;
            }
            m.name = item->Caption() + ": " + QString::fromLatin1(k.was);
            zeige(schluessel, m);
            schliesse();
        }
        std::printf("goal: growth per cycle below 1 KB for every window: %s%s\n", alle ? "met" : "MISSED",
                    g_nichtMitEsc ? qPrintable(QString(" (%1 modal windows did not close by Esc)").arg(g_nichtMitEsc)) : "");

        // Under a heap profiler: ZELTO_BENCH_HOLD=1 ends here without freeing anything, so that
        // what the cycles kept is reported as held at the end, by where it was allocated (two runs
        // with different numbers of cycles, compared, show what each cycle keeps).
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_HOLD")) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        for (const int nr : {10, 7}) {
            NavBarItem* item = MainForm->NB1->ItemByTag(nr);
            const QString name = item->Caption();
            ruhe();
            const qint64 vor = BenchRssKb();
            klicke(item);
            const qint64 offen = BenchRssKb();
            schliesse();
            const qint64 nach = BenchRssKb();
            std::printf("%s: RSS before %.1f MB, open %.1f MB, closed %.1f MB (%+.1f %% of before) %s\n", name.toUtf8().constData(),
                        vor / 1024.0, offen / 1024.0, nach / 1024.0, vor > 0 ? 100.0 * double(nach - vor) / double(vor) : 0.0,
                        nach <= vor * 1.1 ? "met" : "MISSED");
        }
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
