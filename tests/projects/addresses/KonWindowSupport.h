/*
 * Gives each address book test a running main window and two ways to reach its data. Tests act in
 * the window through key presses and grid lookups, while the SQL helpers write and read through
 * db, past the DBKon object built on dm. Rows needed at the start are therefore inserted before
 * open(). The grid helpers share one layout: headings in row 0, data from row 2 and column 2 on.
 */
#pragma once
// The address book inside a main window on a fresh database, logged in as admin, with the print
// forms on a fake printer, folders of its own, and helpers that act as a user and as a second
// workstation.
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/app/PassWortDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "projects/addresses/EdiKonDialog.h"
#include "projects/addresses/KatFilDialog.h"
#include "projects/addresses/KonDatDialog.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/MainWindowSupport.h"
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <optional>

class KonWinTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        CreateFmBldDlg();
        // Needs dm from the base SetUp and must exist before the main window starts, as the
        // windows work through this global.
        DBKon = new TDBKon(*dm);
        MsgBox::clearShown();
        // A failure leaves SetUp at once with form still null; the test body is then skipped, but
        // TearDown still runs.
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
        QDir().mkpath(AktDokuDir + "/Daten/Export");
    }
    void TearDown() override
    {
        // These hooks are static and outlive the test, so a replacement put in by one test would
        // otherwise reach the next.
        TKonDatDlg::EditorAusfuehren = [](TEdiKonDlg& d) { return d.exec(); };
        TEdiKonDlg::KategorienAusfuehren = [](TKatFilDlg& d) { return d.exec(); };
        // Takes down in reverse order: the windows first, then DBKon, then the base with dm.
        haupt.stop();
        delete DBKon;
        DBKon = nullptr;
        Dm1Test::TearDown();
    }

    TKonDatDlg* open() { return haupt.open<TKonDatDlg>(7); }
    bool closeWindow(TKonDatDlg* d)
    {
        // Inside the MDI area the parent is the frame around the window, and that is what a user
        // closes. The result is false when the window refuses to close.
        QWidget* w = d->parentWidget() ? d->parentWidget() : d;
        return w->close();
    }

    // ---- the other workstation
    void anderer(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(*db, sql, p); }
    int anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return int(testdb::anzahl(*db, sql, p)); }
    void firma(int id, const QString& name, const QString& ort = "Bern")
    {
        // Street and postcode are the same for every firm, so a firm in Chur prints as "3000
        // Chur".
        anderer("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_STRASSE, KON_PLZ, KON_ORT) VALUES (?, ?, 'Weg 1', '3000', ?)",
                {id, name, ort});
    }
    void person(int id, int konId, const QString& name)
    {
        anderer("INSERT INTO KOPDATEN (KOP_ID, KOP_KONID, KOP_NAME) VALUES (?, ?, ?)", {id, konId, name});
    }
    void projekt(int id, int recKon, int recKop)
    {
        // The project number follows from the id: id 5 becomes 1005.
        anderer("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_RECKONID, PRO_RECKOPID) VALUES (?, ?, ?, ?, ?)",
                {id, 1000 + id, "Projekt", recKon, recKop});
    }

    // ---- acting in the window
    static void type(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        // Real key events make the field emit textEdited, which setText() would not. An empty text
        // just clears the field.
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }
    // The list and the category filter's list of the window.
    static StringGrid* liste(TKonDatDlg* d) { return d->findChild<StringGrid*>("Sg1"); }
    static QListWidget* kategorien(TKonDatDlg* d) { return d->findChild<QListWidget*>("CLB1"); }
    // Chooses the columns of the current list type in the column chooser, in this order.
    void spaltenWaehlen(TKonDatDlg* d, const QStringList& texte);
    // The data row whose column with this heading shows the text (-1 when none).
    static int zeile(TKonDatDlg* d, const QString& heading, const QString& text)
    {
        const int c = spalte(d, heading);
        for (int r = 2; r < liste(d)->rowCount(); ++r)
            if (liste(d)->cell(c, r) == text) return r;
        return -1;
    }
    static int spalte(TKonDatDlg* d, const QString& heading)
    {
        for (int c = 2; c < liste(d)->colCount(); ++c)
            if (liste(d)->cell(c, 0) == " " + heading) return c;
        return -1;
    }
    static QStringList headings(TKonDatDlg* d)
    {
        QStringList l;
        // Leaves out the last three columns. With 10 columns it reads 2 to 6.
        for (int c = 2; c <= liste(d)->colCount() - 4; ++c) l << liste(d)->cell(c, 0).trimmed();
        return l;
    }
    static QStringList sichtbar(TKonDatDlg* d, const QString& heading)
    {
        QStringList l;
        const int c = spalte(d, heading);
        for (int r = 2; r < liste(d)->rowCount(); ++r)
            if (!liste(d)->isRowHidden(r)) l << liste(d)->cell(c, r);
        return l;
    }
    static void kategorie(TKonDatDlg* d, const QString& name, bool an)
    {
        // An unknown name changes nothing and reports nothing.
        for (int i = 0; i < kategorien(d)->count(); ++i)
            if (kategorien(d)->item(i)->text() == name) kategorien(d)->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    }

    MainWindowForTests haupt;
    // Belongs to haupt; usable from SetUp until haupt.stop().
    TMainForm* form = nullptr;
};
