#pragma once
// Every message box and file dialog of the program goes through here, so that tests can queue
// the answers and read back what was shown. In the program the boxes are real modal dialogs.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <functional>

class QWidget;

namespace MsgBox {

enum class Kind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4, Plain = 5 };

// Button bits (as the dialogs of the system number them).
enum Button : int {
    Yes = 1 << 0, No = 1 << 1, Ok = 1 << 2, Cancel = 1 << 3, Abort = 1 << 4,
    Retry = 1 << 5, Ignore = 1 << 6, All = 1 << 7, Help = 1 << 10
};

// Modal results.
enum Result : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                    mrYes = 6, mrNo = 7, mrAll = 12 };

struct Shown {
    Kind kind;
    QString text;
    int buttons;
    QString caption;
};

// Shows a box and returns its modal result; keeps it in DlgErgebnis.
int show(Kind kind, const QString& text, int buttons = Ok, QWidget* parent = nullptr);
inline int error(const QString& text, QWidget* parent = nullptr) { return show(Kind::Error, text, Ok, parent); }
inline int warning(const QString& text, QWidget* parent = nullptr) { return show(Kind::Warning, text, Ok, parent); }
inline int info(const QString& text, QWidget* parent = nullptr) { return show(Kind::Information, text, Ok, parent); }
inline int plain(const QString& text, QWidget* parent = nullptr) { return show(Kind::Plain, text, Ok, parent); }
inline bool confirm(const QString& text, QWidget* parent = nullptr)
{ return show(Kind::Confirmation, text, Yes | No, parent) == mrYes; }

// Every box shows its text through this: a line longer than maxLine characters (a path or name
// from outside) keeps its start and end around " … ", and a text of very many lines keeps its
// first and last lines, so that no input makes a box slow to lay out or too large to read.
QString shorten(const QString& text, int maxLine = 300);

// The answer a box gives without a user: its first button's result (OK, yes, ...).
int defaultResult(int buttons);

// File dialogs. An empty result means cancelled.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// As getSaveFileName, but the dialog does not ask about an existing file: the caller asks
// through a box of its own (scripted like every other box).
QString getSaveFileNameUnconfirmed(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);
// The colour dialog preset with `initial`; an invalid colour means cancelled.
QColor getColor(QWidget* parent, const QColor& initial);

// ---- test seam
// In scripted mode no modal window is shown: each call records what it would show and takes
// the next queued answer (or the default result; for file dialogs an empty name).
void setScripted(bool on);
bool isScripted();
void queueAnswer(int result);
void queueFileName(const QString& name);
// The answer of the next colour dialog (none queued: cancelled).
void queueColor(const QColor& c);
const QList<Shown>& shown();
QStringList shownTexts();
void clearShown();
// Lets a component (the program's own message box) record itself in scripted mode.
void record(const Shown& s);
int takeAnswer(int buttons);

} // namespace MsgBox
