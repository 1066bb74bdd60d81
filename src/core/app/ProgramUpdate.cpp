#include "core/app/ProgramUpdate.h"
#include "core/app/HelpLink.h"
#include "core/messages/MessAlgText.h"
#include "core/data/Settings.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QCursor>

namespace ProgramUpdate {

namespace {

const QByteArray kMarker = "ZELTO-VERSION:";

// Four whole numbers joined by dots and closed by ';' from data[pos]; empty when not so.
QString parseVersion(QByteArrayView data, qsizetype pos)
{
    QString out;
    int numbers = 1, digits = 0;
    for (qsizetype i = pos; i < data.size() && i < pos + 48; ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 9) return {};
            out += QChar(c);
        } else if (c == '.' && digits > 0 && numbers < 4) {
            ++numbers;
            digits = 0;
            out += QChar(c);
        } else if (c == ';' && digits > 0 && numbers == 4) {
            return out;
        } else {
            return {};
        }
    }
    return {};
}

// The version behind the first marker of data that is followed by one.
QString versionIn(QByteArrayView data)
{
    for (qsizetype hit = data.indexOf(kMarker); hit >= 0; hit = data.indexOf(kMarker, hit + 1)) {
        const QString v = parseVersion(data, hit + kMarker.size());
        if (!v.isEmpty()) return v;
    }
    return {};
}

} // namespace

QString FileVersionString(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Searched where the file lies in memory: a program file is large, and copying it piece by
    // piece made the first activation of the main window wait. A file that cannot be mapped
    // (an empty one, a device) has no version.
    const uchar* p = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    if (!p) return {};
    return versionIn(QByteArrayView(p, f.size()));
}

bool IsNewer(const QString& candidate, const QString& current)
{
    const QStringList a = candidate.split('.');
    const QStringList b = current.split('.');
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const qulonglong x = i < a.size() ? a[i].toULongLong() : 0;
        const qulonglong y = i < b.size() ? b[i].toULongLong() : 0;
        if (x != y) return x > y;
    }
    return false;
}

void InitVerNr()
{
    const QString v = ZeltoVersion();
    const qsizetype dot = v.lastIndexOf('.');
    VerNr = dot < 0 ? v : v.left(dot);
}

bool CheckUpdate(const QString& updateDir, const QString& programDir)
{
    VerLocal = FileVersionString(programDir + '/' + QString::fromLatin1(ProgramFile));
    if (updateDir.isEmpty() || programDir.isEmpty()) return false;
    VerNetz = FileVersionString(updateDir + '/' + QString::fromLatin1(ProgramFile));
    return !VerLocal.isEmpty() && !VerNetz.isEmpty() && IsNewer(VerNetz, VerLocal);
}

bool CheckUpdate()
{
    WaitCursor busy;
    const bool sign = CheckUpdate(Settings::text(2), HelpLink::programDir());
    busy.release();
    return sign;
}

QStringList UpdaterArguments(const QString& updateDir, const QString& programDir)
{
    return {updateDir, programDir, programDir + '/' + QString::fromLatin1(ProgramFile), programDir};
}

bool StartUpdate(const QString& updateDir, bool childrenOpen, const std::function<bool()>& closeChildren,
                 QWidget* parent)
{
    if (!MsgBox::confirm(AlgMeldungText(1), parent)) return false;
    if (childrenOpen) {
        if (!MsgBox::confirm(AlgMeldungText(4), parent)) return false;
        if (closeChildren && !closeChildren()) return false;
    }
    // Each argument is one item of the updater's argument list, blanks and all.
    return HelpLink::startProgram(QString::fromLatin1(UpdaterFile),
                                  UpdaterArguments(updateDir, HelpLink::programDir()), parent);
}

} // namespace ProgramUpdate
