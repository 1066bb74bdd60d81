#pragma once
// The period of a filter dialog: the group "Daten" with "Startdatum :" and "Enddatum :", typed as
// dates. Made once for every filter that narrows a list to a period and to employees (the debtor
// list's filter, the part-time statement's filter), beside the employee scope `TAswAuswahl`.
//
//     PeriodBox* p = new PeriodBox(this);
//     p->Zeige(SDatum, EDatum);                    // on activation
//     if (!p->Uebernehmen(SDatum, EDatum)) return; // X-97 for each bad date; the dialog stays open
#include <QtCore/QDate>
#include <QtWidgets/QGroupBox>
#include "platform/DateEdit.h"

class QLabel;
class QLineEdit;

class PeriodBox : public QGroupBox {
    Q_OBJECT
public:
    explicit PeriodBox(QWidget* parent = nullptr);

    QLabel* LStart;
    QLabel* LEnde;
    DateEdit* Ed1;   // "Startdatum :"
    DateEdit* Ed2;   // "Enddatum :"

    // Shows the two dates.
    void Zeige(const QDate& von, const QDate& bis);
    // Reads both fields: each one that is no valid date is named with message X-97 in an error
    // box (the start first) and leaves its date unchanged. True when both were valid.
    bool Uebernehmen(QDate& von, QDate& bis);
};
