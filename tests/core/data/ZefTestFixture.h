/*
 * Gives each test its own time-recording module, built on the base fixture's dm and also published
 * through the global DBZef. The helpers run their SQL on dm->IB1, and starte() stores a year range
 * before it runs the module's table check. Tests steer the module's clock by assigning jetzt.
 */
#pragma once
// The general data module and the time-recording data module on a fresh database, with the
// current moment fixed at 15 June 2025 (next year 2026).
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"

class ZefDbTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        DBZef = zef = new TDBZef(*dm);
        // The lambda reads jetzt at each call, so a date assigned later in a test, such as 5
        // January 2026, takes effect without setting the hook again.
        zef->Jetzt = [this] { return jetzt; };
    }
    void TearDown() override
    {
        // Goes before the base teardown because the module was constructed with a reference to
        // *dm.
        delete zef;
        DBZef = zef = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::anzahl(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    bool tabelle(const QString& name)
    {
        // The catalogue holds unquoted names in upper case, so "Z25DATEN" matches and "z25daten"
        // would not.
        return anzahl("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}) == 1;
    }
    void mitarbeiter(int id, const QString& perNr, const QDate& startZef = {}, const QDate& eintritt = {})
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_AKTIV, MAB_STARTZEF, MAB_EINTRITT) "
                   "VALUES (?, ?, ?, '1', ?, ?)",
                   {id, "Mitarbeiter " + QString::number(id), perNr, startZef, eintritt});
    }
    // Settings 60 and 61 as given, then the start's check.
    void starte(const QString& von, const QString& bis)
    {
        // A null QString is stored as SQL NULL, while "" stays an empty text.
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {von.isNull() ? zdb::Value() : zdb::Value(von)});
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 61", {bis.isNull() ? zdb::Value() : zdb::Value(bis)});
        dm->IBQSys.open();
        zef->CheckZeitErfassTabellen(true, true);
    }

    TDBZef* zef = nullptr;
    QDateTime jetzt{QDate(2025, 6, 15), QTime(10, 0)};
};
