#pragma once
// "Startsaldo Gleitzeit eingeben": the flextime balance with which a year starts for one
// employee, shown beside the balance with which the year before ended.
#include "timerecording/employees/StartSaldoDialog.h"

class TGlzSetDlg : public StartSaldoDialog {
    Q_OBJECT
public:
    explicit TGlzSetDlg(QWidget* owner = nullptr);

    QLabel *L0 = nullptr, *L1 = nullptr;
    QLineEdit* Ed0 = nullptr;   // end balance of the year before; "--- " in the first year
    QLineEdit* Ed1 = nullptr;   // start balance of the year
    QPushButton* BtnUebertrag = nullptr;   // "Übertrag letzt. Jahr"

    void FormActivate() override;
    void UebertragClick();
    void UebernehmenClick();
};
