/*
 * Records pages as QPictures in tenths of a millimetre and plays them back onto the screen, a
 * printer or a PDF. beginDoc opens a painter on a fresh picture, newPage closes one page and opens
 * the next, endDoc closes the last; finishPage keeps the finished picture or, in direct printing,
 * plays it to the printer at once. beginEdit and endEdit record a further layer over a kept page.
 * Text drawing leaves the painter in a ten times finer scale, so drawing in page units has to call
 * leaveTextMode first. print and saveAsPdf refuse to run while a painter is open.
 */
#include "platform/print/PrintPreview.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QtMath>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QPicture>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QScrollBar>

namespace {
constexpr int kA4Short = 2100;
constexpr int kA4Long = 2970;
constexpr double kUnitsPerInch = 254.0;
// One point is 254 / 72, about 3.53 units, so a 10 pt font is 35.28 units high.
constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;
// Texts are laid out in a ten times finer unit, so that font sizes in points keep their exact
// size instead of being rounded to whole tenths of a millimetre.
constexpr int kFine = 10;
constexpr int kPdfResolution = 1200;
constexpr int kViewMargin = 10;   // pixels around the page on screen

// Plays a recorded page with `scale` device pixels per 0.1 mm. A picture scales itself by the
// ratio of the target's resolution to its own on playback; that is undone here, so that the
// page's units map exactly onto the device.
void playPage(QPainter& p, const QPicture& pic, double scale)
{
    // Example: a picture of 96 dpi on a 600 dpi printer would be enlarged 6.25 times on playback.
    // sx is 96 / 600 = 0.16, which cancels that and leaves just the caller's scale.
    const QPaintDevice* dev = p.device();
    const double sx = dev && dev->logicalDpiX() > 0 ? double(pic.logicalDpiX()) / dev->logicalDpiX() : 1.0;
    const double sy = dev && dev->logicalDpiY() > 0 ? double(pic.logicalDpiY()) / dev->logicalDpiY() : 1.0;
    p.save();
    p.scale(scale * sx, scale * sy);
    p.drawPicture(0, 0, pic);
    p.restore();
}
}

PrintPreview::PrintPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("PP1");
    // The viewport fills the area around the sheet from its palette, so paintEvent has to draw
    // just the sheet and its shadow.
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x87, 0xCE, 0xEB));   // sky blue
    viewport()->setPalette(pal);
}

PrintPreview::~PrintPreview()
{
    // The painter still writes into m_picture, so its saved state is restored and it is ended
    // before the picture goes.
    leaveTextMode();
    m_painter.reset();
    m_printPainter.reset();
}

void PrintPreview::setPrinter(QPrinter* printer)
{
    // The two setters displace each other: a printer set here drops the source, and a new source
    // forgets the printer fetched so far.
    m_printer = printer;
    m_printerSource = nullptr;
}

void PrintPreview::setPrinterSource(std::function<QPrinter*()> source)
{
    m_printer = nullptr;
    m_printerSource = std::move(source);
}

QPrinter* PrintPreview::printer() const
{
    // The result is cached in m_printer. A source that returns null is asked again at the next
    // call.
    if (!m_printer && m_printerSource) m_printer = m_printerSource();
    return m_printer;
}

void PrintPreview::setOrientation(QPageLayout::Orientation o) { m_orientation = o; }

int PrintPreview::paperWidth() const { return m_orientation == QPageLayout::Portrait ? kA4Short : kA4Long; }
int PrintPreview::paperHeight() const { return m_orientation == QPageLayout::Portrait ? kA4Long : kA4Short; }

QRect PrintPreview::printableArea() const
{
    if (m_areaOverride) return *m_areaOverride;
    const QRect paper(0, 0, paperWidth(), paperHeight());
    if (!printer()) return paper;
    // A copy of the layout is turned to the preview's orientation, so the margins fit it and the
    // printer's own settings stay untouched.
    QPageLayout l = m_printer->pageLayout();
    l.setOrientation(m_orientation);
    l.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = l.minimumMargins();
    // Margins are rounded up so that the area never reaches into the unprintable border: 4.23 mm
    // is 42.3 units and becomes 43.
    return QRect(QPoint(qCeil(m.left() * 10), qCeil(m.top() * 10)),
                 QPoint(paperWidth() - qCeil(m.right() * 10), paperHeight() - qCeil(m.bottom() * 10)));
}

// ---------------------------------------------------------------- document

void PrintPreview::beginDoc()
{
    // clear() emits changed with no pages left, so listeners see an empty document before the new
    // one arrives, even if both have the same number of pages.
    clear();
    clearTextLog();
    m_finished = 0;
    m_textColor = Qt::black;
    // In direct printing failure is assumed until begin() succeeds, so a missing printer counts as
    // a failure too. Recording and logging go on regardless, but finishPage then has nowhere to
    // play the pages.
    m_directFailed = m_direct;
    if (m_direct && printer()) {
        // Full page mode puts the origin at the paper's corner, where the page units start,
        // instead of at the printable area.
        m_printer->setFullPage(true);
        m_printer->setPageOrientation(m_orientation);
        m_printer->setDocName(m_title);
        m_printPainter = std::make_unique<QPainter>();
        if (m_printPainter->begin(m_printer)) m_directFailed = false;
        else m_printPainter.reset();
    }
    m_drawingPage = 1;
    openPainter(std::make_shared<QPicture>());
}

void PrintPreview::newPage()
{
    // Ignored during an edit, which must be closed with endEdit; finishing it here would add the
    // layer as a page of its own.
    if (!m_painter || m_editing) return;
    finishPage();
    // The sheet is advanced after the old page was played and only when another follows, so no
    // blank sheet comes out at the end.
    if (m_direct && m_printPainter) m_printer->newPage();
    ++m_drawingPage;
    openPainter(std::make_shared<QPicture>());
}

void PrintPreview::endDoc()
{
    if (!m_painter || m_editing) return;
    finishPage();
    m_drawingPage = 0;
    if (m_printPainter) {
        m_printPainter->end();
        m_printPainter.reset();
    }
    // Stays 0 after direct printing, which keeps no pages to show.
    if (!m_pages.isEmpty() && m_current == 0) m_current = 1;
    // The orientation may have changed since the last fit, and setOrientation does not refit by
    // itself.
    if (m_zoomMode != ZoomMode::Custom) m_zoom = fitZoom(m_zoomMode);
    updateView();
    emit changed();
}

void PrintPreview::finishPage()
{
    // The painter must be ended first; until then the recording is not complete and cannot be
    // played.
    closePainter();
    ++m_finished;
    if (m_direct) {
        if (m_printPainter) {
            // The scale is printer dots per unit, at 600 dpi 600 / 254 = 2.36.
            playPage(*m_printPainter, *m_picture, m_printer->resolution() / kUnitsPerInch);
        }
    } else {
        m_pages << Page{m_picture};
    }
    m_picture.reset();
}

bool PrintPreview::beginEdit(int page)
{
    // An edit needs a kept page and no open painter, so it is refused within a document and after
    // direct printing.
    if (m_painter || page < 1 || page > totalPages()) return false;
    m_editing = page;
    m_drawingPage = page;
    openPainter(std::make_shared<QPicture>());
    return true;
}

void PrintPreview::endEdit()
{
    if (!m_editing || !m_painter) return;
    closePainter();
    // The edit goes on top of the page's earlier pictures, which are left as they are.
    m_pages[m_editing - 1] << m_picture;
    m_picture.reset();
    m_editing = 0;
    m_drawingPage = 0;
    viewport()->update();
    emit changed();
}

void PrintPreview::clear()
{
    leaveTextMode();
    m_painter.reset();
    m_picture.reset();
    // Ends an open direct job normally, so pages already played to it may still print; abortDoc
    // cancels the job before it comes here. The drawing logs and m_finished are not reset here.
    if (m_printPainter) { m_printPainter->end(); m_printPainter.reset(); }
    m_textMode = false;
    m_pages.clear();
    m_editing = 0;
    m_drawingPage = 0;
    m_current = 0;
    updateView();
    emit changed();
}

void PrintPreview::abortDoc()
{
    leaveTextMode();
    m_painter.reset();
    m_picture.reset();
    if (m_printPainter) {
        // abort() has to come before end(), which would otherwise complete the job. The painter is
        // gone by the time clear() runs, so it is not ended twice.
        m_printer->abort();
        m_printPainter->end();
        m_printPainter.reset();
    }
    clear();
}

void PrintPreview::openPainter(std::shared_ptr<QPicture> pic)
{
    // The previous painter must already be closed, because this assignment can free the picture it
    // draws into.
    m_picture = std::move(pic);
    // A new painter has no saved state. A text mode flag left over would make leaveTextMode
    // restore a state that was never saved.
    m_textMode = false;
    m_canvasPending = false;
    m_painter = std::make_unique<QPainter>(m_picture.get());
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    applyCanvasState();
}

void PrintPreview::closePainter()
{
    // Takes back the save() of the text mode, so that saves and restores in the recording balance.
    leaveTextMode();
    if (m_painter) m_painter->end();
    m_painter.reset();
}

// ---------------------------------------------------------------- canvas

QFont PrintPreview::unitFont(const QString& family, double pointSize, int style)
{
    QFont f(family);
    // The pixel size is in page units, here whole ones: 10 pt gives 35.28 and becomes 35. At least
    // 1, since a pixel size of 0 is not valid.
    f.setPixelSize(qMax(1, qRound(pointSize * kUnitsPerPoint)));
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    f.setStrikeOut(style & StrikeOut);
    // Hinting would fit glyphs to the pixel grid of one resolution; without it, and without
    // kerning, text keeps its proportions between screen and printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont PrintPreview::fineFont() const
{
    QFont f = unitFont(m_family, m_pointSize, m_style);
    // Replaces the rounded size from unitFont: 10 pt becomes 353 fine units, that is 35.3 units
    // instead of 35.
    f.setPixelSize(qMax(1, qRound(m_pointSize * kUnitsPerPoint * kFine)));
    return f;
}

void PrintPreview::applyCanvasState()
{
    // Without a painter the values just wait in the members; openPainter applies them to the next
    // one.
    if (!m_painter) return;
    // In the text mode the painter's state is the texts'; the canvas state follows when it ends.
    if (m_textMode) {
        m_canvasPending = true;
        return;
    }
    m_painter->setFont(unitFont(m_family, m_pointSize, m_style));
    m_painter->setPen(QPen(m_penColor, 1));
}

void PrintPreview::setCanvasFont(const QString& family, double pointSize, int style)
{
    // Unchanged values are skipped only while the fine metrics are valid; otherwise the call goes
    // through, which does no harm.
    if (m_fineValid && family == m_family && pointSize == m_pointSize && style == m_style) return;
    m_fineValid = false;
    m_family = family;
    m_pointSize = pointSize;
    m_style = style;
    applyCanvasState();
}

void PrintPreview::setPenColor(const QColor& c)
{
    if (c == m_penColor) return;
    m_penColor = c;
    applyCanvasState();
}

void PrintPreview::ensureFine() const
{
    if (m_fineValid) return;
    m_fine = fineFont();
    // The separators keep the fields apart: without them size 1 with style 11 and size 11 with
    // style 1 would both end in "111" and share cached widths.
    m_fineKey = m_family + QChar(1) + QString::number(m_pointSize) + QChar(1) + QString::number(m_style);
    const QFontMetricsF fm(m_fine);
    m_fineAscent = fm.ascent();
    m_fineHeight = fm.height();
    m_fineValid = true;
}

qreal PrintPreview::fineAdvance(const QString& text) const
{
    // Reports draw the same few labels and figures on every page; shaping them is the costly part.
    ensureFine();
    // Keeps a long run from growing the cache without bound. Dropped widths are simply measured
    // again.
    if (m_advances.size() > 50000) m_advances.clear();
    const QString key = m_fineKey + QChar(0) + text;
    auto it = m_advances.constFind(key);
    if (it != m_advances.cend()) return *it;
    const qreal w = QFontMetricsF(m_fine).horizontalAdvance(text);
    m_advances.insert(key, w);
    return w;
}

int PrintPreview::textWidth(const QString& text) const
{
    // Rounded once, after measuring in fine units: 1234.6 becomes 123.
    return qRound(fineAdvance(text) / kFine);
}

int PrintPreview::textHeight() const
{
    ensureFine();
    return qRound(m_fineHeight / kFine);
}

QPainter* PrintPreview::canvas() const
{
    // The caller expects units of 0.1 mm, so the fine scale is undone first. Fetch the painter
    // anew after drawText, which switches it back to the fine scale; it is null outside drawing.
    leaveTextMode();
    return m_painter.get();
}

void PrintPreview::enterTextMode()
{
    if (m_textMode) return;
    m_painter->save();
    m_painter->scale(1.0 / kFine, 1.0 / kFine);
    m_textMode = true;
    // The saved state still carries the canvas font and pen, so both markers are emptied to make
    // the first text set its own.
    m_modeFontKey.clear();
    m_modeColor = QColor();
}

void PrintPreview::leaveTextMode() const
{
    if (!m_textMode) return;
    // Must be cleared before applyCanvasState is called below, or that would put the change off
    // again.
    m_textMode = false;
    if (!m_painter) return;
    // Brings back the font and pen from before the texts. If a setter was called meanwhile they
    // are outdated, and the pending flag has them applied now.
    m_painter->restore();
    if (m_canvasPending) {
        m_canvasPending = false;
        const_cast<PrintPreview*>(this)->applyCanvasState();
    }
}

void PrintPreview::drawText(int x, int y, const QString& text) { textAt(x, y, text, nullptr); }

void PrintPreview::drawTextClipped(int x, int y, const QString& text, const QRect& clip)
{
    if (clip.isEmpty()) return;
    textAt(x, y, text, &clip);
}

void PrintPreview::textAt(int x, int y, const QString& text, const QRect* clip)
{
    if (!m_painter) return;
    ensureFine();
    if (clip) {
        // A clipped text gets a saved state of its own, so that the clip does not reach later
        // drawing. The clip is set before the scaling because it is given in page units.
        leaveTextMode();
        m_painter->save();
        m_painter->setClipRect(*clip, Qt::IntersectClip);
        m_painter->translate(x, y);
        m_painter->scale(1.0 / kFine, 1.0 / kFine);
        m_painter->setFont(m_fine);
        m_painter->setPen(m_textColor);   // whatever the pen of the rules
        m_painter->drawText(QPointF(0, m_fineAscent), text);
        m_painter->restore();
    } else {
        enterTextMode();
        if (m_modeFontKey != m_fineKey) {
            m_painter->setFont(m_fine);
            m_modeFontKey = m_fineKey;
        }
        // The second test covers a text colour that is itself invalid: it equals the emptied
        // marker, and the pen would otherwise not be set.
        if (m_modeColor != m_textColor || !m_modeColor.isValid()) {
            m_painter->setPen(m_textColor);
            m_modeColor = m_textColor;
        }
        // Painters place text by its baseline, callers by the top of the cell, so the ascent is
        // added: y = 500 becomes 5000 plus the ascent in fine units.
        m_painter->drawText(QPointF(qreal(x) * kFine, qreal(y) * kFine + m_fineAscent), text);
    }
    DrawnText d;
    d.page = m_drawingPage;
    // The whole cell is logged even if the clip hides part of it; the clip is kept separately.
    d.rect = QRect(x, y, qRound(fineAdvance(text) / kFine), qRound(m_fineHeight / kFine));
    d.text = text;
    d.family = m_family;
    d.pointSize = m_pointSize;
    d.style = m_style;
    if (clip) d.clip = *clip;
    d.color = m_textColor;
    m_log << d;
}

void PrintPreview::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_painter) return;
    // In the fine scale a line to x = 2000 would end at 200.
    leaveTextMode();
    m_painter->drawLine(x1, y1, x2, y2);
    m_lines << DrawnLine{m_drawingPage, QLine(x1, y1, x2, y2), m_penColor};
}

void PrintPreview::fillRect(const QRect& r, const QColor& color, Qt::BrushStyle style)
{
    if (!m_painter) return;
    leaveTextMode();
    m_painter->fillRect(r, QBrush(color, style));
    m_rects << DrawnRect{m_drawingPage, r, color, style};
}

void PrintPreview::drawImage(const QRect& target, const QImage& image)
{
    if (!m_painter || image.isNull()) return;
    leaveTextMode();
    m_painter->drawImage(target, image);
    m_images << DrawnImage{m_drawingPage, target};
}

QStringList PrintPreview::textsOnPage(int page) const
{
    QStringList l;
    for (const DrawnText& d : m_log)
        if (d.page == page) l << d.text;
    return l;
}

// ---------------------------------------------------------------- output

void PrintPreview::renderPage(QPainter& p, int page, double scale) const
{
    if (page < 1 || page > totalPages()) return;
    // In the order of recording, so that later edits cover the page below them.
    for (const std::shared_ptr<QPicture>& pic : m_pages[page - 1]) playPage(p, *pic, scale);
}

int PrintPreview::print(QPrinter& printer, int from, int to)
{
    // A request for 0 to 99 in a document of three pages becomes 1 to 3; an empty document gives
    // from > to and returns 0.
    from = qMax(1, from);
    to = qMin(totalPages(), to);
    if (m_busy || m_painter || from > to) return 0;
    m_busy = true;
    printer.setFullPage(true);
    printer.setPageOrientation(m_orientation);
    printer.setDocName(m_title);
    QPainter p;
    int sent = 0;
    if (p.begin(&printer)) {
        const double scale = printer.resolution() / kUnitsPerInch;
        for (int n = from; n <= to; ++n) {
            if (n > from) printer.newPage();
            renderPage(p, n, scale);
            ++sent;
        }
        p.end();
    } else {
        sent = -1;
    }
    m_busy = false;
    return sent;
}

bool PrintPreview::saveAsPdf(const QString& fileName)
{
    if (m_busy || m_painter || m_pages.isEmpty()) return false;
    m_busy = true;
    bool ok = false;
    {
        // The inner block closes the writer, and with it the file, before the preview stops being
        // busy.
        QPdfWriter w(fileName);
        w.setTitle(m_title);
        w.setCreator(QCoreApplication::applicationName());
        w.setResolution(kPdfResolution);
        // Zero margins put the origin at the paper's corner, as with full page mode on a printer.
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_orientation, QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (p.begin(&w)) {
            const double scale = kPdfResolution / kUnitsPerInch;
            for (int n = 1; n <= totalPages(); ++n) {
                if (n > 1) w.newPage();
                renderPage(p, n, scale);
            }
            ok = p.end();
        }
    }
    m_busy = false;
    return ok;
}

bool PrintPreview::savePage(int page, const QString& fileName) const
{
    if (page < 1 || page > totalPages()) return false;
    const Page& seite = m_pages[page - 1];
    if (seite.size() == 1) return seite.front()->save(fileName);
    // One picture in the file: the edits are played onto the page once, here.
    QPicture eins;
    QPainter p(&eins);
    // No playPage here: source and target are both pictures, so there is no device resolution to
    // correct for.
    for (const std::shared_ptr<QPicture>& pic : seite) p.drawPicture(0, 0, *pic);
    p.end();
    return eins.save(fileName);
}

bool PrintPreview::loadPage(int page, const QString& fileName)
{
    if (m_painter || page < 1 || page > totalPages()) return false;
    auto pic = std::make_shared<QPicture>();
    // Loaded into a new picture first, so a failure leaves the page as it was. On success the one
    // picture replaces the page together with its edits.
    if (!pic->load(fileName)) return false;
    m_pages[page - 1] = Page{pic};
    viewport()->update();
    return true;
}

// ---------------------------------------------------------------- view

void PrintPreview::setCurrentPage(int page)
{
    if (m_pages.isEmpty()) return;
    page = qBound(1, page, totalPages());
    if (page == m_current) return;
    m_current = page;
    updateView();
    emit changed();
}

double PrintPreview::screenScale() const
{
    // At 96 dpi and 100 % a unit is 0.378 pixels, which makes a portrait sheet 794 pixels wide.
    return logicalDpiX() / kUnitsPerInch * m_zoom / 100.0;
}

int PrintPreview::screenToUnits(int pixels) const { return qRound(pixels / screenScale()); }
int PrintPreview::unitsToScreen(int units) const { return qRound(units * screenScale()); }

void PrintPreview::setZoom(int percent)
{
    m_zoomMode = ZoomMode::Custom;
    // The extra 10 lets a step of zoomIn from just below the limit through: 395 becomes 405, and
    // from there zoomIn refuses.
    m_zoom = qBound(kMinZoom, percent, kMaxZoom + 10);
    updateView();
}

void PrintPreview::setZoomMode(ZoomMode m)
{
    m_zoomMode = m;
    if (m != ZoomMode::Custom) m_zoom = fitZoom(m);
    updateView();
}

bool PrintPreview::zoomIn()
{
    if (m_zoom >= kMaxZoom) return false;
    setZoom(m_zoom + 10);
    return true;
}

bool PrintPreview::zoomOut()
{
    // A step down must not fall below the minimum: 20 still goes to 10, while 19 would give 9 and
    // is refused.
    if (m_zoom < 2 * kMinZoom) return false;
    setZoom(m_zoom - 10);
    return true;
}

int PrintPreview::fitZoom(ZoomMode m) const
{
    const QSize vp = viewport()->size() - QSize(2 * kViewMargin, 2 * kViewMargin);
    const double perUnit = logicalDpiX() / kUnitsPerInch;   // pixels per 0.1 mm at 100 %
    const double zw = vp.width() / (paperWidth() * perUnit) * 100.0;
    const double zh = vp.height() / (paperHeight() * perUnit) * 100.0;
    double z = m_zoom;
    if (m == ZoomMode::WholePage) z = qMin(zw, zh);
    else if (m == ZoomMode::PageHeight) z = zh;
    else if (m == ZoomMode::PageWidth) z = zw;
    // Cut off rather than rounded, so the fitted page does not outgrow the viewport. At 96 dpi,
    // 800 usable pixels for 793.7 give 100.8, hence 100.
    return qBound(kMinZoom, int(z), kMaxZoom);
}

void PrintPreview::updateView()
{
    const int w = unitsToScreen(paperWidth()) + 2 * kViewMargin;
    const int h = unitsToScreen(paperHeight()) + 2 * kViewMargin;
    // The range is what does not fit: a sheet of 794 pixels with margins takes 814, so a viewport
    // of 600 scrolls from 0 to 214.
    horizontalScrollBar()->setRange(0, qMax(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void PrintPreview::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (m_zoomMode != ZoomMode::Custom) m_zoom = fitZoom(m_zoomMode);
    updateView();
}

// paintEvent works out the position from the scroll bars, so a repaint is enough.
void PrintPreview::scrollContentsBy(int, int) { viewport()->update(); }

void PrintPreview::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int pw = unitsToScreen(paperWidth());
    const int ph = unitsToScreen(paperHeight());
    int x = kViewMargin - horizontalScrollBar()->value();
    int y = kViewMargin - verticalScrollBar()->value();
    // A sheet that fits with its margins is centred: 794 pixels in a viewport of 1000 start at
    // 103.
    if (pw + 2 * kViewMargin < viewport()->width()) x = (viewport()->width() - pw) / 2;
    if (ph + 2 * kViewMargin < viewport()->height()) y = (viewport()->height() - ph) / 2;
    p.fillRect(QRect(x + 3, y + 3, pw, ph), Qt::gray);
    p.fillRect(QRect(x, y, pw, ph), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(x, y);
    if (m_current >= 1) renderPage(p, m_current, screenScale());
    if (m_annotations) {
        // The printer's printable area, on screen only.
        const QRect a = printableArea();
        // renderPage restores the painter's scale, so these lines are converted to pixels by hand.
        const double s = screenScale();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine));
        p.drawLine(QPointF(a.left() * s, 0), QPointF(a.left() * s, ph));
        p.drawLine(QPointF(a.right() * s, 0), QPointF(a.right() * s, ph));
        p.drawLine(QPointF(0, a.top() * s), QPointF(pw, a.top() * s));
        p.drawLine(QPointF(0, a.bottom() * s), QPointF(pw, a.bottom() * s));
    }
}
