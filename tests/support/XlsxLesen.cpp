/*
 * Reads a zip directly from its bytes and takes cell values out of the XML inside. ZipEintrag()
 * goes from the end record through the central directory to an entry's data; XlsxZellen() calls it
 * for each part it needs, reading the file anew each time. A missing sheet entry gives empty XML
 * and so an empty map.
 */
#include "support/XlsxLesen.h"
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>
#include <zlib.h>

namespace {

// Little-endian number, built from the highest byte down: the bytes 34 12 (hex) give 0x1234.
quint32 le(const QByteArray& b, qsizetype pos, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b.at(pos + i));
    return v;
}

QByteArray inflateRaw(const QByteArray& in, qsizetype groesse)
{
    QByteArray out(groesse, Qt::Uninitialized);
    z_stream s{};
    // Negative window bits select a raw deflate stream, as zip entries hold it, without zlib
    // header or checksum.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int r = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    // A stream that is damaged or needs more than groesse bytes never reaches its end and gives an
    // empty result.
    return r == Z_STREAM_END ? out : QByteArray();
}

} // namespace

QByteArray ZipEintrag(const QString& datei, const QString& name)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    qsizetype ende = -1;
    // The end record takes at least 22 bytes and a comment may follow it, so the search runs
    // backwards from the last possible start.
    for (qsizetype i = b.size() - 22; i >= 0; --i)
        if (le(b, i, 4) == 0x06054b50) { ende = i; break; }
    if (ende < 0) return {};
    const int anzahl = int(le(b, ende + 10, 2));
    qsizetype p = qsizetype(le(b, ende + 16, 4));
    for (int n = 0; n < anzahl && p + 46 <= b.size() && le(b, p, 4) == 0x02014b50; ++n) {
        const int methode = int(le(b, p + 10, 2));
        const qsizetype gepackt = qsizetype(le(b, p + 20, 4)), groesse = qsizetype(le(b, p + 24, 4));
        const int nl = int(le(b, p + 28, 2)), xl = int(le(b, p + 30, 2)), kl = int(le(b, p + 32, 2));
        const qsizetype lokal = qsizetype(le(b, p + 42, 4));
        if (QString::fromUtf8(b.mid(p + 46, nl)) == name) {
            // The local header has its own name and extra lengths. For xl/workbook.xml with no
            // extra field the data starts at lokal + 30 + 15.
            const qsizetype daten = lokal + 30 + le(b, lokal + 26, 2) + le(b, lokal + 28, 2);
            const QByteArray roh = b.mid(daten, gepackt);
            return methode == 0 ? roh : methode == 8 ? inflateRaw(roh, groesse) : QByteArray();
        }
        p += 46 + nl + xl + kl;
    }
    return {};
}

QMap<QString, QString> XlsxZellen(const QString& datei, QString* blattName)
{
    QMap<QString, QString> zellen;
    if (blattName) {
        QXmlStreamReader x(ZipEintrag(datei, "xl/workbook.xml"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                *blattName = x.attributes().value("name").toString();
                break;
            }
        }
    }
    QStringList shared;
    {
        QXmlStreamReader x(ZipEintrag(datei, "xl/sharedStrings.xml"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"t") shared << x.readElementText();
        }
    }
    QXmlStreamReader x(ZipEintrag(datei, "xl/worksheets/sheet1.xml"));
    QString ref, typ;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            typ = x.attributes().value("t").toString();
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // Only cells with a value element get here; ref and typ still hold the attributes of
            // the cell around it.
            zellen[ref] = typ == "s" ? shared.value(v.toInt()) : v;
        }
    }
    return zellen;
}
