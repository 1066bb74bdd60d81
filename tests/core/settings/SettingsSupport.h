/*
 * Puts a fresh database, two data modules and menu rights in place for the settings dialog, and
 * gives the tests two ways to act on it. One group of helpers drives the dialog by key presses,
 * clicks and list choices on its own widgets. The other reads and writes the tables directly, to
 * stand in for a second workstation and to check what a save really stored. A test typically seeds
 * rows, calls open(), edits, clicks through sichern() and then compares the tables.
 */
#pragma once
// The settings dialog on a fresh database, with helpers that act as a user and that write as
// another workstation would.
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmMabDb.h"
#include "core/settings/ZelToSysStore.h"
#include "core/settings/ZeltoSysDaten.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/GridSupport.h"
#include "support/DbHelpers.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

class SettingsTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        // Both data modules take *dm, so they are made after the base SetUp and deleted before the
        // base TearDown.
        DBMab = new TDBMab(*dm);
        DBPro = new TDBPro(*dm);
        // The firm's internal project, whose number setting 44 names.
        zdb::Query(dm->IB1, "UPDATE OR INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) "
                            "VALUES (0, 0, 'Gemeinkosten intern', 2)").exec();
        // Committed so that transactions other than IB1's can see the project.
        dm->IB1.commitRetaining();
        AktMenNr = 5;
        // The dialog takes its rights from this menu entry; a test that wants it read-only clears
        // MenRw before open().
        Men[5].MenRo = Men[5].MenRw = true;
    }
    void TearDown() override
    {
        delete DBMab;
        DBMab = nullptr;
        delete DBPro;
        DBPro = nullptr;
        Dm1Test::TearDown();
    }

    std::unique_ptr<TZelToSysDlg> open()
    {
        auto d = std::make_unique<TZelToSysDlg>();
        d->show();
        // Lets the events queued by show() run before a test looks at the widgets.
        QCoreApplication::processEvents();
        return d;
    }

    // ---- acting in the dialog
    static QLineEdit* edit(TZelToSysDlg& d, int nr) { return qobject_cast<QLineEdit*>(d.Feld(nr)); }
    // edit() and list() give null when field nr is not of their kind.
    static QComboBox* list(TZelToSysDlg& d, int nr) { return qobject_cast<QComboBox*>(d.Feld(nr)); }
    // The name field and the colour panel of absence type k.
    static QLineEdit* abt(TZelToSysDlg& d, int k) { return d.findChild<QLineEdit*>(QString("Abt%1").arg(k, 2, 10, QChar('0'))); }
    // Both names carry two digits: k = 2 finds Abt02 and Abc02.
    static QLabel* abc(TZelToSysDlg& d, int k) { return d.findChild<QLabel*>(QString("Abc%1").arg(k, 2, 10, QChar('0'))); }
    // Key clicks, letters beyond ASCII included.
    static void keys(QWidget* w, const QString& text)
    {
        for (QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(w, char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Replaces the whole text by key presses, not by setText(), so the field's key handling takes
    // part; a read-only field keeps its old text.
    static void type(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        keys(ed, text);
    }
    static void choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Types into a cell of the weekly hours grid, or of the positions grid, through its editor
    // (F2, text, Enter).
    static void typeIntoWoc(TZelToSysDlg& d, int col, int row, const QString& text) { TypeIntoCellAddingRows(d.findChild<StringGrid*>("SgWoc"), col, row, text); }
    static void typeIntoGkn(TZelToSysDlg& d, int col, int row, const QString& text) { TypeIntoCellAddingRows(d.findChild<StringGrid*>("SgGkn"), col, row, text); }
    static void typeRow(TZelToSysDlg& d, int row, const QString& std, const QString& von, const QString& bis)
    {
        typeIntoWoc(d, 0, row, std);
        typeIntoWoc(d, 1, row, von);
        typeIntoWoc(d, 2, row, bis);
    }
    // A click on the disabled button does nothing, which the read-only test relies on.
    static void sichern(TZelToSysDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>("BtnUebernehmen"), Qt::LeftButton); }

    // ---- another workstation
    void setSys(int nr, const zdb::Value& v) { dbExec("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ?", {v, nr}); }
    zdb::Value sys(int nr) { return dbValue("SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = ?", {nr}); }
    zdb::Value dbValue(const QString& sql, const std::vector<zdb::Value>& params = {}) { return testdb::wert(*db, sql, params); }
    void dbExec(const QString& sql, const std::vector<zdb::Value>& params = {}) { testdb::ausfuehren(*db, sql, params); }
    void addWoche(int id, const char* std, const QDate& von, const QDate& bis)
    {
        dbExec("INSERT INTO WOCDATEN (WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM) VALUES (?, ?, ?, ?)",
               {id, Decimal::parse(std), von, bis});
    }
    // An internal position with its release.
    void addGkp(int id, const char* pos, const char* name, const char* dlpos = "F")
    {
        dbExec("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (?, 0, ?, ?, ?)",
               {id, QString(pos), QString(name), QString(dlpos)});
        // Position 1 gets release 101, so release ids are unique as long as the position ids are.
        dbExec("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {id + 100, id});
    }
    // The internal positions as stored: "pos name flag" by number, and their releases.
    QStringList positionen()
    {
        QStringList out;
        // A transaction of its own sees only what others have committed, so a save that was rolled
        // back leaves no trace here.
        zdb::Transaction tr(*db);
        // Position numbers are text and sort as text, "011" before "10"; a position without a
        // release still appears, ending in 0.
        zdb::Query q(tr, "SELECT PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, (SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_PPOID = PPO_ID) AS N "
                         "FROM PPODATEN WHERE PPO_PROID = 0 ORDER BY PPO_POS NULLS LAST");
        for (q.open(); !q.eof(); q.next())
            out << q.field("PPO_POS").toString() + " " + q.field("PPO_BEZEICHNUNG").toString() + " " +
                       q.field("PPO_DLPOS").toString() + " " + q.field("N").toString();
        return out;
    }
    // The weekly hours as stored: "hours von-bis" per row, by start.
    QStringList wochen()
    {
        QStringList out;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT WOC_STD, WOC_SDATUM, WOC_EDATUM FROM WOCDATEN ORDER BY WOC_SDATUM");
        // Two decimals are fixed, so a stored 42 reads "42.00".
        for (q.open(); !q.eof(); q.next())
            out << q.field("WOC_STD").toDecimal(2).toString() + " " + q.field("WOC_SDATUM").toDate().toString("dd.MM.yyyy") +
                       "-" + q.field("WOC_EDATUM").toDate().toString("dd.MM.yyyy");
        return out;
    }
};
