#pragma once
// "Überzeit abrechnen": every week of one employee's year with target and actual hours, the
// overtime paid out, the flextime and holiday balances and the week's status; the office pays
// out overtime of a week here and takes a payout back.
#include "core/forms/ChildWindow.h"
#include "timerecording/yearview/UZeitBezStore.h"

class QAction;
class QComboBox;
class GridBinding;
class QPushButton;
class StringGrid;

class TUZeitBezDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TUZeitBezDlg(QWidget* owner);

    QAction* BtnTage = nullptr;        // "Anzeige Ferien in Tage"
    QComboBox* CBJahr = nullptr;
    QComboBox* CBMab = nullptr;
    QComboBox* CBMabId = nullptr;      // hidden, parallel to CBMab
    QComboBox* CBMabPerNr = nullptr;   // hidden, parallel to CBMab
    QAction* BtnDrucken = nullptr;
    QAction* BtnHilfe = nullptr;
    QAction* MnuBeenden = nullptr;
    QAction* MnuJahresbericht = nullptr;
    StringGrid* SgDat = nullptr;

    int Jahr() const { return m_jahr; }
    const QString& PerNr() const { return m_perNr; }
    const std::vector<UZeitWoche>& Wochen() const { return m_wochen; }
    // The button of a week row ("Auszahlen" or "Rückgängig").
    QPushButton* BuchenKnopf(int row) const;

    void LadeGitter();
    // "Auszahlen" / "Rückgängig" of a grid row.
    void BuchenClick(int row);
    void BtnDruckenClick();
    void BtnHilfeClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
    UZeitBezStore m_store;
    // The payout cells are typed through it: an amount of hours, refused where typed.
    GridBinding* m_bind = nullptr;
    std::vector<UZeitWoche> m_wochen;
    int m_jahr = 0;
    QString m_perNr;
    bool m_lueckenlos = false;
    bool m_laden = true;
};
