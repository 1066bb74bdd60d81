#pragma once
// The general data module and the project data module on a fresh database, with helpers that
// write rows as another workstation would (committed at once).
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"

class ProDbTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        DBPro = pro = new TDBPro(*dm);
    }
    void TearDown() override
    {
        delete pro;
        DBPro = pro = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::anzahl(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    // A statement of the second workstation, in a transaction of its own.
    void andere(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    bool tabelle(const QString& name)
    {
        return anzahl("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}) == 1;
    }
    void projekt(int id, const zdb::Value& nummer, int zamId = 1)
    {
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (?, ?, ?, 1, ?)",
                   {id, nummer, "Projekt " + QString::number(id), zamId});
    }
    void kunde(int id, int nummer)
    {
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (?, ?, ?)",
                   {id, nummer, "Kunde " + QString::number(id)});
    }
    // Settings as the settings dialog leaves them; a null text removes the value.
    void einstellung(int nr, const QString& v)
    {
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ?", {v.isNull() ? zdb::Value() : zdb::Value(v), nr});
        dm->IBQSys.open();
    }
    static Decimal betrag(const char* t) { return Decimal::parse(t).rescaled(2); }

    TDBPro* pro = nullptr;
};
