/*
 * Fills a database with plausible rows, part by part, mostly through EXECUTE BLOCK statements that
 * loop inside the server. fill() opens one connection and runs the selected parts in a fixed
 * order, because later parts refer to rows that earlier ones have committed. The parts pass
 * nothing to each other in memory: they meet through row counts, highest keys and runs of keys
 * without gaps. Values come from keys by remainders, not from a random source, so equal sizes, an
 * equal start and an equal date give equal data. The generated yearly and cost tables are made
 * with the help of the program's own modules.
 */
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>
#include <functional>
#include <memory>

namespace firm {

namespace {

// Set once when the program starts, so the parts agree on the first filled year, kThisYear - years
// + 1. With years = 10 and a current year of 2024 that is 2015, and the range has exactly ten
// years, the current one included.
const int kThisYear = QDate::currentDate().year();

// Names that make the lists look like a firm's, picked by a key's remainder.
const char* const kSurnames =
    "DECODE(MOD(%1, 20), 0, 'Müller', 1, 'Meier', 2, 'Schmid', 3, 'Keller', 4, 'Weber', 5, 'Huber', "
    "6, 'Schneider', 7, 'Meyer', 8, 'Steiner', 9, 'Fischer', 10, 'Gerber', 11, 'Brunner', 12, 'Baumann', "
    "13, 'Frei', 14, 'Zimmermann', 15, 'Moser', 16, 'Widmer', 17, 'Wyss', 18, 'Graf', 19, 'Roth')";
// Callers pass the key divided by 20, the length of the surname list, so the first name moves on
// only after a full round of surnames. Employee 1 has key 0 and becomes 'Müller Anna', employee 21
// has key 20 and becomes 'Müller Peter'. This gives 200 different pairs, after which fillStaff
// appends the number.
const char* const kFirstNames =
    "DECODE(MOD(%1, 10), 0, 'Anna', 1, 'Peter', 2, 'Maria', 3, 'Daniel', 4, 'Sandra', 5, 'Thomas', "
    "6, 'Ursula', 7, 'Martin', 8, 'Monika', 9, 'Andreas')";
// Both DECODEs use the same remainder, so postcode and place stay a pair: key 9 leaves 1 and gives
// '8000 Zürich'. The readers cut by position, LEFT(x, 4) and SUBSTRING(x FROM 6), so a postcode
// added here must have four characters, followed by one blank.
const char* const kPlaces =
    "DECODE(MOD(%1, 8), 0, '3000', 1, '8000', 2, '4000', 3, '6000', 4, '9000', 5, '2500', 6, '3600', 7, '5000') "
    "|| ' ' || DECODE(MOD(%1, 8), 0, 'Bern', 1, 'Zürich', 2, 'Basel', 3, 'Luzern', 4, 'St. Gallen', 5, 'Biel', "
    "6, 'Thun', 7, 'Aarau')";

// The result is a piece of SQL, not a name, and key is an SQL expression such as ":I / 8" that the
// server evaluates per row. It lands as text inside MOD(..., 20), where the comma bounds it, so a
// quotient or difference needs no brackets of its own.
QString surname(const QString& key) { return QString(kSurnames).arg(key); }
QString firstName(const QString& key) { return QString(kFirstNames).arg(key); }
// Postcode and place in one text; PLZ(x) and ORT(x) take them apart.
QString place(const QString& key) { return QString(kPlaces).arg(key); }

// Runs an EXECUTE BLOCK with its input parameters ("?" in its header, bound in order).
void block(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& params)
{
    // The statement is prepared before binding, and params must follow the order of the "?" marks
    // in the block's header, since only the position ties a value to its variable. Bind indexes
    // count from 0. The block hands back no rows, so exec() is enough; blocks with RETURNS are
    // opened as queries by their callers instead.
    zdb::Query q(tr, sql);
    q.prepare();
    for (size_t i = 0; i < params.size(); ++i) q.bind(int(i), params[i]);
    q.exec();
}

qint64 count(zdb::Transaction& tr, const QString& table)
{
    // The table name is joined into the text because SQL has no parameters for identifiers. The
    // count is of the rows visible to tr, its own uncommitted inserts included.
    return zdb::selectValue(tr, "SELECT COUNT(*) FROM " + table).toInt();
}

// The end of a part: the rows of its tables counted, its transaction committed.
qint64 countAndCommit(zdb::Transaction& tr, const QStringList& tables)
{
    // The figures are whole table counts, not the number of rows just inserted, so rows that were
    // there before or came from another part are included in the report. Counting happens before
    // the commit, in the same transaction that wrote the rows.
    qint64 n = 0;
    for (const QString& t : tables) n += count(tr, t);
    tr.commit();
    return n;
}

// Whether a part finds what it builds on: the count of sql (one parameter) above zero.
bool exists(zdb::Transaction& tr, const char* sql, const zdb::Value& param)
{
    // The sql passed in must itself be a SELECT COUNT(*) with exactly one "?", as only the first
    // value of the result is looked at.
    return zdb::selectValue(tr, sql, {param}).toInt() > 0;
}

// The program's own data modules on the database being filled, for what only they know how to
// make (the generated yearly and cost tables). A benchmark that has opened its modules on the
// same database lends them; otherwise they are made for the part and closed after it.
class ProgramModules {
public:
    explicit ProgramModules(const QString& connection)
    {
        // A global DM1 that is already set is borrowed and m_own stays empty, which is also how
        // the destructor knows that it must not close it. The connection strings are compared as
        // text. A difference is refused, since otherwise the tables would be made in one database
        // and the rows written into another.
        if (DM1) {
            if (DM1->DBProf.connection() != connection)
                throw zdb::Error("Die Datenmodule des Programms sind auf einer anderen Datenbank offen.");
            m_dm = DM1;
        } else {
            // The TDM1 constructor takes no argument, so the connection is put into the global
            // DBBez before the object is built. DM1 is set before the two modules below are
            // created, so that they find the same state as in a program with open modules.
            DBBez = connection;
            m_own.reset(new TDM1());
            DM1 = m_own.get();
            m_dm = DM1;
        }
        // Both modules are built on a reference to *m_dm, whether it is borrowed or owned, and so
        // must not outlive it.
        m_zef = std::make_unique<TDBZef>(*m_dm);
        m_pro = std::make_unique<TDBPro>(*m_dm);
    }
    ~ProgramModules()
    {
        // The modules that refer to the data module go first, then the data module itself if it
        // was made here. A borrowed one is left open and DM1 keeps pointing to it, so the
        // benchmark that lent it can go on using it.
        m_pro.reset();
        m_zef.reset();
        if (m_own) {
            m_own.reset();   // commits and closes; clears DM1
            DM1 = nullptr;
        }
    }
    TDM1& dm() { return *m_dm; }
    TDBZef& zef() { return *m_zef; }
    TDBPro& pro() { return *m_pro; }

    // The yearly tables of the filled years (and the next), with every personnel number's week
    // rows when asked.
    void yearlyTables(int firstYear, bool weekRows)
    {
        // The year range is handed to the module through two settings rows, 60 for the first year
        // and 61 for the last, which is next year. Both rows are overwritten on each call, so a
        // caller must pass the earliest year that any part needs, as fillCosts does with its
        // minimum.
        zdb::Transaction& tr = m_dm->IB1;
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {QString::number(firstYear)});
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 61", {QString::number(kThisYear + 1)});
        tr.commitRetaining();
        // IBQSys is closed and opened again so that its rows are fetched anew with the range just
        // written. Without this the check that follows could work with the settings as they were
        // when the query was first opened.
        m_dm->IBQSys.close();
        m_dm->IBQSys.open();
        m_zef->CheckZeitErfassTabellen(true, weekRows);
        tr.commitRetaining();
    }

private:
    std::unique_ptr<TDM1> m_own;
    TDM1* m_dm = nullptr;
    std::unique_ptr<TDBZef> m_zef;
    std::unique_ptr<TDBPro> m_pro;
};

// ---------------------------------------------------------------------------------------------
// The parts

qint64 fillStaff(zdb::Database& db, const FirmScale& s)
{
    // Employees get the keys 1 to N and the personnel numbers kFirstPerNr to kFirstPerNr + N - 1,
    // both without gaps. Later parts rely on that: fillProjects picks a leader by a remainder of
    // the employee count, and the cost parts pick a personnel number as kFirstPerNr plus a
    // remainder.
    zdb::Transaction tr(db);
    // UPDATE OR INSERT with MATCHING lets these five rows exist already: they are then set to the
    // values given here instead of being inserted twice. Employees spread over them in turn by
    // MOD(I - 1, 5) + 1, so employee 6 has status 1 again.
    zdb::execute(tr,
                 "EXECUTE BLOCK AS BEGIN "
                 "UPDATE OR INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (1, 'Projektleiter', 160) MATCHING (STS_ID); "
                 "UPDATE OR INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (2, 'Ingenieur', 140) MATCHING (STS_ID); "
                 "UPDATE OR INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (3, 'Techniker', 120) MATCHING (STS_ID); "
                 "UPDATE OR INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (4, 'Zeichner', 105) MATCHING (STS_ID); "
                 "UPDATE OR INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (5, 'Sachbearbeiter', 95) MATCHING (STS_ID); "
                 "END");
    // Departments, then employees spread over them: most joined before the first filled year,
    // the others during it; every tenth has left again; every fourth went part-time later.
    const QString sql =
        "EXECUTE BLOCK (N_GRP INTEGER = ?, N_MAB INTEGER = ?, PER0 INTEGER = ?, START_ DATE = ?, HEUTE DATE = ?) AS "
        "DECLARE I INTEGER = 1; DECLARE A INTEGER = 0; DECLARE EIN DATE; DECLARE AUS DATE; DECLARE WECHSEL DATE; "
        "DECLARE TAGE INTEGER; "
        "BEGIN "
        "  TAGE = HEUTE - START_; "
        "  WHILE (I <= N_GRP) DO BEGIN "
        "    INSERT INTO GRPDATEN (GRP_ID, GRP_NAME, GRP_LEITER) VALUES (:I, "
        "      DECODE(MOD(:I - 1, 12), 0, 'Geschäftsleitung', 1, 'Projektleitung', 2, 'Planung', 3, 'Bauleitung', "
        "      4, 'Vermessung', 5, 'Informatik', 6, 'Administration', 7, 'Buchhaltung', 8, 'Tiefbau', 9, 'Hochbau', "
        "      10, 'Umwelt', 11, 'Verkehr') || IIF(:I > 12, ' ' || :I, ''), NULL); "
        "    I = I + 1; "
        "  END "
        "  I = 1; "
        "  WHILE (I <= N_MAB) DO BEGIN "
        "    EIN = IIF(MOD(I, 3) = 0, DATEADD(MOD(I * 97, TAGE) DAY TO START_), DATEADD(-MOD(I * 31, 3000) DAY TO START_)); "
        "    AUS = IIF(MOD(I, 10) = 0 AND DATEADD(2 YEAR TO EIN) < HEUTE, DATEADD(2 YEAR TO EIN), NULL); "
        "    INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_STSID, MAB_AZEIT, MAB_ZRFID, MAB_AKTIV, MAB_PERNR, "
        "      MAB_TEL, MAB_EMAIL, MAB_ANRID, MAB_EINTRITT, MAB_AUSTRITT, MAB_STARTZEF) VALUES (:I, "
        "      " + surname(":I - 1") + " || ' ' || " + firstName("(:I - 1) / 20") + " || IIF(:I > 200, ' ' || :I, ''), "
        "      MOD(:I - 1, :N_GRP) + 1, MOD(:I - 1, 5) + 1, 42, 3, IIF(:AUS IS NULL, '1', '0'), :PER0 + :I - 1, "
        "      '031 555 ' || LPAD(:I, 4, '0'), 'ma' || :I || '@firma.example', MOD(:I, 2) + 1, :EIN, :AUS, :EIN); "
        "    WECHSEL = DATEADD(3 YEAR TO EIN); "
        "    IF (MOD(I, 4) = 0 AND WECHSEL < COALESCE(AUS, HEUTE)) THEN BEGIN "
        "      A = A + 1; "
        "      INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) "
        "        VALUES (:A, :I, 100, :EIN, DATEADD(-1 DAY TO :WECHSEL)); "
        "      A = A + 1; "
        "      INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) "
        "        VALUES (:A, :I, 80, :WECHSEL, :AUS); "
        "    END ELSE BEGIN "
        "      A = A + 1; "
        "      INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) "
        "        VALUES (:A, :I, IIF(MOD(:I, 7) = 0, 60, 100), :EIN, :AUS); "
        "    END "
        "    I = I + 1; "
        "  END "
        "END";
    // Worked through: employee 3 joins 291 days after the start when the span is longer than that,
    // employee 1 joined 31 days before it. Employee 10 joined 310 days before and leaves two years
    // later if that day has passed, which also sets MAB_AKTIV to '0'. Employee 4 gets two ANSDATEN
    // rows, 100 percent up to the day before the change and 80 percent from it. Employee 20 gets
    // only one, because he leaves before his third anniversary. The department is a remainder of
    // N_GRP, so it must be at least 1 when there are employees.
    block(tr, sql, {s.departments, s.staff, kFirstPerNr, QDate(kThisYear - s.years + 1, 1, 1),
                           QDate::currentDate()});
    return countAndCommit(tr, {"GRPDATEN", "MABDATEN", "ANSDATEN"});
}

qint64 fillAbsences(zdb::Database& db, const FirmScale& s)
{
    // Employees are read from MABDATEN, so this part needs the staff; without it only the public
    // holidays are written. The keys of the absences are counted from 1 in one variable over all
    // employees, years and months, and the overlapping course takes the next number after the
    // absence it belongs to.
    zdb::Transaction tr(db);
    // Per employee and year one absence in each of the first `absencesPerYear` months, starting on
    // a day picked by the keys: holidays of one to two weeks, short ones of up to four days, a
    // background one (type 11) every fifth month; every fourth month a course that overlaps it.
    const QString sql =
        "EXECUTE BLOCK (JAHR0 INTEGER = ?, N_JAHRE INTEGER = ?, N_MON INTEGER = ?) AS "
        "DECLARE M INTEGER; DECLARE J INTEGER; DECLARE K INTEGER; DECLARE ID INTEGER = 0; DECLARE X INTEGER; "
        "DECLARE S DATE; DECLARE TYP INTEGER; DECLARE T INTEGER; DECLARE TITEL VARCHAR(60); "
        "BEGIN "
        "  FOR SELECT MAB_ID FROM MABDATEN INTO :M DO BEGIN "
        "    J = JAHR0; "
        "    WHILE (J < JAHR0 + N_JAHRE) DO BEGIN "
        "      K = 1; "
        "      WHILE (K <= N_MON) DO BEGIN "
        "        X = MOD(M * 7919 + J * 104729 + K * 12979, 100003); "
        "        S = DATEADD(MOD(X, 25) DAY TO DATEADD(K - 1 MONTH TO CAST(J || '-01-01' AS DATE))); "
        "        TYP = IIF(MOD(K, 5) = 0, 11, MOD(X / 25, 9)); "
        "        T = IIF(TYP = 0, 5 + MOD(X / 7, 10), MOD(X / 11, 4)); "
        "        TITEL = COALESCE((SELECT ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID = :TYP), 'Hintergrund'); "
        "        ID = ID + 1; "
        "        INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TYP, ABS_TITEL, ABS_TEXT, ABS_START, ABS_ENDE) VALUES "
        "          (:ID, :M, :TYP, :TITEL, NULL, DATEADD(8 HOUR TO CAST(:S AS TIMESTAMP)), "
        "          DATEADD(17 HOUR TO CAST(DATEADD(:T DAY TO :S) AS TIMESTAMP))); "
        "        IF (MOD(K, 4) = 2) THEN BEGIN "
        "          ID = ID + 1; "
        "          INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TYP, ABS_TITEL, ABS_TEXT, ABS_START, ABS_ENDE) VALUES "
        "            (:ID, :M, 4, 'Weiterbildung', 'Kurs', DATEADD(8 HOUR TO CAST(DATEADD(1 DAY TO :S) AS TIMESTAMP)), "
        "            DATEADD(17 HOUR TO CAST(DATEADD(3 DAY TO :S) AS TIMESTAMP))); "
        "        END "
        "        K = K + 1; "
        "      END "
        "      J = J + 1; "
        "    END "
        "  END "
        "END";
    // The month limit of 12 keeps K within the year, as K = 13 would begin in January of the next
    // one. For employee 1, 2020 and K = 1 the mixed number X is 67133: remainder 8 by 25 gives 9
    // January, 67133 / 25 = 2685 leaves type 3, and 67133 / 11 = 6103 leaves 3 further days, so
    // the absence ends on 12 January at 17:00. The start offset is at most 24 days, which keeps
    // the start inside its month even in February.
    block(tr, sql, {kThisYear - s.years + 1, s.years, std::min(12, s.absencesPerYear)});
    // The holidays of every year, Christmas Eve paid for half a day.
    const char* feiertage[][3] = {{"Neujahr", "1", "1"},     {"Berchtoldstag", "2", "1"}, {"Tag der Arbeit", "1", "5"},
                                  {"Bundesfeier", "1", "8"}, {"Heiligabend", "24", "12"}, {"Weihnachten", "25", "12"},
                                  {"Stephanstag", "26", "12"}};
    // Numbering goes on from the highest key present, or from 0 in an empty table, and ++id raises
    // it before use. Holidays that are there already are not looked for, so they would be added
    // again on a second run.
    int id = int(zdb::selectValue(tr, "SELECT COALESCE(MAX(FET_ID), 0) FROM FETDATEN").toInt());
    // Day and month are kept as text in the list and converted on binding. The half-day flag comes
    // from comparing the day with "24", which works because only Heiligabend falls on a 24th;
    // another holiday on such a day would need a flag of its own.
    for (const auto& f : feiertage)
        zdb::execute(tr, "INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP, FET_HALBTAG) "
                         "VALUES (?, ?, ?, ?, 0, 0, ?)",
                     {++id, QString(f[0]), QString(f[1]).toInt(), QString(f[2]).toInt(), QString(f[1]) == "24"});
    return countAndCommit(tr, {"ABSDATEN", "FETDATEN"});
}

qint64 fillWeeks(const QString& connection, const FirmScale& s)
{
    // The modules write through their own transaction IB1, so the employees must have been
    // committed before this point for their week rows to be made. That holds because fillStaff
    // commits before it returns.
    ProgramModules m(connection);
    // The true asks for a week row for each personnel number. fillTimeLines depends on it: it only
    // updates such rows and inserts none, so a missing row would simply stay missing.
    m.yearlyTables(kThisYear - s.years + 1, true);
    qint64 n = 0;
    // Each year has a table of its own, so the counts are added up over the table names. The loop
    // includes next year because yearlyTables makes that one too.
    for (int j = kThisYear - s.years + 1; j <= kThisYear + 1; ++j)
        n += count(m.dm().IB1, TDBZef::ZefTabelle(j));
    m.dm().IB1.commit();
    return n;
}

qint64 fillAddresses(zdb::Database& db, const FirmScale& s)
{
    // Companies and persons are numbered from 1 without gaps, and person P belongs to company
    // MOD(P - 1, N_KON) + 1. With 100 companies, persons 1, 101 and 201 work for company 1. So the
    // first N_KON persons have the same key as their company, which fillProjects uses when it
    // writes one key as both the company and the person of an invoice address.
    zdb::Transaction tr(db);
    // Companies, every second with a supplier assessment; their contact persons; a third of the
    // persons with a category, half of those with a second one.
    const QString sql =
        "EXECUTE BLOCK (N_KON INTEGER = ?, JE INTEGER = ?, N_KAT INTEGER = ?) AS "
        "DECLARE I INTEGER = 1; DECLARE P INTEGER; DECLARE K INTEGER = 0; DECLARE K1 INTEGER; DECLARE K2 INTEGER; "
        "DECLARE ORT VARCHAR(60); "
        "BEGIN "
        "  WHILE (I <= N_KAT) DO BEGIN "
        "    INSERT INTO KATDATEN (KAT_ID, KAT_NAME) VALUES (:I, "
        "      DECODE(MOD(:I - 1, 12), 0, 'Bauherr', 1, 'Architekt', 2, 'Behörde', 3, 'Lieferant', 4, 'Unternehmer', "
        "      5, 'Ingenieur', 6, 'Geometer', 7, 'Treuhand', 8, 'Bank', 9, 'Versicherung', 10, 'Presse', 11, 'Verband') "
        "      || IIF(:I > 12, ' ' || :I, '')); "
        "    I = I + 1; "
        "  END "
        "  I = 1; "
        "  WHILE (I <= N_KON) DO BEGIN "
        "    ORT = " + place("I") + "; "
        "    INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT, KON_TEL, KON_FAX, KON_EMAIL) "
        "    VALUES (:I, DECODE(MOD(:I, 8), 0, 'Bau', 1, 'Holzbau', 2, 'Metallbau', 3, 'Elektro', 4, 'Sanitär', "
        "      5, 'Gartenbau', 6, 'Treuhand', 7, 'Ingenieurbüro') || ' ' || " + surname(":I / 8") + " || ' AG ' || :I, "
        "      'Hauptstrasse ' || MOD(:I, 300), LEFT(:ORT, 4), SUBSTRING(:ORT FROM 6), "
        "      '031 ' || LPAD(MOD(:I, 1000), 3, '0') || ' 00 00', '031 ' || LPAD(MOD(:I, 1000), 3, '0') || ' 00 01', "
        "      'info@firma' || :I || '.example'); "
        "    IF (MOD(I, 2) = 1) THEN "
        "      INSERT INTO LFBDATEN (LFB_ID, LFB_KONID, LFB_STATUS) VALUES (:I, :I, MOD(:I, 4)); "
        "    I = I + 1; "
        "  END "
        "  P = 1; "
        "  WHILE (P <= N_KON * JE) DO BEGIN "
        "    INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME, KOP_TEL, KOP_EMAIL) VALUES (:P, MOD(:P - 1, :N_KON) + 1, "
        "      " + surname(":P") + " || ' ' || " + firstName(":P / 20") + ", '079 ' || LPAD(MOD(:P, 1000), 3, '0') || ' 00 00', "
        "      'person' || :P || '@firma.example'); "
        "    IF (N_KAT > 0 AND MOD(P, 3) = 1) THEN BEGIN "
        "      K1 = MOD(P, N_KAT) + 1; K2 = MOD(P + 5, N_KAT) + 1; "
        "      K = K + 1; "
        "      INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (:K, :P, :K1); "
        "      IF (MOD(P, 2) = 1 AND K2 <> K1) THEN BEGIN "
        "        K = K + 1; "
        "        INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (:K, :P, :K2); "
        "      END "
        "    END "
        "    P = P + 1; "
        "  END "
        "END";
    // With 12 categories person 1 gets categories 2 and 7, and person 4, being even, only category
    // 5. With 5 categories both formulas give the same one and the second row is left out; with
    // none the step is skipped, which also avoids a division by zero. The trade in a company's
    // name changes with each key and the surname only after all eight trades. Supplier assessments
    // exist for odd keys, so MOD(I, 4) yields status 1 or 3.
    block(tr, sql, {s.companies, s.personsPerCompany, s.categories});
    // The categories are added as the number made here rather than counted, since KATDATEN is not
    // in the list of counted tables.
    return countAndCommit(tr, {"KONDATEN", "KOPDATEN", "KASDATEN", "LFBDATEN"}) + s.categories;
}

qint64 fillCustomers(zdb::Database& db, const FirmScale& s)
{
    // Customer keys run from 1 without gaps and the visible number is the key plus 1000.
    // fillProjects draws a customer as 1 plus a remainder of the row count, so a gap in the keys
    // would lead it to a customer that does not exist.
    zdb::Transaction tr(db);
    const QString sql =
        "EXECUTE BLOCK (N INTEGER = ?) AS "
        "DECLARE I INTEGER = 1; DECLARE ORT VARCHAR(60); "
        "BEGIN "
        "  WHILE (I <= N) DO BEGIN "
        "    ORT = " + place("I") + "; "
        "    INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA, KNR_STRASSE, KNR_PLZ, KNR_ORT, KNR_TEL) "
        "    VALUES (:I, 1000 + :I, 'Kunde ' || LPAD(:I, 5, '0') || ' AG', 'Bahnhofstrasse ' || MOD(:I, 90), "
        "      LEFT(:ORT, 4), SUBSTRING(:ORT FROM 6), '031 333 ' || LPAD(MOD(:I, 10000), 4, '0')); "
        "    I = I + 1; "
        "  END "
        "END";
    // Customer 9 becomes 'Kunde 00009 AG' with number 1009. The padded name makes the order by
    // name agree with the order by key up to 99999. With 0 customers the loop ends at once, and
    // the projects are then made without a customer.
    block(tr, sql, {s.customers});
    return countAndCommit(tr, {"KNRDATEN"});
}

qint64 fillProjects(zdb::Database& db, const FirmScale& s)
{
    zdb::Transaction tr(db);
    // What the projects refer to, as far as it is there.
    const qint64 kunden = count(tr, "KNRDATEN");
    // The counts serve as the highest keys, which is right as long as the filled tables are
    // numbered from 1 without gaps. A count of 0 makes the block write NULL into the reference, so
    // projects can be filled without staff, customers or companies.
    const qint64 mitarbeiter = count(tr, "MABDATEN");
    const qint64 firmen = count(tr, "KONDATEN");
    // Every customer but a few has projects; one project in four is closed, one in three billed
    // by effort. Each has an order and its positions (the last a material position); every third
    // a planned service, every fifth an external cost and an invoice address.
    const QString sql =
        "EXECUTE BLOCK (N INTEGER = ?, NR0 INTEGER = ?, JE INTEGER = ?, N_KNR INTEGER = ?, N_MAB INTEGER = ?, "
        "  N_KON INTEGER = ?, HEUTE DATE = ?, N_STS INTEGER = ?) AS "
        "DECLARE I INTEGER = 1; DECLARE PRO INTEGER; DECLARE PPO0 INTEGER; DECLARE TPL0 INTEGER; "
        "DECLARE DLK0 INTEGER; DECLARE HWK0 INTEGER; DECLARE PPO INTEGER; DECLARE J INTEGER; "
        "DECLARE KON INTEGER; DECLARE VERTRAG DATE; "
        "BEGIN "
        "  SELECT COALESCE(MAX(PPO_ID), 0) FROM PPODATEN INTO :PPO0; "
        "  SELECT COALESCE(MAX(TPL_ID), 0) FROM TPLDATEN INTO :TPL0; "
        "  SELECT COALESCE(MAX(DLK_ID), 0) FROM DLKDATEN INTO :DLK0; "
        "  SELECT COALESCE(MAX(HWK_ID), 0) FROM HWKDATEN INTO :HWK0; "
        "  WHILE (I <= N) DO BEGIN "
        "    PRO = I + 1; "
        "    VERTRAG = DATEADD(-MOD(I * 13, 3650) DAY TO HEUTE); "
        "    KON = IIF(N_KON > 0 AND MOD(I, 5) = 0, MOD(I - 1, N_KON) + 1, NULL); "
        "    INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_MABID, PRO_PSTID, PRO_ZAMID, "
        "      PRO_RECKONID, PRO_RECKOPID, PRO_DATVERTRAG, PRO_DATSTARTDL, PRO_ZFRIST) "
        "    VALUES (:PRO, IIF(:N_KNR > 0, 1 + MOD(:I * 7, MAXVALUE(1, :N_KNR - :N_KNR / 20)), NULL), :NR0 + :I - 1, "
        "      DECODE(MOD(:I, 6), 0, 'Neubau', 1, 'Umbau', 2, 'Sanierung', 3, 'Erweiterung', 4, 'Studie', 5, 'Unterhalt') "
        "      || ' ' || DECODE(MOD(:I / 6, 8), 0, 'Schulhaus', 1, 'Werkhof', 2, 'Brücke', 3, 'Kanalisation', "
        "      4, 'Wohnüberbauung', 5, 'Strasse', 6, 'Turnhalle', 7, 'Bahnhofplatz') || ' ' || :I, "
        "      IIF(:N_MAB > 0, MOD(:I - 1, :N_MAB) + 1, NULL), IIF(MOD(:I, 4) = 0, 5, 2), IIF(MOD(:I, 3) = 0, 5, 1), "
        "      :KON, :KON, :VERTRAG, :VERTRAG, 30); "
        "    TPL0 = TPL0 + 1; "
        "    INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) "
        "      VALUES (:TPL0, :PRO, 0, 'Hauptauftrag', :VERTRAG); "
        "    J = 1; "
        "    WHILE (J <= JE) DO BEGIN "
        "      PPO0 = PPO0 + 1; "
        "      INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_HWSATZ) "
        "        VALUES (:PPO0, :PRO, LPAD(:J * 10, 3, '0'), IIF(:J < :JE, 'Leistung ' || :J, 'Material'), "
        "        IIF(:J < :JE, 'T', 'F'), IIF(:J < :JE AND :N_STS >= 2, 2, NULL), 10); "
        "      INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) "
        "        VALUES (:PPO0, :TPL0, :PPO0, 5000 + MOD(:I * 37, 20) * 500); "
        "      J = J + 1; "
        "    END "
        "    PPO = PPO0 - JE + 1; "
        "    IF (MOD(I, 3) = 0) THEN BEGIN "
        "      DLK0 = DLK0 + 1; "
        "      INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_TEXT, DLK_MABID, DLK_SDATUM, DLK_EDATUM, DLK_PPOID, DLK_DSTID, "
        "        DLK_STUNDEN, DLK_BETRAG) VALUES (:DLK0, :PRO, 'Planung', IIF(:N_MAB > 0, MOD(:I, :N_MAB) + 1, NULL), "
        "        :VERTRAG, DATEADD(30 DAY TO :VERTRAG), :PPO, 1, 8, 760); "
        "    END "
        "    IF (MOD(I, 5) = 0) THEN BEGIN "
        "      HWK0 = HWK0 + 1; "
        "      INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_TEXT, HWK_KONID, HWK_DATUM, HWK_PPOID, HWK_HSTID, HWK_BETRAG) "
        "        VALUES (:HWK0, :PRO, 'Material', IIF(:N_KON > 0, MOD(:I * 7, MAXVALUE(1, :N_KON / 4)) + 1, NULL), "
        "        DATEADD(14 DAY TO :VERTRAG), :PPO0, 1, 420); "
        "    END "
        "    I = I + 1; "
        "  END "
        "END";
    block(tr, sql, {s.projects, kFirstProjectNr, std::max(1, s.positionsPerProject), int(kunden),
                           int(mitarbeiter), int(firmen), QDate::currentDate(), int(count(tr, "STSDATEN"))});
    // Position keys are handed out in one rising run, the positions of a project next to each
    // other: with five each in an empty table, project I = 1 has 1 to 5 and I = 2 has 6 to 10.
    // PPO0 - JE + 1 is therefore the first service position and PPO0 the material one. Each order
    // amount takes its position's key as its own, one amount per position. Other parts walk these
    // runs by adding an offset to the lowest key.
    return countAndCommit(tr, {"PRODATEN", "TPLDATEN", "PPODATEN", "BEBDATEN", "DLKDATEN", "HWKDATEN"});
}

qint64 fillCosts(zdb::Database& db, const QString& connection, const FirmScale& s)
{
    // Both sizes are raised to at least 1 because they are used as divisors further on, the number
    // of positions in MOD(I, NPOS) and the number of years as the step between row numbers.
    const int positionen = std::max(1, s.costPositions);
    const int jahre = std::max(1, s.costYears);
    // The highest position key from before the large project is carried out of the inner scope.
    // Position number p of that project has key ppo0 + p, which is all the booking loop needs to
    // address one.
    int ppo0 = 0;
    {
        // The inner scope ends this transaction before the modules are opened. They work in a
        // transaction of their own and see the project and its positions only once these are
        // committed.
        zdb::Transaction tr(db);
        zdb::execute(tr, "UPDATE OR INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Extern', 160) "
                         "MATCHING (ETS_ID)");
        const qint64 kunden = count(tr, "KNRDATEN");
        // The customer is bound as NULL when there are none, otherwise as customer 1. The contract
        // date is the first day of the first cost year, the same date the block uses as the start
        // of the orders, services and external costs.
        zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID, "
                         "PRO_DATVERTRAG) VALUES (?, ?, ?, 'Gesamtleitung Umfahrungsstrasse', 2, 1, ?)",
                     {kLargeProjectId, kunden > 0 ? zdb::Value(1) : zdb::Value(), kLargeProjectNr,
                      QDate(kThisYear - jahre + 1, 1, 1)});
        // Its positions (every fourth a material position) with two orders' amounts, ten planned
        // services on each service position and ten external costs on each material position.
        const QString sql =
            "EXECUTE BLOCK (PRO INTEGER = ?, N INTEGER = ?, START_ DATE = ?, N_STS INTEGER = ?) RETURNS (PPO0 INTEGER) AS "
            "DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE T1 INTEGER; DECLARE T2 INTEGER; DECLARE BEB INTEGER; "
            "DECLARE DLK INTEGER; DECLARE HWK INTEGER; DECLARE PPO INTEGER; "
            "BEGIN "
            "  SELECT COALESCE(MAX(PPO_ID), 0) FROM PPODATEN INTO :PPO0; "
            "  SELECT COALESCE(MAX(TPL_ID), 0) + 1 FROM TPLDATEN INTO :T1; "
            "  SELECT COALESCE(MAX(BEB_ID), 0) FROM BEBDATEN INTO :BEB; "
            "  SELECT COALESCE(MAX(DLK_ID), 0) FROM DLKDATEN INTO :DLK; "
            "  SELECT COALESCE(MAX(HWK_ID), 0) FROM HWKDATEN INTO :HWK; "
            "  T2 = T1 + 1; "
            "  INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) VALUES (:T1, :PRO, 1, 'Vorprojekt', :START_); "
            "  INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) "
            "    VALUES (:T2, :PRO, 2, 'Bauprojekt', DATEADD(1 YEAR TO :START_)); "
            "  WHILE (I <= N) DO BEGIN "
            "    PPO = PPO0 + I; "
            "    INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, PPO_HWSATZ) "
            "      VALUES (:PPO, :PRO, LPAD(:I, 3, '0'), 'Position ' || :I, IIF(MOD(:I, 4) <> 0, 'T', 'F'), "
            "      IIF(:N_STS > 0, MOD(:I, :N_STS) + 1, NULL), 1, 12); "
            "    BEB = BEB + 1; "
            "    INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (:BEB, :T1, :PPO, 12500); "
            "    BEB = BEB + 1; "
            "    INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (:BEB, :T2, :PPO, 12500); "
            "    K = 0; "
            "    WHILE (K < 10) DO BEGIN "
            "      IF (MOD(I, 4) <> 0) THEN BEGIN "
            "        DLK = DLK + 1; "
            "        INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_DSTID, DLK_STUNDEN, DLK_BETRAG, DLK_SDATUM, DLK_EDATUM) "
            "          VALUES (:DLK, :PRO, :PPO, 1 + MOD(:K, 3), 8, 760, DATEADD(:K * 30 DAY TO :START_), "
            "          DATEADD(:K * 30 + 20 DAY TO :START_)); "
            "      END ELSE BEGIN "
            "        HWK = HWK + 1; "
            "        INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_DATUM, HWK_TEXT, HWK_BETRAG) "
            "          VALUES (:HWK, :PRO, :PPO, 1 + MOD(:K, 4), DATEADD(:K * 60 + :I DAY TO :START_), 'Material', 420); "
            "      END "
            "      K = K + 1; "
            "    END "
            "    I = I + 1; "
            "  END "
            "  SUSPEND; "
            "END";
        // A block with RETURNS behaves like a query: it runs when rows are fetched, and its single
        // SUSPEND comes after all inserts, so the first row means that the work is done. With 40
        // positions it writes 80 order amounts, 300 planned services on the 30 service positions
        // and 100 external costs on the 10 material positions. The query is closed before the
        // transaction commits.
        zdb::Query q(tr, sql);
        q.prepare();
        q.bind(0, kLargeProjectId).bind(1, positionen).bind(2, QDate(kThisYear - jahre + 1, 1, 1));
        q.bind(3, int(count(tr, "STSDATEN")));
        q.open();
        ppo0 = int(q.field(0).toInt());
        q.close();
        tr.commit();
    }

    ProgramModules m(connection);
    // The earlier of two first years is taken, since the setting written by yearlyTables is the
    // lower end of the whole range. With years = 10 and costYears = 3 the range still starts nine
    // years back and does not shrink to the cost years; with costYears = 15 it grows. Week rows
    // are not asked for here, as this part writes lines only.
    m.yearlyTables(std::min(kThisYear - s.years + 1, kThisYear - jahre + 1), false);
    // The cost table is named after the project's number, not its key, and is made here before
    // rows go in. The commit that follows is needed because the inserts run on the other
    // connection, which cannot see a table that has not been committed.
    m.pro().CheckProKosten(QString::number(kLargeProjectNr));
    m.pro().KostenIndizesSichern(TDBPro::ProKostenTabelle(QString::number(kLargeProjectNr)));
    m.dm().IB1.commit();

    // The booked rows, year by year: nine in ten are a quarter hour on a service position with their
    // time line in the year's table, spread evenly over the staff and the weeks (their weeks stay
    // near their 40 hours), one in ten an expense. Its positions are released for time
    // recording, as the lines on them show.
    const QString kosten = TDBPro::ProKostenTabelle(QString::number(kLargeProjectNr));
    zdb::Transaction tr(db);
    // New keys are the highest present plus a running row number, so they are unique within one
    // statement. The NOT EXISTS leaves out positions that are already released, which lets the
    // statement be repeated without doubling them.
    zdb::execute(tr, "INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) SELECT (SELECT COALESCE(MAX(ZEP_ID), 0) FROM ZEPDATEN) + "
                     "ROW_NUMBER() OVER (ORDER BY P.PPO_ID), P.PPO_ID FROM PPODATEN P WHERE P.PPO_PROID = ? "
                     "AND NOT EXISTS (SELECT 1 FROM ZEPDATEN Z WHERE Z.ZEP_PPOID = P.PPO_ID)",
                 {kLargeProjectId});
    // Between 1 and 100 personnel numbers take part, however large the staff is. The lower bound
    // keeps the divisor NPER above zero when no staff was asked for.
    const int mitarbeiter = std::max(1, std::min(s.staff, 100));
    // The years share one sequence of row numbers: with three years the first takes 1, 4, 7 and so
    // on, the second 2, 5, 8. So PKO_ID is unique in the one cost table although each year is
    // written by its own block. These keys begin at 1 and not at the highest present, which
    // presumes an empty cost table.
    for (int j = 0; j < jahre; ++j) {
        const int jahr = kThisYear - jahre + 1 + j;
        const QString zeilen = TDBZef::ZpoTabelle(jahr);
        // The table names of the year and of the project are joined into the text, so one
        // statement is built per year. Other values are bound.
        const QString sql =
            "EXECUTE BLOCK (N INTEGER = ?, SCHRITT INTEGER = ?, ERSTE INTEGER = ?, JAHR INTEGER = ?, PPO0 INTEGER = ?, "
            "  NPOS INTEGER = ?, PER0 INTEGER = ?, NPER INTEGER = ?) AS "
            "DECLARE I INTEGER; DECLARE ZPO0 INTEGER; DECLARE KW INTEGER; DECLARE POS INTEGER; DECLARE ZPO INTEGER; "
            "DECLARE PERNR VARCHAR(12); DECLARE TAG INTEGER; "
            "BEGIN "
            "  I = ERSTE; "
            "  SELECT COALESCE(MAX(ZPO_ID), 0) FROM " + zeilen + " INTO :ZPO0; "
            "  WHILE (I <= N) DO BEGIN "
            "    KW = 1 + MOD(I / SCHRITT / NPER, 52); "
            "    POS = 1 + MOD(I, NPOS); "
            "    IF (MOD(POS, 4) = 0) THEN POS = POS - 1; "
            "    IF (POS < 1) THEN POS = 1; "
            "    PERNR = PER0 + MOD(I / SCHRITT, NPER); "
            "    TAG = MOD(I / 7, 5); "
            "    IF (MOD(I, 10) = 0) THEN "
            "      INSERT INTO " + kosten + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, PKO_BEZEICHNUNG, PKO_PPOID, "
            "        PKO_AZEIT, PKO_STD, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN, PKO_BUCHDAT) "
            "      VALUES (:I, :PERNR, :JAHR, :KW, 0, 'Spesen', :PPO0 + :POS, 1, 0, 95, 160, 1, 25.50, CURRENT_DATE); "
            "    ELSE BEGIN "
            "      ZPO = ZPO0 + I; "
            "      INSERT INTO " + zeilen + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "        ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME) "
            "      VALUES (:ZPO, 1, :PERNR, :KW, :PPO0 + :POS, 'Arbeit', 100, IIF(:TAG = 0, 0.25, NULL), IIF(:TAG = 1, 0.25, NULL), "
            "        IIF(:TAG = 2, 0.25, NULL), IIF(:TAG = 3, 0.25, NULL), IIF(:TAG = 4, 0.25, NULL), 0.25); "
            "      INSERT INTO " + kosten + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, PKO_BEZEICHNUNG, PKO_PPOID, "
            "        PKO_AZEIT, PKO_STD, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN, PKO_BUCHDAT) "
            "      VALUES (:I, :PERNR, :JAHR, :KW, :ZPO, 'Arbeit', :PPO0 + :POS, 1, 0.25, 95, 160, 0, 23.75, CURRENT_DATE); "
            "    END "
            "    I = I + SCHRITT; "
            "  END "
            "END";
        // With three years and 100 people, row I = 4 is the second of its year (4 / 3 = 1), so it
        // goes to the second person in week 1; week 2 begins with I = 301. Position 1 + MOD(I,
        // NPOS) moves one back when it is a multiple of 4, because those are material: I = 3 gives
        // 4 and becomes 3. The weekday changes every seven numbers. A quarter hour at 95 costs
        // 23.75, and the cost row points to its time line through PKO_ZPOID.
        block(tr, sql, {s.costRows, jahre, j + 1, jahr, ppo0, positionen, kFirstPerNr, mitarbeiter});
    }
    // Reported are the rows of the cost table and the number of positions. The time lines written
    // into the yearly tables are not part of the figure.
    return countAndCommit(tr, {kosten}) + positionen;
}

// The internal project (key 0) and its overhead positions, all released for time recording;
// only the vacation position ("Ferien") has PPO_DLPOS "T", as its hours count as vacation taken.
// Returns the first of their keys, their number and the key of the vacation position.
struct Intern {
    // fillTimeLines reaches the overhead positions by adding 0 to 2 to gk0 when there are more
    // than two, so the first three keys have to follow each other. ferien falls back to gk0 when
    // no vacation position exists, which keeps the vacation weeks on a valid position.
    int gk0 = 0, anzahl = 0, ferien = 0;
};
Intern internePositionen(zdb::Transaction& tr, int anzahl)
{
    const QString sql =
        "EXECUTE BLOCK (N_GK INTEGER = ?) RETURNS (GK0 INTEGER, NGK INTEGER, FER INTEGER) AS "
        "DECLARE I INTEGER = 1; DECLARE PPO INTEGER; DECLARE NAME VARCHAR(60); "
        "BEGIN "
        "  IF (NOT EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_ID = 0)) THEN "
        "    INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (0, 0, 'Interne Aufwände', 2); "
        "  SELECT COALESCE(MAX(PPO_ID), 0) FROM PPODATEN INTO :PPO; "
        "  WHILE (I <= N_GK) DO BEGIN "
        "    IF (NOT EXISTS (SELECT 1 FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_POS = LPAD(:I * 10, 3, '0'))) THEN BEGIN "
        "      PPO = PPO + 1; "
        "      NAME = DECODE(MOD(I - 1, 8), 0, 'Administration', 1, 'Weiterbildung', 2, 'Akquisition', "
        "        3, 'Ferien', 4, 'Krankheit', 5, 'Militär / Zivilschutz', 6, 'Feiertage', 7, 'Interne Projekte') "
        "        || IIF(I > 8, ' ' || I, ''); "
        "      INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (:PPO, 0, "
        "        LPAD(:I * 10, 3, '0'), :NAME, IIF(:NAME = 'Ferien', 'T', 'F')); "
        "    END "
        "    I = I + 1; "
        "  END "
        "  INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) SELECT (SELECT COALESCE(MAX(ZEP_ID), 0) FROM ZEPDATEN) "
        "    + ROW_NUMBER() OVER (ORDER BY P.PPO_ID), P.PPO_ID FROM PPODATEN P WHERE P.PPO_PROID = 0 "
        "    AND NOT EXISTS (SELECT 1 FROM ZEPDATEN Z WHERE Z.ZEP_PPOID = P.PPO_ID); "
        "  SELECT MIN(PPO_ID), COUNT(*) FROM PPODATEN WHERE PPO_PROID = 0 INTO :GK0, :NGK; "
        "  SELECT MIN(PPO_ID) FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_DLPOS = 'T' INTO :FER; "
        "  IF (FER IS NULL) THEN FER = GK0; "
        "  SUSPEND; "
        "END";
    zdb::Query q(tr, sql);
    q.prepare();
    // At least one position is made, because callers use the first key and divide by the number of
    // positions.
    q.bind(0, std::max(1, anzahl));
    q.open();
    Intern r{int(q.field(0).toInt()), int(q.field(1).toInt()), int(q.field(2).toInt())};
    q.close();
    return r;
}

// The cost tables of the projects (key, number) that rows are written into, as the booking run
// leaves a table it has filled: made where missing, with their look-up indexes. All in one
// transaction: a commit after DDL costs far more than the DDL itself.
void kostenTabellenMachen(zdb::Database& db, const std::vector<std::pair<int, qint64>>& projekte)
{
    zdb::Transaction tr(db);
    // Asked once for all tables, as the answer concerns the database and not a single table. It
    // decides how the column types are written in the DDL below.
    const bool domaenen = TDBPro::KostenDomaenenDa(tr);
    for (const auto& [id, nr] : projekte) {
        const QString t = TDBPro::ProKostenTabelle(QString::number(nr));
        QStringList ddl;
        // Three states are told apart: a missing table gets its own DDL and the indexes, a table
        // without look-up indexes gets only these, and a complete one gets an empty list and is
        // left as it is. The index test is not run for a table that is about to be made.
        if (!zdb::relationExists(tr, t)) ddl = TDBPro::KostenTabelleDdl(t, "PKO", domaenen);
        // A table the monthly snapshot made has its key only.
        if (!ddl.isEmpty() || !TDBPro::KostenIndizesDa(tr, t))
            ddl += TDBPro::KostenIndexDdl(t, "PKO");
        for (const QString& s : ddl) zdb::execute(tr, s);
    }
    // The callers insert only in a transaction opened after this commit. Firebird makes a new
    // table available to ordinary statements when the transaction that created it has committed,
    // so the rows could not be written in this one.
    tr.commit();
}

// The booking run writes every row of a year's cost table into the cost table of the row's
// project as well: the projects of the year table's positions get theirs (made where missing),
// each row with keys counting on from the table's highest. Rows without a position stay in the
// year table only. The rows written.
qint64 projektKosten(zdb::Database& db, const QString& jahrTabelle)
{
    // The list is read in a scope of its own, so that this transaction has ended before the DDL
    // begins.
    std::vector<std::pair<int, qint64>> projekte;   // key, number
    {
        zdb::Transaction tr(db);
        // The positions are made distinct before they are joined to their projects, which keeps
        // the join at the number of positions instead of the number of booked rows. Projects
        // without a number or with a negative one are left out because the name of a cost table is
        // formed from that number.
        zdb::Query q(tr, "SELECT R.PRO_ID, R.PRO_NUMMER FROM PRODATEN R JOIN (SELECT DISTINCT O.PPO_PROID AS P FROM "
                         "(SELECT DISTINCT JKO_PPOID AS X FROM " + jahrTabelle + ") D JOIN PPODATEN O ON O.PPO_ID = D.X) Q "
                         "ON R.PRO_ID = Q.P WHERE R.PRO_NUMMER IS NOT NULL AND R.PRO_NUMMER >= 0 ORDER BY R.PRO_ID");
        for (q.open(); !q.eof(); q.next()) projekte.emplace_back(int(q.field(0).toInt()), q.field(1).toInt());
    }
    kostenTabellenMachen(db, projekte);
    zdb::Transaction tr(db);
    qint64 n = 0;
    for (const auto& [id, nr] : projekte) {
        const QString t = TDBPro::ProKostenTabelle(QString::number(nr));
        // The cost table may hold rows already, for instance from fillEffortCosts or fillCosts.
        // With a highest key of 30 the copied rows get 31, 32 and so on; an empty table starts at
        // 1.
        const qint64 max = zdb::selectValue(tr, "SELECT COALESCE(MAX(PKO_ID), 0) FROM " + t).toInt();
        // Rows are copied column by column from the JKO names to the PKO names, in the order of
        // their keys in the year table. The inner join drops rows whose position is NULL. Both
        // indexes in the plan must exist under exactly these names, as the server rejects a
        // statement whose plan names an unknown index. The return value of execute is added up as
        // the number of rows copied.
        n += zdb::execute(tr, "INSERT INTO " + t + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, PKO_BEZEICHNUNG, "
                              "PKO_PPOID, PKO_AZEIT, PKO_STD, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN, PKO_BUCHDAT) "
                              "SELECT ? + ROW_NUMBER() OVER (ORDER BY J.JKO_ID), J.JKO_PERNR, J.JKO_JAHR, J.JKO_KW, J.JKO_ZPOID, "
                              "J.JKO_BEZEICHNUNG, J.JKO_PPOID, J.JKO_AZEIT, J.JKO_STD, J.JKO_STDSATZ1, J.JKO_STDSATZ2, J.JKO_SPESEN, "
                              "J.JKO_KOSTEN, J.JKO_BUCHDAT FROM PPODATEN O JOIN " + jahrTabelle + " J ON J.JKO_PPOID = O.PPO_ID "
                              "WHERE O.PPO_PROID = ? "
                              // The year table's index statistics date from when it was empty: without
                              // the plan the engine reads all its rows for every project.
                              "PLAN JOIN (O INDEX (PPODATEN_POS), J INDEX (" + jahrTabelle + "_POS))",
                          {max, id});
    }
    tr.commit();
    return n;
}

// This year's cost table as the booking run leaves it after a year: per employee and week hours
// rows, one in twenty without a position, three in twenty on the internal project's overhead
// positions, the rest on customer positions; one row in ten an expense. The internal project and
// its positions are made when missing; customer positions are those of the projects when there
// are any, else of one project made here.
qint64 fillYearCosts(zdb::Database& db, const QString& connection, const FirmScale& s)
{
    int gk0 = 0, kunde0 = 0, kunden = 0;
    {
        zdb::Transaction tr(db);
        // This has to run before the block below. It marks the vacation position alone with 'T'
        // and releases the positions, and since it creates the same position numbers, the block's
        // own loop then finds each of them taken and adds none.
        internePositionen(tr, s.overheadPositions);
        // The block finds the lowest key of the customer positions and how many there are,
        // counting those of the large project too. Only when there are none does it make a project
        // with 40 positions, numbered straight on from the highest position key, so that they
        // again form one run.
        const QString sql =
            "EXECUTE BLOCK (N_GK INTEGER = ?) RETURNS (GK0 INTEGER, KUNDE0 INTEGER, KUNDEN INTEGER) AS "
            "DECLARE I INTEGER = 1; DECLARE PPO INTEGER; DECLARE PRO INTEGER; DECLARE NR INTEGER; "
            "BEGIN "
            "  IF (NOT EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_ID = 0)) THEN "
            "    INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (0, 0, 'Interne Aufwände', 2); "
            "  SELECT COALESCE(MAX(PPO_ID), 0) FROM PPODATEN INTO :PPO; "
            "  GK0 = NULL; "
            "  WHILE (I <= N_GK) DO BEGIN "
            "    IF (NOT EXISTS (SELECT 1 FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_POS = LPAD(:I * 10, 3, '0'))) THEN BEGIN "
            "      PPO = PPO + 1; "
            "      INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (:PPO, 0, "
            "        LPAD(:I * 10, 3, '0'), DECODE(MOD(:I - 1, 8), 0, 'Administration', 1, 'Weiterbildung', 2, 'Akquisition', "
            "        3, 'Ferien', 4, 'Krankheit', 5, 'Militär / Zivilschutz', 6, 'Feiertage', 7, 'Interne Projekte') "
            "        || IIF(:I > 8, ' ' || :I, ''), 'T'); "
            "    END "
            "    I = I + 1; "
            "  END "
            "  SELECT MIN(PPO_ID) FROM PPODATEN WHERE PPO_PROID = 0 INTO :GK0; "
            "  SELECT MIN(PPO_ID), COUNT(*) FROM PPODATEN WHERE PPO_PROID <> 0 INTO :KUNDE0, :KUNDEN; "
            "  IF (KUNDEN = 0) THEN BEGIN "
            "    SELECT COALESCE(MAX(PRO_ID), 0) + 1, COALESCE(MAX(PRO_NUMMER), 0) + 1 FROM PRODATEN INTO :PRO, :NR; "
            "    INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (:PRO, :NR, 'Kundenprojekt', 2); "
            "    KUNDE0 = PPO + 1; "
            "    I = 1; "
            "    WHILE (I <= 40) DO BEGIN "
            "      PPO = PPO + 1; "
            "      INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) "
            "        VALUES (:PPO, :PRO, LPAD(:I * 10, 3, '0'), 'Leistung ' || :I, 'T'); "
            "      I = I + 1; "
            "    END "
            "    KUNDEN = 40; "
            "  END "
            "  SUSPEND; "
            "END";
        zdb::Query q(tr, sql);
        q.prepare();
        q.bind(0, std::max(1, s.overheadPositions));
        q.open();
        gk0 = int(q.field(0).toInt());
        kunde0 = int(q.field(1).toInt());
        kunden = int(q.field(2).toInt());
        q.close();
        tr.commit();
    }
    // The customer positions of the projects lie in one run of keys from KUNDE0 (the projects
    // part numbers them so); the overhead positions in one run from GK0.
    ProgramModules m(connection);
    // The year's cost table is made by the module and committed on its connection before the
    // transaction that fills it is opened, for otherwise that one would not know the table.
    m.pro().CheckJahrKosten(QString::number(kThisYear));
    m.dm().IB1.commit();
    const QString tabelle = TDBPro::JahrKostenTabelle(QString::number(kThisYear));
    zdb::Transaction tr(db);
    // Each group of 20 rows has the same pattern: remainders 0 to 2 go to overhead, 3 has no
    // position and 4 to 19 go to customers. Remainder 9 by 10 makes an expense of 25.50; other
    // rows hold 4.25 hours at 110, which is 467.50. The employees take turns and the week moves on
    // after a full round: with 120 employees, I = 120 is the first employee again in week 2. Keys
    // start at 1, so the table is presumed to be empty.
    const QString sql =
        "EXECUTE BLOCK (N INTEGER = ?, JAHR INTEGER = ?, PER0 INTEGER = ?, NPER INTEGER = ?, GK0 INTEGER = ?, "
        "  NGK INTEGER = ?, KUNDE0 INTEGER = ?, NKUNDE INTEGER = ?) AS "
        "DECLARE I INTEGER = 0; DECLARE R INTEGER; DECLARE PPO INTEGER; DECLARE SP INTEGER; "
        "BEGIN "
        "  WHILE (I < N) DO BEGIN "
        "    R = MOD(I, 20); "
        "    IF (R < 3) THEN PPO = GK0 + MOD(I / 7, NGK); "
        "    ELSE IF (R = 3) THEN PPO = NULL; "
        "    ELSE PPO = KUNDE0 + MOD(I / 13, NKUNDE); "
        "    SP = IIF(MOD(I, 10) = 9, 1, 0); "
        "    INSERT INTO " + tabelle + " (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_ZPOID, JKO_BEZEICHNUNG, JKO_PPOID, "
        "      JKO_AZEIT, JKO_STD, JKO_STDSATZ1, JKO_STDSATZ2, JKO_SPESEN, JKO_KOSTEN, JKO_BUCHDAT) VALUES "
        "      (:I + 1, :PER0 + MOD(:I, :NPER), :JAHR, 1 + MOD(:I / :NPER, 52), :I + 1, IIF(:SP = 1, 'Spesen', 'Arbeit'), "
        "      :PPO, 1, IIF(:SP = 1, 25.50, 4.25), IIF(:SP = 1, 1, 110), IIF(:SP = 1, 1, 150), :SP, "
        "      IIF(:SP = 1, 25.50, 467.50), CURRENT_DATE); "
        "    I = I + 1; "
        "  END "
        "END";
    // At most the first 2000 customer positions are used. This also limits how many projects get a
    // cost table from projektKosten: with five positions each it is about 400. The lower bounds
    // keep the divisors in the block above zero.
    block(tr, sql, {s.yearCostRows, kThisYear, kFirstPerNr, std::max(1, s.staff), gk0, std::max(1, s.overheadPositions),
                    kunde0, std::max(1, std::min(kunden, 2000))});
    // The commit inside is needed before the next step, because projektKosten reads the year table
    // in transactions of its own. Its copied rows are added to the figure, so a booked row with a
    // project counts twice, once in each table.
    const qint64 n = countAndCommit(tr, {tabelle});
    return n + projektKosten(db, tabelle);
}

qint64 fillInvoices(zdb::Database& db, const FirmScale& s)
{
    zdb::Transaction tr(db);
    // With nothing to bill, the part ends before writing and reports 0 rows.
    if (!exists(tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> ?", kLargeProjectId)) return 0;   // no projects to invoice
    // Spread over the projects and the last years; the newest tenth not yet paid.
    const QString sql =
        "EXECUTE BLOCK (N INTEGER = ?, HEUTE DATE = ?) AS "
        "DECLARE I INTEGER = 1; DECLARE Z0 INTEGER; DECLARE PRO INTEGER; DECLARE NPRO INTEGER; DECLARE D DATE; "
        "BEGIN "
        "  SELECT COALESCE(MAX(ZAP_ID), 0) FROM ZAPDATEN INTO :Z0; "
        "  SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID > 1 INTO :NPRO; "
        "  WHILE (I <= N) DO BEGIN "
        "    PRO = 2 + MOD((I - 1) * 2, NPRO); "
        "    D = DATEADD(-(N - I) * 3650 / N DAY TO HEUTE); "
        "    INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_ZDATUM, ZAP_BETRAG, ZAP_TEXT, ZAP_RECHNR, "
        "      ZAP_TYP, ZAP_MWSTSATZ) VALUES (:Z0 + :I, :PRO, :D, :D, IIF(:I <= :N - :N / 10, DATEADD(30 DAY TO :D), NULL), "
        "      1000 + MOD(:I * 37, 90) * 250, 'Teilrechnung', 'R' || LPAD(:Z0 + :I, 6, '0'), 1, 8.1); "
        "    I = I + 1; "
        "  END "
        "END";
    // Of 1000 invoices, number 1000 is dated today and number 1 is 999 * 3650 / 1000 = 3646 days
    // old. Numbers up to 900 are paid 30 days after their date, the rest have no payment date;
    // with fewer than 10 invoices N / 10 is 0 and all are paid. Projects are picked as 2 plus a
    // remainder, so invoice 1 goes to project 2 and invoice 2 to project 4, which relies on
    // project keys running from 2 without gaps. Amounts lie between 1000 and 23250.
    block(tr, sql, {s.invoices, QDate::currentDate()});
    return countAndCommit(tr, {"ZAPDATEN"});
}

qint64 fillPayPlan(zdb::Database& db, const FirmScale& s)
{
    zdb::Transaction tr(db);
    // The plan belongs to one fixed project. If it was not filled, the part stops here, and the
    // other invoices get no detail rows either.
    if (!exists(tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?", kPlanProjectId)) return 0;   // no project to plan
    // Every invoice: a title, its amount as one billing position, a closing text. Then the plan
    // project's entries, two weeks apart, the first invoiced 60 days ago and unpaid (overdue),
    // with positions of the types 1 to 4 in turn.
    const QString sql =
        "EXECUTE BLOCK (PRO INTEGER = ?, NE INTEGER = ?, NP INTEGER = ?, HEUTE DATE = ?, JE INTEGER = ?) AS "
        "DECLARE R INTEGER; DECLARE Z INTEGER; DECLARE Z0 INTEGER; DECLARE I INTEGER; DECLARE B NUMERIC(12,2); "
        "DECLARE T INTEGER; "
        "BEGIN "
        "  SELECT COALESCE(MAX(REC_ID), 0) FROM RECDATEN INTO :R; "
        "  IF (JE > 0) THEN "
        "  FOR SELECT ZAP_ID, ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_RECHNR IS NOT NULL INTO :Z, :B DO BEGIN "
        "    INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_FAKTOR) "
        "      VALUES (:R + 1, :Z, 0, 1, 1, 'Teilrechnung', 1); "
        "    INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, "
        "      REC_EPREIS, REC_FAKTOR, REC_BETRAG) VALUES (:R + 2, :Z, 1, 2, 3, 'Leistungen gemäss Beilage', 1, 'Stk.', :B, 1, :B); "
        "    INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_FAKTOR) "
        "      VALUES (:R + 3, :Z, 2, 3, 2, 'Zahlbar innert 30 Tagen netto.', 1); "
        "    R = R + 3; "
        "  END "
        "  UPDATE PRODATEN SET PRO_ZFRIST = 30, PRO_RECKONID = (SELECT MIN(KON_ID) FROM KONDATEN) WHERE PRO_ID = :PRO; "
        "  SELECT COALESCE(MAX(ZAP_ID), 0) FROM ZAPDATEN INTO :Z0; "
        "  I = 1; "
        "  WHILE (I <= NE) DO BEGIN "
        "    INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_BETRAG, ZAP_TEXT) "
        "      VALUES (:Z0 + :I, :PRO, DATEADD((:I - :NE / 2) * 14 DAY TO :HEUTE), 1000 + MOD(:I * 37, 90) * 250, 'Rate ' || :I); "
        "    I = I + 1; "
        "  END "
        "  B = 0; "
        "  I = 1; "
        "  WHILE (I <= NP) DO BEGIN "
        "    T = 1 + MOD(:I - 1, 4); "
        "    INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, "
        "      REC_EPREIS, REC_FAKTOR, REC_BETRAG) VALUES (:R + :I, :Z0 + 1, :I, :I, :T, 'Position ' || :I, "
        "      IIF(:T >= 3, 2 + MOD(:I, 7), NULL), IIF(:T = 3, 'Std.', IIF(:T = 4, '%', NULL)), IIF(:T >= 3, 150, NULL), "
        "      IIF(:T = 4, 0.01, 1), IIF(:T = 3, (2 + MOD(:I, 7)) * 150, IIF(:T = 4, (2 + MOD(:I, 7)) * 1.5, NULL))); "
        "    B = B + IIF(:T = 3, (2 + MOD(:I, 7)) * 150, IIF(:T = 4, (2 + MOD(:I, 7)) * 1.5, 0)); "
        "    I = I + 1; "
        "  END "
        "  IF (NE > 0) THEN "
        "    UPDATE ZAPDATEN SET ZAP_RECHNR = 'P' || LPAD(:Z0 + 1, 7, '0'), ZAP_IDATUM = DATEADD(-60 DAY TO :HEUTE), "
        "      ZAP_PDATUM = DATEADD(-70 DAY TO :HEUTE), ZAP_TYP = 0, ZAP_BETRAG = :B, ZAP_RECBEZEICHNUNG = 'Teilrechnung 1' "
        "      WHERE ZAP_ID = :Z0 + 1; "
        "END";
    // The invoices are given their three rows before the plan entries are inserted, so the entry
    // that becomes an invoice below does not get them as well. positionsPerInvoice acts only as a
    // switch: above zero there are three rows, at zero none. With 10 entries the dates run from 56
    // days ago to 70 days ahead. Types 1 and 2 carry no amount; position 3 is 5 hours at 150, so
    // 750, and position 4 is 6 percent of 150, so 9. Their sum replaces the first entry's amount.
    // Those positions hang on the first entry, so they presume at least one.
    block(tr, sql, {kPlanProjectId, s.planEntries, s.planPositions, QDate::currentDate(), s.positionsPerInvoice});
    // The figure covers the detail rows only; the plan entries themselves are in ZAPDATEN and not
    // included.
    return countAndCommit(tr, {"RECDATEN"});
}

// Releases the first thousand positions (keys 1 on) for time recording where they are not yet;
// how many of them are released.
qint64 ersteFreigeben(zdb::Transaction& tr)
{
    // Restricted to keys up to 1000, where the projects part puts its first positions in an empty
    // table. Positions that are already released are passed over, so calling this again adds
    // nothing.
    zdb::execute(tr, "INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) SELECT (SELECT COALESCE(MAX(ZEP_ID), 0) FROM ZEPDATEN) "
                     "+ ROW_NUMBER() OVER (ORDER BY P.PPO_ID), P.PPO_ID FROM PPODATEN P "
                     "WHERE P.PPO_ID <= 1000 AND NOT EXISTS (SELECT 1 FROM ZEPDATEN Z WHERE Z.ZEP_PPOID = P.PPO_ID)");
    // The caller uses this number as the range for MOD(..., NPOS) + 1 and so treats it as the
    // highest usable key. That is right when the keys run from 1 without gaps: with 300 positions
    // it is 300, with more than 1000 it is 1000.
    return zdb::selectValue(tr, "SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_PPOID <= 1000").toInt();
}

// Ten years of every employee's weeks as the staff leave them: from the week of joining to the
// week of leaving, Monday to Friday, 7.5 to 8.5 hours a day on three customer positions (the
// first thousand, released here when they are not yet; lines already in the week, the large
// project's, count towards the day) and an hour of overhead on Mondays and Fridays on the
// internal project; four to six vacation weeks a year on its vacation position. Car, meal and
// train expenses every few weeks; one line in six at a time factor above 1. Each working day
// has its day times (start, lunch break, end) summing to the day's hours. Every past week is
// handed in (status 1) with its hours, its vacation and the flextime and vacation balances
// carried forward from week to week and year to year (week 1 starting with last year's end and,
// in a year the employee works in, 200 new hours of vacation); this week is still open. Weeks
// of personnel numbers that no employee has (the empty one) stay untouched. The last month's
// weeks are approved by the Approved part.
qint64 fillTimeLines(zdb::Database& db, const FirmScale& s)
{
    zdb::Transaction tr(db);
    // Released and counted before the internal positions are made, so that on a first run newly
    // made overhead positions with low keys do not slip into the range of customer positions.
    const qint64 positionen = ersteFreigeben(tr);
    const Intern gk = internePositionen(tr, s.overheadPositions);
    tr.commitRetaining();
    const QDate heute = QDate::currentDate();
    int jetztJahr = 0;
    // The year comes back through the second argument, because a week at the turn of the year can
    // belong to the neighbouring year. The loop therefore ends at jetztJahr and not at kThisYear.
    const int jetztKw = Kw::DatumToKw(heute, jetztJahr);
    qint64 n = 0;
    // The years must run upwards: each one starts from the closing balances that the year before
    // has just written into its week rows.
    for (int jahr = kThisYear - s.years + 1; jahr <= jetztJahr; ++jahr) {
        const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr), gt = TDBZef::GlzTabelle(jahr);
        const int wochen = Kw::AnzahlWochen(jahr);
        // Past years are filled to their last week, the current one only up to this week. Later
        // weeks get no lines, but their rows are still updated.
        const int mitZeilen = jahr == jetztJahr ? jetztKw : wochen;
        // The first filled year has no predecessor here and starts at zero even if an older table
        // exists. For the others the last week row of the year before supplies both balances, and
        // an employee without such a row starts at zero through the COALESCE.
        const bool vorjahr = jahr > kThisYear - s.years + 1 && zdb::relationExists(tr, TDBZef::ZefTabelle(jahr - 1));
        // The balances carried in: last year's end (its last row), else zero; 200 h of vacation
        // for a year the employee works in.
        const QString start = vorjahr
            ? "SELECT FIRST 1 ZEF_GLAZNEU, ZEF_FERNEU FROM " + TDBZef::ZefTabelle(jahr - 1) +
                  " WHERE ZEF_PERNR = :P ORDER BY ZEF_KW DESC INTO :G, :F; "
            : QString();
        // The daily target is met by the third line, which takes what is missing. For employee 1
        // in week 1 of 2020, X is 711, so Monday has 7.75 hours: 3 and 2.5 from the first two
        // lines, 1 of overhead, leaving 1.25. Hours of the large project already in the week
        // reduce that remainder, down to 0. With an empty week the five days make 40.5 hours and
        // flextime rises by 0.5. That Monday starts at 08:00 and ends at 16:30, the 45 minutes of
        // lunch included.
        const QString sql =
            "EXECUTE BLOCK (MON1 DATE = ?, W INTEGER = ?, NW INTEGER = ?, AKTKW INTEGER = ?, NPOS INTEGER = ?, "
            "  GK0 INTEGER = ?, NGK INTEGER = ?, FER INTEGER = ?, HEUTE DATE = ?, JAHR INTEGER = ?) AS "
            "DECLARE M INTEGER; DECLARE P VARCHAR(12); DECLARE EIN DATE; DECLARE AUS DATE; DECLARE K INTEGER; "
            "DECLARE MO DATE; DECLARE X INTEGER; DECLARE ID INTEGER; DECLARE GID INTEGER; DECLARE D INTEGER; "
            "DECLARE H1 NUMERIC(12,2); DECLARE H2 NUMERIC(12,2); DECLARE H3 NUMERIC(12,2); DECLARE H4 NUMERIC(12,2); "
            "DECLARE H5 NUMERIC(12,2); DECLARE E1 NUMERIC(12,2); DECLARE E2 NUMERIC(12,2); DECLARE E3 NUMERIC(12,2); "
            "DECLARE E4 NUMERIC(12,2); DECLARE E5 NUMERIC(12,2); DECLARE HD NUMERIC(12,2); DECLARE IST NUMERIC(12,2); DECLARE FERIST NUMERIC(12,2); "
            "DECLARE G NUMERIC(12,2); DECLARE F NUMERIC(12,2); DECLARE GALT NUMERIC(12,2); DECLARE FALT NUMERIC(12,2); "
            "DECLARE AKTIV SMALLINT; DECLARE KM NUMERIC(12,2); DECLARE BAHN NUMERIC(12,2); DECLARE ESSEN NUMERIC(12,2); "
            "DECLARE BEGINN TIME; DECLARE PPO INTEGER; "
            "BEGIN "
            "  SELECT COALESCE(MAX(ZPO_ID), 0) FROM " + pt + " INTO :ID; "
            "  SELECT COALESCE(MAX(GLZ_ID), 0) FROM " + gt + " INTO :GID; "
            "  FOR SELECT MAB_ID, MAB_PERNR, COALESCE(MAB_STARTZEF, MAB_EINTRITT, DATE '1999-01-01'), MAB_AUSTRITT "
            "    FROM MABDATEN WHERE MAB_PERNR IS NOT NULL AND MAB_PERNR <> '' ORDER BY MAB_ID INTO :M, :P, :EIN, :AUS DO BEGIN "
            "    G = 0; F = 0; "
            + start +
            "    G = COALESCE(G, 0); F = COALESCE(F, 0); "
            "    IF (EIN <= DATEADD(1 YEAR TO MON1) AND (AUS IS NULL OR AUS >= MON1)) THEN F = F + 200; "
            "    K = 1; "
            "    WHILE (K <= 53) DO BEGIN "
            "      MO = DATEADD((K - 1) * 7 DAY TO MON1); "
            "      AKTIV = IIF(K <= W AND DATEADD(6 DAY TO MO) >= EIN AND (AUS IS NULL OR MO <= AUS), 1, 0); "
            "      IST = 0; FERIST = NULL; "
            "      IF (AKTIV = 1) THEN BEGIN "
            "        X = MOD(M * 7919 + K * 104729 + JAHR * 31, 1009); "
            "        IF (MOD(M * 3 + K + JAHR, 26) = 0 OR (MOD(M + JAHR, 3) = 0 AND MOD(M * 3 + K + JAHR, 26) = 1) "
            "            OR MOD(M * 3 + K + JAHR, 26) = 13) THEN BEGIN "
            "          ID = ID + 1; "
            "          INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "            ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME) "
            "            VALUES (:ID, 1, :P, :K, :FER, 'Ferien', 100, 8, 8, 8, 8, 8, 40); "
            "          IST = 40; FERIST = 40; "
            "        END ELSE BEGIN "
            "          H1 = 8 + (MOD(X, 5) - 2) * 0.25; H2 = 8 + (MOD(X + 1, 5) - 2) * 0.25; "
            "          H3 = 8 + (MOD(X + 2, 5) - 2) * 0.25; H4 = 8 + (MOD(X + 3, 5) - 2) * 0.25; "
            "          H5 = 8 + (MOD(X / 5, 5) - 2) * 0.25; "
            "          SELECT COALESCE(SUM(ZPO_TMO), 0), COALESCE(SUM(ZPO_TDI), 0), COALESCE(SUM(ZPO_TMI), 0), "
            "            COALESCE(SUM(ZPO_TDO), 0), COALESCE(SUM(ZPO_TFR), 0) FROM " + pt +
            "            WHERE ZPO_PERNR = :P AND ZPO_KW = :K INTO :E1, :E2, :E3, :E4, :E5; "
            "          E1 = MAXVALUE(0, H1 - 6.5 - E1); E2 = MAXVALUE(0, H2 - 5.5 - E2); E3 = MAXVALUE(0, H3 - 5.5 - E3); "
            "          E4 = MAXVALUE(0, H4 - 5.5 - E4); E5 = MAXVALUE(0, H5 - 6.5 - E5); "
            "          KM = IIF(MOD(K + M, 3) = 0, 20 + MOD(X, 90), NULL); "
            "          ESSEN = IIF(MOD(K + M, 3) = 0, 24.50, NULL); "
            "          BAHN = IIF(MOD(K + M, 5) = 1, 36.80, NULL); "
            "          PPO = IIF(NPOS > 0, MOD(M * 7 + K * 3, NPOS) + 1, NULL); "
            "          ID = ID + 1; "
            "          INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "            ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME, ZPO_SPKM, ZPO_SPAUTO, ZPO_SPESSEN, ZPO_SPSUMME) "
            "            VALUES (:ID, 1, :P, :K, :PPO, 'Bearbeitung', IIF(MOD(:X, 6) = 0, 125, 100), 3, 3, 3, 3, 3, 15, "
            "            :KM, :KM * 0.7, :ESSEN, IIF(:KM IS NULL, NULL, :KM * 0.7 + :ESSEN)); "
            "          PPO = IIF(NPOS > 0, MOD(M * 7 + K * 3 + 11, NPOS) + 1, NULL); "
            "          ID = ID + 1; "
            "          INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "            ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME, ZPO_SPBAHN, ZPO_SPSUMME) "
            "            VALUES (:ID, 2, :P, :K, :PPO, 'Besprechung', IIF(MOD(:X, 6) = 1, 150, 100), 2.5, 2.5, 2.5, 2.5, 2.5, 12.5, "
            "            :BAHN, :BAHN); "
            "          PPO = IIF(NPOS > 0, MOD(M * 7 + K * 3 + 22, NPOS) + 1, NULL); "
            "          ID = ID + 1; "
            "          INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "            ZPO_TMO, ZPO_TDI, ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSUMME) "
            "            VALUES (:ID, 3, :P, :K, :PPO, 'Pläne', 100, :E1, :E2, :E3, :E4, :E5, :E1 + :E2 + :E3 + :E4 + :E5); "
            "          ID = ID + 1; "
            "          INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, "
            "            ZPO_TMO, ZPO_TFR, ZPO_TSUMME, ZPO_SPESSEN, ZPO_SPSUMME) "
            "            VALUES (:ID, 4, :P, :K, :GK0 + MOD(:K, IIF(:NGK > 2, 3, 1)), 'Intern', 100, 1, 1, 2, "
            "            IIF(MOD(:K, 4) = 0, 18.50, NULL), IIF(MOD(:K, 4) = 0, 18.50, NULL)); "
            "        END "
            "        IF (FERIST IS NULL) THEN BEGIN "
            "          SELECT COALESCE(SUM(ZPO_TMO), 0), COALESCE(SUM(ZPO_TDI), 0), COALESCE(SUM(ZPO_TMI), 0), "
            "            COALESCE(SUM(ZPO_TDO), 0), COALESCE(SUM(ZPO_TFR), 0), COALESCE(SUM(ZPO_TSUMME), 0) FROM " + pt +
            "            WHERE ZPO_PERNR = :P AND ZPO_KW = :K INTO :H1, :H2, :H3, :H4, :H5, :IST; "
            "          D = 0; "
            "          WHILE (D < 5) DO BEGIN "
            "            HD = DECODE(D, 0, H1, 1, H2, 2, H3, 3, H4, H5); "
            "            BEGINN = DATEADD(MOD(X + D, 4) * 15 MINUTE TO TIME '07:15'); "
            "            GID = GID + 1; "
            "            INSERT INTO " + gt + " (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, GLZ_START, GLZ_MITTAG, GLZ_ENDE, GLZ_SUMME) "
            "              VALUES (:GID, :P, :K, DATEADD(:D DAY TO :MO), :BEGINN, TIME '00:45', "
            "              DATEADD(CAST(:HD * 60 AS INTEGER) + 45 MINUTE TO :BEGINN), "
            "              DATEADD(CAST(:HD * 60 AS INTEGER) MINUTE TO TIME '00:00')); "
            "            D = D + 1; "
            "          END "
            "        END ELSE "
            "          SELECT COALESCE(SUM(ZPO_TSUMME), 0) FROM " + pt + " WHERE ZPO_PERNR = :P AND ZPO_KW = :K INTO :IST; "
            "      END "
            "      GALT = G; FALT = F; "
            "      IF (K <= NW AND MO < HEUTE AND MO >= EIN AND IST <> 0) THEN G = G + IST - 40; "
            "      IF (FERIST IS NOT NULL) THEN F = F - FERIST; "
            "      UPDATE " + zt + " SET ZEF_SOLLSTD = 40, ZEF_ISTSTD = :IST, ZEF_FERIST = :FERIST, "
            "        ZEF_GLAZALT = :GALT, ZEF_GLAZNEU = :G, ZEF_FERALT = :FALT, ZEF_FERNEU = :F, "
            "        ZEF_STATUS = IIF(:AKTIV = 1 AND :K < :AKTKW, 1, 0) "
            "        WHERE ZEF_PERNR = :P AND ZEF_KW = :K; "
            "      K = K + 1; "
            "    END "
            "  END "
            "END";
        // The 99 for past years lies above any week number, so all active weeks there get status
        // 1; in the current year only those before this week do. The loop runs to week 53 even in
        // shorter years and after an employee has left, so the balances are carried into the last
        // week row, where the next year looks for them. A vacation week counts 40 hours, which
        // leaves flextime unchanged and takes 40 of the 200. The joining week gives no flextime
        // unless it began on or after the joining date.
        block(tr, sql, {Kw::StartDatum(jahr, 1), mitZeilen, wochen, jahr == jetztJahr ? jetztKw : 99, positionen,
                        gk.gk0, gk.anzahl, gk.ferien, heute, jahr});
        // Each year is committed on its own while the transaction stays usable, so a finished year
        // is kept if a later one fails.
        tr.commitRetaining();
        n += count(tr, pt);
    }
    tr.commit();
    // The week rows were written twice (made, then filled): read them once, so that their old
    // versions are gone before anyone measures a read of them.
    zdb::Transaction lesen(db);
    // This runs in a transaction started after the writing one has ended, as an older open
    // transaction would still need the old row versions. Counting visits every row, which is what
    // lets the server remove them; the counts themselves are not used.
    for (int jahr = kThisYear - s.years + 1; jahr <= jetztJahr; ++jahr) count(lesen, TDBZef::ZefTabelle(jahr));
    lesen.commit();
    return n;
}

// The last month's weeks as the checkers leave them for the booking run: every handed-in week
// (status 1) from a month ago up to last week approved (status 2) by the first user, about four
// weeks of every employee.
qint64 fillApproved(zdb::Database& db, const FirmScale&)
{
    zdb::Transaction tr(db);
    const QDate heute = QDate::currentDate();
    // MIN makes the query return one row even if user 1 does not exist, and the COALESCE then
    // supplies '--', so the checker's name is not NULL in that case.
    const zdb::Value pruefer = zdb::selectValue(tr, "SELECT COALESCE(MIN(BEN_NAME), '--') FROM BENDATEN WHERE BEN_ID = 1");
    int jetztJahr = 0;
    const int jetztKw = Kw::DatumToKw(heute, jetztJahr);
    // The loop begins six weeks back, which covers more than the longest month, and the test
    // inside drops what is too old. On Wednesday 15 May 2024 it starts with 1 April; the weeks
    // ending on 7 and 14 April fall before 15 April and are skipped, and the four weeks from 15
    // April to 6 May remain.
    const QDate dieseWoche = Kw::StartDatum(jetztJahr, jetztKw);
    qint64 n = 0;
    // Weeks whose Sunday lies within the last month, this week excluded.
    for (QDate mo = Kw::StartDatum(jetztJahr, jetztKw).addDays(-7 * 6); mo < dieseWoche; mo = mo.addDays(7)) {
        if (mo.addDays(6) < heute.addMonths(-1)) continue;
        int jahr = 0;
        // Year and week are worked out anew for each Monday, since early in January some of these
        // weeks lie in the table of the year before.
        const int kw = Kw::DatumToKw(mo, jahr);
        // A year whose table was not made is passed over, so this part can run without the weeks
        // part and then reports 0 rows.
        if (!zdb::relationExists(tr, TDBZef::ZefTabelle(jahr))) continue;
        // Only weeks with status 1 are touched, so open weeks stay open and a second run changes
        // nothing that is approved already. The approval is dated 16:00 on the Monday after the
        // week. The affected rows are added up as the result.
        n += zdb::execute(tr, "UPDATE " + TDBZef::ZefTabelle(jahr) + " SET ZEF_STATUS = 2, ZEF_PRUEFER = ?, ZEF_PRUEDAT = ? "
                              "WHERE ZEF_KW = ? AND ZEF_STATUS = 1",
                          {pruefer, QDateTime(mo.addDays(7), QTime(16, 0)), kw});
    }
    tr.commit();
    return n;
}

// Wage rows of the staff and ten years of monthly runs. The amounts follow the payroll's rules
// closely enough to look real (rates 5.3 % and 1.1 %, every line rounded, net to 0.05); the
// payroll's own generation is what the tests check.
qint64 fillPayroll(zdb::Database& db, const FirmScale& s)
{
    zdb::Transaction tr(db);
    // The three settings are filled in only where they are NULL, so values that somebody has set
    // remain. The monthly runs below do not read them but carry the two percentages as constants,
    // so a changed setting has no effect on the rows made here.
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '1400.00' WHERE SYS_ID = 21 AND SYS_PARWERT IS NULL");
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '5.300' WHERE SYS_ID = 22 AND SYS_PARWERT IS NULL");
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '1.100' WHERE SYS_ID = 23 AND SYS_PARWERT IS NULL");
    // Employee 1 gets 1 January of the year 29 years back plus 13 days, as 22 + MOD(7, 43) is 29.
    // The years subtracted range from 22 to 64. Birth dates that are already known are kept.
    zdb::execute(tr, "UPDATE MABDATEN SET MAB_GEBDATUM = DATEADD(MOD(MAB_ID * 13, 365) DAY TO "
                     "DATEADD(-(22 + MOD(MAB_ID * 7, 43)) YEAR TO CAST(? AS DATE))) WHERE MAB_GEBDATUM IS NULL",
                 {QDate(kThisYear, 1, 1)});
    // One wage row per employee with a department, with the employee's key as its own; those who
    // have one are left out. Keys ending in 5 are paid by the hour: employee 5 has 85 hours at 35,
    // which is 2975. The others have a monthly wage, for employee 1 it is 4500 + 17 * 50 = 5350.
    // Absent supplements are written as 0 and not NULL, since one NULL would turn the sums formed
    // from them into NULL.
    zdb::execute(tr,
                 "INSERT INTO LONDATEN (LON_ID, LON_MABID, LON_STDMON, LON_STUNDEN, LON_STDANSATZ, LON_MONATSLOHN, "
                 "LON_PSPESEN, LON_KZULAGEN, LON_SPESEN, LON_ZUL1T, LON_ZUL1, LON_ZUL1A, LON_ABZPKTG, LON_ABZPNBU, LON_ABZBPK) "
                 "SELECT MAB_ID, MAB_ID, IIF(MOD(MAB_ID, 10) = 5, 1, 0), IIF(MOD(MAB_ID, 10) = 5, 80 + MOD(MAB_ID, 40), NULL), "
                 "IIF(MOD(MAB_ID, 10) = 5, 30 + MOD(MAB_ID, 15), NULL), "
                 "IIF(MOD(MAB_ID, 10) = 5, (80 + MOD(MAB_ID, 40)) * (30 + MOD(MAB_ID, 15)), 4500 + MOD(MAB_ID * 137, 60) * 50), "
                 "IIF(MOD(MAB_ID, 3) = 0, 300, 0), IIF(MOD(MAB_ID, 4) = 0, 215, 0), 0, "
                 "IIF(MOD(MAB_ID, 6) = 0, 'Funktionszulage', NULL), IIF(MOD(MAB_ID, 6) = 0, 250, 0), 1, 0.5, 1.25, "
                 "IIF(MOD(MAB_ID, 10) = 5, 0, 320) FROM MABDATEN WHERE MAB_GRPID IS NOT NULL "
                 "AND NOT EXISTS (SELECT 1 FROM LONDATEN WHERE LON_MABID = MAB_ID)");
    // The four contribution bases are equal: wage, lump-sum expenses and the first supplement.
    // LON_KZULAGEN is left out of them but is part of the gross wage later. This must follow the
    // insert, whose columns it reads, and it covers rows that were there before as well.
    zdb::execute(tr, "UPDATE LONDATEN SET LON_ANSAHV = LON_MONATSLOHN + LON_PSPESEN + LON_ZUL1, "
                     "LON_ANSALV = LON_MONATSLOHN + LON_PSPESEN + LON_ZUL1, LON_ANSKTG = LON_MONATSLOHN + LON_PSPESEN + LON_ZUL1, "
                     "LON_ANSNBU = LON_MONATSLOHN + LON_PSPESEN + LON_ZUL1");
    // Each month first gets its run, then the list of employees who were employed on at least one
    // day of it, and from that list the wage lines. ROW_COUNT is read directly after each INSERT
    // to move the key counters on; another statement in between would change it. The last month
    // gets status 1, the earlier ones 2. The closing UPDATE fills in totals only for runs that
    // have none yet.
    const QString sql =
        "EXECUTE BLOCK (VON DATE = ?, BIS DATE = ?) AS "
        "DECLARE M DATE; DECLARE ENDE DATE; DECLARE LGN INTEGER; DECLARE LOL INTEGER; DECLARE LLM INTEGER; "
        "BEGIN "
        "  SELECT COALESCE(MAX(LGN_ID), 0) FROM LGNDATEN INTO :LGN; "
        "  SELECT COALESCE(MAX(LOL_ID), 0) FROM LOLDATEN INTO :LOL; "
        "  SELECT COALESCE(MAX(LLM_ID), 0) FROM LLMDATEN INTO :LLM; "
        "  M = VON; "
        "  WHILE (M < BIS) DO BEGIN "
        "    ENDE = DATEADD(-1 DAY TO DATEADD(1 MONTH TO M)); "
        "    LGN = LGN + 1; "
        "    INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_GDATUM, LGN_STATUS) VALUES (:LGN, "
        "      'Lohn ' || LPAD(EXTRACT(MONTH FROM :M), 2, '0') || '/' || EXTRACT(YEAR FROM :M), "
        "      CAST(:ENDE || ' 16:00' AS TIMESTAMP), CAST(DATEADD(-2 DAY TO :ENDE) || ' 09:00' AS TIMESTAMP), "
        "      IIF(DATEADD(1 MONTH TO :M) < :BIS, 2, 1)); "
        "    INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) "
        "      SELECT :LLM + ROW_NUMBER() OVER (ORDER BY MAB_ID), :LGN, MAB_ID FROM MABDATEN "
        "      WHERE MAB_EINTRITT <= :ENDE AND (MAB_AUSTRITT IS NULL OR MAB_AUSTRITT >= :M) "
        "      AND EXISTS (SELECT 1 FROM LONDATEN WHERE LON_MABID = MAB_ID); "
        "    LLM = LLM + ROW_COUNT; "
        "    INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, LOL_STDMON, LOL_STUNDEN, "
        "      LOL_STDANSATZ, LOL_ZUL1T, LOL_ZUL1, LOL_ZUL1A, LOL_PSPESEN, LOL_KZULAGEN, LOL_SPESEN, LOL_BRUTTOLOHN, "
        "      LOL_ANSAHV, LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZPALV, LOL_ABZBALV, "
        "      LOL_ABZPKTG, LOL_ABZBKTG, LOL_ABZPNBU, LOL_ABZBNBU, LOL_ABZBPK, LOL_ABZUEGE, LOL_NETTOLOHN) "
        "      SELECT :LOL + ROW_NUMBER() OVER (ORDER BY X.LLM_MABID), :LGN, X.LLM_MABID, "
        "        IIF(L.LON_STDMON = 1, 'Stundenlohn', 'Monatslohn'), L.LON_MONATSLOHN, L.LON_STDMON, L.LON_STUNDEN, "
        "        L.LON_STDANSATZ, L.LON_ZUL1T, L.LON_ZUL1, L.LON_ZUL1A, L.LON_PSPESEN, L.LON_KZULAGEN, 0, "
        "        L.LON_MONATSLOHN + L.LON_ZUL1 + L.LON_PSPESEN + L.LON_KZULAGEN, "
        "        L.LON_ANSAHV, L.LON_ANSALV, L.LON_ANSKTG, L.LON_ANSNBU, 5.3, ROUND(L.LON_ANSAHV * 0.053, 2), "
        "        1.1, ROUND(L.LON_ANSALV * 0.011, 2), 0.5, ROUND(L.LON_ANSKTG * 0.005, 2), 1.25, "
        "        ROUND(L.LON_ANSNBU * 0.0125, 2), L.LON_ABZBPK, "
        "        ROUND(L.LON_ANSAHV * 0.053, 2) + ROUND(L.LON_ANSALV * 0.011, 2) + ROUND(L.LON_ANSKTG * 0.005, 2) "
        "          + ROUND(L.LON_ANSNBU * 0.0125, 2) + L.LON_ABZBPK, "
        "        ROUND((L.LON_MONATSLOHN + L.LON_ZUL1 + L.LON_PSPESEN + L.LON_KZULAGEN - ROUND(L.LON_ANSAHV * 0.053, 2) "
        "          - ROUND(L.LON_ANSALV * 0.011, 2) - ROUND(L.LON_ANSKTG * 0.005, 2) - ROUND(L.LON_ANSNBU * 0.0125, 2) "
        "          - L.LON_ABZBPK) * 20, 0) / 20 "
        "      FROM LLMDATEN X JOIN LONDATEN L ON L.LON_MABID = X.LLM_MABID WHERE X.LLM_LGNID = :LGN; "
        "    LOL = LOL + ROW_COUNT; "
        "    M = DATEADD(1 MONTH TO M); "
        "  END "
        "  UPDATE LGNDATEN G SET "
        "    LGN_SUMLOHN = (SELECT SUM(LOL_MONATSLOHN) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMPSPESEN = (SELECT SUM(LOL_PSPESEN) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMZULAGEN = (SELECT SUM(LOL_ZUL1) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMKZULAGEN = (SELECT SUM(LOL_KZULAGEN) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_BRUTTO = (SELECT SUM(LOL_BRUTTOLOHN) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMSPESEN = 0, "
        "    LGN_SUMAHV = (SELECT SUM(LOL_ABZBAHV) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMALV = (SELECT SUM(LOL_ABZBALV) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMKTG = (SELECT SUM(LOL_ABZBKTG) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMNBU = (SELECT SUM(LOL_ABZBNBU) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMPK = (SELECT SUM(LOL_ABZBPK) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_SUMABZUEGE = 0, "
        "    LGN_SUMALLEABZUEGE = (SELECT SUM(LOL_ABZUEGE) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID), "
        "    LGN_NETTO = (SELECT SUM(LOL_BRUTTOLOHN - LOL_ABZUEGE) FROM LOLDATEN WHERE LOL_LGNID = G.LGN_ID) "
        "  WHERE LGN_SUMLOHN IS NULL AND LGN_GDATUM IS NOT NULL; "
        "END";
    const QDate heute = QDate::currentDate();
    // The end date is the first of this month and is exclusive, so the current month has no run.
    // Employee 1 at 5350: deductions of 283.55, 58.85, 26.75 and 66.88, each rounded, plus 320
    // make 756.03. The remaining 4593.97 times 20 is rounded and divided by 20, which pays
    // 4593.95. The run's own total LGN_NETTO adds up gross less deductions, so it uses 4593.97 and
    // can differ by a few cents from the sum of the net wages.
    block(tr, sql, {QDate(kThisYear - s.years + 1, 1, 1), QDate(heute.year(), heute.month(), 1)});
    return countAndCommit(tr, {"LONDATEN", "LGNDATEN", "LLMDATEN", "LOLDATEN"});
}

// The projects billed by effort as the booking run leaves them after three years: each its own
// cost table with hours rows (one in ten an expense) on its service positions, at a booked rate
// that varies by project, so that some are invoiced ahead of their cost and some behind. Their
// positions get an hourly rate where they have none, and every second external cost is paid.
qint64 fillEffortCosts(zdb::Database& db, const FirmScale& s)
{
    // Filled inside the scope below and used after it, so that the reading transaction has ended
    // before the tables are made.
    std::vector<std::pair<int, qint64>> projekte;   // key, number
    {
        zdb::Transaction tr(db);
        zdb::execute(tr, "UPDATE OR INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (2, 'Ingenieur', 140) "
                         "MATCHING (ETS_ID)");
        // PRO_ZAMID 5 is the mark that fillProjects sets on every third project. Keys 0 and 1 are
        // left out, and positions that have a rate already keep it.
        zdb::execute(tr, "UPDATE PPODATEN O SET O.PPO_ETSID = 2 WHERE O.PPO_ETSID IS NULL AND EXISTS (SELECT 1 FROM "
                         "PRODATEN P WHERE P.PRO_ID = O.PPO_PROID AND P.PRO_ZAMID = 5 AND P.PRO_ID > 1)");
        // "Every second" goes by the key of the external cost, even ones being set, and not by its
        // place within a project, so a project with a single one may have it set or not.
        zdb::execute(tr, "UPDATE HWKDATEN H SET H.HWK_HSTID = 4 WHERE MOD(H.HWK_ID, 2) = 0 AND EXISTS (SELECT 1 FROM "
                         "PRODATEN P WHERE P.PRO_ID = H.HWK_PROID AND P.PRO_ZAMID = 5 AND P.PRO_ID > 1)");
        zdb::Query q(tr, "SELECT PRO_ID, PRO_NUMMER FROM PRODATEN WHERE PRO_ZAMID = 5 AND PRO_ID > 1 "
                         "AND PRO_NUMMER IS NOT NULL AND PRO_NUMMER >= 0 ORDER BY PRO_ID");
        for (q.open(); !q.eof(); q.next()) projekte.emplace_back(int(q.field(0).toInt()), q.field(1).toInt());
        q.close();
        tr.commit();
    }
    // Without projects billed by effort there is nothing to share the rows among, and the part
    // reports 0.
    if (projekte.empty()) return 0;

    kostenTabellenMachen(db, projekte);

    const qint64 n = std::max<qint64>(1, projekte.size());
    zdb::Transaction tr(db);
    qint64 zeilen = 0;
    for (size_t i = 0; i < projekte.size(); ++i) {
        const auto& [id, nr] = projekte[i];
        // The rows are shared out so that the sum is exact: the first projects take one more each
        // until the remainder is used up. 1000 rows over three projects make 334, 333 and 333.
        const qint64 anzahl = s.effortCostRows / n + (qint64(i) < s.effortCostRows % n ? 1 : 0);
        const QString t = TDBPro::ProKostenTabelle(QString::number(nr));
        // Hours and rate are fixed per project: key 4 has 0.5 + 4 * 0.25 = 1.5 hours at 100 + 4 *
        // 10 = 140, so 210 per row, and each tenth row is an expense of 25.50. The last position
        // is left out when there are several, because fillProjects makes it the material one.
        // MOD(I, 3) spreads the rows over this year and the two before. Keys start at 1, so the
        // project's table is presumed to be empty.
        const QString sql =
            "EXECUTE BLOCK (N INTEGER = ?, PRO INTEGER = ?, JAHR INTEGER = ?, PER0 INTEGER = ?) AS "
            "DECLARE I INTEGER = 1; DECLARE PPO INTEGER; DECLARE NPOS INTEGER; DECLARE STD NUMERIC(12,2); "
            "DECLARE SATZ NUMERIC(12,2); DECLARE SP INTEGER; "
            "BEGIN "
            "  SELECT MIN(PPO_ID), COUNT(*) FROM PPODATEN WHERE PPO_PROID = :PRO INTO :PPO, :NPOS; "
            "  IF (NPOS > 1) THEN NPOS = NPOS - 1; "
            "  STD = 0.5 + MOD(PRO, 8) * 0.25; "
            "  SATZ = 100 + MOD(PRO, 5) * 10; "
            "  WHILE (I <= N) DO BEGIN "
            "    SP = IIF(MOD(I, 10) = 0, 1, 0); "
            "    INSERT INTO " + t + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, PKO_BEZEICHNUNG, PKO_PPOID, "
            "      PKO_AZEIT, PKO_STD, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN, PKO_BUCHDAT) "
            "    VALUES (:I, :PER0 + MOD(:I * 7 + :PRO, 100), :JAHR - MOD(:I, 3), 1 + MOD(:I * 3, 52), 0, "
            "      IIF(:SP = 1, 'Spesen', 'Arbeit'), :PPO + MOD(:I, :NPOS), 1, IIF(:SP = 1, 0, :STD), 95, :SATZ, :SP, "
            "      IIF(:SP = 1, 25.50, :STD * :SATZ), CURRENT_DATE); "
            "    I = I + 1; "
            "  END "
            "END";
        block(tr, sql, {anzahl, id, kThisYear, kFirstPerNr});
        // The number asked for is added up instead of counting the tables, as the block inserts
        // exactly one row per pass.
        zeilen += anzahl;
    }
    tr.commit();
    return zeilen;
}

// Ties one bit of the part mask to the word used for it on the command line and in the report.
struct PartName {
    FirmPart part;
    const char* name;
};
// The single list behind parseParts, partNames and the names in the report. A part without an
// entry here could not be chosen by name and would be reported with an empty one. The order
// matters only for the help text; the order of filling is set in fill(). "all" is not an entry, as
// parseParts handles it by itself.
const PartName kNames[] = {{Staff, "staff"},       {Weeks, "weeks"}, {Addresses, "addresses"},
                           {Customers, "customers"}, {Projects, "projects"}, {Costs, "costs"},
                           {Invoices, "invoices"}, {Absences, "absences"}, {TimeLines, "timelines"},
                           {YearCosts, "yearcosts"}, {Approved, "approved"}, {PayPlan, "payplan"},
                           {Payroll, "payroll"},
                           {EffortCosts, "effortcosts"}};

} // namespace

// Only stores its arguments; the database is opened by fill(), so a wrong connection shows itself
// there.
FirmFiller::FirmFiller(QString connection, FirmScale scale) : m_connection(std::move(connection)), m_scale(scale) {}

void FirmFiller::fill(unsigned parts)
{
    zdb::Database db;
    db.open(m_connection);
    // Wraps a part with the test of its bit, the timing and the report entry. If a part throws,
    // the exception leaves fill(): later parts do not run, the failed one gets no entry, and what
    // earlier parts have committed stays. Entries are appended, so a second call of fill() on the
    // same object lengthens the report.
    auto run = [&](FirmPart part, const std::function<qint64()>& f) {
        if (!(parts & part)) return;
        QElapsedTimer t;
        t.start();
        const qint64 rows = f();
        QString name;
        for (const PartName& p : kNames)
            if (p.part == part) name = p.name;
        m_report.push_back({name, rows, t.elapsed()});
    };
    // In the order of what refers to what.
    run(Staff, [&] { return fillStaff(db, m_scale); });
    // Needs the employees, since it writes its absences by walking through MABDATEN.
    run(Absences, [&] { return fillAbsences(db, m_scale); });
    run(Addresses, [&] { return fillAddresses(db, m_scale); });
    run(Customers, [&] { return fillCustomers(db, m_scale); });
    // Comes after staff, addresses and customers because it counts all three to choose its
    // references. It comes before the costs so that, in an empty database, its positions take the
    // lowest keys, from which the time lines pick.
    run(Projects, [&] { return fillProjects(db, m_scale); });
    run(Invoices, [&] { return fillInvoices(db, m_scale); });
    // Follows the invoices, as it gives each invoice present its detail rows; invoices made later
    // would have none.
    run(PayPlan, [&] { return fillPayPlan(db, m_scale); });
    // Must follow the staff, whose personnel numbers get the week rows, and precede the time
    // lines, which update these rows and write into the yearly tables.
    run(Weeks, [&] { return fillWeeks(m_connection, m_scale); });
    // Runs before the time lines so that the quarter hours booked on the large project are already
    // in the weeks and are counted towards each day's hours instead of being added on top.
    run(Costs, [&] { return fillCosts(db, m_connection, m_scale); });
    // Runs before the year costs. It numbers its cost rows from 1, while the year costs go on from
    // the highest key they find, so the reverse order would make keys collide.
    run(EffortCosts, [&] { return fillEffortCosts(db, m_scale); });
    run(TimeLines, [&] { return fillTimeLines(db, m_scale); });
    run(YearCosts, [&] { return fillYearCosts(db, m_connection, m_scale); });
    // Only weeks that the time lines have handed in can be approved, so this part has to come
    // after them.
    run(Approved, [&] { return fillApproved(db, m_scale); });
    // Depends on the staff alone and could stand anywhere after it.
    run(Payroll, [&] { return fillPayroll(db, m_scale); });
}

// The negative width pads the name on its right to ten characters and the positive ones pad the
// numbers on their left, so the lines form columns. A longer value is not cut but shifts the rest
// of its line.
QStringList FirmFiller::reportLines() const
{
    QStringList out;
    for (const PartReport& r : m_report)
        out << QString("%1 %2 rows %3 ms").arg(r.name, -10).arg(r.rows, 8).arg(r.ms, 6);
    return out;
}

bool FirmFiller::parseParts(const QString& text, unsigned* parts)
{
    // Collected in a local mask so that *parts keeps its old value when an unknown word makes the
    // function return early.
    unsigned p = 0;
    // Empty entries are dropped, so "staff,,weeks" is accepted; blanks around a word and capital
    // letters do not matter either.
    for (const QString& raw : text.split(',', Qt::SkipEmptyParts)) {
        const QString w = raw.trimmed().toLower();
        if (w == "all") {
            // The loop goes on after "all" so that the remaining words are still checked:
            // "all,xyz" is refused. Names that follow only set bits that are meant to be in All
            // already.
            p = All;
            continue;
        }
        bool found = false;
        for (const PartName& n : kNames)
            if (w == n.name) {
                p |= n.part;
                found = true;
            }
        if (!found) return false;
    }
    *parts = p;
    // A text without any word sets *parts to 0 and returns false, so a caller can treat it like an
    // unknown name.
    return p != 0;
}

// The names come in the order of the table and without "all", which the usage text adds itself.
QStringList FirmFiller::partNames()
{
    QStringList out;
    for (const PartName& n : kNames) out << n.name;
    return out;
}

} // namespace firm
