#pragma once
// The time-recording data module: the week sheets, the generated yearly tables and the
// calendar-week and target-hour functions.
#include <QtCore/QObject>

class TDM1;

class TDBZef : public QObject {
    Q_OBJECT
public:
    explicit TDBZef(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // Makes sure the yearly time-recording tables exist (ZefTab) and that every personnel
    // number has its rows (ZefPerNr).
    void CheckZeitErfassTabellen(bool ZefTab, bool ZefPerNr);
};

extern TDBZef* DBZef;
