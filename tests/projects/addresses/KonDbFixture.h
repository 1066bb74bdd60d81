#pragma once
// The general and the address data module on a fresh database, and a second workstation (`db`)
// that writes companies, contact persons, projects and external costs as another user would.
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"

class KonDbTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        CreateFmBldDlg();
        DBKon = kon = new TDBKon(*dm);
        MsgBox::clearShown();
    }
    void TearDown() override
    {
        delete kon;
        DBKon = kon = nullptr;
        Dm1Test::TearDown();
    }

    // Statements of the other workstation, committed at once.
    void anderer(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(*db, sql, p); }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::anzahl(*db, sql, p); }

    void firma(int id, const QString& name) { anderer("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ORT) VALUES (?, ?, 'Bern')", {id, name}); }
    void person(int id, int konId, const QString& name)
    {
        anderer("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (?, ?, ?)", {id, konId, name});
    }
    // A project with its invoice address (company and contact person, 0 = none).
    void projekt(int id, int recKon, int recKop = 0)
    {
        anderer("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_RECKONID, PRO_RECKOPID) VALUES (?, ?, ?, ?, ?)",
                {id, 1000 + id, "Projekt " + QString::number(id), recKon ? zdb::Value(recKon) : zdb::Value(),
                 recKop ? zdb::Value(recKop) : zdb::Value()});
    }
    // An external cost of project 900, which is made when missing.
    void fremdkosten(int id, int konId)
    {
        anderer("UPDATE OR INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG) VALUES (900, 1900, 'Kosten') "
                "MATCHING (PRO_ID)");
        anderer("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_KONID, HWK_TEXT) VALUES (?, 900, ?, 'Material')", {id, konId});
    }
    // The program's datasets read again, as after the address book's reload.
    void neuLaden()
    {
        for (zdb::DataSet* ds : {&kon->IBQKon, &kon->IBQKop, &kon->IBQKat, &kon->IBQLfb}) ds->open();
    }

    TDBKon* kon = nullptr;
};
