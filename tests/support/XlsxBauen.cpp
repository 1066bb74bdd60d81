/*
 * Assembles a small workbook in memory and writes it as a zip. The cell methods turn each value
 * into a finished XML element, which setze() files under the sheet added last; teile() joins these
 * into the XML parts and ZipSchreiben() packs them. Texts are shared by all sheets through
 * m_texte, and cells hold only an index into it. teile() changes nothing, so a caller can alter
 * the returned parts before writing them.
 */
#include "support/XlsxBauen.h"
#include "platform/XlsxReader.h"
#include <QtCore/QFile>
#include <minizip/zip.h>
#include <zlib.h>

bool ZipSchreiben(const QString& datei, const QList<ZipTeil>& teile)
{
    zipFile z = zipOpen64(QFile::encodeName(datei).constData(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const ZipTeil& t : teile) {
        zip_fileinfo info{};
        const QByteArray name = t.name.toUtf8();
        // A claimed size switches minizip to raw mode, where bytes go in untouched and size and
        // CRC are supplied on closing. Without a claim the part is deflated normally; with a claim
        // alone it is marked as stored; with schonGepackt as well it is marked as deflated but not
        // compressed again.
        const bool roh = t.angeblicheGroesse >= 0;
        if (zipOpenNewFileInZip2(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, roh && !t.schonGepackt ? 0 : Z_DEFLATED,
                                 roh ? 0 : Z_DEFAULT_COMPRESSION, roh ? 1 : 0) != ZIP_OK) {
            ok = false;
            break;
        }
        zipWriteInFileInZip(z, t.inhalt.constData(), unsigned(t.inhalt.size()));
        if (roh) {
            // A zip's CRC covers the uncompressed data, which is at hand here only for stored
            // parts; a packed one gets 0.
            const uLong crc = t.schonGepackt ? 0 : crc32(0L, reinterpret_cast<const Bytef*>(t.inhalt.constData()), uInt(t.inhalt.size()));
            zipCloseFileInZipRaw64(z, ZPOS64_T(t.angeblicheGroesse), crc);
        } else {
            zipCloseFileInZip(z);
        }
    }
    // zipClose() stands first so that the handle is released even when a part failed.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

XlsxMappe& XlsxMappe::blatt(const QString& name)
{
    m_blaetter.append({name, {}});
    return *this;
}

void XlsxMappe::setze(const QString& zelle, const QByteArray& xml)
{
    int r = 0, c = 0;
    // Without a sheet, or with an address that does not parse, the cell is silently dropped. A
    // second value for the same cell replaces the first.
    if (m_blaetter.isEmpty() || !XlsxReader::ZellPosition(zelle, r, c)) return;
    m_blaetter.last().zellen[{r, c}] = xml;
}

XlsxMappe& XlsxMappe::zahl(const QString& zelle, const QString& wert)
{
    setze(zelle, "<c r=\"" + zelle.toUtf8() + "\"><v>" + wert.toUtf8() + "</v></c>");
    return *this;
}

XlsxMappe& XlsxMappe::text(const QString& zelle, const QString& text)
{
    int i = int(m_texte.indexOf(text));
    // Each distinct text is stored once: A, B, A in three cells gives the indexes 0, 1, 0.
    if (i < 0) {
        i = int(m_texte.size());
        m_texte << text;
    }
    setze(zelle, "<c r=\"" + zelle.toUtf8() + "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c>");
    return *this;
}

XlsxMappe& XlsxMappe::formel(const QString& zelle, const QString& formel, const QString& wert)
{
    QByteArray x = "<c r=\"" + zelle.toUtf8() + "\"><f>" + formel.toHtmlEscaped().toUtf8() + "</f>";
    if (!wert.isEmpty()) x += "<v>" + wert.toUtf8() + "</v>";
    setze(zelle, x + "</c>");
    return *this;
}

QList<ZipTeil> XlsxMappe::teile() const
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray nsR = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    QByteArray wb = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook " + ns + " " + nsR + "><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QList<ZipTeil> t;
    for (int i = 0; i < m_blaetter.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        wb += "<sheet name=\"" + m_blaetter[i].name.toHtmlEscaped().toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet " + ns + "><sheetData>";
        // The map is sorted by row, then column, so a change of row closes one row element and
        // opens the next. A1, B1 and A3 have rows 0, 0 and 2, written as rows 1 and 3; -1 means
        // that no row is open yet.
        int zeile = -1;
        for (auto it = m_blaetter[i].zellen.cbegin(); it != m_blaetter[i].zellen.cend(); ++it) {
            if (it.key().first != zeile) {
                if (zeile >= 0) s += "</row>";
                zeile = it.key().first;
                s += "<row r=\"" + QByteArray::number(zeile + 1) + "\">";
            }
            s += it.value();
        }
        if (zeile >= 0) s += "</row>";
        s += "</sheetData></worksheet>";
        t.append({"xl/worksheets/sheet" + QString::number(i + 1) + ".xml", s});
    }
    wb += "</sheets></workbook>";
    rels += "</Relationships>";
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst " + ns + " count=\"" +
                     QByteArray::number(m_texte.size()) + "\">";
    for (const QString& s : m_texte) sst += "<si><t>" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    sst += "</sst>";
    // Prepending in reverse puts the content types first, then workbook, relationships, shared
    // strings and the sheets.
    t.prepend({"xl/sharedStrings.xml", sst});
    t.prepend({"xl/_rels/workbook.xml.rels", rels});
    t.prepend({"xl/workbook.xml", wb});
    t.prepend({"[Content_Types].xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    return t;
}
