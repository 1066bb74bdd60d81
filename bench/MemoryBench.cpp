// Memory of the child windows: the real program's start and login, then every child window of
// the navigation opened and closed many times. Prints, per window, what its first opening keeps
// and how much the heap grows per cycle after the first few (goal: below 1 KB each); then, for
// the project window and the address book, the program's memory (RSS) before opening, while open
// and after closing (goal: back within 10 % of before).
//
//   bench_memory [cycles] [database]
//
// Without a database a small firm is filled (all parts, a tenth of the firm's sizes), so that
// 200 cycles of every window take minutes, not hours; a given database (a copy of the firm's,
// say) is copied first, so that the snapshot and the yearly tables the start makes do not
// change it. Heap figures are glibc's bytes in use (mallinfo2), which, unlike the RSS, count
// memory given back to the allocator the moment it is given.
#include "BenchSupport.h"
#include "core/app/MainForm.h"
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
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <malloc.h>
#include <cstdio>
#include <vector>

namespace {

// The child windows of the navigation (the week sheet's three items are one window).
struct Fenster {
    int nr;
    const char* name;
};
const Fenster kFenster[] = {
    {3, "users and groups"},   {6, "employees"},          {7, "address book"},
    {9, "revenue per customer"}, {10, "projects"},        {12, "week sheet"},
    {14, "absence planner"},   {15, "debtors"},           {16, "business figures"},
    {17, "yearly time overview"}, {18, "services accrual"}, {20, "unbilled services"},
    {23, "hours statistics"},  {27, "definitions"},       {33, "payroll"},
    {41, "supplier services"},
};

qint64 heap()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

qint64 rssKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void ruhe()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opens the window of navigation item nr as one click does; true when it is open.
bool oeffne(int nr)
{
    MainForm->LadeForm(nr);
    ruhe();
    return !MainForm->Mdi()->subWindowList().isEmpty();
}

// Closes every child window as the user does (its close, save questions answered).
void schliesse()
{
    for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) s->close();
    ruhe();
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

} // namespace

int main(int argc, char** argv)
{
    ZeltoApplication::blockTerminationSignals();
    zdb::Database::keepEngineOnSignals();
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
        for (int i = 0; i < 2000 && AktBenId <= 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (MainForm->Timer1 && MainForm->Timer1->isActive()) MainForm->Timer1Timer();
        }
        if (AktBenId <= 0) throw zdb::Error("Die Anmeldung ist misslungen.");
        for (auto& m : Men) m.MenRw = m.MenRo = true;
        ruhe();

        const int ab = 10;   // "after the first few": the cycles before this one fill caches
        std::printf("cycles per window: %d; growth counted from cycle %d on\n", zyklen, ab);
        std::printf("%-22s %14s %16s\n", "window", "first open KB", "growth/cycle B");
        bool alle = true;
        for (const Fenster& f : kFenster) {
            if (!TMainForm::HasWindow(f.nr)) continue;
            const qint64 vorher = heap();
            qint64 beiAb = 0;
            bool offen = true;
            for (int i = 1; i <= zyklen && offen; ++i) {
                offen = oeffne(f.nr);
                schliesse();
                if (i == ab) beiAb = heap();
            }
            if (!offen) {
                std::printf("%-22s did not open\n", f.name);
                continue;
            }
            const double proZyklus = double(heap() - beiAb) / double(zyklen - ab);
            alle = alle && proZyklus < 1024;
            std::printf("%-22s %14.1f %16.0f\n", f.name, double(beiAb - vorher) / 1024.0, proZyklus);
            std::fflush(stdout);
        }
        std::printf("goal: growth per cycle below 1 KB for every window: %s\n", alle ? "met" : "MISSED");

        for (const Fenster& f : {Fenster{10, "projects"}, Fenster{7, "address book"}}) {
            ruhe();
            const qint64 vor = rssKb();
            oeffne(f.nr);
            const qint64 offen = rssKb();
            schliesse();
            const qint64 nach = rssKb();
            std::printf("%s: RSS before %.1f MB, open %.1f MB, closed %.1f MB (%+.1f %% of before) %s\n", f.name,
                        vor / 1024.0, offen / 1024.0, nach / 1024.0, vor > 0 ? 100.0 * double(nach - vor) / double(vor) : 0.0,
                        nach <= vor * 1.1 ? "met" : "MISSED");
        }
        // Under a heap profiler: ZELTO_BENCH_HOLD=1 ends here without freeing anything, so that
        // what the cycles kept is reported as held at the end, by where it was allocated.
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_HOLD")) {
            std::fflush(stdout);
            std::_Exit(0);
        }
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
