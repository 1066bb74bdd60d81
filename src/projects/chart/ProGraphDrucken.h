#pragma once
// Print of the project cost chart: one landscape page with the letterhead "Kosten: " + the
// chart's title line and the chart below it, drawn with larger texts and without its own title.
#include <QtGui/QFont>
#include <QtCore/QString>

class TProGraphDlg;

void PrnKostenverlauf(TProGraphDlg& graph);

// The print look of the chart for the lifetime of the object: every text of the legend, the
// axes and the point labels at size 25 and no chart title. The window's own look comes back when
// the object ends, also when the print fails on the way.
class ProGraphDruckAussehen {
public:
    explicit ProGraphDruckAussehen(TProGraphDlg& graph);
    ~ProGraphDruckAussehen();
    ProGraphDruckAussehen(const ProGraphDruckAussehen&) = delete;
    ProGraphDruckAussehen& operator=(const ProGraphDruckAussehen&) = delete;

    static constexpr int kGroesse = 25;   // pixels of the picture the print draws

private:
    TProGraphDlg& m_graph;
    QFont m_legende, m_untenLabels, m_untenTitel, m_linksLabels, m_linksTitel, m_punkte;
    QString m_titel;
};
