#pragma once
// What the two start-balance dialogs of a year share: rows of a label, a number with two places
// and "in Stunden", the buttons, the placing, the activation once shown, and storing the start
// balance through the store. TFerSetDlg and TGlzSetDlg build their rows on it.
#include "timerecording/employees/SaldoSetStore.h"
#include <QtWidgets/QDialog>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class StartSaldoDialog : public QDialog {
    Q_OBJECT
public:
    // In: the personnel number and the four-digit year.
    QString PerNr;
    int Jahr = 0;

    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnUebernehmen = nullptr;

    // Activation: labels and values from the week tables (done once when shown).
    virtual void FormActivate() = 0;

protected:
    StartSaldoDialog(SaldoSetStore::Art art, QWidget* owner);
    // A row: its label, the number edit (read-only unless editierbar) and "in Stunden".
    QLineEdit* Zeile(const QString& name, bool editierbar, QLabel** label);
    // The button row: "Abbrechen", "Übernehmen" and the dialog's own button before them.
    void Knoepfe(QPushButton* eigener);
    // Fonts and placing, after the rows.
    void Fertig();

    static QString Text(const Decimal& d);
    // The number of an edit; empty counts as 0. Text that is no such number is said in a message
    // box and gives nullopt.
    std::optional<Decimal> Zahl(QLineEdit* e, bool melden);
    // Stores the year's start balance; closes with OK only when it was written.
    void Speichere(const Decimal& wert);

    void showEvent(QShowEvent* e) override;

    SaldoSetStore m_store;
    SaldoSetStore::Stand m_stand;

private:
    QGridLayout* m_zeilen;
    int m_anzahl = 0;
    bool m_aktiviert = false;
};

// "Setzen" in a year's row of the flextime or holiday page (nothing when the owner's window is
// read-only): with other users attached, X-99 asks first; then the year's start-balance dialog,
// and when it stored the balance, the year's target hours generated again and the balances
// carried through the year. True when the page should be loaded again.
bool StartwertSetzen(QWidget* owner, SaldoSetStore::Art art, const QString& perNr, int jahr);
