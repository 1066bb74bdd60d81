#pragma once
// "Ferienguthaben eingeben": the holiday balance with which a year starts for one employee, the
// rest of the year before plus the year's entitlement, which the entitlement calculator can
// work out.
#include "timerecording/employees/StartSaldoDialog.h"

class TFerSetDlg : public StartSaldoDialog {
    Q_OBJECT
public:
    explicit TFerSetDlg(QWidget* owner = nullptr);

    QLabel *L0 = nullptr, *L1 = nullptr, *L2 = nullptr;
    QLineEdit* Ed0 = nullptr;   // rest of the year before
    QLineEdit* Ed1 = nullptr;   // the year's entitlement
    QLineEdit* Ed2 = nullptr;   // start balance = Ed0 + Ed1
    QPushButton* BtnRechner = nullptr;   // "Ferienrechner"

    void FormActivate() override;
    void Ed1Change();
    void FerienrechnerClick();
    void UebernehmenClick();
};
