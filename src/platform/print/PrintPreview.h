#pragma once
// The print preview component: a document of pages in 0.1 mm units measured from the paper's
// top-left corner, drawn on a canvas, shown on screen and sent to a printer or a PDF file.
//
// Drawing: between beginDoc() and endDoc() (or beginEdit(n) and endEdit()) canvas() is a painter
// whose units are 0.1 mm. Texts should be drawn with drawText(), which places a text by the
// top-left corner of its cell, uses the canvas font set in points and keeps a log of what was
// drawn where (textLog()), so that prints can be checked in tests.
//
// With directPrint on, every page goes to the printer as soon as it is complete and none is kept.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPageLayout>
#include <QtWidgets/QAbstractScrollArea>
#include <functional>
#include <memory>
#include <optional>

class QPicture;
class QPrinter;
class QImage;

class PrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Font style bits of the canvas font.
    enum Style : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    enum class ZoomMode { Custom, WholePage, PageHeight, PageWidth };

    struct DrawnText {
        int page = 0;       // 1-based page the text stands on
        QRect rect;         // text cell in 0.1 mm (left, top, measured width, height)
        QString text;
        QString family;     // family asked for (before substitution)
        double pointSize = 0;
        int style = 0;
        QRect clip;         // for clipped texts: the visible area
        QColor color = Qt::black;
    };

    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit PrintPreview(QWidget* parent = nullptr);
    ~PrintPreview() override;

    // ---- paper and printer
    void setPrinter(QPrinter* printer);          // not owned; printable area and direct printing
    // The printer asked for when it is first needed (a printer object loads the print system,
    // which a preview that is never used should not pay for); the printer is not owned.
    void setPrinterSource(std::function<QPrinter*()> source);
    QPrinter* printer() const;
    void setOrientation(QPageLayout::Orientation o);
    QPageLayout::Orientation orientation() const { return m_orientation; }
    int paperWidth() const;                      // A4 in the orientation, 0.1 mm
    int paperHeight() const;
    // The printer's printable area in 0.1 mm, in the current orientation.
    QRect printableArea() const;
    // Tests and special cases: a fixed printable area instead of the printer's (nullopt: printer's).
    void setPrintableAreaOverride(std::optional<QRect> area) { m_areaOverride = area; }
    void setTitle(const QString& t) { m_title = t; }  // name of the job in the printer queue
    QString title() const { return m_title; }

    // ---- document
    void beginDoc();
    void newPage();
    void endDoc();
    bool beginEdit(int page);                    // false when there is no such page
    void endEdit();
    void clear();
    // Drops the document being drawn after a failure; a direct print job is aborted, not finished.
    void abortDoc();
    bool isDrawing() const { return m_painter != nullptr; }
    int totalPages() const { return int(m_pages.size()); }
    // The page being drawn (1-based); 0 outside drawing.
    int drawingPage() const { return m_drawingPage; }
    void setDirectPrint(bool on) { m_direct = on; }
    bool directPrint() const { return m_direct; }
    // Pages completed in the current document (in direct printing: pages sent to the printer).
    int finishedPages() const { return m_finished; }
    // True when the last direct print could not start its job on the printer (no page was sent).
    bool directPrintFailed() const { return m_directFailed; }
    bool busy() const { return m_busy || m_painter != nullptr; }

    // ---- canvas
    QPainter* canvas() const;
    // The canvas font, size in points; style is a set of Style bits. Applied to canvas() as well.
    void setCanvasFont(const QString& family, double pointSize, int style);
    QString fontFamily() const { return m_family; }
    double fontSize() const { return m_pointSize; }
    int fontStyle() const { return m_style; }
    void setPenColor(const QColor& c);
    QColor penColor() const { return m_penColor; }
    // Colour of the texts drawn from now on; black at the beginning of every document.
    void setTextColor(const QColor& c) { m_textColor = c; }
    QColor textColor() const { return m_textColor; }
    // A QFont of the given family and size in points, for the canvas's units (0.1 mm).
    static QFont unitFont(const QString& family, double pointSize, int style);
    // Width and height of a text in the canvas font, in 0.1 mm (the face actually used).
    int textWidth(const QString& text) const;
    int textHeight() const;
    // Draws a text with its cell's top-left corner at (x, y); clip (when valid) limits it.
    void drawText(int x, int y, const QString& text);
    // As drawText, but only the part inside clip shows (nothing when clip is empty).
    void drawTextClipped(int x, int y, const QString& text, const QRect& clip);
    // A line in the current pen colour, 0.1 mm wide.
    void drawLine(int x1, int y1, int x2, int y2);
    // A picture scaled into the target rectangle.
    void drawImage(const QRect& target, const QImage& image);
    // A rectangle filled with a colour (solid or a pattern), without a border.
    void fillRect(const QRect& r, const QColor& color, Qt::BrushStyle style = Qt::SolidPattern);

    struct DrawnLine { int page; QLine line; QColor color; };
    struct DrawnImage { int page; QRect rect; };
    struct DrawnRect { int page; QRect rect; QColor color; Qt::BrushStyle style; };
    // What was drawn where, since the document began (kept also in direct printing).
    const QList<DrawnText>& textLog() const { return m_log; }
    const QList<DrawnLine>& lineLog() const { return m_lines; }
    const QList<DrawnImage>& imageLog() const { return m_images; }
    const QList<DrawnRect>& rectLog() const { return m_rects; }
    QStringList textsOnPage(int page) const;
    void clearTextLog() { m_log.clear(); m_lines.clear(); m_images.clear(); m_rects.clear(); }

    // ---- output
    // Prints pages from..to (clamped to the pages that exist); returns the number of pages sent,
    // -1 when the printer could not start the job.
    int print(QPrinter& printer, int from, int to);
    bool saveAsPdf(const QString& fileName);
    // A finished page kept in a file of its own, and put back from it (false when the page or
    // the file does not exist or cannot be read).
    bool savePage(int page, const QString& fileName) const;
    bool loadPage(int page, const QString& fileName);
    // Draws page n (1-based) with the given scale (device pixels per 0.1 mm) at the painter's origin.
    void renderPage(QPainter& p, int page, double scale) const;

    // ---- view
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    int zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(int percent);
    void setZoomMode(ZoomMode m);
    bool zoomIn();                               // +10 % below 400 %
    bool zoomOut();                              // -10 % from 20 % on
    void setAnnotations(bool on) { m_annotations = on; viewport()->update(); }
    bool annotations() const { return m_annotations; }
    // Screen pixels per 0.1 mm at the current zoom.
    double screenScale() const;
    int screenToUnits(int pixels) const;
    int unitsToScreen(int units) const;

signals:
    void changed();                              // new document, pages added, another page shown

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void openPainter(std::shared_ptr<QPicture> pic);
    void closePainter();
    void finishPage();
    void applyCanvasState();
    void updateView();
    int fitZoom(ZoomMode m) const;
    QFont fineFont() const;
    // The canvas font in the fine unit, its key and metrics (made again when the font changes).
    void ensureFine() const;
    void textAt(int x, int y, const QString& text, const QRect* clip);
    // The width of a text in the fine unit, measured once per font and text.
    qreal fineAdvance(const QString& text) const;
    // Texts in a row are drawn in one painter state scaled to the fine unit; a line, a
    // rectangle, a picture or canvas() ends it. The recorded page stays far smaller than with a
    // saved and restored state for every text.
    void enterTextMode();
    void leaveTextMode() const;

    mutable QPrinter* m_printer = nullptr;
    std::function<QPrinter*()> m_printerSource;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    std::optional<QRect> m_areaOverride;
    QString m_title;

    // A page is the picture drawn with it and, on top, one picture for each later edit (the
    // footers drawn into every page at the end): an edit never plays the page again to add to it.
    using Page = QList<std::shared_ptr<QPicture>>;
    QList<Page> m_pages;
    std::shared_ptr<QPicture> m_picture;         // page or edit being drawn
    std::unique_ptr<QPainter> m_painter;
    int m_drawingPage = 0;
    int m_editing = 0;                           // page being edited, 0 when none
    bool m_direct = false;
    bool m_directFailed = false;
    int m_finished = 0;
    bool m_busy = false;
    std::unique_ptr<QPainter> m_printPainter;    // direct printing
    mutable QHash<QString, qreal> m_advances;    // font key + text -> fine width

    mutable bool m_fineValid = false;
    mutable QFont m_fine;
    mutable QString m_fineKey;
    mutable qreal m_fineAscent = 0;
    mutable qreal m_fineHeight = 0;
    mutable bool m_textMode = false;
    mutable bool m_canvasPending = false;        // canvas font or pen changed while in text mode
    QString m_modeFontKey;                       // font and colour set in the text mode
    QColor m_modeColor;

    QString m_family = "Arial";
    double m_pointSize = 10;
    int m_style = 0;
    QColor m_penColor = Qt::black;
    QColor m_textColor = Qt::black;

    QList<DrawnText> m_log;
    QList<DrawnLine> m_lines;
    QList<DrawnImage> m_images;
    QList<DrawnRect> m_rects;

    int m_current = 0;
    int m_zoom = 100;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    bool m_annotations = true;
};
