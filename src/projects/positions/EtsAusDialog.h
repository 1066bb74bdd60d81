#pragma once
// "Externer Verrechnungssatz Auswählen": the billing rates.
#include "projects/positions/RatePicker.h"

class TEtsAusDlg : public TRatePicker {
    Q_OBJECT
public:
    explicit TEtsAusDlg(QWidget* owner = nullptr);
    // In: the current billing rate (0: none); out: the picked one.
    int EtsId = 0;
protected:
    void showEvent(QShowEvent* e) override;
    int& Wert() override { return EtsId; }
};
