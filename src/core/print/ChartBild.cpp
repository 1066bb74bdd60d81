/*
 * Renders a live chart through its scene into an image by resizing it for a moment and then
 * restoring its former size.
 */
#include "core/print/ChartBild.h"
#include <QtCharts/QChart>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsScene>

QImage ChartAlsBild(QChart& chart, const QSize& pixel)
{
    QImage bild(pixel, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const QSizeF vorher = chart.size();
    chart.resize(QSizeF(pixel));
    // Forces the layout now; otherwise the scene could still be drawn with the old geometry.
    if (chart.layout()) chart.layout()->activate();
    if (chart.scene()) {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        chart.scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(pixel)), chart.sceneBoundingRect());
    }
    chart.resize(vorher);
    if (chart.layout()) chart.layout()->activate();
    return bild;
}
