#pragma once
// What the week and expense reports and their print dialogs read: the projects an employee has
// time lines on in a week or a range of weeks (active projects only), a project's customer, and
// whether an employee keeps day times. The lines, day times, holidays and week rows come from the
// week sheet's store.
#include <QtCore/QString>
#include <vector>

class TDM1;
class TDBZef;

struct ZefDruckProjekt {
    qint64 id = 0;
    QString nummer, bezeichnung, kunde;
};

class ZefDruckStore {
public:
    ZefDruckStore(TDM1& dm, TDBZef& zef);

    // Projects of status below 5 on which the employee has lines in the weeks von..bis of each
    // year from jahrVon to jahrBis (first year from kwVon, last year up to kwBis), in the order
    // of the active-project list (number, customer). Years outside the configured range, or
    // without a table, are not read.
    std::vector<ZefDruckProjekt> Projekte(const QString& perNr, int jahrVon, int kwVon, int jahrBis, int kwBis);
    // Customer and name of a project.
    ZefDruckProjekt Projekt(qint64 proId);
    bool Tageszeiten(const QString& perNr);

private:
    TDM1& m_dm;
    TDBZef& m_zef;
};
