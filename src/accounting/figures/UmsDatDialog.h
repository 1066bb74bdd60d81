#pragma once
// "Geschäftseckdaten anzeigen": the firm's key figures of a year month by month - order intake,
// revenue, external, personnel and various costs, their sum, the result, planned and actual
// payments and the running liquidity - narrowed to one customer and to the projects of one
// department or project manager. Groups of rows open and close; a double click on a month cell
// lists the records behind it. The personnel and various costs that the database does not know
// come from the yearly cost workbook; a line above the table says which was read, or why none.
#include "accounting/figures/UmsDatStore.h"
#include "accounting/figures/FigureWindow.h"
#include <array>

class QAction;
class QLabel;
class QMenuBar;
class QToolBar;
class StringGrid;

class TUmsDatDlg : public TFigureWindow {
    Q_OBJECT
public:
    explicit TUmsDatDlg(QWidget* owner = nullptr);

    // Grid columns.
    enum { CBaum = 0, CCode = 1, CText = 2, CJan = 3, CDez = 14, CSumme = 15, CFett = 16, CKlasse = 17, CPos = 18,
           KSpalten = 21 };
    // Rows of the table.
    enum {
        ZAe = 2, ZAeBestellung = 3, ZAeU = 4, ZAeAngebote = 5,
        ZUms = 7, ZUmsIst = 8, ZUmsPlan = 9,
        ZExt = 11,
        ZPer = 13, ZLohn = 14, ZSpesen = 15, ZPK = 16, ZAHV = 17, ZALV = 18, ZNBU = 19, ZKTG = 20, ZAndere = 21,
        ZDiv = 23, ZSach = 24, ZSteuern = 25, ZMwSt = 26, ZMiete = 27, ZEDV = 28, ZWerbung = 29, ZBuchhaltung = 30,
        ZDiverse = 31,
        ZSk = 33, ZErg = 35, ZZep = 37, ZZei = 39, ZLi = 41,
        KZeilen = 42
    };

    QAction *BtnAnzeige, *BtnKundenFilter, *BtnExpand, *BtnCollapse, *BtnDrucken, *BtnHilfe;
    QLabel* LblHinweis;   // the workbook read, or why none; filters that fell back
    StringGrid* Sg1;

    UmsFilter Filter;
    const KostenMappe& Mappe() const { return m_mappe; }

    void FormActivate() override;
    // Computes the year's figures for the filter (wait cursor meanwhile).
    void Rechne();
    // The year chosen (when the year box's timer fires).
    void JahrWechsel(int jahr);
    void BtnAnzeigeClick();
    void BtnKundenFilterClick();
    void BtnDruckenClick();
    // Groups: all open, all closed, one toggled by its group row.
    void OeffneAlle(bool offen);
    void Umschalten(int gruppenZeile);
    bool Offen(int gruppenZeile) const;
    // The list kind behind a cell, -1 when none.
    int ListenArt(int col, int row) const;
    // A double click on a cell: the records behind a month cell.
    void Sg1DblClick(int col, int row);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BaueTabelle();
    void Zeige(const UmsDaten& d);
    void Sichtbarkeit();
    void Spaltenbreiten() override;
    // A caption up to the end of its first word, its indent included.
    static QString ErstesWort(const QString& bezeichnung);

    KostenMappe m_mappe;
    std::array<bool, KZeilen> m_offen{};
};
