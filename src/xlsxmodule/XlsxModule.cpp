// The module zelto-xlsx.so: the program's workbooks written by libxlsxwriter. The program loads it
// on its first export (platform/XlsxWriter.cpp), so that libxlsxwriter and the crypto library it
// links are not loaded at every start.
#include "platform/XlsxWriter.h"
#include <QtCore/QtGlobal>
#include <xlsxwriter.h>
#include <deque>
#include <type_traits>

namespace {

// Declared ahead because the sheet refers to its workbook; text and zahl are defined below
// LxwMappe, whose members they call.
class LxwMappe;

// A sheet owns nothing: the worksheet belongs to the workbook and is gone once that is closed.
// Write errors are recorded in the workbook object, which therefore has to outlive its sheets.
class LxwBlatt final : public XlsxWriter::Blatt {
public:
    LxwBlatt(LxwMappe& m, lxw_worksheet* ws) : m_mappe(m), m_ws(ws) {}
    bool text(int zeile, int spalte, const QString& text, int format) override;
    bool zahl(int zeile, int spalte, double wert, int format) override;
    void breite(int von, int bis, double zeichen) override
    {
        worksheet_set_column(m_ws, lxw_col_t(von), lxw_col_t(bis), zeichen, nullptr);
    }

private:
    LxwMappe& m_mappe;
    lxw_worksheet* m_ws;
};

// Wraps the open workbook without closing it; that stays with zeltoXlsxSchreibe1.
class LxwMappe final : public XlsxWriter::Mappe {
public:
    explicit LxwMappe(lxw_workbook* wb) : m_wb(wb) {}

    XlsxWriter::Blatt* blatt(const QString& name) override
    {
        const QByteArray n = name.toUtf8();
        // With a null name libxlsxwriter numbers the sheet itself (Sheet1, Sheet2).
        lxw_worksheet* ws = workbook_add_worksheet(m_wb, name.isEmpty() ? nullptr : n.constData());
        if (!ws) {
            m_fehler = "Der Blattname <" + name + "> ist nicht zulässig.";
            return nullptr;
        }
        // The caller keeps this pointer while adding further sheets. A deque leaves its elements
        // in place when it grows at the end; a vector could move them.
        return &m_blaetter.emplace_back(*this, ws);
    }

    // Formats are handed out as indexes, the first one as 0. The -1 of a failure can be passed on
    // to a cell, which is then written without a format.
    int format(const XlsxWriter::Format& f) override
    {
        lxw_format* x = workbook_add_format(m_wb);
        if (!x) return -1;
        if (f.fett) format_set_bold(x);
        if (f.rahmen) format_set_border(x, LXW_BORDER_THIN);
        if (!f.zahlFormat.isEmpty()) format_set_num_format(x, f.zahlFormat.toUtf8().constData());
        m_formate.push_back(x);
        return int(m_formate.size()) - 1;
    }

    QString fehler() const override { return m_fehler; }

    lxw_format* format(int n) const { return n >= 0 && size_t(n) < m_formate.size() ? m_formate[size_t(n)] : nullptr; }

    // A later success does not clear the text, so fehler() gives the most recent failure.
    bool ergebnis(lxw_error e)
    {
        if (e == LXW_NO_ERROR) return true;
        m_fehler = QString::fromUtf8(lxw_strerror(e));
        return false;
    }

private:
    lxw_workbook* m_wb;
    std::deque<LxwBlatt> m_blaetter;
    std::deque<lxw_format*> m_formate;
    QString m_fehler;
};

bool LxwBlatt::text(int zeile, int spalte, const QString& text, int format)
{
    // Checked before the casts to unsigned types: the column type has 16 bits, so -65535 would
    // turn into column 1 and write to a wrong cell.
    if (zeile < 0 || spalte < 0) return m_mappe.ergebnis(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return m_mappe.ergebnis(worksheet_write_string(m_ws, lxw_row_t(zeile), lxw_col_t(spalte), text.toUtf8().constData(),
                                                   m_mappe.format(format)));
}

bool LxwBlatt::zahl(int zeile, int spalte, double wert, int format)
{
    if (zeile < 0 || spalte < 0) return m_mappe.ergebnis(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return m_mappe.ergebnis(worksheet_write_number(m_ws, lxw_row_t(zeile), lxw_col_t(spalte), wert, m_mappe.format(format)));
}

} // namespace

// Writes the workbook that `fuelle` makes into the file `pfad`. False with the reason in German.
extern "C" Q_DECL_EXPORT bool zeltoXlsxSchreibe1(const char* pfad, const XlsxWriter::Fuelle& fuelle, QString* fehler)
{
    lxw_workbook* wb = workbook_new(pfad);
    if (!wb) {
        *fehler = "Die Datei kann nicht angelegt werden.";
        return false;
    }
    bool gefuellt = false;
    QString grund;
    try {
        LxwMappe m(wb);
        gefuellt = fuelle(m, &grund);
    } catch (...) {
        // Closing is also what frees the workbook, so it must happen before the exception goes on
        // to the caller.
        workbook_close(wb);
        throw;
    }
    // libxlsxwriter writes the file only here, so a path that cannot be written shows up in e and
    // not at workbook_new.
    const lxw_error e = workbook_close(wb);   // frees the workbook in every case
    // A failed filling takes precedence over an error on closing. Only grund is looked at, so the
    // filling function has to pass on the text of fehler() itself.
    if (!gefuellt) {
        *fehler = grund.isEmpty() ? "Die Arbeitsmappe konnte nicht gefüllt werden." : grund;
        return false;
    }
    if (e != LXW_NO_ERROR) {
        *fehler = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

// The entry's type must stay the one the program looks up.
static_assert(std::is_same_v<decltype(&zeltoXlsxSchreibe1), XlsxWriter::ModulEintritt>);
