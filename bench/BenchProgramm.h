#pragma once
// The real program's start and login inside a benchmark's process (offscreen), so that a child
// window can be timed on its first opening after the start, as the user meets it, beside its
// later openings: the same start steps as ZeltoMain (splash, data modules, read-ahead, the
// time-table check, the main window shown, the login as "admin"), then one click per opening.
//
// The monthly cost snapshot of a month's first start is left out: the figures are those of a
// start later in the month.
#include "BenchSupport.h"
#include "core/app/MainForm.h"
#include "core/app/PassWortDialog.h"
#include "core/app/StartUp.h"
#include "core/app/ZeltoApp.h"
#include "core/forms/ImageLists.h"
#include "platform/LineFile.h"
#include "platform/db/EngineCache.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <cstdio>

namespace bench_detail {
// What the program sets before its application exists: signals blocked, the run's own home and
// temporary folder (the single-instance socket lies there), offscreen.
struct ProgrammUmgebung {
    explicit ProgrammUmgebung(const QTemporaryDir& dir)
    {
        ZeltoApplication::blockTerminationSignals();
        zdb::Database::keepEngineOnSignals();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* o : {"programm/home", "programm/tmp", "programm/User", "programm/shared/Profiles"})
            QDir().mkpath(dir.filePath(o));
        qputenv("HOME", dir.filePath("programm/home").toUtf8());
        qputenv("TMPDIR", dir.filePath("programm/tmp").toUtf8());
    }
};
}

// The application of a benchmark that starts the program: the program's own application object,
// German texts, message boxes answered without a click, globals fresh.
class BenchProgrammApp : private bench_detail::ProgrammUmgebung, public ZeltoApplication {
public:
    BenchProgrammApp(int& argc, char** argv, const QTemporaryDir& dir)
        : bench_detail::ProgrammUmgebung(dir), ZeltoApplication(argc, argv)
    {
        UseGermanTexts(this);
        MsgBox::setScripted(true);
        ResetVarGlobal();
        QApplication::setApplicationName("ZeltoMain");
        ProgName = "Zelto Professional ZI102";
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_PAGE_BUFFERS"))
            zdb::setEmbeddedPageBuffers(qEnvironmentVariableIntValue("ZELTO_BENCH_PAGE_BUFFERS"));
        std::printf("page cache of the embedded engine: %d pages\n", zdb::embeddedPageBuffers());
    }
};

// Starts the program on the database as ZeltoMain does and logs in as "admin" with every right;
// the time from the start to the login done, in ms. What the start made goes with `start`.
inline double BenchProgrammStarten(TStartUp& start, const QTemporaryDir& dir, const QString& datenbank)
{
    QElapsedTimer t;
    t.start();
    const QString o = dir.filePath("programm");
    LineFile::write(o + "/User/PfadDB.CFG", {datenbank, o + "/shared"});
    QDir::setCurrent(o);
    TMainForm::RunLoginDialog = [](TPassWortDlg& d) {
        d.EdLogin->setText("admin");
        d.EdPasswort->setText("admin");
        d.BtnUebernehmenClick();
    };
    QApplication::setWindowIcon(ILZelto(2));
    TMainForm::RegisterZeltoForms();
    TMainForm::OnFirstShow = nullptr;
    if (start.Start({QStringLiteral("ZeltoMain")}) != TStartUp::Result::Started) throw zdb::Error("Der Start ist misslungen.");
    MainForm->setAttribute(Qt::WA_DeleteOnClose, false);
    TMainForm::GibSpeicherZurueck();
    MainForm->resize(1400, 900);
    MainForm->show();
    BenchAnmeldungAbwarten();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return BenchMs(t);
}

// One click on navigation item nr: the time in ms until the child window's component `gemalt`
// (its viewport, for a tree or grid) is painted; the window's widget in *fenster.
inline double BenchKlick(int nr, const char* gemalt, QWidget** fenster = nullptr)
{
    QElapsedTimer t;
    t.start();
    MainForm->LadeForm(nr);
    QMdiSubWindow* s = MainForm->Mdi()->currentSubWindow();
    QWidget* w = s ? s->widget() : nullptr;
    QWidget* ziel = w ? w->findChild<QWidget*>(gemalt) : nullptr;
    if (!ziel) throw zdb::Error(QString("Das Fenster des Navigationspunkts %1 wurde nicht geöffnet.").arg(nr));
    if (auto* a = qobject_cast<QAbstractScrollArea*>(ziel)) ziel = a->viewport();
    if (!BenchBisGemalt(ziel)) std::printf("the window of item %d was not painted within 10 s\n", nr);
    const double ms = BenchMs(t);
    if (fenster) *fenster = w;
    return ms;
}

// Closes every child window as the user does, and lets the closing run out.
inline void BenchAlleSchliessen()
{
    for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) s->close();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window's open times against its floor: the first opening after the start and the best of the
// later ones, each with the ratio and "met"/"MISSED" against the goal.
inline bool BenchOeffnungen(const char* fenster, double erste, double spaeter, double floorMs, const char* floorText,
                            double zielMs = 300)
{
    BenchFigur(qPrintable(QString("%1, first open after the start, painted").arg(fenster)), erste, floorMs, floorText);
    BenchFigur(qPrintable(QString("%1, later opens (best of 3), painted").arg(fenster)), spaeter, floorMs, floorText);
    std::printf("goal: %s painted under %.0f ms: first open %s, later opens %s\n", fenster, zielMs,
                erste < zielMs ? "met" : "MISSED", spaeter < zielMs ? "met" : "MISSED");
    return erste < zielMs && spaeter < zielMs;
}
