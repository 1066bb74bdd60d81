#pragma once
// A project with booked hours of two employees in two departments, expenses and external costs,
// on a fresh database with the project and time-recording data modules. Period of the cases:
// March 2025 (week 10 begins on Monday 3 March).
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "projects/costs/KosUbStore.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include <QtCore/QTemporaryDir>

class KosTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        ASSERT_TRUE(shared.isValid());
        PfadDB = shared.path();
        AktPwPerNr = "100";
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        DBZef = zef = new TDBZef(*dm);
        // The cases choose among the customer projects: without the internal project that every
        // database holds.
        ausfuehren("DELETE FROM PRODATEN WHERE PRO_ID = 0");
        zef->Jetzt = [this] { return jetzt; };
        // Time-line tables of 2024 to 2026; 2023 has none.
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2024' WHERE SYS_ID = 60");
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2025' WHERE SYS_ID = 61");
        dm->IBQSys.open();
        zef->CheckZeitErfassTabellen(true, false);
        if (!tabelle("KONDATEN"))
            ausfuehren("CREATE TABLE KONDATEN (KON_ID INTEGER NOT NULL PRIMARY KEY, KON_FIRMA VARCHAR(100))");
    }
    void TearDown() override
    {
        delete zef;
        DBZef = zef = nullptr;
        delete pro;
        DBPro = pro = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    bool tabelle(const QString& name)
    {
        return wert("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}).toInt() == 1;
    }
    static Decimal d(const char* t) { return Decimal::parse(t).rescaled(2); }

    void projekt(int id, int nummer, int zamId, const QString& name, int pstId = 1, const zdb::Value& knrId = {})
    {
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID, PRO_KNRID) "
                   "VALUES (?, ?, ?, ?, ?, ?)", {id, nummer, name, pstId, zamId, knrId});
        pro->CheckProKosten(QString::number(nummer));
    }
    void position(int id, int proId, const QString& pos, const QString& name, bool dl, int hwSatz = 0)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_HWSATZ) "
                   "VALUES (?, ?, ?, ?, ?, ?)", {id, proId, pos, name, dl ? "1" : "0", hwSatz});
    }
    void gruppe(int id, const QString& name) { ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {id, name}); }
    void mitarbeiter(int id, const QString& perNr, const QString& name, int grp, bool aktiv = true)
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_GRPID, MAB_AKTIV) VALUES (?, ?, ?, ?, ?)",
                   {id, perNr, name, grp, aktiv ? "1" : "0"});
    }
    // A time line of a year's P<yy>DATEN with hours Monday to Sunday (null: none).
    void zeitzeile(int jahr, int id, int ppoId, const QString& text, const std::vector<zdb::Value>& tage)
    {
        std::vector<zdb::Value> p{id, ppoId, text};
        for (int i = 0; i < 7; ++i) p.push_back(i < int(tage.size()) ? tage[size_t(i)] : zdb::Value());
        ausfuehren("INSERT INTO " + TDBZef::ZpoTabelle(jahr) + " (ZPO_ID, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_TMO, ZPO_TDI, "
                   "ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSA, ZPO_TSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", p);
    }
    struct Kosten {
        int id; const char* perNr; int jahr, kw, zpoId, ppoId; const char* azeit; zdb::Value satz1, satz2;
        int spesen; zdb::Value kosten;
    };
    void kostenzeile(int proNr, const Kosten& k)
    {
        ausfuehren("INSERT INTO P" + QString::number(proNr) + "KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, "
                   "PKO_PPOID, PKO_AZEIT, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {k.id, k.perNr, k.jahr, k.kw, k.zpoId, k.ppoId, d(k.azeit), k.satz1, k.satz2, k.spesen, k.kosten});
    }
    void extern_(int id, int proId, int ppoId, int konId, int hst, const QDate& datum, const QString& text, const char* betrag)
    {
        ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_KONID, HWK_HSTID, HWK_DATUM, HWK_TEXT, HWK_BETRAG) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {id, proId, ppoId, konId, hst, datum, text, d(betrag)});
    }

    // Project 1 (number 4711, billed by effort) of customer "Muster AG":
    //   position 010 "Planung" (service): Amsler (Planung) 2 h Monday + 3 h Tuesday of week 10
    //     at 100 / 150, Brunner (Bau) 4 h Monday + 1.5 h Friday of type 10 at 80 / 120,
    //     expenses of Amsler 45.50 in week 10; outside: a row of 2023 (no time-line table), a
    //     row of week 20, expenses of week 9 (Friday 28 February) and of week 14 (Monday 31 March,
    //     Friday 4 April);
    //   position 020 "Material" (external, surcharge 20 %): 1000 on 5 March from "Holz AG"
    //     (1250 with surcharge), plus one not incurred and one in April;
    //   position 030 "Reserve" (service) without entries.
    void beispiel()
    {
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 1, 'Muster AG')");
        projekt(1, 4711, 5, "Neubau Schulhaus", 1, 1);
        position(11, 1, "010", "Planung", true);
        position(12, 1, "020", "Material", false, 20);
        position(13, 1, "030", "Reserve", true);
        gruppe(1, "Planung");
        gruppe(2, "Bau");
        mitarbeiter(1, "100", "Amsler Anna", 1);
        mitarbeiter(2, "200", "Brunner Beat", 2);
        ausfuehren("INSERT INTO KONDATEN (KON_ID, KON_FIRMA) VALUES (1, 'Holz AG')");
        zeitzeile(2025, 1, 11, "Entwurf", {d("2"), d("3")});
        zeitzeile(2025, 2, 11, "Sitzung", {d("4"), zdb::Value(), d("0"), zdb::Value(), d("1.5")});
        zeitzeile(2025, 3, 11, "Später", {d("8")});
        kostenzeile(4711, {1, "100", 2025, 10, 1, 11, "1", d("100"), d("150"), 0, d("500")});
        kostenzeile(4711, {2, "200", 2025, 10, 2, 11, "10", d("80"), d("120"), 0, d("440")});
        kostenzeile(4711, {3, "100", 2025, 10, 0, 11, "1", zdb::Value(), zdb::Value(), 1, d("45.50")});
        kostenzeile(4711, {4, "100", 2023, 10, 1, 11, "1", d("100"), d("150"), 0, d("999")});
        kostenzeile(4711, {5, "100", 2025, 20, 3, 11, "1", d("100"), d("150"), 0, d("800")});
        kostenzeile(4711, {6, "200", 2025, 9, 0, 11, "1", zdb::Value(), zdb::Value(), 1, d("12")});
        kostenzeile(4711, {7, "200", 2025, 14, 0, 11, "1", zdb::Value(), zdb::Value(), 1, d("30")});
        extern_(1, 1, 12, 1, 4, QDate(2025, 3, 5), "Bretter", "1000");
        extern_(2, 1, 12, 1, 3, QDate(2025, 3, 6), "Bestellt", "300");
        extern_(3, 1, 12, 1, 4, QDate(2025, 4, 2), "April", "700");
    }
    KosFilter maerz() const
    {
        KosFilter f;
        f.StartDatum = QDate(2025, 3, 1);
        f.EndDatum = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
        f.AktProId = 1;
        return f;
    }

    TDBPro* pro = nullptr;
    TDBZef* zef = nullptr;
    QTemporaryDir shared;
    QDateTime jetzt{QDate(2025, 6, 15), QTime(10, 0)};
};
