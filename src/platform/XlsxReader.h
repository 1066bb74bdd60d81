#pragma once
// Reads cell values of one sheet of an .xlsx workbook: the zip through libminizip's unzip
// functions (the minizip that libxlsxwriter links too; QuaZip brings the same function names and
// must never share the program with it), the sheet's XML through QXmlStreamReader.
//
// Only a window of the sheet is kept (rows and columns counted from 0, cell A1 at 0/0); the
// sheet is read as a stream and reading stops after the window's last row. Every entry of the zip
// is capped: a part that claims or inflates to more than kMaxEintrag bytes is refused, so a
// damaged or hostile file costs neither memory nor time. Only values are read (a formula with its
// stored result); formats, comments, pictures and other sheets are not looked at.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <optional>
#include <vector>

struct XlsxZelle {
    enum class Art { Leer, Zahl, Text, Wahrheitswert, Fehlerwert, FormelOhneWert };
    Art art = Art::Leer;
    // The value as stored: the number's text ("87.43", "1.5E3"), the text (when texts were
    // asked for), "1"/"0", or the error code ("#DIV/0!").
    QString wert;
    bool formel = false;   // the cell holds a formula (its stored result is `wert`)

    // The number rounded half away from zero to `scale` places; none for anything but a number.
    std::optional<Decimal> zahl(int scale) const;
};

struct XlsxBlatt {
    int zeilen = 0;
    int spalten = 0;
    std::vector<XlsxZelle> zellen;   // zeilen x spalten, row by row

    // An empty cell outside the window.
    const XlsxZelle& zelle(int zeile, int spalte) const;
};

namespace XlsxReader {

constexpr qint64 kMaxEintrag = 64LL * 1024 * 1024;

// The sheet named `blatt` (compared without regard to case) of the workbook `datei`, rows
// 0..zeilen-1 and columns 0..spalten-1. `texte`: shared strings are looked up (else a text cell
// keeps its kind with an empty value). None when the file or sheet cannot be read, with the
// reason in German in `fehler`.
std::optional<XlsxBlatt> LeseBlatt(const QString& datei, const QString& blatt, int zeilen, int spalten,
                                   QString* fehler, bool texte = true);

// A cell's name as the spreadsheet shows it: (10, 3) -> "D11".
QString ZellName(int zeile, int spalte);
// "D11" -> row 10, column 3; false for anything that is no cell name.
bool ZellPosition(const QString& name, int& zeile, int& spalte);

} // namespace XlsxReader
