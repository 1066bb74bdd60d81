// The program's .xlsx reader and writer: what the writer writes the reader reads back cell by
// cell; a workbook's parts that lie, burst or leave their folder are refused with a reason; a
// failed write leaves no file and an older file as it was.
#include "platform/XlsxReader.h"
#include "platform/XlsxWriter.h"
#include "support/XlsxBauen.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QString erster(const QString& datei, QString* blattName = nullptr)
{
    // The writer's single sheet, whatever its name.
    for (const QString& n : {QString("Sheet1"), QString("Tabelle"), QString("Lieferanten")}) {
        QString fehler;
        if (auto b = XlsxReader::LeseBlatt(datei, n, 10, 10, &fehler)) {
            if (blattName) *blattName = n;
            return b->zelle(0, 0).wert;
        }
    }
    return {};
}

TEST(Xlsx, WhatTheWriterWritesTheReaderReadsBackAsText)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Export.xlsx");
    const QList<QStringList> zeilen = {{"Kunde", "K_Nr.", "2025"}, {"Müller & Söhne <AG>", "10", "1'234.50"}, {"", "", "-5.00"}};
    QString fehler;
    ASSERT_TRUE(XlsxWriter::SchreibeText(datei, zeilen, {}, &fehler)) << fehler.toStdString();
    const auto b = XlsxReader::LeseBlatt(datei, "sheet1", 5, 5, &fehler);
    ASSERT_TRUE(b) << fehler.toStdString();
    for (int r = 0; r < zeilen.size(); ++r)
        for (int c = 0; c < zeilen[r].size(); ++c) {
            SCOPED_TRACE(XlsxReader::ZellName(r, c).toStdString());
            EXPECT_EQ(b->zelle(r, c).wert, zeilen[r][c]);
            EXPECT_EQ(b->zelle(r, c).art, zeilen[r][c].isEmpty() ? XlsxZelle::Art::Leer : XlsxZelle::Art::Text);
        }
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Export.xlsx"});
}

TEST(Xlsx, AFailedWriteLeavesNoFileAndTheOldOneAsItWas)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Export.xlsx");
    QString fehler;
    ASSERT_TRUE(XlsxWriter::SchreibeText(datei, {{"alt"}}, {"Lieferanten", true, true}, &fehler));
    QString blatt;
    EXPECT_EQ(erster(datei, &blatt), "alt");
    EXPECT_EQ(blatt, "Lieferanten");

    EXPECT_FALSE(XlsxWriter::Schreibe(datei, [](XlsxWriter::Mappe& m, QString* grund) {
        m.blatt({});
        *grund = "abgebrochen";
        return false;
    }, &fehler));
    EXPECT_EQ(fehler, "abgebrochen");
    EXPECT_EQ(erster(datei), "alt");
    // A sheet name the format does not allow.
    EXPECT_FALSE(XlsxWriter::SchreibeText(datei, {{"neu"}}, {"a/b:c"}, &fehler));
    EXPECT_EQ(erster(datei), "alt");
    EXPECT_FALSE(XlsxWriter::SchreibeText(dir.filePath("fehlt/Export.xlsx"), {{"x"}}, {}, &fehler));
    EXPECT_TRUE(fehler.contains("gibt es nicht")) << fehler.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Export.xlsx"});
}

// The writer is a module loaded on the first export: without it (or with a file of its name that
// is no module) an export says so in German and the older file stays as it was.
TEST(Xlsx, WithoutItsModuleAnExportSaysSoAndLosesNothing)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Export.xlsx");
    QString fehler;
    ASSERT_TRUE(XlsxWriter::SchreibeText(datei, {{"alt"}}, {}, &fehler)) << fehler.toStdString();
    QDir(dir.path()).mkpath("kaputt");
    QFile kaputt(dir.filePath(QString("kaputt/") + XlsxWriter::kModulDatei));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Programmteil");
    kaputt.close();
    struct Zurueck { ~Zurueck() { XlsxWriter::setModulOrdner({}); } } zurueck;
    for (const QString& ordner : {dir.filePath("fehlt"), dir.filePath("kaputt")}) {
        SCOPED_TRACE(ordner.toStdString());
        XlsxWriter::setModulOrdner({ordner});
        EXPECT_FALSE(XlsxWriter::SchreibeText(datei, {{"neu"}}, {}, &fehler));
        EXPECT_TRUE(fehler.contains("Programmteil für Excel-Dateien \"zelto-xlsx.so\" fehlt")) << fehler.toStdString();
        EXPECT_EQ(erster(datei), "alt");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Export.xlsx"});
    }
    XlsxWriter::setModulOrdner({});
    EXPECT_TRUE(XlsxWriter::SchreibeText(datei, {{"neu"}}, {}, &fehler)) << fehler.toStdString();
    EXPECT_EQ(erster(datei), "neu");
}

TEST(Xlsx, CellsOfTheWindowWithTheirKinds)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Mappe.xlsx");
    XlsxMappe m;
    m.blatt("Erstes").zahl("A1", "1");
    m.blatt("Summe").zahl("B2", "87.430000000000007").text("C3", "Miete").formel("D4", "B2*2", "174.86")
        .formel("E5", "B2/0").zahl("AB3", "5").zahl("AC3", "6").zahl("B100", "7").zahl("B101", "8").zahl("F6", "-0.005");
    ASSERT_TRUE(m.schreibe(datei));
    QString fehler;
    const auto b = XlsxReader::LeseBlatt(datei, "SUMME", 100, 28, &fehler);
    ASSERT_TRUE(b) << fehler.toStdString();
    EXPECT_EQ(b->zelle(1, 1).zahl(2)->toString(), "87.43");
    EXPECT_EQ(b->zelle(2, 2).art, XlsxZelle::Art::Text);
    EXPECT_EQ(b->zelle(2, 2).wert, "Miete");
    EXPECT_FALSE(b->zelle(2, 2).zahl(2));
    EXPECT_TRUE(b->zelle(3, 3).formel);
    EXPECT_EQ(b->zelle(3, 3).zahl(2)->toString(), "174.86");
    EXPECT_EQ(b->zelle(4, 4).art, XlsxZelle::Art::FormelOhneWert);
    EXPECT_EQ(b->zelle(5, 5).zahl(2)->toString(), "-0.01");
    EXPECT_EQ(b->zelle(2, 27).wert, "5");    // AB: column 27, the last of the window
    EXPECT_EQ(b->zelle(2, 28).art, XlsxZelle::Art::Leer);
    EXPECT_EQ(b->zelle(99, 1).wert, "7");
    EXPECT_EQ(b->zelle(100, 1).art, XlsxZelle::Art::Leer);
    EXPECT_EQ(b->zelle(0, 0).art, XlsxZelle::Art::Leer);   // A1 is the other sheet's
    // Without texts the kind stays, the text is not looked up.
    EXPECT_EQ(XlsxReader::LeseBlatt(datei, "Summe", 10, 10, &fehler, false)->zelle(2, 2).art, XlsxZelle::Art::Text);
}

TEST(Xlsx, CellNamesBothWays)
{
    struct Fall { int r, c; const char* name; };
    const Fall faelle[] = {{0, 0, "A1"}, {10, 3, "D11"}, {99, 25, "Z100"}, {0, 26, "AA1"}, {4, 27, "AB5"}, {0, 16383, "XFD1"}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(XlsxReader::ZellName(f.r, f.c), f.name);
        int r = -1, c = -1;
        EXPECT_TRUE(XlsxReader::ZellPosition(f.name, r, c));
        EXPECT_EQ(r, f.r);
        EXPECT_EQ(c, f.c);
    }
    int r, c;
    for (const char* falsch : {"", "A", "11", "A0", "ÄB1", "A1x"}) EXPECT_FALSE(XlsxReader::ZellPosition(falsch, r, c)) << falsch;
}

// A part whose compressed stream inflates far beyond its stated size is stopped at the cap.
TEST(Xlsx, APartThatInflatesBeyondTheCapIsRefused)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Bombe.xlsx");
    QList<ZipTeil> teile = XlsxMappe().blatt("Summe").zahl("A1", "1").teile();
    // 70 MB of blanks after the sheet's start, deflated, stated as 1 kB.
    QByteArray roh = "<?xml version=\"1.0\"?><worksheet><sheetData>" + QByteArray(70 * 1024 * 1024, ' ');
    QByteArray gepackt(int(compressBound(uLong(roh.size()))), Qt::Uninitialized);
    z_stream s{};
    ASSERT_EQ(deflateInit2(&s, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    s.next_in = reinterpret_cast<Bytef*>(roh.data());
    s.avail_in = uInt(roh.size());
    s.next_out = reinterpret_cast<Bytef*>(gepackt.data());
    s.avail_out = uInt(gepackt.size());
    ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    gepackt.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    for (ZipTeil& t : teile)
        if (t.name == "xl/worksheets/sheet1.xml") t = {t.name, gepackt, 1024, true};
    ASSERT_TRUE(ZipSchreiben(datei, teile));
    QString fehler;
    EXPECT_FALSE(XlsxReader::LeseBlatt(datei, "Summe", 10, 10, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(Xlsx, ARelationshipThatLeavesTheWorkbookIsRefused)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("Weg.xlsx");
    QList<ZipTeil> teile = XlsxMappe().blatt("Summe").zahl("A1", "1").teile();
    for (ZipTeil& t : teile)
        if (t.name == "xl/_rels/workbook.xml.rels") t.inhalt.replace("worksheets/sheet1.xml", "../../etc/sheet1.xml");
    ASSERT_TRUE(ZipSchreiben(datei, teile));
    QString fehler;
    EXPECT_FALSE(XlsxReader::LeseBlatt(datei, "Summe", 10, 10, &fehler));
    EXPECT_TRUE(fehler.contains("hinaus")) << fehler.toStdString();
    EXPECT_FALSE(XlsxReader::LeseBlatt(dir.filePath("fehlt.xlsx"), "Summe", 10, 10, &fehler));
    EXPECT_TRUE(fehler.contains("gibt es nicht")) << fehler.toStdString();
}

} // namespace
