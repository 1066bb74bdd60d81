#pragma once
// An invoice layout template as the renderer draws it: the set of grid files ".vrl" (page
// parameters and the elements of every page), ".vr2" (pictures of every page) and ".vr5"
// (elements drawn once after the totals), found by the template's name in the shared data
// folder's "Vorlagen" or at the path the name gives. Files ending in ".vr3" or ".vr4" may lie
// beside them and are not read.
//
// Everything wrong with a set (a missing file or picture, a broken line, a number that is none,
// an unknown field) is collected in `errors` in German and the rest of the set is still used:
// an invoice never leaves without its address because an unrelated line of its template broke.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtCore/QRect>
#include <vector>

class TemplateGrid;

// One text of a template: a fixed text, a field, or a text with a field in place of its "%".
struct TemplateElement {
    enum Kind { Text = 1, Field = 2, FieldInText = 3 };
    int row = 0;            // row in its file, for messages
    int kind = Text;
    QString field;          // the field name, or the text itself for fixed texts
    QString pattern;        // kind 3: the text around the field ("%" marks its place)
    int size = 0;           // points
    int align = 2;          // 0 text starts at x, 1 text ends at x, 2 centred on x
    int style = 0;          // PrintPreview::Style bits
    int y = 0;              // top edge, 0.1 mm
    int x = 0;              // 0.1 mm, meaning by align
    QColor color = Qt::black;
};

struct TemplatePicture {
    int row = 0;
    QString path;           // the file as found
    QImage image;
    QRect box;              // 0.1 mm: the picture at 96 pixels per inch, scaled
};

// Column 13 of rows 1 to 6 of the main file.
struct TemplatePageParams {
    QString font = "Arial";
    int posSize = 10;       // points, position table
    int top = 1000;         // 0.1 mm: table top
    int bottomMargin = 300; // 0.1 mm
    int left = 250;         // 0.1 mm: left edge of the table
    int rightMargin = 150;  // 0.1 mm
    bool fromTemplate = false;   // false: these defaults, the main file gave none
};

class InvoiceTemplate {
public:
    // Reads the set named `name` (a file name in sharedDir + "/Vorlagen", or a path). An empty
    // name reads nothing and gives no error: such an invoice is drawn as an empty page.
    static InvoiceTemplate load(const QString& name, const QString& sharedDir);
    // The same in the program's shared data folder (PfadDB).
    static InvoiceTemplate load(const QString& name);

    // The path of the set without its ending: up to the first ".vrl" in any case; empty when the
    // name holds none. Backslashes are folder separators; a relative path lies below "Vorlagen".
    static QString basePath(const QString& name, const QString& sharedDir);
    // An existing file for `path`: the path itself, a file of the same name in another case, or,
    // when its folder does not exist here (a path of another machine), the file of that name in
    // `fallbackDir`. Empty when there is none.
    static QString findFile(const QString& path, const QString& fallbackDir);

    // The field names a template may use ("*Kunde Firma", ...).
    static const QStringList& fieldNames();

    QString name;
    QString base;
    bool isTemplate = false;     // the name holds ".vrl"
    TemplatePageParams params;
    std::vector<TemplateElement> head;       // ".vrl"
    std::vector<TemplatePicture> pictures;   // ".vr2"
    std::vector<TemplateElement> closing;    // ".vr5"
    QStringList errors;

private:
    void readElements(const TemplateGrid& g, const QString& file, std::vector<TemplateElement>& out);
    void readParams(const TemplateGrid& g, const QString& file);
    void readPictures(const TemplateGrid& g, const QString& file, const QString& dir);
};
