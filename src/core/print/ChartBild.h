#pragma once
// Charts on paper: a chart drawn as a picture at a given pixel size, laid out at that size so
// that texts keep their size and bars their room, and the picture size for a printed area.
#include <QtCore/QSize>
#include <QtGui/QImage>

class QChart;

// The chart as it looks now, drawn on white into a picture of `pixel` size.
QImage ChartAlsBild(QChart& chart, const QSize& pixel);

// Pixels of a chart picture for a length in 0.1 mm: 150 dots per inch, about the size a chart has
// on screen, so that bars, points and enlarged texts keep their proportions on paper.
inline int ChartPunkte(int zehntelMm) { return int(qint64(zehntelMm) * 150 / 254); }
