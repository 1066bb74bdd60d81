/*
 * Shows the program's message boxes and its file and colour dialogs, or in scripted mode answers
 * them from queues without a window. While g_scripted is set, a call logs what it would display in
 * g_shown and takes the oldest queued result, file name or colour; otherwise it runs the Qt
 * dialog. show() cuts its text with shorten() in both modes, so a test reads the same text as a
 * user. Scripting must be switched on before answers are queued, because setScripted() empties the
 * queues.
 */
#include "platform/MsgBox.h"
#include "platform/MsgBoxFiles.h"
#include "shared/VarGlobal.h"
#include <QtCore/QMutex>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {
bool g_scripted = false;
QList<int> g_answers;
// One queue serves the open, save and directory dialogs, so names must be queued in the order in
// which these dialogs appear.
QStringList g_fileNames;
QList<MsgBox::FileDialogShown> g_fileDialogs;
QList<QColor> g_colors;
QList<MsgBox::Shown> g_shown;

QString captionFor(MsgBox::Kind k)
{
    switch (k) {
    case MsgBox::Kind::Warning: return "Warnung";
    case MsgBox::Kind::Error: return "Fehler";
    case MsgBox::Kind::Information: return "Information";
    case MsgBox::Kind::Confirmation: return "Bestätigen";
    // Custom and Plain boxes have no title of their own and carry the program's name.
    default: return QApplication::applicationDisplayName();
    }
}
}

namespace MsgBox {

QString shorten(const QString& text, int maxLine)
{
    constexpr int kMaxLines = 40;
    // With maxLine 300 this is 148, so a cut line has 148 + 3 + 148 = 299 characters. The floor of
    // 8 keeps both ends readable for a tiny maxLine, even if the result is then longer than
    // maxLine.
    const int keep = std::max(8, maxLine / 2 - 2);
    QString out;
    int start = 0;
    const int n = int(text.size());
    const QStringView view(text);
    QList<QString> all;
    for (int i = 0; i <= n; ++i) {
        if (i < n && view[i] != '\n' && view[i] != '\r') continue;
        const QStringView line = view.mid(start, i - start);
        QString kept = line.size() > maxLine ? line.left(keep).toString() + " … " + line.right(keep).toString()
                                             : line.toString();
        // The separator stays with its line, so joining the pieces gives back the original breaks.
        // A "\r\n" yields two pieces, the second being just "\n", and therefore counts as two
        // lines below.
        if (i < n) kept += view[i];
        all << kept;
        start = i + 1;
    }
    // Of 100 lines the first 20 and the last 20 stay, with one "…" line in place of the 60 between
    // them.
    if (all.size() > kMaxLines) {
        const QList<QString> head = all.mid(0, kMaxLines / 2), tail = all.mid(all.size() - kMaxLines / 2);
        all = head;
        all << "…\n";
        all << tail;
    }
    for (const QString& l : all) out += l;
    return out;
}

int defaultResult(int buttons)
{
    // The order of the tests decides: Yes | No gives mrYes, so confirm() is true in scripted mode
    // when no answer is queued. Help alone gives mrNone.
    if (buttons & Ok) return mrOk;
    if (buttons & Yes) return mrYes;
    if (buttons & No) return mrNo;
    if (buttons & Cancel) return mrCancel;
    if (buttons & Abort) return mrAbort;
    if (buttons & Retry) return mrRetry;
    if (buttons & Ignore) return mrIgnore;
    if (buttons & All) return mrAll;
    return mrNone;
}

// Switching in either direction drops queued answers and records, so one test's leftovers do not
// reach the next.
void setScripted(bool on) { g_scripted = on; g_answers.clear(); g_fileNames.clear(); g_colors.clear(); g_shown.clear(); g_fileDialogs.clear(); }
bool isScripted() { return g_scripted; }
void queueAnswer(int r) { g_answers << r; }
void queueFileName(const QString& n) { g_fileNames << n; }
void queueColor(const QColor& c) { g_colors << c; }
const QList<Shown>& shown() { return g_shown; }
QStringList shownTexts() { QStringList l; for (auto& s : g_shown) l << s.text; return l; }
// Forgets the records but keeps the queued answers and the mode.
void clearShown()
{
    g_shown.clear();
    g_fileDialogs.clear();
}
const QList<FileDialogShown>& fileDialogsShown() { return g_fileDialogs; }
void record(const Shown& s) { g_shown << s; }
// A queued answer is used up as it is, without a check that the box has such a button.
int takeAnswer(int buttons) { return g_answers.isEmpty() ? defaultResult(buttons) : g_answers.takeFirst(); }

int show(Kind kind, const QString& fullText, int buttons, QWidget* parent)
{
    const QString text = shorten(fullText);
    int result;
    if (g_scripted) {
        // Scripted boxes may come from several threads at once (a load test's workstations).
        static QMutex lock;
        // Recording and answering happen under one lock, so that the n-th recorded box also gets
        // the n-th queued answer when several threads show boxes.
        QMutexLocker locked(&lock);
        record({kind, text, buttons, captionFor(kind)});
        result = takeAnswer(buttons);
    } else {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(captionFor(kind));
        box.setText(text);
        switch (kind) {
        case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
        case Kind::Error: box.setIcon(QMessageBox::Critical); break;
        case Kind::Information: box.setIcon(QMessageBox::Information); break;
        case Kind::Confirmation: box.setIcon(QMessageBox::Question); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct B { int bit; const char* text; int result; QMessageBox::ButtonRole role; };
        // Buttons are added in table order. Cancel and Abort share a label but return different
        // results.
        const B all[] = {{Ok, "OK", mrOk, QMessageBox::AcceptRole}, {Yes, "Ja", mrYes, QMessageBox::YesRole},
                         {No, "Nein", mrNo, QMessageBox::NoRole}, {Cancel, "Abbrechen", mrCancel, QMessageBox::RejectRole},
                         {Abort, "Abbrechen", mrAbort, QMessageBox::RejectRole}, {Retry, "Wiederholen", mrRetry, QMessageBox::AcceptRole},
                         {Ignore, "Ignorieren", mrIgnore, QMessageBox::AcceptRole}, {All, "Alle", mrAll, QMessageBox::AcceptRole}};
        QList<QPair<QAbstractButton*, int>> map;
        for (const B& b : all)
            if (buttons & b.bit) map << qMakePair(static_cast<QAbstractButton*>(box.addButton(b.text, b.role)), b.result);
        // A box asked for with none of the bits in the table, such as 0, still gets a button to
        // close it.
        if (map.isEmpty()) map << qMakePair(static_cast<QAbstractButton*>(box.addButton("OK", QMessageBox::AcceptRole)), int(mrOk));
        box.exec();
        // Stands when the box ends without one of the mapped buttons having been clicked.
        result = (buttons & Cancel) ? mrCancel : mrNone;
        for (auto& p : map) if (box.clickedButton() == p.first) result = p.second;
    }
    DlgErgebnis = result;
    return result;
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // The title is recorded as the text and "open" as the caption, so shownTexts() lists dialogs
    // among the boxes in the order shown.
    if (g_scripted) { record({Kind::Custom, caption, 0, "open"}); g_fileDialogs << FileDialogShown{caption, dir, filter}; return g_fileNames.isEmpty() ? QString() : g_fileNames.takeFirst(); }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (g_scripted) { record({Kind::Custom, caption, 0, "save"}); g_fileDialogs << FileDialogShown{caption, dir, filter}; return g_fileNames.isEmpty() ? QString() : g_fileNames.takeFirst(); }
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString getSaveFileNameUnconfirmed(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // Scripted calls are recorded as "save", just like those of getSaveFileName.
    if (g_scripted) return getSaveFileName(parent, caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (g_scripted) { record({Kind::Custom, caption, 0, "dir"}); g_fileDialogs << FileDialogShown{caption, dir, QString()}; return g_fileNames.isEmpty() ? QString() : g_fileNames.takeFirst(); }
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QColor getColor(QWidget* parent, const QColor& initial)
{
    // Recorded in g_shown but not in g_fileDialogs, and answered from the colour queue; the
    // default QColor() is the invalid colour that stands for cancelled.
    if (g_scripted) { record({Kind::Custom, "Farbe", 0, "color"}); return g_colors.isEmpty() ? QColor() : g_colors.takeFirst(); }
    return QColorDialog::getColor(initial, parent);
}

} // namespace MsgBox
