#pragma once
// The invoice renderer: one invoice (or one of its reminders) drawn page by page from its layout
// template on a print-preview surface in 0.1 mm: the template's texts and pictures at the top of
// every page, the position table, page breaks with a carried subtotal, the totals with VAT on the
// last page and the closing elements. The same drawing serves the editor's preview frame
// (TRecVisFrm) and the print dialogs, which draw on the print preview PrnPrevDlg->PP1.
//
//     RecDaten d = RecDruckStore(DM1->IB1).Laden(zapId);
//     InvoiceTemplate v = InvoiceTemplate::load(d.Kopf.Vorlage);
//     RecZeichnung z = ZeichneRechnung(surface, d, v, {});   // z.Fehler: what is wrong with v
//
// One drawing at a time: the surfaces' pages and the print preview are shared. A drawing holds
// no state between calls, so a second one only has to wait until the first has returned
// (RecZeichnungLaeuft()).
#include "accounting/layout/RecDaten.h"
#include <QtCore/QStringList>
#include <vector>

class InvoiceTemplate;
class PrintPreview;

struct RecDruckOptionen {
    bool Kopie = false;        // the internal copy follows the invoice (print only)
    int Mahnstufe = 0;         // 0 the invoice, 1 to 3 a reminder of that level
};

// Where a position was drawn: its page and the y of its first line.
struct RecPositionsOrt {
    int RecId = 0;
    int Seite = 0;
    int Top = 0;
};

struct RecZeichnung {
    std::vector<RecPositionsOrt> Orte;   // the positions of the invoice (not of the copy)
    int Spalten = 4;                     // N: 5 with the "Pos." column
    int Links = 0;                       // L: left edge of the table
    int PosBreite = 0;                   // width of the "Pos." column
    int Seiten = 0;
    QStringList Fehler;                  // the template's errors
};

// Begins a document on the surface, draws and ends it. Nothing but an empty page without a
// template name or without positions. Template errors do not stop the drawing.
RecZeichnung ZeichneRechnung(PrintPreview& surface, const RecDaten& daten, const InvoiceTemplate& vorlage,
                             const RecDruckOptionen& optionen);

// True while a drawing runs.
bool RecZeichnungLaeuft();

// The VAT of a net sum at a rate in percent: net / 100 * rate to the nearest 0.10, a value
// exactly halfway going to the even tenth. Exact.
Decimal RecMwSt(const Decimal& netto, const Decimal& satz);

// The print entry: page setup on PrnPrevDlg->PP1, then the invoice or reminder of the entry as
// it is stored (template ZAP_VORLAGE). The caller chooses direct printing or the preview.
RecZeichnung DruckeRechnung(int ZapId, bool Kopie, int Mahnstufe);
// The same with the data and template the caller has read (a dialog that changed the rate or
// a reminder's date for this print).
RecZeichnung DruckeRechnung(const RecDaten& daten, const InvoiceTemplate& vorlage, bool Kopie, int Mahnstufe);
