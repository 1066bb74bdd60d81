#pragma once
// The payroll on a fresh database with the general data module: rows written as another
// workstation would (departments, employees with birth dates, wage rows, settings) and
// read-backs as it sees them.
#include "accounting/payroll/LonDatStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"
#include "support/AppFixture.h"
#include <QtCore/QDateTime>
#include <map>

class PayrollTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        setting(21, "1400.00");
        setting(22, "5.300");
        setting(23, "1.100");
    }

    void anderer(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, p);
        tr.commit();
    }
    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        return zdb::selectValue(tr, sql, p);
    }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return wert(sql, p).toInt(); }
    QString geld(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        const zdb::Value v = wert(sql, p);
        return v.isNull() ? QString("NULL") : v.toDecimal(2).toString();
    }

    // A setting as the settings dialog stores it; nullptr deletes the row.
    void setting(int nr, const char* value)
    {
        if (!value)
            anderer("DELETE FROM SYSDATEN WHERE SYS_ID = ?", {nr});
        else if (anzahl("SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = ?", {nr}) == 0)
            anderer("INSERT INTO SYSDATEN (SYS_ID, SYS_PARWERT) VALUES (?, ?)", {nr, QString(value)});
        else
            anderer("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ?", {QString(value), nr});
        dm->IBQSys.open();
    }
    void abteilung(int id, const QString& name) { anderer("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {id, name}); }
    void mitarbeiter(int id, const QString& name, const zdb::Value& grp, const QDate& geboren, const QString& perNr = {},
                     bool aktiv = true)
    {
        anderer("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_AKTIV, MAB_PERNR, MAB_GEBDATUM) VALUES (?, ?, ?, ?, ?, ?)",
                {id, name, grp, QString(aktiv ? "1" : "0"), perNr.isEmpty() ? QString("P%1").arg(id) : perNr, geboren});
    }
    // A wage row: column (without "LON_") -> value as text.
    void lohn(int mabId, const std::map<QString, QString>& werte)
    {
        QStringList spalten{"LON_ID", "LON_MABID"};
        std::vector<zdb::Value> v{mabId, mabId};
        for (const auto& [k, w] : werte) {
            spalten << "LON_" + k;
            v.emplace_back(w);
        }
        anderer("INSERT INTO LONDATEN (" + spalten.join(", ") + ") VALUES (" + QStringList(spalten.size(), "?").join(", ") + ")", v);
    }
    // A run in check dated `datum` with the given members, written as another workstation would.
    void lauf(int id, const QDateTime& datum, const std::vector<int>& mitglieder, int status = 1)
    {
        anderer("INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_STATUS) VALUES (?, ?, ?, ?)",
                {id, QString("Lauf %1").arg(id), datum, status});
        for (int m : mitglieder)
            anderer("INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES ((SELECT COALESCE(MAX(LLM_ID), 0) + 1 FROM LLMDATEN), ?, ?)",
                    {id, m});
    }

    // Generates in one save unit of the program, as the window does.
    LonGeneriert generiere(int lgnId, const QDateTime& jetzt)
    {
        QString fehler;
        const std::optional<Lohn::Saetze> s = Lohn::LiesSaetze(&fehler);
        EXPECT_TRUE(s) << fehler.toStdString();
        LonGeneriert g;
        if (!s) return g;
        EXPECT_EQ(dm->RunSave([&] { g = LonDatStore(dm->IB1).Generiere(lgnId, *s, jetzt); }), TDM1::SaveResult::Saved);
        return g;
    }
    bool speichere(const std::function<bool(LonDatStore&)>& f)
    {
        bool r = false;
        EXPECT_EQ(dm->RunSave([&] {
                      LonDatStore s(dm->IB1);
                      r = f(s);
                  }),
                  TDM1::SaveResult::Saved);
        return r;
    }
};
