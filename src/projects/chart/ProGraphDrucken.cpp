/*
 * Puts the cost chart on a printed page by rendering the live chart of the dialog into a picture
 * and drawing that picture below the letterhead. The look object restyles the chart on
 * construction and puts it back on destruction, so its lifetime has to enclose the rendering.
 * Footers follow in a second pass over the finished preview pages.
 */
#include "projects/chart/ProGraphDrucken.h"
#include "core/print/ChartBild.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintPreview.h"
#include "projects/chart/ProGraphDialog.h"
#include "shared/VarGlobal.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QImage>

namespace {

// Works on a copy, so family and weight stay as they were; a pixel size ties the text to the
// picture's pixels instead of the screen resolution.
QFont gross(QFont f)
{
    f.setPixelSize(ProGraphDruckAussehen::kGroesse);
    return f;
}

} // namespace

ProGraphDruckAussehen::ProGraphDruckAussehen(TProGraphDlg& graph) : m_graph(graph)
{
    QChart* c = graph.Chart1;
    m_legende = c->legend()->font();
    m_untenLabels = graph.AchseUnten->labelsFont();
    m_untenTitel = graph.AchseUnten->titleFont();
    m_linksLabels = graph.AchseLinks->labelsFont();
    m_linksTitel = graph.AchseLinks->titleFont();
    m_punkte = graph.BarBE->pointLabelsFont();
    m_titel = c->title();

    // The new fonts are built from the saved ones, so saving must come first; otherwise the
    // destructor would bring back the print look.
    c->legend()->setFont(gross(m_legende));
    graph.AchseUnten->setLabelsFont(gross(m_untenLabels));
    graph.AchseUnten->setTitleFont(gross(m_untenTitel));
    graph.AchseLinks->setLabelsFont(gross(m_linksLabels));
    graph.AchseLinks->setTitleFont(gross(m_linksTitel));
    graph.BarBE->setPointLabelsFont(gross(m_punkte));
    c->setTitle(QString());
}

// Writes through the kept reference, so the dialog must outlive this object.
ProGraphDruckAussehen::~ProGraphDruckAussehen()
{
    QChart* c = m_graph.Chart1;
    c->legend()->setFont(m_legende);
    m_graph.AchseUnten->setLabelsFont(m_untenLabels);
    m_graph.AchseUnten->setTitleFont(m_untenTitel);
    m_graph.AchseLinks->setLabelsFont(m_linksLabels);
    m_graph.AchseLinks->setTitleFont(m_linksTitel);
    m_graph.BarBE->setPointLabelsFont(m_punkte);
    c->setTitle(m_titel);
}

void PrnKostenverlauf(TProGraphDlg& graph)
{
    PrintPreview& pp = *PrnPrevDlg->PP1;
    PrnSeiteEinrichten(PrnQuerformat, "Projektkostenverlauf");
    pp.beginDoc();
    try {
        DruckSeiteNr = 1;
        int y = 0;
        PrnBriefkopf("Kosten: " + graph.TitelZeile(), y);
        // Below the letterhead's lower rule, down to the footer's room.
        const QRect ziel(QPoint(RandLinks, y + 110), QPoint(RandRechts, RandUnten - 150));
        // Margins that leave no room give an empty or negative rectangle; the page then carries
        // the letterhead alone.
        if (ziel.width() > 0 && ziel.height() > 0) {
            // Ends with this block, so a throw while drawing restores the window before the
            // handler below runs.
            ProGraphDruckAussehen aussehen(graph);
            const QImage bild = graph.ChartBild(QSize(ChartPunkte(ziel.width()), ChartPunkte(ziel.height())));
            pp.drawImage(ziel, bild);
        }
    } catch (...) {
        pp.abortDoc();
        throw;
    }
    pp.endDoc();
    DruckSeitenAnz = pp.directPrint() ? pp.finishedPages() : pp.totalPages();
    // A print straight to the printer goes without footer.
    if (!pp.directPrint())
        for (int p = 1; p <= pp.totalPages(); ++p)
            if (pp.beginEdit(p)) {
                PrnFusszeile(p);
                pp.endEdit();
            }
}
