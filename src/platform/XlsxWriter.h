#pragma once
// Writes .xlsx workbooks, always into a temporary file beside the target that is renamed onto the
// target only when the workbook was written whole: a failed export leaves no file and an older
// file of the same name as it was.
//
// The writing itself is done by libxlsxwriter in a module of the program's own (zelto-xlsx.so,
// beside the program), loaded on the first export: libxlsxwriter and the crypto library it brings
// along are not loaded at every start. Without the module an export fails with a German message.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace XlsxWriter {

// The look of a table written as text.
struct TextTabelle {
    QString blatt;               // the sheet's name; empty: the library's default ("Sheet1")
    bool kopfFett = false;       // the first row bold
    bool rahmen = false;         // thin borders around every written cell
};

// A cell format of a workbook.
struct Format {
    bool fett = false;
    bool rahmen = false;         // thin borders around the cell
    QString zahlFormat;          // Excel's number format, e.g. "#,##0.00"; empty: General
};

// A sheet of a workbook being written. Rows and columns count from 0 (A1 is 0, 0); `format` is a
// number from Mappe::format, -1 for none. False with the reason in Mappe::fehler() when the cell
// cannot be written (outside the sheet, text too long).
class Blatt {
public:
    virtual bool text(int zeile, int spalte, const QString& text, int format = -1) = 0;
    virtual bool zahl(int zeile, int spalte, double wert, int format = -1) = 0;
    // The width of the columns von..bis in characters.
    virtual void breite(int von, int bis, double zeichen) = 0;

protected:
    ~Blatt() = default;
};

// A workbook being written; sheets and formats belong to it.
class Mappe {
public:
    // A new sheet; empty name: the library's default. nullptr with the reason in fehler() when the
    // format does not allow the name.
    virtual Blatt* blatt(const QString& name) = 0;
    virtual int format(const Format& f) = 0;
    virtual QString fehler() const = 0;

protected:
    ~Mappe() = default;
};

using Fuelle = std::function<bool(Mappe&, QString* fehler)>;

// Rows of text, row 0 at A1, every cell as text (numbers as the list shows them). False with the
// reason in German in `fehler` when the file cannot be written.
bool SchreibeText(const QString& datei, const QList<QStringList>& zeilen, const TextTabelle& art, QString* fehler);

// A workbook of the caller's own making: `fuelle` adds sheets and cells to the new workbook and
// returns false (with its reason) to drop it.
bool Schreibe(const QString& datei, const Fuelle& fuelle, QString* fehler);

// The module's entry (looked up by this name, which changes with the classes above), and its file.
using ModulEintritt = bool (*)(const char* pfad, const Fuelle& fuelle, QString* fehler);
inline constexpr const char* kModulEintritt = "zeltoXlsxSchreibe1";
inline constexpr const char* kModulDatei = "zelto-xlsx.so";

// Tests: the folders the module is looked for in (empty: beside the program, then in the build's
// own folder of programs); the next export loads it again from there.
void setModulOrdner(const QStringList& ordner);

} // namespace XlsxWriter
