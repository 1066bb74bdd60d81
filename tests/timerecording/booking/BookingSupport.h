#pragma once
// The booking run on a fresh database: the yearly tables of 2024 to 2026, rates, two projects
// with positions (four released for time recording, one not), three employees who record time
// and approved weeks in both years. Now is Wednesday 18 June 2025 (week 25).
//
// Positions and what they price:
//   10  project 4711, internal rate 120, no external rate      -> 120 / 120
//   11  project 4711, internal rate exactly 1, external 150    -> the employee's rate / 150
//   12  project 4712, internal rate 0, external 150            -> cost at 150
//   13  project 4712, no rates                                 -> the employee's rate for both
//   14  project 4712, not released for time recording
// Employees: 100 Amsler Anna (rate 95), 200 Brunner Beat (no rate), 300 Chappuis Carl (rate 80).
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "timerecording/booking/BuchDatStore.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

class BookingTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        QLocale::setDefault(MFormat);
        MsgBox::clearShown();
        DBZef = zef = new TDBZef(*dm);
        DBPro = pro = new TDBPro(*dm);
        zef->Jetzt = [this] { return jetzt; };
        PfadDB = ordner.path();
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2024' WHERE SYS_ID = 60");
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 61");
        ausfuehren("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (1, 'Ingenieur', 120)");
        ausfuehren("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (2, 'Platzhalter', 1)");
        ausfuehren("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (3, 'Ohne', 0)");
        ausfuehren("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (4, 'Zeichner', 95)");
        ausfuehren("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (5, 'Lehrling', 80)");
        ausfuehren("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Verrechnung', 150)");
        mitarbeiter(1, "100", "Amsler Anna", 4);
        mitarbeiter(2, "200", "Brunner Beat", zdb::Value());
        mitarbeiter(3, "300", "Chappuis Carl", 5);
        ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME) VALUES (50, 'Zaugg Zora')");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (5, 4711, 'Schulhaus', 1, 5)");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (6, 4712, 'Brücke', 1, 5)");
        position(10, 5, "010", 1, zdb::Value());
        position(11, 5, "020", 2, 1);
        position(12, 6, "010", 3, 1);
        position(13, 6, "020", zdb::Value(), zdb::Value());
        position(14, 6, "030", zdb::Value(), zdb::Value());
        for (int p : {10, 11, 12, 13}) ausfuehren("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {p, p});
        dm->IBQSys.close();
        dm->IBQSys.open();
        zef->CheckZeitErfassTabellen(true, true);
        AktBenId = 50;
        Men[21].MenRw = Men[21].MenRo = true;
    }
    void TearDown() override
    {
        delete pro;
        DBPro = pro = nullptr;
        delete zef;
        DBZef = zef = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return zdb::selectValue(dm->IB1, sql, p); }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return wert(sql, p).toInt(); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::execute(dm->IB1, sql, p);
        dm->IB1.commitRetaining();
    }
    // The same statement from another workstation.
    void anderswo(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, p);
        tr.commit();
    }
    void mitarbeiter(int id, const QString& perNr, const QString& name, const zdb::Value& sts)
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_STSID, MAB_ZRFID, MAB_AKTIV) "
                   "VALUES (?, ?, ?, ?, 2, '1')", {id, perNr, name, sts});
    }
    void position(int id, int proId, const QString& pos, const zdb::Value& sts, const zdb::Value& ets)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID) "
                   "VALUES (?, ?, ?, ?, 'T', ?, ?)", {id, proId, pos, "Position " + pos, sts, ets});
    }
    // A time line: hours, expenses and the time factor in percent.
    void zeile(int jahr, int id, const QString& perNr, int kw, int pos, int ppoId, const char* stunden,
               const char* spesen = nullptr, int azeit = 100)
    {
        const auto d = [](const char* t) { return t ? zdb::Value(Decimal::parse(t).rescaled(2)) : zdb::Value(); };
        ausfuehren("INSERT INTO " + TDBZef::ZpoTabelle(jahr) + " (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, "
                   "ZPO_BEZEICHNUNG, ZPO_AZEIT, ZPO_TMO, ZPO_TSUMME, ZPO_SPBAHN, ZPO_SPSUMME) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, perNr, kw, pos, ppoId, "Arbeit " + QString::number(id), azeit, d(stunden), d(stunden), d(spesen),
                    d(spesen)});
    }
    void status(int jahr, const QString& perNr, int kw, int s)
    {
        ausfuehren("UPDATE " + TDBZef::ZefTabelle(jahr) + " SET ZEF_STATUS = ? WHERE ZEF_PERNR = ? AND ZEF_KW = ?",
                   {s, perNr, kw});
    }
    int statusVon(int jahr, const QString& perNr, int kw)
    {
        const zdb::Value v = wert("SELECT ZEF_STATUS FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = ? AND ZEF_KW = ?",
                                  {perNr, kw});
        return v.isNull() ? -1 : int(v.toInt());
    }
    // The cost rows of a table, one text per row in key order: pernr;year;week;zpoid;ppoid;factor;
    // hours;rate1;rate2;kind;cost.
    QStringList zeilenVon(const QString& tabelle)
    {
        const QString px = tabelle.startsWith('J') ? "JKO" : "PKO";
        QStringList out;
        if (!zef->TabelleExistiert(tabelle)) return out;
        zdb::Query q(dm->IB1, QString("SELECT %1_PERNR, %1_JAHR, %1_KW, %1_ZPOID, %1_PPOID, %1_AZEIT, %1_STD, %1_STDSATZ1, "
                                      "%1_STDSATZ2, %1_SPESEN, %1_KOSTEN FROM " + tabelle + " ORDER BY %1_JAHR, %1_ZPOID, %1_SPESEN").arg(px));
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < q.fieldCount(); ++i) f << q.field(i).toString();
            out << f.join(';');
        }
        return out;
    }
    // The approved weeks of the standard case (see the table in BookingStoreTest).
    void standardWochen()
    {
        zeile(2024, 1, "100", 10, 0, 10, "8.00", "12.50", 125);
        status(2024, "100", 10, 2);
        zeile(2024, 2, "200", 52, 0, 12, "10.00", nullptr, 150);
        status(2024, "200", 52, 2);
        zeile(2025, 1, "100", 3, 0, 11, "6.50", nullptr, 200);
        zeile(2025, 2, "100", 3, 1, 10, "0.00", "12.50");   // expenses only
        status(2025, "100", 3, 2);
        zeile(2025, 3, "300", 5, 0, 13, "4.00");
        status(2025, "300", 5, 2);
        status(2025, "300", 6, 2);                       // approved without lines
        zeile(2025, 4, "200", 7, 0, 13, "3.00");         // no rate anywhere
        status(2025, "200", 7, 2);
        zeile(2025, 5, "100", 8, 0, 14, "2.00");         // position not released
        zeile(2025, 6, "100", 8, 1, 10, "5.00");
        status(2025, "100", 8, 2);
        zeile(2025, 7, "100", 9, 0, 10, "7.00");
        status(2025, "100", 9, 1);                       // in check: not booked
    }
    // The whole run as the window drives it.
    void lauf(BuchungsLauf& l)
    {
        l.Ermitteln();
        l.Projekttabellen();
        l.Pruefen();
        l.Verbuchen();
    }

    TDBZef* zef = nullptr;
    TDBPro* pro = nullptr;
    QTemporaryDir ordner;
    QDateTime jetzt{QDate(2025, 6, 18), QTime(10, 25, 33)};
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
