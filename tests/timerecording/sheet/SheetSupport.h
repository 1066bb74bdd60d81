/*
 * Fills the database for the week sheet tests, opens the sheet, and gives short ways to read it
 * and to change rows behind its back. SetUp depends on its order: parameters, employees and
 * projects go in first, CheckZeitErfassTabellen then prepares the yearly tables, and only after
 * that can target hours and balances be written and carried on. A test sets the login and adds its
 * rows before oeffne(), then compares what the window shows with what wert() and spalte() read
 * from the tables. TearDown removes the window before the objects it works on.
 */
#pragma once
// The week sheet on a fresh database: the yearly tables of 2024 to 2026, the internal project
// with a work and a holiday position, a customer project, two departments and employees, and a
// checker who is a user but no employee. Now is Wednesday 18 June 2025 (week 25).
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "timerecording/sheet/ZeitErfDialog.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

class SheetTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        // The tests compare texts in this format, such as 16.06.2025 for a date.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        QLocale::setDefault(MFormat);
        MsgBox::clearShown();
        // One object under two names: the global for the sheet, the member for the tests. TearDown
        // deletes it once and clears both.
        DBZef = zef = new TDBZef(*dm);
        // Reads the member at each call, so a test can move the clock by setting jetzt.
        zef->Jetzt = [this] { return jetzt; };
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2024' WHERE SYS_ID = 60");
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 61");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Planung')");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'Bau')");
        mitarbeiter(1, "100", "Amsler Anna", 1, 2, QDate(2024, 1, 1));
        mitarbeiter(2, "200", "Brunner Beat", 2, 2, QDate(2024, 1, 1));
        mitarbeiter(3, "300", "Chappuis Carl", 2, 1, QDate(2024, 1, 1));   // records no time
        ausfuehren("INSERT INTO SEGDATEN (SEG_ID, SEG_NAME) VALUES (77, 'Prüfer')");
        ausfuehren("INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_SEGID, BEN_PERNR) VALUES (50, 'Zaugg Zora', 77, '900')");
        ausfuehren("UPDATE OR INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (0, 1, 'Intern', 1, 1)");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (5, 4711, 'Schulhaus', 1, 5)");
        position(1, 0, "010", "Administration", "F");
        position(2, 0, "090", "Ferien", "T");
        position(3, 5, "010", "Planung", "T");
        // Reads the parameters again, now with the years 2024 and 2026 written above.
        dm->IBQSys.open();
        // Week rows are made for the people known at this moment. A test that adds an employee
        // later has to call this again, or that employee has no week to edit.
        zef->CheckZeitErfassTabellen(true, true);
        // 40 target hours every week of 2025 for both, opening balances 10 h flextime, 200 h holiday.
        ausfuehren("UPDATE Z25DATEN SET ZEF_SOLLSTD = 40");
        // Only week 1 gets the balances; the two calls below carry them through the year, so that
        // week 25 also opens with 10 h flextime.
        ausfuehren("UPDATE Z25DATEN SET ZEF_GLAZALT = 10, ZEF_GLAZNEU = 10, ZEF_FERALT = 200, ZEF_FERNEU = 200 WHERE ZEF_KW = 1");
        zef->UpdateGlazFerienJahr("100", 2025, 1, false);
        zef->UpdateGlazFerienJahr("200", 2025, 1, false);
        AktPwPerNr = "100";
        // Login number and user id name different people: 100 is Amsler, user 50 is Zaugg, whose
        // name the tests expect as the checker.
        AktBenId = 50;
        // The menu items that open the sheet: 12 own recording, 19 checking, 22 central recording.
        for (int nr : {12, 19, 22}) Men[size_t(nr)].MenRw = Men[size_t(nr)].MenRo = true;
    }
    void TearDown() override
    {
        // Null when the window has already gone by itself; deleting null does nothing.
        delete fenster.data();
        // The hook is static and would outlive the test, along with lambdas that refer to its
        // local variables.
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        ZefModus = -1;
        delete zef;
        DBZef = zef = nullptr;
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return zdb::selectValue(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::execute(dm->IB1, sql, p);
        // Committed at once, so that a transaction started later, as in anderswo(), sees the row
        // and is not blocked by it.
        dm->IB1.commitRetaining();
    }
    // The same statement from another workstation.
    void anderswo(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        // A transaction of its own, committed before the return: an open sheet is out of date from
        // then on.
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, p);
        tr.commit();
    }
    // The tests use zrf 1 for no time recording, 2 for hours on lines and 3 for day times.
    void mitarbeiter(int id, const QString& perNr, const QString& name, int grp, int zrf, const QDate& start)
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_GRPID, MAB_ZRFID, MAB_AKTIV, MAB_STARTZEF) "
                   "VALUES (?, ?, ?, ?, ?, '1', ?)", {id, perNr, name, grp, zrf, start});
    }
    void position(int id, int proId, const QString& pos, const QString& name, const QString& dl)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (?, ?, ?, ?, ?)",
                   {id, proId, pos, name, dl});
    }
    // A time line of 2025 with hours Monday to Friday.
    void zeile(int id, const QString& perNr, int kw, int pos, int ppoId, const std::vector<const char*>& tage,
               const char* spesen = nullptr)
    {
        // The values must follow the column list below: five keys, seven days, the sum and two
        // expense fields. The factor is fixed at 100, shown as 1.00.
        std::vector<zdb::Value> p{id, perNr, kw, pos, ppoId};
        Decimal summe(0, 2);
        // Seven values are pushed whatever the length of tage; a missing or null day becomes NULL.
        // {nullptr, nullptr, "8"} gives 8.00 on Wednesday, NULL on the other days and a sum of
        // 8.00.
        for (int i = 0; i < 7; ++i) {
            if (i < int(tage.size()) && tage[size_t(i)]) {
                p.push_back(Decimal::parse(tage[size_t(i)]).rescaled(2));
                summe += Decimal::parse(tage[size_t(i)]);
            } else {
                p.push_back(zdb::Value());
            }
        }
        p.push_back(summe.rescaled(2));
        p.push_back(spesen ? zdb::Value(Decimal::parse(spesen).rescaled(2)) : zdb::Value());
        // The rail expenses are the only ones here, so the expense total is the same amount.
        p.push_back(spesen ? zdb::Value(Decimal::parse(spesen).rescaled(2)) : zdb::Value());
        ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_AZEIT, ZPO_TMO, ZPO_TDI, "
                   "ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSA, ZPO_TSO, ZPO_TSUMME, ZPO_SPBAHN, ZPO_SPSUMME) "
                   "VALUES (?, ?, ?, ?, ?, 100, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", p);
    }
    QString spalte(const QString& col, const QString& perNr, int kw)
    {
        // A column name cannot be a parameter and is joined into the text; callers pass fixed
        // names.
        const zdb::Value v = wert("SELECT " + col + " FROM Z25DATEN WHERE ZEF_PERNR = ? AND ZEF_KW = ?", {perNr, kw});
        // NULL comes back as the word "null", which keeps it apart from an empty text.
        return v.isNull() ? QString("null") : v.toString();
    }

    TZeitErfDlg* oeffne(int modus, int menNr)
    {
        // Mode and menu number are set before the window is built and belong together: 0 with 12,
        // 1 with 22, 2 with 19. Open one window per test, as TearDown deletes only the one fenster
        // points to.
        ZefModus = modus;
        AktMenNr = menNr;
        fenster = new TZeitErfDlg(nullptr);
        fenster->resize(1300, 800);
        fenster->show();
        QApplication::processEvents();
        return fenster;
    }
    // Picks a status as the user does: the arrow key on the closed drop-down list.
    void waehleStatus(int index)
    {
        QComboBox* cb = fenster->findChild<QComboBox*>("CbStatus");
        cb->setFocus();
        // Counted once before the first key. From 2 to 0 makes -2, so two presses of Up that pass
        // through status 1; a change refused on the way does not alter the count.
        const int schritte = index - cb->currentIndex();
        for (int i = 0; i < std::abs(schritte); ++i) QTest::keyClick(cb, schritte > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    static QString text(QLineEdit* e) { return e->text(); }
    // The lines grid and the day-times grid.
    StringGrid* zeilen() const { return fenster->findChild<StringGrid*>("Sg1"); }
    StringGrid* tage() const { return fenster->findChild<StringGrid*>("SgGlaz"); }
    // The total of day i (0 Monday) under the lines.
    QLabel* tagSumme(int i) const { return fenster->findChild<QLabel*>(QString("PnlTag%1").arg(i)); }

    TDBZef* zef = nullptr;
    QDateTime jetzt{QDate(2025, 6, 18), QTime(10, 0)};
    // Turns null by itself when the window is destroyed, which the test of the self-closing sheet
    // relies on.
    QPointer<TZeitErfDlg> fenster;
};

// Texts readable in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
