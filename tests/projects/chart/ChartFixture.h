/*
 * Fills a fresh database with two projects whose dates and amounts are chosen so that each chart
 * rule has a row that triggers it. The small insert helpers write one row each through dm->IB1,
 * and beispiel() combines them into the full data set. They refer to each other by plain ids, so
 * order counts: customer and rate, then project, positions, and last the bookings on them. Tests
 * read back with wert() or work through pro, which is also the global DBPro.
 */
#pragma once
// Two projects of customer "Muster AG" over the spring of 2025 (the tests' today: 15 June 2025):
//   1 (number 5001, fixed price): orders in April and June, hours and expenses booked in weeks 15
//     (ending Sunday 13 April) and 19 (ending Sunday 11 May), planned services open, done and
//     without end date, external costs, an invoiced and a merely planned payment;
//   2 (number 5002, billed by effort, rate 150 / h): booked hours, a planned service into July,
//     external costs on positions with surcharge 20 %, none and 150 %, an order in January that
//     must not count, an invoiced payment.
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"

class ChartTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        // A fixed Swiss German format keeps formatted amounts independent of the machine's locale.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
    }
    void TearDown() override
    {
        delete pro;
        // Both pointers name the same object, so it is deleted once and both are cleared, before
        // the base releases dm.
        DBPro = pro = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    // Brings amounts and hours to two decimals: "8" becomes 8.00.
    static Decimal d(const char* t) { return Decimal::parse(t).rescaled(2); }

    void kunde(int id, const QString& firma)
    {
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (?, ?, ?)", {id, id, firma});
    }
    void projekt(int id, int nummer, int zamId, const QString& name, int knrId = 1)
    {
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID, PRO_KNRID) "
                   "VALUES (?, ?, ?, 1, ?, ?)", {id, nummer, name, zamId, knrId});
        // Called with the number that gebucht() uses to form the table name P5001KOSTEN, so
        // projekt() has to come before any booking of that project.
        pro->CheckProKosten(QString::number(nummer));
    }
    // etsId and hwSatz are passed as values so that either can be null: an empty zdb::Value()
    // means no hourly rate or no surcharge.
    void position(int id, int proId, const QString& pos, const zdb::Value& etsId, const zdb::Value& hwSatz)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_ETSID, PPO_HWSATZ) "
                   "VALUES (?, ?, ?, ?, ?, ?)", {id, proId, pos, "Position " + pos, etsId, hwSatz});
    }
    void auftrag(int id, int proId, const QDate& datum) {
        ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_DATUM) VALUES (?, ?, ?, ?)", {id, proId, id, datum});
    }
    // An order has no amount of its own; it is the sum of these rows. Order 1 gets 10000 and 2500,
    // thus 12500.
    void bestellt(int id, int tplId, int ppoId, const char* betrag)
    {
        ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (?, ?, ?, ?)",
                   {id, tplId, ppoId, d(betrag)});
    }
    // Takes the project number, not its id: 5001, not 1. The number is part of the table name,
    // which cannot be a bound parameter. Booking ids need to be unique only within one project, so
    // both projects use 1 to 3.
    void gebucht(int proNr, int id, int jahr, int kw, int ppoId, int spesen, const char* std, const char* kosten)
    {
        ausfuehren("INSERT INTO P" + QString::number(proNr) + "KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, "
                   "PKO_SPESEN, PKO_STD, PKO_KOSTEN) VALUES (?, '100', ?, ?, ?, ?, ?, ?)",
                   {id, jahr, kw, ppoId, spesen, d(std), d(kosten)});
    }
    // An invalid QDate() for bis stands for a service without end date.
    void geplant(int id, int proId, int ppoId, int dstId, const QDate& von, const QDate& bis, const char* std,
                 const char* betrag)
    {
        ausfuehren("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_DSTID, DLK_SDATUM, DLK_EDATUM, DLK_STUNDEN, "
                   "DLK_BETRAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {id, proId, ppoId, dstId, von, bis, d(std), d(betrag)});
    }
    // The underscore is needed because extern is a C++ keyword. The surcharge is not given here;
    // it lies on the position that ppoId names.
    void extern_(int id, int proId, int ppoId, int hst, const QDate& datum, const char* betrag)
    {
        ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_DATUM, HWK_BETRAG) "
                   "VALUES (?, ?, ?, ?, ?, ?)", {id, proId, ppoId, hst, datum, d(betrag)});
    }
    // The planned date comes first, then the invoice date; an invalid QDate() for ist leaves the
    // payment merely planned.
    void zahlung(int id, int proId, const QDate& plan, const QDate& ist, const char* betrag)
    {
        ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_BETRAG) VALUES (?, ?, ?, ?, ?)",
                   {id, proId, plan, ist, d(betrag)});
    }

    void beispiel()
    {
        // Must precede the projects, whose default customer is id 1, and the rate below must
        // precede the positions that refer to it.
        kunde(1, "Muster AG");
        ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Ingenieur', 150)");

        projekt(1, 5001, 1, "Neubau Schulhaus");
        position(11, 1, "010", 1, zdb::Value());
        position(12, 1, "020", zdb::Value(), 20);
        auftrag(1, 1, QDate(2025, 4, 10));
        bestellt(1, 1, 11, "10000");
        bestellt(2, 1, 12, "2500");
        auftrag(2, 1, QDate(2025, 6, 1));
        bestellt(3, 2, 11, "3000");
        auftrag(3, 1, QDate(2025, 5, 5));                             // no amounts: adds 0
        gebucht(5001, 1, 2025, 15, 11, 0, "8", "800");
        // An expenses row: the flag is 1, the hours are 0 and only the cost counts. Week 15 thus
        // holds 8 hours and 850 of cost.
        gebucht(5001, 2, 2025, 15, 11, 1, "0", "50");
        gebucht(5001, 3, 2025, 19, 11, 0, "12", "1200");
        geplant(1, 1, 11, 1, QDate(2025, 4, 1), QDate(2025, 6, 30), "0", "3000");   // from 11 May on: May, June
        geplant(2, 1, 11, 3, QDate(2025, 3, 1), QDate(2025, 3, 31), "0", "999");    // done: only widens the span
        geplant(3, 1, 11, 1, QDate(2025, 4, 1), QDate(), "0", "777");               // no end: left out
        geplant(4, 1, 11, 2, QDate(2025, 4, 1), QDate(2025, 4, 20), "0", "600");    // before 11 May: all in May
        extern_(1, 1, 12, 4, QDate(2025, 4, 15), "800");
        extern_(2, 1, 12, 1, QDate(2025, 6, 20), "200");
        zahlung(1, 1, QDate(2025, 5, 1), QDate(2025, 5, 20), "5000");
        zahlung(2, 1, QDate(2025, 6, 1), QDate(), "4000");                          // not invoiced

        // The fifth payment type value, against 1 above, makes this the project billed by effort.
        projekt(2, 5002, 5, "Sanierung Turnhalle");
        position(21, 2, "010", 1, zdb::Value());
        position(22, 2, "020", zdb::Value(), 20);
        position(23, 2, "030", zdb::Value(), zdb::Value());
        position(25, 2, "050", zdb::Value(), 150);
        // The booked cost differs from the billed value on purpose of telling them apart: 10 hours
        // cost 900, but at 150 an hour they are worth 1500.
        gebucht(5002, 1, 2025, 15, 21, 0, "10", "900");
        gebucht(5002, 2, 2025, 15, 21, 1, "0", "40");
        gebucht(5002, 3, 2025, 19, 21, 0, "4", "360");
        // Ids of planned services are shared by both projects; 1 to 4 are taken, so this one
        // becomes 11.
        geplant(1 + 10, 2, 21, 2, QDate(2025, 5, 1), QDate(2025, 7, 31), "12", "1080");
        auftrag(4, 2, QDate(2025, 1, 10));
        // Large enough that a chart which wrongly counts this January order stands out at once.
        bestellt(4, 4, 21, "50000");
        // The three external costs fall on positions 22, 23 and 25, so the surcharges 20, null and
        // 150 are each met once.
        extern_(3, 2, 22, 4, QDate(2025, 6, 10), "800");
        extern_(4, 2, 23, 4, QDate(2025, 6, 12), "300");
        extern_(5, 2, 25, 3, QDate(2025, 7, 1), "100");
        zahlung(3, 2, QDate(2025, 6, 1), QDate(2025, 6, 30), "2000");
    }

    TDBPro* pro = nullptr;
    // A fixed "now" keeps results independent of the real clock. It lies after the last booked
    // week, ending 11 May, and before the invoice date of 30 June, so the data has rows on both
    // sides of it.
    QDateTime jetzt{QDate(2025, 6, 15), QTime(10, 0)};
};
