#pragma once
// "Stundenabrechnung Teilzeit": the booked hours of a period week by week, for all employees,
// one department or one employee, with their total; the filter chooses period and employees,
// the print gives subtotals per page. Period and employees stay as chosen while the window is
// open; its first showing takes the last 31 days.
#include "timerecording/parttime/StdAbrStore.h"
#include <QtWidgets/QDialog>
#include <functional>

class QPushButton;
class StringGrid;

class TStdAbrDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStdAbrDlg(QWidget* owner = nullptr);

    enum { CZeitraum, CKw, CMitarbeiter, CProNr, CProjekt, CTaetigkeit, CStunden, KSpalten };

    StringGrid* Sg1;
    QPushButton *BtnFilter, *BtnDrucken, *BtnHilfe, *BtnAbbrechen;

    // The statement: period, scope and what the print gets.
    QDate SDatum, EDatum;
    int MaTyp = 0;
    QString MaTypId = "0";
    QString Zeitbereich, Mitarbeiter;
    const StdAbrListe& Zeilen() const { return m_zeilen; }
    Decimal Summe() const { return m_summe; }

    // Reads the list for period and scope (wait cursor meanwhile).
    void LadeListe();
    // True from the first showing until its rows have been read.
    bool LaedtNoch() const { return m_laedtNoch; }
    void BtnFilterClick();
    void BtnDruckenClick();
    void BtnHilfeClick();

    // The working date; tests set it.
    static std::function<QDate()> Heute;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The first showing and every return from its dialogs: the last 31 days, the scope kept.
    void Aktiviert();
    void LetzteTage();
    // The first loading, once the window has been seen; nothing when the list was loaded meanwhile.
    void LadeAusstehende();
    void Spaltenbreiten();
    // The text of a data cell, made from its row when the grid paints or reads it.
    QString Zelle(int col, int row) const;
    StdAbrListe m_zeilen;
    Decimal m_summe{0, 2};
    bool m_gezeigt = false;
    bool m_laedtNoch = false;
};
