#pragma once
// The rows of the wage page and of the payout page: wage, allowances, expenses, the four
// insurances with base, rate and deduction, pension fund, free deductions, total and net wage.
// The wage page edits an employee's wage row; the payout page shows a payslip read-only with its
// vacation balance. The same widgets, named alike, serve both.
#include "accounting/payroll/LohnRechnung.h"
#include <QtWidgets/QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class LonLohnSeite : public QWidget {
    Q_OBJECT
public:
    LonLohnSeite(bool auszahlung, QWidget* parent = nullptr);

    QLabel* LblMonatslohn = nullptr;
    QLineEdit *EdMonatslohnT = nullptr, *EdStunden = nullptr, *EdStdAnsatz = nullptr, *EdMonatslohn = nullptr;
    QLabel *LblX = nullptr, *LblStdWaehrung = nullptr;
    QCheckBox* CbStdMon = nullptr;
    QLineEdit *EdZul1T = nullptr, *EdZul1 = nullptr, *EdZul2T = nullptr, *EdZul2 = nullptr;
    QCheckBox *CbZul1A = nullptr, *CbZul2A = nullptr, *CbPSpesenA = nullptr, *CbKZulagenA = nullptr;
    QLineEdit *EdPSpesen = nullptr, *EdKZulagen = nullptr, *EdBrutto = nullptr, *EdSpesen = nullptr;
    QToolButton* BtnSpesen = nullptr;
    QLineEdit *EdAnsAhv = nullptr, *EdSatzAhv = nullptr, *EdAbzAhv = nullptr;
    QLineEdit *EdAnsAlv = nullptr, *EdSatzAlv = nullptr, *EdAbzAlv = nullptr;
    QLineEdit *EdAnsKtg = nullptr, *EdSatzKtg = nullptr, *EdAbzKtg = nullptr;
    QLineEdit *EdAnsNbu = nullptr, *EdSatzNbu = nullptr, *EdAbzNbu = nullptr;
    QLineEdit *EdAbzPk = nullptr, *EdAbz1T = nullptr, *EdAbz1 = nullptr, *EdAbz2T = nullptr, *EdAbz2 = nullptr;
    QLineEdit *EdAbzuege = nullptr, *EdNetto = nullptr, *EdBemerkung = nullptr;
    QLineEdit *EdFerienDatum = nullptr, *EdFerienSaldo = nullptr;   // payout page only
    QLabel* LblHinweis = nullptr;   // why nothing is computed (a rate setting missing)

    // Shows or hides the hour fields; the monthly wage is computed (read-only) when paid by the hour.
    void Stundenlohn(bool an, bool editierbar);
    // The wage data as the fields show it.
    Lohn::Eingabe Eingabe() const;
    // Shows the computed fields; without rates the deductions, total and net show "--" and the
    // hint says why.
    void ZeigeErgebnis(const Lohn::Ergebnis& r, const std::optional<Lohn::Saetze>& s, const QString& hinweis);
    // An allowance or deduction amount above 0 without its caption is painted red.
    void PruefeTitel();

    static QString Betrag(const Decimal& d);

private:
    QWidget* m_titelBreite = nullptr;
};
