/*
 * Turns the grid files of a layout template into elements, pictures and page parameters ready for
 * drawing. load gets the path of the set from basePath, locates each file with findFile and hands
 * its grid to readParams, readElements or readPictures, which convert the cells. Positions end up
 * in tenths of a millimetre. A bad cell, row or file adds a message to errors, and reading goes on
 * with the next one.
 */
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/TemplateGrid.h"
#include "core/data/Settings.h"
#include "platform/Decimal.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace {

// The page is about 2 m at most in any unit the templates use: anything beyond is a typing error.
constexpr int kMaxTenths = 20000;
// Both limits are checked before a picture is decoded, to keep a huge one out of memory; the pixel
// limit holds for width and height each.
constexpr int kMaxPictureBytes = 32 * 1024 * 1024;
constexpr int kMaxPicturePixels = 12000;

QString leer(const QString& t) { return t.trimmed(); }

// A whole number; an empty cell or "-" is 0.
bool ganzeZahl(const QString& cell, int& out)
{
    const QString t = leer(cell);
    if (t.isEmpty() || t == "-") { out = 0; return true; }
    bool ok = false;
    out = t.toInt(&ok);
    return ok;
}

// Millimetres as a decimal (point or comma), to whole 0.1 mm cut towards zero, exactly.
bool zehntel(const QString& cell, int& out)
{
    const QString t = leer(cell);
    if (t.isEmpty() || t == "-") { out = 0; return true; }
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (!ok) return false;
    // The value is units / 10^scale: "12,37" gives units 1237 and scale 2, so teiler is 100, ganz
    // 12, the rest 37, and 120 + 370 / 100 = 123 tenths. The rest keeps the sign, so "-12,37"
    // gives -123.
    qint64 units = d.units();
    int scale = d.scale();
    // With at most 9 places left, teiler is at most 10^9 and the rest times 10 fits into 64 bits.
    for (; scale > 9; --scale) units /= 10;   // places beyond a nanometre do not matter
    qint64 teiler = 1;
    for (int i = 0; i < scale; ++i) teiler *= 10;
    const qint64 ganz = units / teiler;   // whole millimetres, then the rest
    if (ganz > kMaxTenths || ganz < -kMaxTenths) return false;
    out = int(ganz * 10 + (units % teiler) * 10 / teiler);
    return true;
}

QString sep(QString t) { return t.replace('\\', '/'); }

} // namespace

const QStringList& InvoiceTemplate::fieldNames()
{
    static const QStringList names = {
        "*Kunde Firma", "*Kunde Firmenzusatz", "*Kunde Bearbeiter", "*Kunde Abteilung", "*Kunde Strasse",
        "*Kunde PLZ/Ort", "*Kunde Fax", "*Kunde Tel", "*Kunde E-Mail", "*Kunde Kundennummer",
        "*Projekt Kundennummer", "*Verrechner Firma", "*Verrechner Firmenzusatz", "*Verrechner Bearbeiter",
        "*Verrechner Abteilung", "*Verrechner Bearbeiter Telefon", "*Verrechner Bearbeiter Fax",
        "*Verrechner Strasse", "*Verrechner PLZ/Ort", "*Verrechner Tel", "*Verrechner Fax", "*Verrechner E-Mail",
        "*Verrechner Bankbezeichnung", "*Verrechner Bankkonto", "*Verrechner MwSt-Nr", "*Projekt Auftragsnummer",
        "*Projekt Auftragslangtext", "*Projekt Auftragsdatum", "*Projekt Kostendach", "*Projekt Zahlungsziel",
        "*Rechnung Titel", "*Rechnung Datum", "*Seite"};
    return names;
}

QString InvoiceTemplate::basePath(const QString& name, const QString& sharedDir)
{
    const QString vorlagen = QDir(sharedDir).filePath("Vorlagen");
    QString pfad = sep(name.trimmed());
    // A bare file name lies directly in Vorlagen. The colon test in the second case keeps
    // "C:/Daten/A.vrl" as it is, since QDir takes a drive path for a relative one on systems
    // without drive letters.
    if (!pfad.contains('/')) pfad = vorlagen + "/" + pfad;
    else if (QDir::isRelativePath(pfad) && !(pfad.size() > 1 && pfad[1] == ':')) pfad = vorlagen + "/" + pfad;
    // Cut at the first ".vrl" whatever its case (compared without upper-casing the whole path,
    // which would change the length of some letters).
    const int p = int(pfad.indexOf(".vrl", 0, Qt::CaseInsensitive));
    // "Brief.VRL" gives the path up to and including "Brief", to which load adds each ending.
    return p < 0 ? QString() : pfad.left(p);
}

QString InvoiceTemplate::findFile(const QString& path, const QString& fallbackDir)
{
    const QFileInfo fi(path);
    if (fi.isFile()) return fi.filePath();
    // Tries the exact name first, then compares the names in the folder without regard to case,
    // which matters on file systems that tell case apart.
    auto imOrdner = [](const QDir& dir, const QString& name) -> QString {
        if (!dir.exists()) return {};
        if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
        for (const QString& e : dir.entryList(QDir::Files))
            if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
        return {};
    };
    const QDir ordner = fi.dir();
    // An existing folder settles the search: a file missing there is not looked for in
    // fallbackDir, so a namesake from elsewhere is not taken for it.
    if (ordner.exists()) return imOrdner(ordner, fi.fileName());
    // A folder of another machine (a drive letter, a share): the file of that name here.
    return fallbackDir.isEmpty() ? QString() : imOrdner(QDir(fallbackDir), fi.fileName());
}

InvoiceTemplate InvoiceTemplate::load(const QString& name) { return load(name, PfadDB); }

InvoiceTemplate InvoiceTemplate::load(const QString& name, const QString& sharedDir)
{
    InvoiceTemplate t;
    t.name = name;
    if (name.trimmed().isEmpty()) return t;
    t.base = basePath(name, sharedDir);
    if (t.base.isEmpty()) {
        t.errors << QString("\"%1\" ist keine Druckvorlage: der Name endet nicht auf \".vrl\".").arg(name);
        return t;
    }
    t.isTemplate = true;
    const QString vorlagen = QDir(sharedDir).filePath("Vorlagen");
    // Gives the path of the file read into g, or an empty text when it is missing or could not be
    // loaded; that part of the set then stays empty.
    auto lade = [&](const QString& ending, TemplateGrid& g) {
        const QString wanted = t.base + ending;
        const QString found = findFile(wanted, vorlagen);
        if (found.isEmpty()) {
            t.errors << QString("Die Datei \"%1\" der Druckvorlage fehlt.").arg(wanted);
            return QString();
        }
        return g.load(found, t.errors) ? found : QString();
    };

    TemplateGrid haupt;
    const QString hauptDatei = lade(".vrl", haupt);
    if (!hauptDatei.isEmpty()) {
        const QString n = QFileInfo(hauptDatei).fileName();
        t.readParams(haupt, n);
        t.readElements(haupt, n, t.head);
    }
    TemplateGrid bilder;
    const QString bildDatei = lade(".vr2", bilder);
    // Relative picture paths start at the folder where the ".vr2" file was found, which need not
    // be the one the name gave.
    if (!bildDatei.isEmpty()) t.readPictures(bilder, QFileInfo(bildDatei).fileName(), QFileInfo(bildDatei).path());
    TemplateGrid schluss;
    const QString schlussDatei = lade(".vr5", schluss);
    if (!schlussDatei.isEmpty()) t.readElements(schluss, QFileInfo(schlussDatei).fileName(), t.closing);
    return t;
}

void InvoiceTemplate::readParams(const TemplateGrid& g, const QString& file)
{
    TemplatePageParams p;
    p.fromTemplate = true;
    const QString font = g.cell(13, 1).trimmed();
    if (!font.isEmpty()) p.font = font;
    struct Wert { int row; int* target; int factor; const char* what; };
    const Wert werte[] = {{2, &p.posSize, 1, "Schriftgrösse der Positionen"},
                          {3, &p.top, 10, "Tabellenanfang"},
                          {4, &p.bottomMargin, 10, "unterer Rand"},
                          {5, &p.left, 10, "linker Tabellenrand"},
                          {6, &p.rightMargin, 10, "rechter Rand"}};
    // Each number stands by itself: a bad one is reported and leaves its default, while an empty
    // cell or "-" is 0 and replaces the default. Millimetres times 10 give tenths, so "25" in row
    // 5 becomes 250, and the limit there is 20000 / 10 = 2000 mm.
    for (const Wert& w : werte) {
        int v = 0;
        if (ganzeZahl(g.cell(13, w.row), v) && v >= 0 && v <= kMaxTenths / w.factor) {
            *w.target = v * w.factor;
        } else {
            errors << QString("%1, Zeile %2, Spalte 13 (%3): \"%4\" ist keine gültige ganze Zahl.")
                          .arg(file).arg(w.row).arg(w.what, g.cell(13, w.row));
        }
    }
    params = p;
}

void InvoiceTemplate::readElements(const TemplateGrid& g, const QString& file, std::vector<TemplateElement>& out)
{
    const QStringList& bekannt = fieldNames();
    QStringList unbekannt;
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString art = g.cell(0, r).trimmed();
        if (art.isEmpty()) continue;
        // Reports one bad cell. Each call is followed by continue, so the element is dropped
        // whole.
        auto fehler = [&](int col, const QString& was) {
            errors << QString("%1, Zeile %2, Spalte %3: \"%4\" ist %5; das Element wird nicht gedruckt.")
                          .arg(file).arg(r).arg(col).arg(g.cell(col, r), was);
        };
        TemplateElement e;
        e.row = r;
        int kind = 0;
        if (!ganzeZahl(art, kind)) { fehler(0, "keine ganze Zahl"); continue; }
        // 0, "-" and negative kinds switch a row off without a message; a positive kind other than
        // 2 and 3 is taken as fixed text.
        if (kind <= 0) continue;
        e.kind = kind == 2 ? TemplateElement::Field : kind == 3 ? TemplateElement::FieldInText : TemplateElement::Text;
        e.field = g.cell(2, r);
        e.pattern = g.cell(3, r);
        if (!ganzeZahl(g.cell(4, r), e.size) || e.size < 0 || e.size > 200) { fehler(4, "keine gültige Schriftgrösse"); continue; }
        const QString ausr = g.cell(6, r);
        // Any other word, or an empty cell, centres the text on x.
        e.align = ausr == "Links" ? 0 : ausr == "Rechts" ? 1 : 2;
        if (g.cell(7, r) == "Y") e.style |= PrintPreview::Bold;
        if (g.cell(8, r) == "Y") e.style |= PrintPreview::Italic;
        if (g.cell(9, r) == "Y") e.style |= PrintPreview::Underline;
        if (!zehntel(g.cell(10, r), e.y)) { fehler(10, "keine gültige Höhe in mm"); continue; }
        if (!zehntel(g.cell(11, r), e.x)) { fehler(11, "keine gültige Breite in mm"); continue; }
        int farbe = 0;
        if (!ganzeZahl(g.cell(12, r), farbe) || farbe < 0) { fehler(12, "keine gültige Farbe"); continue; }
        e.color = Settings::colorFromStored(farbe & 0xFFFFFF);
        // An unknown field is reported once per file, at the first row that uses it, and its
        // element is kept. In a fixed text this cell is the text itself, so it is not looked up.
        if (e.kind != TemplateElement::Text && !bekannt.contains(e.field) && !unbekannt.contains(e.field)) {
            unbekannt << e.field;
            errors << QString("%1, Zeile %2: das Feld \"%3\" gibt es nicht; gedruckt wird \">%3<\".").arg(file).arg(r).arg(e.field);
        }
        out.push_back(e);
    }
}

void InvoiceTemplate::readPictures(const TemplateGrid& g, const QString& file, const QString& dir)
{
    const QString vorlagen = dir;
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString roh = g.cell(0, r).trimmed();
        if (roh.isEmpty()) continue;
        TemplatePicture b;
        b.row = r;
        int y = 0, x = 0, skala = 0;
        if (!zehntel(g.cell(1, r), y) || !zehntel(g.cell(2, r), x) || !ganzeZahl(g.cell(3, r), skala) || skala < 0 ||
            skala > 10000) {
            errors << QString("%1, Zeile %2: Lage oder Grösse des Bildes \"%3\" ist keine gültige Zahl.").arg(file).arg(r).arg(roh);
            continue;
        }
        QString pfad = sep(roh);
        // A drive path is left to findFile, which takes the file of that name beside the ".vr2"
        // file when the drive's folder does not exist here.
        if (QDir::isRelativePath(pfad) && !(pfad.size() > 1 && pfad[1] == ':')) pfad = QDir(dir).filePath(pfad);
        b.path = findFile(pfad, vorlagen);
        if (b.path.isEmpty()) {
            errors << QString("%1, Zeile %2: das Bild \"%3\" fehlt.").arg(file).arg(r).arg(roh);
            continue;
        }
        QImageReader leser(b.path);
        // Asks for the dimensions without decoding. A format that does not tell them gives an
        // invalid size, and then only the limit on the file size applies.
        const QSize s = leser.size();
        if (QFileInfo(b.path).size() > kMaxPictureBytes || (s.isValid() && (s.width() > kMaxPicturePixels ||
                                                                             s.height() > kMaxPicturePixels))) {
            errors << QString("%1, Zeile %2: das Bild \"%3\" ist zu gross.").arg(file).arg(r).arg(roh);
            continue;
        }
        b.image = leser.read();
        if (b.image.isNull()) {
            errors << QString("%1, Zeile %2: \"%3\" ist kein lesbares Bild.").arg(file).arg(r).arg(roh);
            continue;
        }
        // The picture at 96 pixels per inch, scaled: scale * (pixels / 96 * 254) / 100, cut.
        const qint64 w = qint64(skala) * b.image.width() * 254 / 9600;
        // With skala 100, 96 pixels give 100 * 96 * 254 / 9600 = 254, which is 25.4 mm or one
        // inch. The product needs 64 bits: 10000 * 12000 * 254 is beyond the range of int.
        const qint64 h = qint64(skala) * b.image.height() * 254 / 9600;
        b.box = QRect(x, y, int(w), int(h));
        pictures.push_back(b);
    }
}
