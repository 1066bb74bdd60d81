#pragma once
// A small firm's invoices for the debtor list, its dialogs and payment entry; the tests' now is
// 15.04.2025 10:00, payment terms 30 days:
//   departments "Bau" (1) with Anna Muster (101), "Planung" (2) with Beat Keller (102) and the
//   former employee Dora Alt (301, inactive);
//   customers Alpha AG (1001, Zürich, 1), Beta GmbH (1002, Bern, 2) and Gamma without number (3);
//   projects 25001 "Schulhaus" (Alpha, Anna), 25002 "Brücke" (Beta, Beat), 25003 "Halle" (Alpha,
//   no responsible employee);
//   invoices A 01.03.2025 1'000.00 unpaid (Schulhaus), B 01.04.2025 2'500.00 unpaid (Brücke),
//   C 01.02.2025 400.00 paid 10.03.2025 (Schulhaus), D 05.03.2025 750.00 unpaid (Halle).
#include "accounting/debtors/DebDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/app/MainForm.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

class DebtorsTest : public Dm1Test {
protected:
    enum { A = 1, B = 2, C = 3, D = 4 };

    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        DebDatStore::Jetzt = [] { return QDateTime(QDate(2025, 4, 15), QTime(10, 0)); };
        PfadDB = dir.path();

        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Bau')");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'Planung')");
        mitarbeiter(1, "Anna Muster", "101", 1, true);
        mitarbeiter(2, "Beat Keller", "102", 2, true);
        mitarbeiter(3, "Dora Alt", "301", 2, false);
        kunde(1, 1001, "Alpha AG", "8000", "Zürich");
        kunde(2, 1002, "Beta GmbH", "3000", "Bern");
        kunde(3, zdb::Value(), "Gamma", "4000", "Basel");
        projekt(1, 25001, "Schulhaus", 1, 1);
        projekt(2, 25002, "Brücke", 2, 2);
        projekt(3, 25003, "Halle", 1, zdb::Value());
        rechnung(A, 1, "R-A", QDate(2025, 3, 1), "1000.00");
        rechnung(B, 2, "R-B", QDate(2025, 4, 1), "2500.00");
        rechnung(C, 1, "R-C", QDate(2025, 2, 1), "400.00", QDate(2025, 3, 10));
        rechnung(D, 3, "R-D", QDate(2025, 3, 5), "750.00");
    }
    void TearDown() override
    {
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        DebDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        delete pro;
        DBPro = pro = nullptr;
        MsgBox::clearShown();
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    // A statement of another workstation, committed at once.
    void andere(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    zdb::Value anderswo(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(*db, sql, p); }

    void mitarbeiter(int id, const QString& name, const QString& perNr, int grp, bool aktiv)
    {
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (?, ?, ?, ?, ?)",
                   {id, name, perNr, grp, aktiv ? "1" : "0"});
    }
    void kunde(int id, const zdb::Value& nummer, const QString& firma, const QString& plz, const QString& ort)
    {
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA, KNR_PLZ, KNR_ORT) VALUES (?, ?, ?, ?, ?)",
                   {id, nummer, firma, plz, ort});
    }
    void projekt(int id, int nummer, const QString& name, const zdb::Value& knrId, const zdb::Value& mabId,
                 const zdb::Value& frist = 30)
    {
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_KNRID, PRO_MABID, PRO_ZFRIST) "
                   "VALUES (?, ?, ?, 1, ?, ?, ?)",
                   {id, nummer, name, knrId, mabId, frist});
    }
    void rechnung(int id, int proId, const zdb::Value& nr, const QDate& datum, const char* betrag, const QDate& bezahlt = {})
    {
        ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_ZDATUM, ZAP_BETRAG, ZAP_RECHNR) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {id, proId, datum, datum, bezahlt, Decimal::parse(betrag).rescaled(2), nr});
    }
    // An amount as the program shows it ("1'000.00" with the locale's separator).
    static QString geld(const char* t) { return QString(t).replace('\'', MFormat.groupSeparator()); }
    // The row of a grid whose column holds the text, or -1.
    static int zeileMit(StringGrid* g, int col, const QString& text)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cell(col, r) == text) return r;
        return -1;
    }

    QTemporaryDir dir;
    TDBPro* pro = nullptr;
};
