#pragma once
// A small firm's booked hours of 2025 (the tests' today: 15 June 2025):
//   departments "Bau" (1) with Anna Muster (101) and Beat Keller (102), "Planung" (2) with Carla
//   Frei (201) and the former employee Dora Alt (301, inactive);
//   the internal project 0 with the overhead positions 010 Administration, 020 Weiterbildung,
//   030 Akquisition; customer project 5001 with the positions 100 and 200;
//   hours rows as the booking run writes them (cost = hours x rate x factor), expenses rows
//   beside them that the statistics must leave out, and a row on a position deleted since.
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/ChildWindow.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/WaitSupport.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include <QtCore/QLocale>

class StatistikTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        AktMenNr = 23;
        Men[23].MenRw = true;
        TZefStaDlg::Heute = [] { return QDate(2025, 6, 15); };
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2023' WHERE SYS_ID = 60");
        dm->IBQSys.open();

        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Bau')");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'Planung')");
        mitarbeiter(1, "Anna Muster", "101", 1, true);
        mitarbeiter(2, "Beat Keller", "102", 1, true);
        mitarbeiter(3, "Carla Frei", "201", 2, true);
        mitarbeiter(4, "Dora Alt", "301", 2, false);

        ausfuehren("UPDATE OR INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (0, 0, 'Intern', 1)");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (1, 5001, 'Schulhaus', 1)");
        position(1, 0, "010", "Administration");
        position(2, 0, "020", "Weiterbildung");
        position(3, 0, "030", "Akquisition");
        position(11, 1, "100", "Planung");
        position(12, 1, "200", "Bauleitung");

        pro->CheckJahrKosten("2025");
        gebucht("101", 2, 1, "8.00", "100.00", "1.00");       // January: overhead 010
        gebucht("101", 2, 11, "30.00", "100.00", "1.25");     // January: customer, with factor
        spesen("101", 2, 11, "45.50");                         // not hours: left out
        gebucht("101", 18, 11, "40.00", "100.00", "1.00");    // week of 30 April: April
        gebucht("102", 5, zdb::Value(), "4.00", "90.00", "1.00");   // without position: January
        gebucht("102", 19, 2, "16.00", "90.00", "1.00");      // May: overhead 020
        gebucht("201", 52, 12, "20.00", "120.00", "1.00");    // December: customer
        gebucht("201", 49, 3, "5.50", "120.00", "1.00");      // December: overhead 030
        gebucht("201", 10, 99, "7.00", "120.00", "1.00");     // a position deleted since: nowhere
        spesen("201", 49, 3, "12.00");
    }
    void TearDown() override
    {
        delete fenster;
        fenster = nullptr;
        delete pro;
        DBPro = pro = nullptr;
        TZefStaDlg::Heute = [] { return QDate::currentDate(); };
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    static Decimal d(const char* t) { return Decimal::parse(t).rescaled(2); }
    bool tabelle(const QString& name)
    {
        return wert("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}).toInt() == 1;
    }
    void mitarbeiter(int id, const QString& name, const QString& perNr, int grp, bool aktiv)
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (?, ?, ?, ?, ?)",
                   {id, name, perNr, grp, aktiv ? "1" : "0"});
    }
    void position(int id, int proId, const QString& pos, const QString& text)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (?, ?, ?, ?)", {id, proId, pos, text});
    }
    // An hours row of the booking run: cost = hours x internal rate x factor, to two decimals.
    void gebucht(const QString& perNr, int kw, const zdb::Value& ppoId, const char* std, const char* satz, const char* faktor,
                 int jahr = 2025)
    {
        const Decimal kosten = (d(std) * d(satz) * d(faktor)).rescaled(2);
        zeile(perNr, kw, ppoId, 0, d(std), d(satz), d(faktor), kosten, jahr);
    }
    void spesen(const QString& perNr, int kw, const zdb::Value& ppoId, const char* betrag)
    {
        zeile(perNr, kw, ppoId, 1, d(betrag), d("1"), d("1"), d(betrag), 2025);
    }
    void zeile(const QString& perNr, int kw, const zdb::Value& ppoId, int art, const Decimal& std, const Decimal& satz,
               const Decimal& faktor, const Decimal& kosten, int jahr)
    {
        const QString t = "J" + QString::number(jahr) + "KOSTEN";
        const int id = int(wert("SELECT COALESCE(MAX(JKO_ID), 0) + 1 FROM " + t).toInt());
        ausfuehren("INSERT INTO " + t + " (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_ZPOID, JKO_BEZEICHNUNG, JKO_PPOID, "
                   "JKO_AZEIT, JKO_STD, JKO_STDSATZ1, JKO_STDSATZ2, JKO_SPESEN, JKO_KOSTEN, JKO_BUCHDAT) "
                   "VALUES (?, ?, ?, ?, ?, 'Arbeit', ?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, perNr, jahr, kw, id, ppoId, faktor, std, satz, satz, art, kosten, QDate(2025, 6, 1)});
    }

    TZefStaDlg* oeffne()
    {
        fenster = new TZefStaDlg(nullptr);
        fenster->resize(1500, 700);
        fenster->show();
        fenster->FormActivate();
        warte();
        return fenster;
    }
    // The figures of the window have arrived.
    void warte() { ASSERT_TRUE(WaitUntil([this] { return !fenster->Laedt(); })); }
    void rechne()
    {
        fenster->Rechne();
        warte();
    }
    // A cell of the window's grid, without the trailing blank of the figures.
    QString zelle(int c, int r) const { return fenster->Sg1->cell(c, r).trimmed(); }
    static QString geld(const char* ganz) { return QString(ganz).replace('\'', MFormat.groupSeparator()); }

    TDBPro* pro = nullptr;
    TZefStaDlg* fenster = nullptr;
};
