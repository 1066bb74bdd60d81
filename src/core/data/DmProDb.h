#pragma once
// The project data module (customers, projects, orders, positions, payment plans).
#include <QtCore/QObject>

class TDM1;

class TDBPro : public QObject {
    Q_OBJECT
public:
    explicit TDBPro(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;
};

extern TDBPro* DBPro;
