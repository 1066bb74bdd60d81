// Prints the first sheet of an .xlsx workbook as text: its name on the first line, then each
// row with its cells separated by tabs. A process of its own, since QuaZip and libxlsxwriter
// both bring the zip functions under the same names and cannot share one program.
//
//   zelto-xlsxtext FILE
#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <cstdio>

namespace {

QString zipText(const QString& datei, const QString& name)
{
    QuaZip zip(datei);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name)) return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString datei = QString::fromLocal8Bit(argv[1]);
    QString blatt;
    QXmlStreamReader w(zipText(datei, "xl/workbook.xml"));
    while (!w.atEnd())
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"sheet") {
            blatt = w.attributes().value("name").toString();
            break;
        }
    if (blatt.isEmpty()) return 1;
    QStringList shared;
    QXmlStreamReader s(zipText(datei, "xl/sharedStrings.xml"));
    QString si;
    while (!s.atEnd()) {
        const auto t = s.readNext();
        if (t == QXmlStreamReader::StartElement && s.name() == u"si") si.clear();
        else if (t == QXmlStreamReader::StartElement && s.name() == u"t") si += s.readElementText();
        else if (t == QXmlStreamReader::EndElement && s.name() == u"si") shared << si;
    }
    QList<QStringList> zeilen;
    QXmlStreamReader sh(zipText(datei, "xl/worksheets/sheet1.xml"));
    QString typ;
    while (!sh.atEnd()) {
        const auto t = sh.readNext();
        if (t == QXmlStreamReader::StartElement && sh.name() == u"row") zeilen << QStringList();
        else if (t == QXmlStreamReader::StartElement && sh.name() == u"c") typ = sh.attributes().value("t").toString();
        else if (t == QXmlStreamReader::StartElement && sh.name() == u"v" && !zeilen.isEmpty()) {
            const QString v = sh.readElementText();
            zeilen.last() << (typ == "s" ? shared.value(v.toInt()) : v);
        }
    }
    std::printf("%s\n", blatt.toUtf8().constData());
    for (const QStringList& z : zeilen) std::printf("%s\n", z.join('\t').toUtf8().constData());
    return 0;
}
