#pragma once
// The page "Kostenübersicht" of the project window: the cost structure of the selected project
// per cost position (orders, actual, open and total cost, margin in money and per cent) with a
// sum row. Reads only; every load rebuilds the grid from the database.
#include "platform/Decimal.h"
#include "projects/window/ProFrame.h"

class StringGrid;
struct ProKosZeile;

class TProKosFrm : public TProFrame {
    Q_OBJECT
public:
    explicit TProKosFrm(QWidget* parent = nullptr);

    StringGrid* SgKos = nullptr;

    // Font, grid look and the header rows; once, when the window is created.
    void InitFrame() override;
    // Builds all rows for the project (database errors reach the caller).
    void LadeKostenUebersicht(int ProNr, int ProId);
    void Laden(int ProNr, int ProId) override { LadeKostenUebersicht(ProNr, ProId); }

    // A cell's number as the grid shows it: thousands separators, two decimals, one blank.
    static QString Zahl(const Decimal& d);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zeile(int row, const ProKosZeile& z);
    void Spaltenbreiten();
};
