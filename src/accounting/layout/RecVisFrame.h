#pragma once
// The invoice editor's preview: the invoice drawn by the renderer on a preview of its own, with
// page buttons, a zoom panel that shows while the mouse is over its place, the template's errors
// above the page, and the selected position marked on its page without drawing again.
//
// The editor calls InitFrame once, sets RechVorlage from the invoice's template and calls
// PrnRechnung after every change; ZeigePosition when a position is selected. Zeichne draws data
// the editor holds itself.
#include "accounting/layout/RecDaten.h"
#include "accounting/layout/RecDrucken.h"
#include <QtWidgets/QFrame>

class PrintPreview;
class QLabel;
class QToolButton;

class TRecVisFrm : public QFrame {
    Q_OBJECT
public:
    explicit TRecVisFrm(QWidget* parent = nullptr);

    QString RechVorlage;   // the template of the next drawing

    void InitFrame();
    // Draws the invoice of the entry as stored, with the template RechVorlage.
    void PrnRechnung(int ZapId);
    // Draws the given data (its Kopf.Vorlage is the template).
    void Zeichne(const RecDaten& daten);
    // Shows the page of the position and marks it; a position not drawn yet is remembered.
    void ZeigePosition(int RecId);

    // The last drawing: where each position stands, the template's errors.
    const RecZeichnung& Zeichnung() const { return m_z; }
    int Hervorgehoben() const { return m_hervorgehoben; }

    PrintPreview* PPF;
    QFrame* PZoom;
    QToolButton* SB10;           // "Ganzes Formular"
    QToolButton* SB11;           // "Ganze Höhe"
    QToolButton* SB12;           // "Ganze Breite"
    QToolButton* BtnZoomPlus;    // "Zoom +"
    QToolButton* BtnZpomMinus;   // "Zoom --"
    QToolButton* BtnSeiteMinus;
    QToolButton* BtnSeitePlus;
    QLabel* LSeite;
    QLabel* LFehler;             // the template's errors, hidden when there are none

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZeigeSeite();
    void ZeigeFehler(const QStringList& fehler);
    void ZoomPanelPlatzieren();
    void Markiere(const RecPositionsOrt& ort);
    static QString SeitenDatei(int n);

    RecZeichnung m_z;
    RecDaten m_letzte;
    bool m_hatLetzte = false;
    int m_hervorgehoben = -1;
    int m_wartet = 0;            // a drawing asked for while another ran: its entry
    bool m_wartetDaten = false;
};
