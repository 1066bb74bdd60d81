#pragma once
// The page "Kostenübersicht" of the project window: the cost structure of the selected project
// per cost position (orders, actual, open and total cost, margin in money and per cent) with a
// sum row. Reads only; every load rebuilds the grid from the database. The figures of a large
// project take a while: they are read on an attachment of the page's own, the window stays usable
// meanwhile and the grid fills when they arrive.
#include "platform/Decimal.h"
#include "projects/window/ProFrame.h"
#include <memory>

class StringGrid;
struct ProKosZeile;
struct ProKosZahlen;
namespace zdb { class BackgroundReader; }

class TProKosFrm : public TProFrame {
    Q_OBJECT
public:
    explicit TProKosFrm(QWidget* parent = nullptr);
    ~TProKosFrm() override;

    StringGrid* SgKos = nullptr;

    // Font, grid look and the header rows; once, when the window is created.
    void InitFrame() override;
    // Empties the grid and reads the project's figures; the rows follow when they arrive
    // (database errors reach the program's guard then).
    void LadeKostenUebersicht(int ProNr, int ProId);
    // The figures are being read.
    bool Laedt() const;
    void Laden(int ProNr, int ProId) override { LadeKostenUebersicht(ProNr, ProId); }

    // A cell's number as the grid shows it: thousands separators, two decimals, one blank.
    static QString Zahl(const Decimal& d);

private:
    void ZahlenDa(const ProKosZahlen& z);
    void Zeile(int row, const ProKosZeile& z);
    std::unique_ptr<zdb::BackgroundReader> m_leser;
    void Spaltenbreiten();
};
