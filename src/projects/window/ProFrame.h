#pragma once
// The pages of the project window that frames of other areas fill (addresses, positions, payment
// plan, orders, cost figures, planned services, external costs). A frame derives from TProFrame
// and is registered for its page in its area's <Area>Windows.cpp with one static object:
//     const ProFrameHook positionen(TProFrame::SeiteKostenstruktur,
//                                   [](TProDatDlg& dlg) -> TProFrame* { return new TProStrFrm(dlg); });
// The window creates every registered frame once, calls InitFrame in the order of the system,
// Laden when the page's node is selected and Sichern when the page is left, on "Daten sichern"
// and on closing. A page without a registered frame stays empty.
#include <QtWidgets/QWidget>
#include <functional>

class TProDatDlg;

class TProFrame : public QWidget {
    Q_OBJECT
public:
    // Page indices of the window's page control.
    enum Seite {
        SeiteAllgemein = 0, SeiteAdressen = 1, SeiteKostenstruktur = 2, SeiteZahlungsplan = 3, SeiteAuftraege = 4,
        SeiteKostenuebersicht = 5, SeiteDienstleistungen = 6, SeiteHardware = 7, SeiteKunde = 8
    };
    explicit TProFrame(QWidget* parent = nullptr) : QWidget(parent) {}

    // Once, when the window is created.
    virtual void InitFrame() {}
    // The page's node of the project was selected.
    virtual void Laden(int ProNr, int ProId) = 0;
    // Saves the page; Fragen: ask X-10 first where the page asks. False when the save failed or
    // the user chose to stay: the window then keeps the selection and stays open.
    virtual bool Sichern(bool Fragen, int ProNr, int ProId) { (void)Fragen; (void)ProNr; (void)ProId; return true; }
    // "Daten sichern" on this page (the pages of planned services and external costs save twice).
    virtual bool DatenSichern(int ProNr, int ProId) { return Sichern(false, ProNr, ProId); }
    // The page's grid gets empty rows down to the bottom of its visible area (first activation).
    virtual void Leerzeilen() {}
    // The tree's "new" action of the page (planned services, external costs): a new entry
    // begins on the page just shown; it is stored once the user has filled it in.
    virtual void NeuerEintrag() {}
};

using ProFrameFactory = std::function<TProFrame*(TProDatDlg& dlg)>;

struct ProFrameHook {
    ProFrameHook(int seite, ProFrameFactory factory);
};

namespace ProFrames {
// The factory registered for a page, or an empty one. Pages are registered by ProFrameHook in
// projects/{positions,orders,figures}/*Windows.cpp and accounting/payplan/PayPlanWindows.cpp.
ProFrameFactory Factory(int seite);
void Registriere(int seite, ProFrameFactory factory);

// The release of positions for the project's status (the positions area sets it): status 5 and
// above withdraws every position from time recording, any other puts them all in. Runs after
// the project row was written, inside the same unit; throws zdb::Error to undo both.
using StatusFreigabe = std::function<void(int ProId, int Status)>;
void SetStatusFreigabe(StatusFreigabe f);   // set in projects/positions/PositionsWindows.cpp
const StatusFreigabe& Freigabe();

// The picker of the invoice address: company and contact person, in with the current values,
// out with the chosen ones; false when cancelled. Without one of its own the window uses the
// company picker (which lists the contact persons too).
using AdressWahl = std::function<bool(QWidget* owner, int& KonId, int& KopId)>;
void SetRechAdressWahl(AdressWahl f);   // set in projects/positions/PositionsWindows.cpp
const AdressWahl& RechAdressWahl();
}
