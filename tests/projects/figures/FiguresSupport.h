#pragma once
// Projects with positions, ordered amounts, booked cost rows, planned services and external
// costs, written straight into a fresh database (as the windows of the other pages or another
// workstation would), with the project data module in place.
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"

inline Decimal D(const char* t) { return Decimal::parse(t).rescaled(2); }

class Figuren {
public:
    explicit Figuren(zdb::Database& db) : m_db(db) {}

    // Writes through an attachment of its own and commits, as another workstation does.
    void sql(const QString& s, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(m_db, s, p); }
    zdb::Value wert(const QString& s, const std::vector<zdb::Value>& p = {}) { return testdb::wert(m_db, s, p); }

    void projekt(int id, const zdb::Value& nummer, int zamId, int pstId = 1, const QString& name = "Projekt")
    {
        sql("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (?, ?, ?, ?, ?)",
            {id, nummer, name, pstId, zamId});
    }
    void satz(int etsId, const char* ansatz)
    {
        sql("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (?, 'Extern', ?)", {etsId, D(ansatz)});
    }
    // A service position ('T') or an external-cost position ('F'), with its external rate and surcharge.
    void position(int id, int proId, const zdb::Value& pos, const QString& name, bool dl, const zdb::Value& etsId = {},
                  int hwSatz = 0)
    {
        sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_ETSID, PPO_HWSATZ) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)", {id, proId, pos, name, dl ? "T" : "F", etsId, hwSatz});
    }
    void auftrag(int tplId, int proId) { sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (?, ?, ?)", {tplId, proId, tplId}); }
    void bestellt(int bebId, int tplId, int ppoId, const char* betrag)
    {
        sql("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (?, ?, ?, ?)", {bebId, tplId, ppoId, D(betrag)});
    }
    // A booked row of the project's cost table: hours (spesen 0) or expenses (spesen 1).
    void gebucht(int proNr, int id, int ppoId, const char* std, const char* kosten, int spesen = 0)
    {
        DBPro->CheckProKosten(QString::number(proNr));
        sql("INSERT INTO P" + QString::number(proNr) + "KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, PKO_STD, "
            "PKO_SPESEN, PKO_KOSTEN) VALUES (?, '100', 2025, 10, ?, ?, ?, ?)", {id, ppoId, D(std), spesen, D(kosten)});
    }
    void geplant(int id, int proId, int ppoId, int status, const char* stunden, const char* betrag)
    {
        sql("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_DSTID, DLK_STUNDEN, DLK_BETRAG) VALUES (?, ?, ?, ?, ?, ?)",
            {id, proId, ppoId, status, D(stunden), D(betrag)});
    }
    void extern_(int id, int proId, int ppoId, int status, const char* betrag)
    {
        sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_BETRAG) VALUES (?, ?, ?, ?, ?)",
            {id, proId, ppoId, status, D(betrag)});
    }

    // Project 1, number 5001, fixed price:
    //   010 "Planung" (service): orders 4000 + 2000; hours costing 2500 + 1500 and expenses 300;
    //       planned 600 (status 1) + 400 (status 2) open, 999 done (status 3);
    //   020 "Material" (external): orders 5000; 3000 + 1000 incurred (status 4), 1000 ordered (2);
    //   030 "Bauleitung" (service): no orders, hours costing 800;
    //   040 "Reserve" (external): nothing;
    //   two positions without a number, each with orders that must not show anywhere.
    void festpreis()
    {
        projekt(1, 5001, 1);
        position(11, 1, "010", "Planung", true);
        position(12, 1, "020", "Material", false, {}, 10);
        position(13, 1, "030", "Bauleitung", true);
        position(14, 1, "040", "Reserve", false);
        position(15, 1, {}, "Ohne Nummer", true);
        position(16, 1, "", "Leer", false);
        auftrag(1, 1);
        auftrag(2, 1);
        bestellt(1, 1, 11, "4000");
        bestellt(2, 2, 11, "2000");
        bestellt(3, 1, 12, "5000");
        bestellt(4, 1, 15, "70000");
        bestellt(5, 1, 16, "80000");
        gebucht(5001, 1, 11, "25", "2500");
        gebucht(5001, 2, 11, "15", "1500");
        gebucht(5001, 3, 11, "300", "300", 1);
        gebucht(5001, 4, 13, "8", "800");
        geplant(1, 1, 11, 1, "6", "600");
        geplant(2, 1, 11, 2, "4", "400");
        geplant(3, 1, 11, 3, "9", "999");
        extern_(1, 1, 12, 4, "3000");
        extern_(2, 1, 12, 4, "1000");
        extern_(3, 1, 12, 2, "1000");
    }

    // Project 2, number 5002, billed by effort (mode 5), external rate 150:
    //   010 (service): orders 7777 (replaced); 6 h + 4 h costing 600 + 400, expenses 99;
    //       5 h planned open costing 500 -> 10 x 150 + 5 x 150 = 2250;
    //   020 (external, surcharge 10 %): orders 3000 (replaced); 1000 incurred, 200 open -> 1320;
    //   030 (service) without booked hours: orders 500 kept + 2 h planned x 150 = 800, open 200.
    void nachAufwand()
    {
        satz(1, "150");
        projekt(2, 5002, 5);
        position(21, 2, "010", "Programmierung", true, 1);
        position(22, 2, "020", "Hardware", false, 1, 10);
        position(23, 2, "030", "Schulung", true, 1);
        auftrag(3, 2);
        bestellt(6, 3, 21, "7777");
        bestellt(7, 3, 22, "3000");
        bestellt(8, 3, 23, "500");
        gebucht(5002, 1, 21, "6", "600");
        gebucht(5002, 2, 21, "4", "400");
        gebucht(5002, 3, 21, "99", "99", 1);
        geplant(4, 2, 21, 1, "5", "500");
        geplant(5, 2, 23, 2, "2", "200");
        extern_(4, 2, 22, 4, "1000");
        extern_(5, 2, 22, 1, "200");
    }

private:
    zdb::Database& m_db;
};

class FiguresTest : public Dm1Test, public Figuren {
protected:
    FiguresTest() : Figuren(m_zweite) {}
    void SetUp() override
    {
        Dm1Test::SetUp();
        m_zweite.open(tdb->path());
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = new TDBPro(*dm);
    }
    void TearDown() override
    {
        delete DBPro;
        DBPro = nullptr;
        m_zweite.close();
        Dm1Test::TearDown();
    }

private:
    zdb::Database m_zweite;   // the other workstation
};
