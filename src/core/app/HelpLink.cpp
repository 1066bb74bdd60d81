/*
 * Starts programs from the program folder and passes requests to the help viewer through a file
 * and a broadcast. The file is written first and the broadcast sent second, so a receiver finds
 * the complete request. HilfethemenClick sends at once when a viewer listens; otherwise it starts
 * one and leaves the sending to the single-shot Timer5.
 */
#include "core/app/HelpLink.h"
#include "platform/Broadcast.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include "platform/InheritedFiles.h"
#include "platform/TerminationSignals.h"
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>

namespace {
// Shared by all HelpLink objects; empty stands for the folder of the running executable.
QString g_programDir;
}

HelpLink::HelpLink(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    Timer5 = new QTimer(this);
    Timer5->setObjectName("Timer5");
    Timer5->setSingleShot(true);
    connect(Timer5, &QTimer::timeout, this, &HelpLink::Timer5Timer);
}

HelpLink::~HelpLink() = default;

QString HelpLink::programDir()
{
    return g_programDir.isEmpty() ? QCoreApplication::applicationDirPath() : g_programDir;
}

void HelpLink::setProgramDir(const QString& dir) { g_programDir = dir; }

bool HelpLink::startProgram(const QString& name, const QStringList& args, QWidget* parent, qint64* pid)
{
    const QString dir = programDir();
    const QString path = dir + '/' + name;
    const QFileInfo fi(path);
    // Checked before the start, so that a missing program gets a message that names the folder,
    // apart from the one for a failed start.
    if (!fi.isFile() || !fi.isExecutable()) {
        MsgBox::error(QString("Das Programm \"%1\" wurde nicht gefunden.\nErwartet im Ordner: %2")
                          .arg(name, QDir::toNativeSeparators(dir)), parent);
        return false;
    }
    // No working folder: the program runs in the current folder (the viewer finds its manual there).
    const TerminationSignals::ForChildren signalsAsUsual;
    // The started program must not keep our database files (and the engine's lock on them) open.
    InheritedFiles::keepFromChildren();
    if (!QProcess::startDetached(path, args, QString(), pid)) {
        MsgBox::error(QString("Das Programm \"%1\" konnte nicht gestartet werden.")
                          .arg(QDir::toNativeSeparators(path)), parent);
        return false;
    }
    return true;
}

QString HelpLink::requestFile() { return AktDataDir + '/' + QString::fromLatin1(RequestName); }

bool HelpLink::writeRequest(const QStringList& lines, QWidget* parent)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a reader never
    // meets half a request and a failed write leaves the old file in place.
    QSaveFile f(requestFile());
    QByteArray data;
    // Page 7 becomes the line "7" and then the tag line, each ended by CR LF.
    for (const QString& l : lines) data += l.toLatin1() + "\r\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        MsgBox::error(QString("Die Hilfeanfrage konnte nicht in die Datei \"%1\" geschrieben werden:\n%2")
                          .arg(QDir::toNativeSeparators(requestFile()), f.errorString()), parent);
        return false;
    }
    return true;
}

bool HelpLink::MnuHelpWindowClick()
{
    qint64 pid = 0;
    if (!startProgram(QString::fromLatin1(ViewerName), {}, m_window, &pid)) return false;
    // Reached only after a successful start; a failed one leaves the process id and HilfeGestartet
    // as they were.
    m_pid = pid;
    HilfeGestartet = true;
    emit viewerStarted();
    return true;
}

int HelpLink::sendPage()
{
    if (!writeRequest({QString::number(AktHilfeNr), QString::fromLatin1(RequestTag)}, m_window)) return -1;
    return Broadcast::send(QString::fromLatin1(Message));
}

void HelpLink::HilfethemenClick()
{
    if (Timer5->isActive()) return;  // the viewer was just started; the timer sends the then current page
    // HilfeGestartet stays true after the viewer has been closed; that shows only when the
    // broadcast reaches nobody.
    if (HilfeGestartet) {
        const int reached = sendPage();
        if (reached != 0) return;  // shown, or the file could not be written (told)
        // Nobody listens: the viewer was closed meanwhile. Start it again.
    }
    if (!MnuHelpWindowClick()) return;
    Timer5->start(Clock::interval(1000));
}

void HelpLink::Timer5Timer()
{
    Timer5->stop();
    sendPage();
}

bool HelpLink::requestPending() const { return Timer5->isActive(); }

void HelpLink::SendClose()
{
    // A delayed page request still waiting would otherwise go out after this one and replace page
    // 0 in the file.
    Timer5->stop();
    AktHilfeNr = 0;
    if (!writeRequest({QStringLiteral("0")}, m_window)) return;
    Broadcast::send(QString::fromLatin1(Message));
}
