#pragma once
// The update check and the start of the outside updater "UpdZelto". The version of a program
// file is the marker compiled into it ("ZELTO-VERSION:a.b.c.d;"), read from the file's bytes.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QWidget;

namespace ProgramUpdate {

// The program file whose versions are compared: in the program folder and in the update folder.
inline constexpr const char* ProgramFile = "ZeltoMain";
inline constexpr const char* UpdaterFile = "UpdZelto";

// The four numbers of the file's version marker joined by dots; empty when the file cannot be
// read or holds no marker.
QString FileVersionString(const QString& path);

// candidate is newer than current: number by number from the left, the first difference decides.
bool IsNewer(const QString& candidate, const QString& current);

// VerNr: the program's version without its last number.
void InitVerNr();

// The check at the main window's first activation: sets VerLocal (program folder) and VerNetz
// (update folder, setting 2); true when the update sign is to be shown. Failures count as
// "no update".
bool CheckUpdate();
bool CheckUpdate(const QString& updateDir, const QString& programDir);

// The updater's arguments: the update folder, the program folder, the program file, the program folder.
QStringList UpdaterArguments(const QString& updateDir, const QString& programDir);

// A double click on the update sign: asks X-1 and, when child windows are open, X-4; then
// closeChildren closes the child windows from the last to the first and answers false when one
// refuses. Starts the updater from the program folder. True: the updater runs and the main
// window is to close now; false: no update (declined, refused, or the updater could not start,
// which has been told).
bool StartUpdate(const QString& updateDir, bool childrenOpen, const std::function<bool()>& closeChildren,
                 QWidget* parent);

} // namespace ProgramUpdate
