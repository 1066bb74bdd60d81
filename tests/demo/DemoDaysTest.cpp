// The example firm made as scripts/run.sh makes it (zelto-newdb, the example firm's SQL,
// zelto-demo --today) on days the machine's clock does not show: 15 March of next year, New
// Year's Day, New Year's Eve and 29 February of a leap year to come. Each reads as a firm's year
// up to that day: every month's weeks booked, a completed payroll run of every month whose
// payslips carry the vacation balance of a week of their own month, the hourly-paid employee
// paid and reported by the hour, revenue month by month, and nothing dated after the day or on
// a public holiday.
#include "accounting/figures/UmsDatStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "accounting/payroll/LonDruckStore.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "demo/DemoAccounting.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "support/DbHelpers.h"
#include "support/PrintSupport.h"
#include "support/TestDatabase.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

enum class Tag { MaerzNaechstesJahr, Neujahr, Silvester, Schalttag };

QDate datumVon(Tag t)
{
    const int j = QDate::currentDate().year();
    switch (t) {
    case Tag::MaerzNaechstesJahr: return QDate(j + 1, 3, 15);
    case Tag::Neujahr: return QDate(j, 1, 1);
    case Tag::Silvester: return QDate(j - 1, 12, 31);
    case Tag::Schalttag: {
        int s = j + 1;
        while (!QDate::isLeapYear(s)) ++s;
        return QDate(s, 2, 29);
    }
    }
    return {};
}

struct Lauf {
    int exitCode = -1;
    QString ausgabe, fehler;
};

Lauf starte(const QString& programm, const QStringList& args)
{
    QProcess p;
    p.start(programm, args);
    Lauf l;
    if (!p.waitForFinished(280000)) {
        p.kill();
        p.waitForFinished();
        l.fehler = "zu lange: " + programm;
        return l;
    }
    l.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

class DemoDaysTest : public ::testing::TestWithParam<Tag> {
protected:
    void SetUp() override
    {
        heute = datumVon(GetParam());
        pfad = dir.filePath("zelto.fdb");
        geteilt = dir.filePath("shared");
        QDir().mkpath(geteilt);
        // As scripts/run.sh makes its database.
        QElapsedTimer uhr;
        uhr.start();
        const Lauf neu = starte(binDir() + "/zelto-newdb", {pfad, "--system-login", "--scripts", dbScriptDir()});
        ASSERT_EQ(neu.exitCode, 0) << neu.fehler.toStdString();
        const Lauf sql = starte("isql-fb", {"-q", "-b", "-i", dbScriptDir() + "/demo/Beispielfirma.sql", pfad});
        ASSERT_EQ(sql.exitCode, 0) << sql.fehler.toStdString() << sql.ausgabe.toStdString();
        QElapsedTimer demoUhr;
        demoUhr.start();
        ASSERT_EQ(starte("gfix", {"-write", "async", pfad}).exitCode, 0);
        const Lauf demo = starte(binDir() + "/zelto-demo",
                                 {pfad, "--shared", geteilt, "--today", heute.toString("dd.MM.yyyy")});
        ASSERT_EQ(demo.exitCode, 0) << demo.fehler.toStdString();
        ASSERT_EQ(starte("gfix", {"-write", "sync", pfad}).exitCode, 0);
        std::printf("demo of %s made in %lld ms (zelto-demo %lld ms)\n", qPrintable(heute.toString("dd.MM.yyyy")),
                    uhr.elapsed(), demoUhr.elapsed());

        ResetVarGlobal();
        MsgBox::setScripted(true);
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBBez = pfad;
        DM1 = dm = new TDM1();
        DBMab = new TDBMab(*dm);
        db = std::make_unique<zdb::Database>();
        db->open(pfad);
    }
    void TearDown() override
    {
        db.reset();
        delete DBMab;
        DBMab = nullptr;
        delete dm;
        DM1 = dm = nullptr;
    }

    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {}) { return testdb::wert(*db, sql, p); }

    QTemporaryDir dir;
    QString pfad, geteilt;
    QDate heute;
    TDM1* dm = nullptr;
    std::unique_ptr<zdb::Database> db;
};

TEST_P(DemoDaysTest, TheDemoOfThatDayIsAYearOfTheFirmUpToIt)
{
    const DemoAccounting::Kalender kal(*dm);
    const QDate erster = DemoAccounting::ErsterMonat(heute);
    const QDate inPruefung = DemoAccounting::MonatInPruefung(kal, heute).first;
    const QStringList nummern{"1001", "1002", "1003", "1004", "1005"};

    // 1. The weeks of every month up to its payday booked, for every employee.
    int monate = 0;
    for (QDate m = erster; m < inPruefung; m = m.addMonths(1), ++monate) {
        const QDate zahltag = DemoAccounting::Zahltag(kal, m);
        for (QDate montag = erster.addDays((8 - erster.dayOfWeek()) % 7); montag.addDays(6) <= zahltag;
             montag = montag.addDays(7)) {
            if (montag.addDays(6) < m) continue;
            int jahr = 0;
            const int kw = Kw::DatumToKw(montag, jahr);
            for (const QString& nr : nummern) {
                SCOPED_TRACE((nr + " " + montag.toString("dd.MM.yyyy")).toStdString());
                EXPECT_EQ(wert("SELECT ZEF_STATUS FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = ? AND ZEF_KW = ?",
                               {nr, kw}).toInt(), 3);
            }
        }
    }
    EXPECT_EQ(monate, 12 - (inPruefung.month() != heute.month()));

    // 2. A completed run of every month, dated on its payday; every payslip's vacation balance
    //    found at the end of a week of the run's month.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM LGNDATEN WHERE LGN_STATUS = 2").toInt(), monate);
    {
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT G.LGN_DATUM, M.MAB_NAME, L.LOL_FERIENSALDO, L.LOL_FERIENSALDODATUM, G.LGN_BEZEICHNUNG "
                         "FROM LOLDATEN L JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                         "WHERE G.LGN_STATUS = 2 ORDER BY G.LGN_DATUM, M.MAB_NAME");
        int zettel = 0;
        for (q.open(); !q.eof(); q.next(), ++zettel) {
            const QDate lauf = q.field(0).toDateTime().date();
            SCOPED_TRACE((q.field(1).toString() + " " + lauf.toString("dd.MM.yyyy")).toStdString());
            EXPECT_EQ(lauf, DemoAccounting::Zahltag(kal, lauf));
            EXPECT_TRUE(q.field(4).toString().trimmed().endsWith(QLocale(QLocale::German, QLocale::Switzerland).monthName(lauf.month()) + " " + QString::number(lauf.year())))
                << q.field(4).toString().toStdString();
            ASSERT_FALSE(q.field(2).isNull());
            EXPECT_GE(q.field(2).toDecimal(2), Decimal(0, 2)) << "a balance in days, no -2";
            const QDate per = q.field(3).toDate();
            EXPECT_LE(per, lauf);
            EXPECT_EQ(per.month(), lauf.month());
            EXPECT_EQ(per.year(), lauf.year());
        }
        EXPECT_EQ(zettel, 5 * monate);
        tr.commit();
    }

    // 3. Weber, paid by the hour: his payslip shows hours x rate, the annual report "Stundenlohn".
    const int weber = int(wert("SELECT FIRST 1 L.LOL_ID FROM LOLDATEN L JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID "
                               "WHERE L.LOL_MABID = 4 AND G.LGN_STATUS = 2 ORDER BY G.LGN_DATUM DESC").toInt());
    ASSERT_GT(weber, 0);
    const QDate letzterLauf = wert("SELECT MAX(LGN_DATUM) FROM LGNDATEN WHERE LGN_STATUS = 2").toDateTime().date();
    {
        PrintForTests druck;
        ASSERT_EQ(DruckeLohnabrechnungen(0, weber), std::vector<int>{weber});
        EXPECT_NE(druck.find("Stundenlohn"), nullptr);
        EXPECT_NE(druck.find("Std."), nullptr);
        EXPECT_NE(druck.find("a " + ValueKind::numberText(Decimal::parse("44.50"), 2, MFormat)), nullptr);
        bool ferien = false;
        for (const auto& t : druck.pp().textLog()) ferien = ferien || t.text.startsWith("Feriensaldo per ");
        EXPECT_TRUE(ferien);
        druck.pp().clear();
        druck.pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2920, 2050)));   // landscape
        DruckeJahreslohnmeldung(letzterLauf.year());
        const PrintPreview::DrawnText* name = druck.find("756.4567.8901.23");   // Weber
        ASSERT_NE(name, nullptr);
        QStringList zeile;
        for (const auto& t : druck.pp().textLog())
            if (t.page == name->page && qAbs(t.rect.top() - name->rect.top()) < 5) zeile << t.text;
        EXPECT_TRUE(zeile.contains("Stundenlohn")) << zeile.join("|").toStdString();
        const PrintPreview::DrawnText* keller = druck.find("756.1234.5678.97");
        ASSERT_NE(keller, nullptr);
        QStringList kellerZeile;
        for (const auto& t : druck.pp().textLog())
            if (t.page == keller->page && qAbs(t.rect.top() - keller->rect.top()) < 5) kellerZeile << t.text;
        EXPECT_TRUE(kellerZeile.contains("100 %")) << kellerZeile.join("|").toStdString();
    }

    // 4. The business figures: revenue in most months of the year (the year before when this
    //    one has barely begun), and more of it than the wages.
    const int jahr = heute.month() > 4 ? heute.year() : heute.year() - 1;
    const UmsDaten u = UmsDatStore(dm->IB1).Rechne(jahr, UmsFilter{});
    int mitUmsatz = 0;
    Decimal umsatz(0, 2), lohn(0, 2);
    for (int m = 0; m < 12; ++m) {
        mitUmsatz += !u.Art[UmsatzIst][size_t(m)].isZero();
        umsatz += u.Art[UmsatzIst][size_t(m)];
        lohn += u.Lohn[size_t(m)];
    }
    EXPECT_GT(mitUmsatz, 3);
    EXPECT_GT(umsatz, lohn + lohn.dividedBy(Decimal::fromInt(2), 2)) << "wages and the workbook's costs are covered";

    // 5. Nothing dated after the day made, nothing on a weekend or a public holiday.
    const char* const daten[] = {"SELECT ZAP_IDATUM FROM ZAPDATEN WHERE ZAP_IDATUM IS NOT NULL",
                                 "SELECT ZAP_ZDATUM FROM ZAPDATEN WHERE ZAP_ZDATUM IS NOT NULL",
                                 "SELECT ZAP_M1DATUM FROM ZAPDATEN WHERE ZAP_M1DATUM IS NOT NULL",
                                 "SELECT CAST(LGN_DATUM AS DATE) FROM LGNDATEN",
                                 "SELECT CAST(LGN_GDATUM AS DATE) FROM LGNDATEN WHERE LGN_GDATUM IS NOT NULL",
                                 "SELECT TPL_DATUM FROM TPLDATEN WHERE TPL_DATUM > '2025-12-31'"};
    int gesehen = 0;
    for (const char* sql : daten) {
        zdb::Transaction tr(*db);
        zdb::Query q(tr, sql);
        for (q.open(); !q.eof(); q.next(), ++gesehen) {
            const QDate d = q.field(0).toDate();
            SCOPED_TRACE((QString(sql) + " " + d.toString("dd.MM.yyyy")).toStdString());
            EXPECT_LE(d, heute);
            EXPECT_TRUE(kal.Werktag(d));
        }
        tr.commit();
    }
    EXPECT_GT(gesehen, 3 * monate);
    // The first invoice of a project bills from the contract's Monday; every period from a Monday.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_IDATUM IS NOT NULL AND "
                   "(ZAP_AVERDATUM IS NULL OR EXTRACT(WEEKDAY FROM ZAP_AVERDATUM) <> 1 OR EXTRACT(WEEKDAY FROM ZAP_LVERDATUM) <> 0)")
                  .toInt(),
              0);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID > 0 AND EXTRACT(WEEKDAY FROM PRO_DATVERTRAG) <> 1").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tage, DemoDaysTest,
                         ::testing::Values(Tag::MaerzNaechstesJahr, Tag::Neujahr, Tag::Silvester, Tag::Schalttag),
                         [](const ::testing::TestParamInfo<Tag>& i) {
                             switch (i.param) {
                             case Tag::MaerzNaechstesJahr: return std::string("MaerzNaechstesJahr");
                             case Tag::Neujahr: return std::string("Neujahr");
                             case Tag::Silvester: return std::string("Silvester");
                             default: return std::string("Schalttag");
                             }
                         });

TEST(DemoHelp, HelpPrintsTheUsageAndEndsWell)
{
    for (const char* a : {"--help", "-h"}) {
        SCOPED_TRACE(a);
        const Lauf l = starte(binDir() + "/zelto-demo", {a});
        EXPECT_EQ(l.exitCode, 0) << l.fehler.toStdString();
        EXPECT_TRUE(l.ausgabe.startsWith("Aufruf: zelto-demo")) << l.ausgabe.toStdString();
    }
    // A day that is none is refused with the usage, and nothing is made.
    const Lauf l = starte(binDir() + "/zelto-demo", {"x.fdb", "--today", "31.02.2027"});
    EXPECT_NE(l.exitCode, 0);
    EXPECT_TRUE(l.fehler.contains("Aufruf: zelto-demo")) << l.fehler.toStdString();
    EXPECT_FALSE(QFile::exists("x.fdb"));
}

}  // namespace
