/*
 * Turns one sheet of an .xlsx workbook into a dense grid of typed cells, working on the zip entry
 * by entry. LeseBlatt first has BlattTeil resolve the sheet's name to its entry, then streams that
 * entry into the grid, and last lets FuelleTexte replace shared-string indexes with their texts.
 * These passes go through streame, which feeds pieces from Zip to an XML pull parser and hands the
 * tokens to a callback. Zip keeps one entry open at a time, so the passes must run one after
 * another. The error string is shared by them all and has to start empty.
 */
#include "platform/XlsxReader.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>
#include <minizip/unzip.h>
#include <cmath>
#include <functional>

namespace {

constexpr int kStueck = 64 * 1024;

// Shortens long names for messages: above 80 characters, 38 from each end and the three-character
// gap make 79.
QString kurz(const QString& s) { return s.size() > 80 ? s.left(38) + " … " + s.right(38) : s; }

// The zip, closed when the object ends.
class Zip {
public:
    // A failed open leaves m_z null, so ok() has to be asked before any other method is used.
    explicit Zip(const QString& datei) : m_z(unzOpen64(QFile::encodeName(datei).constData())) {}
    ~Zip()
    {
        // The entry has to be closed before the archive that it belongs to.
        if (m_offen) unzCloseCurrentFile(m_z);
        if (m_z) unzClose(m_z);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool ok() const { return m_z != nullptr; }

    // Positions on the entry `name`; false when there is none. A size above the cap is an error.
    bool oeffne(const QString& name, QString* fehler)
    {
        // An entry may still be open from a pass that stopped early; minizip reads one current
        // entry per handle.
        schliesse();
        m_name = name;
        m_gelesen = 0;
        // Mode 2 compares entry names without regard to letter case. A missing entry leaves fehler
        // untouched, which is how streame tells it from a damaged one.
        if (unzLocateFile(m_z, name.toUtf8().constData(), 2) != UNZ_OK) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            *fehler = "Die Arbeitsmappe ist beschädigt (Teil " + name + " nicht lesbar).";
            return false;
        }
        // The size is unsigned: from 2^63 on the cast turns negative and would pass the first
        // test, so the second one catches it. The message gets the size limited to 2^62 for the
        // same reason.
        if (qint64(info.uncompressed_size) > XlsxReader::kMaxEintrag || info.uncompressed_size > (1ULL << 62)) {
            *fehler = zuGross(qint64(std::min<ZPOS64_T>(info.uncompressed_size, 1ULL << 62)));
            return false;
        }
        if (unzOpenCurrentFile(m_z) != UNZ_OK) {
            *fehler = "Die Arbeitsmappe ist beschädigt (Teil " + name + " nicht lesbar).";
            return false;
        }
        m_offen = true;
        return true;
    }

    // The next piece of the open entry; empty at its end. False on damage or when the entry
    // inflates beyond the cap (its header may lie).
    bool lies(QByteArray& stueck, QString* fehler)
    {
        stueck.resize(kStueck);
        // A negative count is an error and zero is the end of the entry. The cap is tested after
        // each piece, so at most one piece of 64 KiB goes beyond it.
        const int n = unzReadCurrentFile(m_z, stueck.data(), unsigned(kStueck));
        if (n < 0) {
            *fehler = "Die Arbeitsmappe ist beschädigt (Teil " + m_name + " nicht entpackbar).";
            return false;
        }
        stueck.resize(n);
        m_gelesen += n;
        if (m_gelesen > XlsxReader::kMaxEintrag) {
            *fehler = zuGross(m_gelesen);
            return false;
        }
        if (n == 0) {
            // Cleared before the close, so that neither schliesse nor the destructor closes the
            // entry again. After a full read, minizip reports a checksum mismatch through the
            // result of this close.
            m_offen = false;
            if (unzCloseCurrentFile(m_z) != UNZ_OK) {
                *fehler = "Die Arbeitsmappe ist beschädigt (Prüfsumme von " + m_name + " falsch).";
                return false;
            }
        }
        return true;
    }

    // A whole (small) entry.
    std::optional<QByteArray> ganz(const QString& name, QString* fehler)
    {
        if (!oeffne(name, fehler)) return std::nullopt;
        QByteArray alles, s;
        do {
            if (!lies(s, fehler)) return std::nullopt;
            alles += s;
        } while (!s.isEmpty());
        return alles;
    }

    void schliesse()
    {
        if (m_offen) unzCloseCurrentFile(m_z);
        m_offen = false;
    }

private:
    QString zuGross(qint64 bytes) const
    {
        return "Der Teil " + m_name + " der Arbeitsmappe ist zu gross (" + QString::number(bytes / (1024 * 1024)) +
               " MB; höchstens " + QString::number(XlsxReader::kMaxEintrag / (1024 * 1024)) + " MB werden gelesen).";
    }

    unzFile m_z = nullptr;
    bool m_offen = false;
    QString m_name;
    qint64 m_gelesen = 0;
};

// Runs a streamed entry through an XML reader: `token` sees every token and returns false to stop.
bool streame(Zip& zip, const QString& name, QString* fehler, const std::function<bool(QXmlStreamReader&)>& token)
{
    // An empty fehler after a failed oeffne means that the entry does not exist. Callers must
    // therefore pass an empty string, or an older message would stay in place of this one.
    if (!zip.oeffne(name, fehler)) {
        if (fehler->isEmpty()) *fehler = "Die Arbeitsmappe ist unvollständig (Teil " + name + " fehlt).";
        return false;
    }
    QXmlStreamReader x;
    QByteArray s;
    bool ende = false;
    for (;;) {
        x.readNext();
        if (x.hasError()) {
            // The parser starts without data and reports a premature end whenever it runs dry.
            // That is the request for the next piece, the first included, and parsing resumes
            // after addData. Once the entry has given an empty piece, the same error means that
            // the XML is cut off.
            if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !ende) {
                if (!zip.lies(s, fehler)) return false;
                if (s.isEmpty()) ende = true;
                else x.addData(s);
                continue;
            }
            if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                *fehler = "Die Arbeitsmappe ist beschädigt (Teil " + name + " endet zu früh).";
            else
                *fehler = "Die Arbeitsmappe ist beschädigt (" + name + ", Zeile " + QString::number(x.lineNumber()) + ": " +
                          x.errorString() + ").";
            return false;
        }
        if (x.atEnd()) return true;
        // Stopping early counts as success, so callers have to judge by what their callback
        // collected. The rest of the entry is neither unpacked nor parsed.
        if (!token(x)) {
            zip.schliesse();
            return true;
        }
    }
}

// Accepts an optional sign, digits and at most one point: "-12.5" and "5." pass, while "1.5E3",
// "-" and an empty string do not.
bool nurZiffernUndPunkt(const QString& s)
{
    int i = s.startsWith('-') || s.startsWith('+') ? 1 : 0;
    bool ziffer = false, punkt = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit()) ziffer = true;
        else if (s[i] == '.' && !punkt) punkt = true;
        else return false;
    }
    return ziffer;
}

// The part's path inside the zip from a relationship target of xl/workbook.xml; empty for a
// target that leaves the folder.
QString teilPfad(const QString& ziel)
{
    // Relative targets count from xl/, absolute ones from the root of the zip:
    // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
    // "xl/worksheets/sheet1.xml".
    QString p = ziel;
    p.replace('\\', '/');
    if (p.startsWith('/')) p = p.mid(1);
    else p = "xl/" + p;
    const QStringList teile = p.split('/');
    for (const QString& t : teile)
        if (t == ".." || t == ".") return {};
    return p;
}

} // namespace

std::optional<Decimal> XlsxZelle::zahl(int scale) const
{
    if (art != Art::Zahl) return std::nullopt;
    const QString t = wert.trimmed();
    if (nurZiffernUndPunkt(t)) {
        // Half away from zero at `scale` is decided by the next digit alone, so the digits
        // beyond it (a double's 17 places) can go: the number then always fits.
        const int punkt = int(t.indexOf('.'));
        // At scale 2, "87.43499999999999" is cut to "87.434" and rounds to 87.43; one digit more
        // than the scale is kept for the rounding.
        QString ganz = punkt < 0 ? t : t.left(punkt);
        QString bruch = punkt < 0 ? QString() : t.mid(punkt + 1).left(scale + 1);
        // The sign counts among the 16 characters, so a signed number may have 15 digits before
        // the point.
        if (ganz.size() > 16) return std::nullopt;
        return Decimal::parse(ganz + (bruch.isEmpty() ? QString() : "." + bruch)).rescaled(scale);
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 1e15) return std::nullopt;
    return Decimal::fromDouble(d, scale);
}

const XlsxZelle& XlsxBlatt::zelle(int zeile, int spalte) const
{
    // Static, so that the returned reference outlives the call. A reference into zellen, in
    // contrast, holds only while the sheet lives and its vector is unchanged.
    static const XlsxZelle leer;
    if (zeile < 0 || spalte < 0 || zeile >= zeilen || spalte >= spalten) return leer;
    return zellen[size_t(zeile) * size_t(spalten) + size_t(spalte)];
}

namespace XlsxReader {

QString ZellName(int zeile, int spalte)
{
    QString buchstaben;
    // Column letters are digits from 1 to 26 without a zero, hence the c - 1 in each step. Column
    // 27 starts with c = 28, gives B, goes on with c = 1, gives A, and ends as "AB".
    for (int c = spalte + 1; c > 0; c = (c - 1) / 26) buchstaben.prepend(QChar('A' + (c - 1) % 26));
    return buchstaben + QString::number(zeile + 1);
}

bool ZellPosition(const QString& name, int& zeile, int& spalte)
{
    // Reads the letters as a number in base 26 with A as 1: "AB12" gives c = 1 * 26 + 2 = 28, so
    // column 27 and row 11. zeile and spalte are written only on success.
    int i = 0, c = 0;
    while (i < name.size() && name[i].isLetter() && name[i].unicode() < 128) {
        c = c * 26 + (name[i].toUpper().unicode() - 'A' + 1);
        // Excel's last column is XFD, the 16384th. Testing inside the loop also keeps c from
        // overflowing on a long run of letters.
        if (c > 16384) return false;
        ++i;
    }
    if (i == 0 || i == name.size()) return false;
    bool ok = false;
    const int r = name.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > 1048576) return false;
    zeile = r - 1;
    spalte = c - 1;
    return true;
}

namespace {

// The part of the workbook that holds the sheet of this name (letter case does not count);
// nullopt with the reason in fehler when there is none.
std::optional<QString> BlattTeil(Zip& zip, const QString& blatt, QString* fehler)
{
    // Works in two steps: workbook.xml gives the relationship id for the sheet's name, and the
    // relationships file gives the target for that id.
    QString rid;
    bool blaetter = false;
    const bool wbOk = streame(zip, "xl/workbook.xml", fehler, [&](QXmlStreamReader& x) {
        if (x.isStartElement() && x.name() == u"sheet") {
            blaetter = true;
            if (x.attributes().value("name").compare(blatt, Qt::CaseInsensitive) == 0) {
                // Compared by local name, since the attribute carries a namespace prefix (usually
                // r:id) that a file may choose freely. The sheetId attribute has another name and
                // is not taken.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id") rid = a.value().toString();
                return false;
            }
        }
        return true;
    });
    if (!wbOk) return std::nullopt;
    if (rid.isEmpty()) {
        *fehler = blaetter ? "Die Arbeitsmappe hat kein Blatt \"" + blatt + "\"."
                           : "Die Arbeitsmappe hat keine Blätter.";
        return std::nullopt;
    }
    QString teil;
    const bool relOk = streame(zip, "xl/_rels/workbook.xml.rels", fehler, [&](QXmlStreamReader& x) {
        if (x.isStartElement() && x.name() == u"Relationship" && x.attributes().value("Id") == rid) {
            teil = teilPfad(x.attributes().value("Target").toString());
            if (teil.isEmpty()) *fehler = "Die Arbeitsmappe verweist für das Blatt \"" + blatt + "\" aus ihrem Inhalt hinaus.";
            return false;
        }
        return true;
    });
    if (!relOk) return std::nullopt;
    // The callback stops in the same way for a refused target as for a good one, so an empty teil
    // decides here. A reason the callback already gave is kept.
    if (teil.isEmpty()) {
        if (fehler->isEmpty()) *fehler = "Die Arbeitsmappe ist beschädigt (das Blatt \"" + blatt + "\" hat keinen Teil).";
        return std::nullopt;
    }
    return teil;
}

// The texts of the cells that hold a shared-string index (one string may serve many cells).
bool FuelleTexte(Zip& zip, XlsxBlatt& b, const QList<qsizetype>& textZellen, QString* fehler)
{
    // Maps each string index to all cells that use it, so one pass over the string table serves
    // them all.
    QMultiHash<int, qsizetype> alle;
    int hoechster = -1;
    for (qsizetype i : textZellen) {
        bool ok = false;
        const int idx = b.zellen[size_t(i)].wert.toInt(&ok);
        // The index must not remain as the cell's text: a cell whose index is invalid or beyond
        // the table ends up with an empty text.
        b.zellen[size_t(i)].wert.clear();
        if (!ok || idx < 0) continue;
        alle.insert(idx, i);
        hoechster = std::max(hoechster, idx);
    }
    int idx = -1;
    int tiefe = 0;   // inside <si>: rich text runs, but no phonetic hints
    bool inT = false, inRph = false;
    QString text;
    const bool sstOk = streame(zip, "xl/sharedStrings.xml", fehler, [&](QXmlStreamReader& x) {
        if (x.isStartElement()) {
            if (x.name() == u"si") {
                // Strings have no number of their own; their position in the table, counted from
                // 0, is the index the cells refer to.
                ++idx;
                text.clear();
                tiefe = 1;
            } else if (tiefe && x.name() == u"rPh") {
                inRph = true;
            } else if (tiefe && x.name() == u"t" && !inRph) {
                inT = true;
            }
        } else if (x.isCharacters() && inT) {
            // Appended, because rich text splits one string over several runs: runs with "Ab" and
            // "c" give "Abc".
            text += x.text();
        } else if (x.isEndElement()) {
            if (x.name() == u"t") inT = false;
            else if (x.name() == u"rPh") inRph = false;
            else if (x.name() == u"si") {
                tiefe = 0;
                // QMultiHash keeps equal keys next to each other, so the walk ends at the first
                // other key.
                for (auto it = alle.constFind(idx); it != alle.cend() && it.key() == idx; ++it)
                    b.zellen[size_t(it.value())].wert = text;
                // No cell needs a later string, so the rest of a long table is not read.
                if (idx >= hoechster) return false;
            }
        }
        return true;
    });
    return sstOk;
}

}  // namespace

std::optional<XlsxBlatt> LeseBlatt(const QString& datei, const QString& blatt, int zeilen, int spalten,
                                   QString* fehlerOut, bool texte)
{
    QString fehlerLokal;
    QString* fehler = fehlerOut ? fehlerOut : &fehlerLokal;
    // streame and BlattTeil take an empty fehler as "no reason given yet", so text left by an
    // earlier call has to go.
    fehler->clear();
    const QFileInfo fi(datei);
    if (!fi.exists() || !fi.isFile()) {
        *fehler = "Die Datei <" + kurz(datei) + "> gibt es nicht.";
        return std::nullopt;
    }
    Zip zip(datei);
    if (!zip.ok()) {
        *fehler = "Die Datei <" + kurz(fi.fileName()) + "> ist keine lesbare Excel-Arbeitsmappe (kein vollständiges Zip-Archiv).";
        return std::nullopt;
    }

    // The sheet's relationship id, then its part.
    const std::optional<QString> teil = BlattTeil(zip, blatt, fehler);
    if (!teil) return std::nullopt;

    XlsxBlatt b;
    // A negative count would become a huge size when cast to size_t below.
    b.zeilen = std::max(0, zeilen);
    b.spalten = std::max(0, spalten);
    // The whole window is allocated up front as empty cells, because a sheet may leave out cells
    // and rows that hold nothing.
    b.zellen.assign(size_t(b.zeilen) * size_t(b.spalten), XlsxZelle{});
    QList<qsizetype> textZellen;   // cells whose value is a shared-string index

    // Both start one before the first position, so that a row or cell without a reference of its
    // own lands on 0 by counting up.
    int zeile = -1, spalte = -1;
    bool inZelle = false, inWert = false, inInline = false, inFormel = false;
    QString typ, wert, inlineText;
    bool formel = false, hatWert = false;
    auto zelleFertig = [&] {
        // Rows past the window end the pass, but columns past it are still parsed and dropped
        // here.
        if (zeile < 0 || spalte < 0 || zeile >= b.zeilen || spalte >= b.spalten) return;
        XlsxZelle& z = b.zellen[size_t(zeile) * size_t(b.spalten) + size_t(spalte)];
        z = XlsxZelle{};
        z.formel = formel;
        // Tested before hatWert: an inline string stands in <is> and has no <v>, so it would
        // otherwise pass for an empty cell.
        if (typ == "inlineStr") {
            z.art = XlsxZelle::Art::Text;
            z.wert = inlineText;
        } else if (!hatWert) {
            z.art = formel ? XlsxZelle::Art::FormelOhneWert : XlsxZelle::Art::Leer;
        } else if (typ == "s") {
            z.art = XlsxZelle::Art::Text;
            z.wert = wert.trimmed();
            // FuelleTexte reads the index back from wert at the positions collected here.
            textZellen << qsizetype(size_t(zeile) * size_t(b.spalten) + size_t(spalte));
        } else if (typ == "str") {
            z.art = XlsxZelle::Art::Text;
            // Not trimmed, unlike the values of the other <v> types: spaces belong to a formula's
            // text result.
            z.wert = wert;
        } else if (typ == "b") {
            z.art = XlsxZelle::Art::Wahrheitswert;
            z.wert = wert.trimmed();
        } else if (typ == "e") {
            z.art = XlsxZelle::Art::Fehlerwert;
            z.wert = wert.trimmed();
        } else {
            // A cell without a type is a number, and types not named above land here too; zahl
            // gives nothing when such a value cannot be read as a number.
            z.art = XlsxZelle::Art::Zahl;
            z.wert = wert.trimmed();
        }
    };
    const bool blattOk = streame(zip, *teil, fehler, [&](QXmlStreamReader& x) {
        if (x.isStartElement()) {
            const auto n = x.name();
            if (n == u"row") {
                bool ok = false;
                const int r = x.attributes().value("r").toInt(&ok);
                // Row numbers in the file count from 1. A row without a usable number follows the
                // one before it.
                zeile = ok && r >= 1 ? r - 1 : zeile + 1;
                spalte = -1;
                // Rows come in order: past the window nothing more is needed.
                if (zeile >= b.zeilen) return false;
            } else if (n == u"c") {
                int r = 0, c = 0;
                // The cell's own reference wins over the counted position, and it also sets the
                // row. Without one, the cell takes the next column.
                if (ZellPosition(x.attributes().value("r").toString(), r, c)) {
                    zeile = r;
                    spalte = c;
                } else {
                    ++spalte;
                }
                typ = x.attributes().value("t").toString();
                wert.clear();
                inlineText.clear();
                formel = hatWert = false;
                inZelle = true;
            } else if (inZelle && n == u"v") {
                inWert = true;
                hatWert = true;
            } else if (inZelle && n == u"f") {
                formel = true;
                inFormel = true;
            } else if (inZelle && n == u"is") {
                inInline = true;
            }
        } else if (x.isCharacters()) {
            // The parser may deliver one text in several tokens, so the pieces are joined.
            if (inWert) wert += x.text();
            else if (inInline && !inFormel) inlineText += x.text();
        } else if (x.isEndElement()) {
            const auto n = x.name();
            if (n == u"v") {
                inWert = false;
                // An empty <v> counts as no value, which makes a formula FormelOhneWert. For "str"
                // it stays a value, since a formula may well yield an empty text.
                if (wert.trimmed().isEmpty() && typ != "str") hatWert = false;
            } else if (n == u"f") {
                inFormel = false;
            } else if (n == u"is") {
                inInline = false;
            } else if (n == u"c") {
                zelleFertig();
                inZelle = false;
            } else if (n == u"sheetData") {
                // The cells end here; what follows in the entry is not needed.
                return false;
            }
        }
        return true;
    });
    if (!blattOk) return std::nullopt;

    // Runs after the sheet's pass because it needs the full list of indexes and the zip free for
    // another entry. Without text cells the string table is not opened, so a workbook may lack it.
    if (texte && !textZellen.isEmpty() && !FuelleTexte(zip, b, textZellen, fehler)) return std::nullopt;
    return b;
}

} // namespace XlsxReader
