#pragma once
// The rows that the wage page and the payout page share: wage, allowances, expenses, the four
// insurances with base, rate and deduction, pension fund, free deductions, total and net wage.
// The wage page (LonLohnFrame) edits an employee's wage row; the payout page (LonAuszFrame)
// shows a payslip read-only with its vacation balance. The widgets are the pages' own; tests
// find them by their object names, which both pages share.
#include "accounting/payroll/LohnRechnung.h"
#include <QtWidgets/QScrollArea>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

class LonLohnSeite : public QScrollArea {
    Q_OBJECT
public:
    // Shows or hides the hour fields; the monthly wage is computed (read-only) when paid by the hour.
    void Stundenlohn(bool an, bool editierbar);
    // Shows the computed fields; without rates the deductions, total and net show "--".
    void ZeigeErgebnis(const Lohn::Ergebnis& r, const std::optional<Lohn::Saetze>& s);
    // Every computed field shows "--": nothing may be computed from the figures as they are.
    void ZeigeOhneErgebnis();
    // The red line under the rows: why nothing or not all is computed; empty hides it.
    void ZeigeHinweis(const QString& hinweis);
    // An allowance or deduction amount above 0 without its caption is painted red.
    void PruefeTitel();

    static QString Betrag(const Decimal& d);

protected:
    LonLohnSeite(bool auszahlung, QWidget* parent);

    // A field of the rows and the column it shows: LON_ + spalte on the wage page, LOL_ + spalte
    // on the payout page.
    struct Feld {
        QLineEdit* LonLohnSeite::*ed;
        const char* spalte;
        int stellen;   // 0: text
    };
    static const std::vector<Feld>& Felder();

    QLabel* LblMonatslohn = nullptr;
    QLineEdit *EdMonatslohnT = nullptr, *EdStunden = nullptr, *EdStdAnsatz = nullptr, *EdMonatslohn = nullptr;
    QLabel *LblX = nullptr, *LblStdWaehrung = nullptr;
    QCheckBox* CbStdMon = nullptr;
    QLineEdit *EdZul1T = nullptr, *EdZul1 = nullptr, *EdZul2T = nullptr, *EdZul2 = nullptr;
    QCheckBox *CbZul1A = nullptr, *CbZul2A = nullptr, *CbPSpesenA = nullptr, *CbKZulagenA = nullptr;
    QLineEdit *EdPSpesen = nullptr, *EdKZulagen = nullptr, *EdBrutto = nullptr, *EdSpesen = nullptr;
    QToolButton* BtnSpesen = nullptr;   // wage page only
    QLineEdit *EdAnsAhv = nullptr, *EdSatzAhv = nullptr, *EdAbzAhv = nullptr;
    QLineEdit *EdAnsAlv = nullptr, *EdSatzAlv = nullptr, *EdAbzAlv = nullptr;
    QLineEdit *EdAnsKtg = nullptr, *EdSatzKtg = nullptr, *EdAbzKtg = nullptr;
    QLineEdit *EdAnsNbu = nullptr, *EdSatzNbu = nullptr, *EdAbzNbu = nullptr;
    QLineEdit *EdAbzPk = nullptr, *EdAbz1T = nullptr, *EdAbz1 = nullptr, *EdAbz2T = nullptr, *EdAbz2 = nullptr;
    QLineEdit *EdAbzuege = nullptr, *EdNetto = nullptr, *EdBemerkung = nullptr;
    QLineEdit *EdFerienDatum = nullptr, *EdFerienSaldo = nullptr;   // payout page only
    QLabel* LblHinweis = nullptr;

private:
    QWidget* m_innen = nullptr;
    QGridLayout* m_raster = nullptr;
};
