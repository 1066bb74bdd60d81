#pragma once
// Writes .xlsx workbooks through libxlsxwriter, always into a temporary file beside the target
// that is renamed onto the target only when the workbook was written whole: a failed export
// leaves no file and an older file of the same name as it was.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

struct lxw_workbook;

namespace XlsxWriter {

// The look of a table written as text.
struct TextTabelle {
    QString blatt;               // the sheet's name; empty: the library's default ("Sheet1")
    bool kopfFett = false;       // the first row bold
    bool rahmen = false;         // thin borders around every written cell
};

// Rows of text, row 0 at A1, every cell as text (numbers as the list shows them). False with the
// reason in German in `fehler` when the file cannot be written.
bool SchreibeText(const QString& datei, const QList<QStringList>& zeilen, const TextTabelle& art, QString* fehler);

// A workbook of the caller's own making: `fuelle` adds sheets and cells to the new workbook and
// returns false (with its reason) to drop it.
bool Schreibe(const QString& datei, const std::function<bool(lxw_workbook*, QString* fehler)>& fuelle, QString* fehler);

} // namespace XlsxWriter
