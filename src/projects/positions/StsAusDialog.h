#pragma once
// "Stundensatz Auswählen": the internal hourly rates, headed by the employee's own rate.
#include "projects/positions/RatePicker.h"

class TStsAusDlg : public TRatePicker {
    Q_OBJECT
public:
    explicit TStsAusDlg(QWidget* owner = nullptr);
    // In: the current internal rate (0: the employee's own); out: the picked one.
    int StsId = 0;
protected:
    void showEvent(QShowEvent* e) override;
    int& Wert() override { return StsId; }
};
