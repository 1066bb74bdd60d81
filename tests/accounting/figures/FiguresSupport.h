#pragma once
// A small firm's year 2025 for the business figures and the revenue per customer; the tests' now
// is 15.04.2025 10:00:
//   department "Bau" (1) with Anna Muster (101); customers Alpha AG (1001) and Beta GmbH (1002);
//   project 25001 "Schulhaus" of Alpha, managed by Anna, billed by effort, term 30 days;
//   invoice R-1 10.01.2025 1'000.00 paid 20.02.2025; planned 15.03.2025 2'000.00 without number
//   (NULL) and 20.03.2025 500.00 with the empty number; an order 05.02.2025 of 3'000.00 and
//   1'000.00; an external cost 28.02.2025 400.00; a payroll run dated 31.01.2025 14:30 with one
//   payslip (wage 6'000, allowances 200 and 100, flat-rate expenses 300, expenses 87.43, PK
//   250.00, AHV 344.50);
//   the workbook GKDaten/J2025.xlsx, sheet "Summe": D4 500.00, D11 120.00, D16-D18 1'500.00,
//   80.00, 60.00.
#include "accounting/figures/UmsDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/app/MainForm.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/XlsxBauen.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

class FiguresTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        UmsDatStore::Jetzt = [] { return QDateTime(QDate(2025, 4, 15), QTime(10, 0)); };
        PfadDB = dir.path();
        AktMenNr = 16;
        Men[16].MenRw = true;
        Men[9].MenRw = true;

        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Bau')");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (1, 'Anna Muster', '101', 1, '1')");
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 1001, 'Alpha AG')");
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (2, 1002, 'Beta GmbH')");
        projekt(1, 25001, "Schulhaus", 1, 1, 5);
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (1, 1, '001')");
        zap(1, 1, "R-1", QDate(2025, 1, 10), QDate(2025, 1, 10), "1000.00", QDate(2025, 2, 20));
        zap(2, 1, zdb::Value(), QDate(2025, 3, 15), QDate(), "2000.00");
        zap(3, 1, QString(""), QDate(2025, 3, 20), QDate(), "500.00");
        bestellung(1, 1, QDate(2025, 2, 5), {"3000.00", "1000.00"});
        ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_DATUM, HWK_BETRAG) VALUES (1, 1, ?, ?)",
                   {QDate(2025, 2, 28), Decimal::parse("400.00")});
        lauf(1, QDateTime(QDate(2025, 1, 31), QTime(14, 30)));
        ausfuehren("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHN, LOL_ZUL1, LOL_ZUL2, LOL_PSPESEN, "
                   "LOL_SPESEN, LOL_ABZBPK, LOL_ABZBAHV) VALUES (1, 1, 1, 6000, 200, 100, 300, 87.43, 250.00, 344.50)");
        QDir(dir.path()).mkpath("GKDaten");
        ASSERT_TRUE(mappe().schreibe(gk("J2025.xlsx")));
    }
    void TearDown() override
    {
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        UmsDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        delete pro;
        DBPro = pro = nullptr;
        MsgBox::clearShown();
        Dm1Test::TearDown();
    }

    // The fixture's workbook; tests add to it or spoil it.
    static XlsxMappe mappe()
    {
        XlsxMappe m;
        m.blatt("Summe").zahl("D4", "500").zahl("D11", "120").zahl("D16", "1500").zahl("D17", "80").zahl("D18", "60");
        return m;
    }
    QString gk(const QString& name) const { return dir.path() + "/GKDaten/" + name; }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, sql, p); }
    // A statement of another workstation, committed at once.
    void andere(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }

    void projekt(int id, int nummer, const QString& name, const zdb::Value& knrId, const zdb::Value& mabId,
                 const zdb::Value& zamId, const zdb::Value& frist = 30)
    {
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_KNRID, PRO_MABID, PRO_ZAMID, "
                   "PRO_ZFRIST) VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
                   {id, nummer, name, knrId, mabId, zamId, frist});
    }
    void zap(int id, int proId, const zdb::Value& nr, const QDate& pdatum, const QDate& idatum, const char* betrag,
             const QDate& zdatum = {})
    {
        ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_ZDATUM, ZAP_BETRAG, ZAP_RECHNR) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {id, proId, pdatum, idatum, zdatum, Decimal::parse(betrag).rescaled(2), nr});
    }
    void bestellung(int id, int proId, const QDate& datum, const QStringList& betraege)
    {
        ausfuehren("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_DATUM) VALUES (?, ?, ?, ?)", {id, proId, id, datum});
        const qint64 ppo = wert("SELECT MIN(PPO_ID) FROM PPODATEN WHERE PPO_PROID = ?", {proId}).toInt();
        for (const QString& b : betraege)
            ausfuehren("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) "
                       "VALUES ((SELECT COALESCE(MAX(BEB_ID), 0) + 1 FROM BEBDATEN), ?, ?, ?)",
                       {id, ppo, Decimal::parse(b).rescaled(2)});
    }
    void lauf(int id, const QDateTime& datum)
    {
        ausfuehren("INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM) VALUES (?, ?, ?)", {id, "Lauf", datum});
    }
    // An amount as the program shows it ("1'000.00" with the locale's separator).
    static QString geld(const char* t) { return QString(t).replace('\'', MFormat.groupSeparator()); }

    QTemporaryDir dir;
    TDBPro* pro = nullptr;
};
