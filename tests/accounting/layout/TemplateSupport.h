#pragma once
// Template files for the tests: a shared data folder with "Vorlagen", files written as the users'
// tools write them (Windows-1252, CR LF), and a small main template with a known geometry.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QStringDecoder>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace vorlagen {

// Latin-1 bytes: the test texts hold only letters that Windows-1252 writes the same way.
inline void schreibe(const QString& pfad, const QStringList& zeilen, bool bom = false)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (bom) f.write("\xEF\xBB\xBF" + zeilen.join("\r\n").toUtf8() + "\r\n");
    else f.write(zeilen.join("\r\n").toLatin1() + "\r\n");
}

// One element row: kind, text or field, pattern, size, alignment, bold, y, x (mm), colour.
inline QStringList element(int row, const QString& art, const QString& text, const QString& muster, int groesse,
                           const QString& ausr, const QString& fett, const QString& y, const QString& x,
                           const QString& farbe = "0")
{
    QStringList l;
    auto zelle = [&](int c, const QString& t) { if (!t.isEmpty()) l << QString("%1,%2,%3").arg(c).arg(row).arg(t); };
    zelle(0, art);
    zelle(2, text);
    zelle(3, muster);
    zelle(4, QString::number(groesse));
    zelle(6, ausr);
    zelle(7, fett);
    zelle(10, y);
    zelle(11, x);
    zelle(12, farbe);
    return l;
}

// A shared folder with a template set "Test.vrl": font Arial, positions at 9 pt, the table from
// `top` mm, bottom margin 22 mm, left edge 20 mm, right margin 15 mm; the title, the date, the
// customer and the page number as elements; a closing element with the payment term.
struct Ordner {
    QTemporaryDir tmp;
    QString vorlagen() const { return tmp.filePath("Vorlagen"); }
    QString datei(const QString& n) const { return vorlagen() + "/" + n; }

    void testVorlage(int top = 50, bool mitBild = false)
    {
        QStringList vrl = {"14,8", "cw\t0,40", "0,0,Art", "13,0,Seite", "13,1,Arial", "13,2,9",
                           QString("13,3,%1").arg(top), "13,4,22", "13,5,20", "13,6,15"};
        vrl << element(1, "2", "*Rechnung Titel", "", 12, "Links", "Y", "20", "20", "255");
        vrl << element(2, "2", "*Rechnung Datum", "", 9, "Rechts", "", "20", "190");
        vrl << element(3, "2", "*Kunde Firma", "", 10, "Links", "", "30", "118");
        vrl << element(4, "3", "*Seite", "Seite %", 8, "Mitte", "", "285", "105");
        vrl << element(5, "0", "nicht gedruckt", "", 8, "Links", "", "40", "20");
        vrl << element(6, "", "auch nicht", "", 8, "Links", "", "40", "20");
        vrl << element(7, "1", "Fester Text", "", 8, "Links", "", "40", "20");
        schreibe(datei("Test.vrl"), vrl);
        QStringList vr2 = {"4,2", "0,0,Bild"};
        if (mitBild) {
            QImage bild(300, 100, QImage::Format_RGB32);
            bild.fill(Qt::blue);
            ASSERT_TRUE(bild.save(datei("Logo.bmp"), "BMP"));
            vr2 << "0,1,Logo.bmp" << "1,1,10" << "2,1,150" << "3,1,100";
        }
        schreibe(datei("Test.vr2"), vr2);
        QStringList vr5 = {"13,2"};
        vr5 << element(1, "3", "*Projekt Zahlungsziel", "Zahlbar innert % Tagen.", 9, "Links", "", "252", "20");
        schreibe(datei("Test.vr5"), vr5);
    }
};

} // namespace vorlagen
