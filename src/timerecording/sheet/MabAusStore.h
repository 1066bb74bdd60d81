#pragma once
// The employees the employee picker offers, with their department.
#include <QtCore/QString>
#include <vector>

struct MabAuswahl {
    int id = 0;
    QString name, perNr, abteilung;
};

namespace MabAusStore {
// By name; only active employees with `nurAktive`, only those who record time with `nurMitZef`.
std::vector<MabAuswahl> Liste(bool nurAktive, bool nurMitZef);
}
