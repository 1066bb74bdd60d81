#pragma once
// The time-recording data module: the week sheets, the generated yearly tables and the
// calendar-week and target-hour functions.
#include "platform/db/DataSet.h"
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <functional>
#include <optional>
#include <vector>

class TDM1;

class TDBZef : public QObject {
    Q_OBJECT
public:
    explicit TDBZef(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // The week rows of one year's Z<yy>DATEN, saved by the common saving convention. No rows are
    // inserted through it; ZEF_ABZSTD is written by SQL of its own.
    zdb::DataSet IBQZef;
    // Time lines of a year's P<yy>DATEN; the reader sets the statement.
    zdb::DataSet IBQZpo;
    // All public holidays.
    zdb::DataSet IBQFet;
    // Scratch queries on IB1.
    zdb::Query IBQ1, IBQ2, IBQ3, IBQ4, IBQ5, IBQ6, IBQ7, IBQ8, IBQ9;

    // Points IBQZef and its update statements at the week table of a year, given with two or four
    // digits. The dataset is closed; the caller opens it. Throws zdb::Error on a bad year text.
    void SetZefJahr(const QString& Jahr);

    // Keeps the year range (settings 60 and 61, ZefStartJahr, ZefEndJahr); with ZefTab creates
    // every missing yearly table of the range; with ZefPerNr (or when a week table was created)
    // gives every personnel number without rows in a year's week table its 53 week rows.
    void CheckZeitErfassTabellen(bool ZefTab, bool ZefPerNr);
    // The reads of that check, one step per year, without writing anything: run while the splash
    // waits, so that the check at start finds the week tables' pages in the database's cache.
    static std::vector<std::function<void()>> WochenZeilenVorlesen(TDM1& dm);
    // Creates Z<yy>DATEN when it is missing (two-digit year text).
    void CheckZefFil(const QString& Jahr);
    // Creates GLZ<yy>DATEN when it is missing (two- or four-digit year text).
    void CheckGlazFil(const QString& Jahr);

    // Calendar weeks (ISO 8601).
    static QDate KwStartDatum(int Jahr, int KW);
    static QDate KwEndDatum(int Jahr, int KW);
    static int DatumToKw(const QDate& InDat, int& Jahr);

    // Writes the target hours of every week of Jahr into the personnel number's week rows and
    // carries the balances forward from week 1.
    void SollZeitGenerieren(int Jahr, const QString& PerNr);
    // Carries the flextime and holiday balances of one personnel number forward from week AktKw
    // to the end of the year's week table (JahrStr: two-digit year).
    void UpdateGlazFerien(const QString& PerNr, const QString& JahrStr, int AktKw, bool GlazHart);
    // The same with the four-digit year.
    void UpdateGlazFerienJahr(const QString& PerNr, int Jahr, int AktKw, bool GlazHart);

    // The personnel number as a year's week table holds it. The yearly tables were prepared
    // treating numbers that differ only in letter case or trailing blanks as one, so every lookup
    // of week rows goes through this: the exact spelling first, else the one that differs only
    // so. nullopt when the table holds no rows for the number.
    std::optional<QString> WochenPerNr(int Jahr, const QString& PerNr);
    // The employee's first week of time recording: the ISO week of MAB_STARTZEF, else of
    // MAB_EINTRITT, else week 1 of 1999 (Jahr receives the week's own year).
    int StartWoche(const QString& PerNr, int& Jahr);
    // Whether a table exists (one indexed look-up).
    bool TabelleExistiert(const QString& name);

    // The years that can have yearly tables: their names hold the year's last two digits.
    static constexpr int ErstesJahr = 1900;
    static constexpr int LetztesJahr = 2099;
    static constexpr bool JahrMitTabellen(int jahr) { return jahr >= ErstesJahr && jahr <= LetztesJahr; }

    // Table names of a year (ErstesJahr..LetztesJahr). Throws zdb::Error for any other year.
    static QString ZefTabelle(int Jahr);
    static QString ZpoTabelle(int Jahr);
    static QString GlzTabelle(int Jahr);
    // The yearly time-line tables P<yy>DATEN that the database holds, named as made here.
    static QStringList ZpoTabellen(zdb::Transaction& tr);

    // The current moment; tests fix it.
    std::function<QDateTime()> Jetzt;

    // The statements that create the week, time-line and flextime tables of a two-digit year.
    QStringList ZefDdl(int yy) const;
    QStringList ZpoDdl(int yy) const;
    QStringList GlzDdl(int yy) const;

    // After a booking run, a reset of a booked week or a status set outside the week sheet: the
    // week rows are read again (IBQZef where open) and an open week sheet reads its week anew.
    void WochenNeuLesen();

signals:
    void WochenGeaendert();

private:
    // Which of the given tables the database holds (upper case).
    QSet<QString> TabellenNamen(const QStringList& gesucht);
    // Creates the table unless `namen` holds it; returns true when it was created.
    bool ErstelleTabelle(QSet<QString>& namen, const QString& name, const QStringList& ddl);
    // Creates those of the tables (name, statements) that `namen` lacks; returns the created ones.
    QSet<QString> ErstelleTabellen(QSet<QString>& namen, const QList<std::pair<QString, QStringList>>& tabellen);
    // Gives each of the tables that lacks it the sequence of its keys (TDM1::KeySequence).
    void ErgaenzeFolgen(const QStringList& tabellen);
    void SchreibeStartSetting(int nr, const QString& wert);
    QStringList PersonalNummern();
    void WochenZeilenErgaenzen(int yy, const QStringList& liste);
    int JahrAusKurz(int yy) const;
};

extern TDBZef* DBZef;
