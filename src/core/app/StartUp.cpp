#include "core/app/StartUp.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/app/MainForm.h"
#include "core/print/PrintForms.h"
#include "core/app/Splash.h"
#include "core/app/ZeltoApp.h"
#include "platform/Clock.h"
#include "platform/DisplayWait.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <cstdio>

namespace {

// Without a session bus the D-Bus library starts one on first use: Qt's D-Bus thread forks
// "dbus-launch". The child inherits every open file, the database's with the engine's lock on it,
// and on a busy machine lives on while the start closes and opens the database again: the start
// then fails with "database already opened". Where no bus can be found there is none to
// talk to anyway; the library is told so before any thread runs.
void keinBusStarten()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!laufzeit.isEmpty() && QFileInfo::exists(laufzeit + "/bus")) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

TStartUp::TStartUp() = default;

TStartUp::~TStartUp()
{
    // The child windows go first: closed ones wait for a deletion that the ended event loop no
    // longer runs, and a window must not outlive the data modules it works on. Then the print
    // forms and data modules; the main window is the last to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (MainForm)
        for (QMdiSubWindow* w : MainForm->Mdi()->subWindowList()) delete w;
    FreePrintForms();
    delete DBZef; DBZef = nullptr;
    delete DBPro; DBPro = nullptr;
    delete DBMab; DBMab = nullptr;
    delete DBKon; DBKon = nullptr;
    delete DM1; DM1 = nullptr;
    delete MainForm; MainForm = nullptr;
}

void TStartUp::Progress(TSplash& s, const QString& text)
{
    m_lines << text;
    s.SetTitel(text);
}

void TStartUp::ErrorEnd(TSplash& s, const QString& text)
{
    Progress(s, text);
    Clock::wait(4000);
}

std::vector<std::function<void()>> TStartUp::VorLesen()
{
    // Reads only: what fails here is met, and reported, by the step it prepares.
    auto still = [](std::function<void()> f) {
        return [f = std::move(f)] {
            try {
                f();
            } catch (const zdb::Error&) {
            }
        };
    };
    std::vector<std::function<void()>> schritte;
    try {
        for (auto& s : TDBZef::WochenZeilenVorlesen(*DM1)) schritte.push_back(still(std::move(s)));
    } catch (const zdb::Error&) {
    }
    if (TMainForm::OnFirstShowAhead) schritte.push_back(still(TMainForm::OnFirstShowAhead));
    for (auto& s : TMainForm::ReadAheads()) schritte.push_back(still(std::move(s)));
    return schritte;
}

TStartUp::Result TStartUp::Start(const QStringList& args)
{
    AktConfig = args.value(1);
    if (AktConfig.isEmpty()) AktConfig = "PfadDB.CFG";

    std::unique_ptr<TSplash> splash = std::make_unique<TSplash>();
    Progress(*splash, " [1] Das MMI wird vorbereitet ....");
    splash->show();
    // The navigation's pictures are drawn while the splash is read.
    Clock::waitDoing(200, {&TMainForm::NavBilderVorbereiten});
    // The splash's test connection ran meanwhile: its result, and its message on a failure.
    splash->PruefungAbwarten();

    if (splash->DBBez.isEmpty()) { ErrorEnd(*splash, " [Fehler] DBBez ist leer!"); return Result::ErrorEnd; }
    DBBez = splash->DBBez;
    QCoreApplication::processEvents();
    if (PfadDB.isEmpty()) { ErrorEnd(*splash, " [Fehler] PfadDB ist ungültig!"); return Result::ErrorEnd; }
    if (!splash->DBOk) { ErrorEnd(*splash, " [Fehler] Datenbank konnte nicht geöffnet werden!"); return Result::ErrorEnd; }

    try {
        MainForm = new TMainForm();
        m_created << "TMainForm";
        CreateFmBldDlg(MainForm);
        m_created << "TFmBldDlg";

        Progress(*splash, "[2] Datenbank wird geöffnet ...");
        DM1 = new TDM1(nullptr, &splash->Datenbank);
        m_created << "TDM1";
        Clock::waitDoing(600, VorLesen());

        Progress(*splash, "[3] Die Datenbanken werden geöffnet ...");
        DBKon = new TDBKon(*DM1);
        m_created << "TDBKon";
        DBMab = new TDBMab(*DM1);
        m_created << "TDBMab";
        DBPro = new TDBPro(*DM1);
        m_created << "TDBPro";
        DBZef = new TDBZef(*DM1);
        m_created << "TDBZef";
    } catch (const StartAbort&) {
        // X-12 was shown by the data module: the program ends.
        return Result::ErrorEnd;
    } catch (const zdb::Error&) {
        MsgBox::error(ZeltoApplication::errorText(std::current_exception()));
        ErrorEnd(*splash, " [Fehler] Datenbank konnte nicht geöffnet werden!");
        return Result::ErrorEnd;
    }

    Progress(*splash, "[5] Zeiterfassungstabellen werden initialisiert...");
    try {
        DBZef->CheckZeitErfassTabellen(true, true);
    } catch (const zdb::Error&) {
        MsgBox::error(ZeltoApplication::errorText(std::current_exception()));
        ErrorEnd(*splash, " [Fehler] Zeiterfassungstabellen konnten nicht vorbereitet werden!");
        return Result::ErrorEnd;
    }

    Progress(*splash, "[6] Standardformulare werden initialisiert...");
    CreatePrintForms(MainForm);
    m_created << "TPrnPrevDlg" << "TPrnLbDlg" << "TLogoDlg";
    splash.reset();
    return Result::Started;
}

int RunZeltoMain(int argc, char** argv)
{
    keinBusStarten();
    ZeltoApplication::blockTerminationSignals();
    zdb::Database::keepEngineOnSignals();
    // Qt would end the program with SIGABRT on a display that refuses it, as an X server does for
    // a moment after its last client (often the copy of this program that just ended) has gone.
    DisplayWait display(argc, argv);
    if (!display.ok()) {
        fprintf(stderr, "Zelto kann nicht starten: die Anzeige \"%s\" nimmt keine Verbindung an.\n",
                qPrintable(display.display()));
        return 1;
    }
    ZeltoApplication app(argc, argv);
    display.release();
    ZeltoApplication::UseGermanTexts(&app);
    app.catchTerminationSignals();
    SingleInstance guard("MyZeltoXE");
    switch (guard.claim()) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::HandedOver:
        return 0;   // the running copy came to the front
    case SingleInstance::Role::Failed:
        fprintf(stderr, "%s\n", qPrintable(SingleInstance::failedText()));
        MsgBox::error(SingleInstance::failedText());
        return 1;
    }
    ResetVarGlobal();
    QApplication::setApplicationName("ZeltoMain");
    ProgName = "Zelto Professional ZI102";
    // The title a second copy would look for; our guard finds the running copy by its socket.
    app.setProperty("ApplicationTitle", "Lade Zelto XE");

    QApplication::setWindowIcon(ILZelto(2));
    TMainForm::RegisterZeltoForms();
    TStartUp start;
    if (start.Start(app.arguments()) != TStartUp::Result::Started) return ZeltoApplication::ending() ? 0 : 1;
    app.catchTerminationSignals();
    QObject::connect(&guard, &SingleInstance::activationRequested, MainForm, [&guard] {
        // A main window closed for good is not shown again: the new start waits for this copy
        // to be gone instead.
        if (!MainForm || !MainForm->isVisible()) {
            guard.setEnding();
            return;
        }
        if (MainForm->isMinimized()) MainForm->showNormal();
        MainForm->show();
        MainForm->raise();
        MainForm->activateWindow();
    });
    MainForm->setAttribute(Qt::WA_DeleteOnClose, false);
    // What the start used and freed (the splash, the checks' statements) goes back to the system.
    TMainForm::GibSpeicherZurueck();
    MainForm->show();
    return app.exec();
}
