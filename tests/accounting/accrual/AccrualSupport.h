#pragma once
// Projects billed by effort with invoices, booked cost rows, external costs and planned
// services, written as another workstation would, for the accrual and the unbilled services.
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtTest/QTest>

// Lists as readable text in the messages of failed checks.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '"' << l.join("\" / \"").toStdString() << '"'; }
inline void PrintTo(const QString& t, std::ostream* os) { *os << '"' << t.toStdString() << '"'; }

class AccrualTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (1, 1001, 'Alpha AG')");
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (2, 1002, 'Beta GmbH')");
        ausfuehren("UPDATE OR INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Ingenieur', 100) MATCHING (ETS_ID)");
        ausfuehren("UPDATE OR INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (2, 'Zeichner', 87.35) MATCHING (ETS_ID)");
    }
    void TearDown() override
    {
        delete pro;
        DBPro = pro = nullptr;
        MsgBox::clearShown();
        Dm1Test::TearDown();
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(dm->IB1, sql, p); }
    // Written and committed by another workstation.
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }

    // A project: billed by effort (5) or not, open (1) or closed (5).
    void projekt(int id, const zdb::Value& nummer, const QString& name, const zdb::Value& knr, int zam = 5, int pst = 1)
    {
        ausfuehren("UPDATE OR INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_KNRID, PRO_ZAMID, PRO_PSTID) "
                   "VALUES (?, ?, ?, ?, ?, ?) MATCHING (PRO_ID)",
                   {id, nummer, name, knr, zam, pst});
    }
    void position(int id, int proId, const zdb::Value& pos, const zdb::Value& ets = 1, const zdb::Value& zuschlag = 0)
    {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_ETSID, PPO_HWSATZ) "
                   "VALUES (?, ?, ?, 'Leistung', ?, ?)",
                   {id, proId, pos, ets, zuschlag});
    }
    // A payment-plan entry; invoiced when `datum` is valid.
    void zahlung(int proId, const char* betrag, const QDate& datum = {})
    {
        ++m_zap;
        ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_BETRAG, ZAP_RECHNR) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {m_zap, proId, QDate(2020, 1, 1), datum, Decimal::parse(betrag).rescaled(2),
                    datum.isValid() ? zdb::Value(QString("R-%1").arg(m_zap)) : zdb::Value()});
    }
    // A booked row of a project's cost table (made when missing, as the booking run does).
    void kosten(int proNr, int ppoId, int jahr, const char* std, const char* satz2, int spesen = 0)
    {
        const QString t = TDBPro::ProKostenTabelle(QString::number(proNr));
        if (!testdb::wert(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {t}).toInt()) {
            pro->CheckProKosten(QString::number(proNr));
            dm->IB1.commitRetaining();
        }
        ++m_pko;
        ausfuehren("INSERT INTO " + t + " (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, PKO_STD, PKO_STDSATZ2, "
                   "PKO_SPESEN, PKO_KOSTEN) VALUES (?, '101', ?, 10, ?, ?, ?, ?, ?)",
                   {m_pko, jahr, ppoId, Decimal::parse(std).rescaled(2), Decimal::parse(satz2).rescaled(2), spesen,
                    (Decimal::parse(std) * Decimal::parse(satz2)).rescaled(2)});
    }
    void extern_(int proId, int ppoId, int status, const QDate& datum, const char* betrag)
    {
        ++m_hwk;
        ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_DATUM, HWK_BETRAG) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {m_hwk, proId, ppoId, status, datum, Decimal::parse(betrag).rescaled(2)});
    }
    void geplant(int proId, int ppoId, const char* stunden, const zdb::Value& status = 1)
    {
        ++m_dlk;
        ausfuehren("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_DSTID, DLK_STUNDEN) VALUES (?, ?, ?, ?, ?)",
                   {m_dlk, proId, ppoId, status, Decimal::parse(stunden).rescaled(2)});
    }
    // The user tables of the database, counted as another workstation sees them.
    qint64 tabellen()
    {
        return testdb::wert(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toInt();
    }
    static QString geld(const char* t) { return QString(t).replace('\'', MFormat.groupSeparator()); }
    // The visible data rows of a grid from row 1, their cells trimmed and joined by "|".
    static QStringList zeilen(StringGrid* g, const QList<int>& spalten)
    {
        QStringList l;
        for (int r = 1; r < g->rowCount(); ++r) {
            if (g->isRowHidden(r)) continue;
            QStringList z;
            for (int c : spalten) z << g->cell(c, r).trimmed();
            l << z.join('|');
        }
        return l;
    }

    TDBPro* pro = nullptr;
    int m_zap = 0, m_pko = 0, m_hwk = 0, m_dlk = 0;
};
