#pragma once
// The address data module (companies, contact persons, categories, supplier assessment).
#include <QtCore/QObject>

class TDM1;

class TDBKon : public QObject {
    Q_OBJECT
public:
    explicit TDBKon(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;
};

extern TDBKon* DBKon;
