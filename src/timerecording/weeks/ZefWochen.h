#pragma once
// The weeks of time recording as they are stored, read for the areas that show or print them:
// an employee's week rows, time lines with their position and project, day times, and the public
// holidays of a period. It only reads; the week sheet's store writes.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

class TDM1;
class TDBZef;
namespace zdb { class DataSet; }

struct ZefWoche {
    qint64 id = 0;
    QString perNr;           // as the week table holds it
    int kw = 0;
    int status = 0;
    QString pruefer;
    QDateTime pruedat;
    Decimal soll, ist, abz, glazAlt, glazNeu, ferIst, ferAlt, ferNeu;
};

struct ZefZeile {
    qint64 id = 0;
    int pos = 0;
    zdb::Value ppoId;
    QString bezeichnung;
    int azeit = 100;
    std::array<std::optional<Decimal>, 7> tage;
    std::optional<Decimal> spkm, spauto, spbahn, spessen, sprep;
    std::optional<Decimal> tsumme, spsumme;   // the sums as stored
    // Of the position and its project (empty when the position is gone).
    QString proNummer, proBezeichnung, ppoPos, ppoBezeichnung, ppoDlPos;
    zdb::Value proId;
    Decimal summe() const;
    Decimal spesen() const;   // car, rail, stay and representation; not the kilometres
};

struct ZefTag {
    qint64 id = 0;
    QDate datum;
    QTime start, mittag, ende, kplus, kminus, summe;   // invalid: empty
};

// The totals of a week as the sheet shows them.
struct ZefSummen {
    std::array<Decimal, 7> tag{};   // hours per day, or with day times the hours not on lines
    Decimal woche, spesen, ist, ferien, produktiv, glazNeu, ferNeu, aenderung, produktivitaet;
    bool zaehlt = false;
};

// The week's totals from its lines, its day hours (with day times) and the stored week row.
ZefSummen BerechneZefSummen(const std::vector<ZefZeile>& zeilen, const std::optional<std::array<Decimal, 7>>& tagStunden,
                            const QString& interneProNr, const ZefWoche& woche, bool zaehlt);

class ZefWochen {
public:
    ZefWochen(TDM1& dm, TDBZef& zef);

    // The week row of the number; nullopt when the year's table holds none.
    std::optional<ZefWoche> Woche(int jahr, int kw, const QString& perNr);
    // The week rows of the weeks kwVon..kwBis of the year, by week (one statement).
    std::map<int, ZefWoche> Wochen(int jahr, int kwVon, int kwBis, const QString& perNr);
    // The lines of the week in the order of their position, with position and project.
    std::vector<ZefZeile> Zeilen(int jahr, int kw, const QString& perNr);
    // The lines of the weeks kwVon..kwBis, by week, each week's in the order of their position
    // (one statement).
    std::map<int, std::vector<ZefZeile>> Zeilen(int jahr, int kwVon, int kwBis, const QString& perNr);
    // The same lines in a dataset that the sheet's grid is bound to, and the lines it holds.
    void OeffneZeilen(zdb::DataSet& ds, int jahr, int kw, const QString& perNr);
    static std::vector<ZefZeile> Zeilen(const zdb::DataSet& ds);
    // The day rows of the week (table of the year of the week's Monday).
    std::vector<ZefTag> Tage(int jahr, int kw, const QString& perNr);
    // The day rows of the weeks kwVon..kwBis, by week (one statement).
    std::map<int, std::vector<ZefTag>> Tage(int jahr, int kwVon, int kwBis, const QString& perNr);
    // The days of the week that are public holidays.
    QSet<QDate> Feiertage(const QDate& montag);
    // The days from von to bis that are public holidays.
    QSet<QDate> Feiertage(const QDate& von, const QDate& bis);

protected:
    TDM1& m_dm;
    TDBZef& m_zef;
};
