/*
 * Builds a small payroll database for print tests and reads back what the print preview drew.
 * SetUp fills it through the same row helpers a test can call for further runs and payslips, in
 * the order department, employee, run, payslip, since the later rows carry the ids of the earlier
 * ones. Amounts are stored as given and not calculated here. After printing, a test looks up drawn
 * texts by content, position or line and compares them with amounts formatted by geld. The clock
 * and the printer's output file live outside the fixture, so TearDown resets both.
 */
#pragma once
// The payroll prints on a fresh database: the firm's settings, two departments, employees with
// address and bank, and payslips written straight into the tables as the payroll's generation
// (or another workstation) writes them. The payslips are the payroll's two reference cases:
// "Adult" (net 6'072.70 from an unrounded 6'072.68) and "Young" (net 1'179.00).
#include "accounting/payroll/LonDruckStore.h"
#include "core/data/DM1.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/PrintSupport.h"

class PayPrintTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        // Comes after the base SetUp and is undone before the base TearDown, so the print forms
        // exist only while the data module does.
        if (mitDruckFormen) druck = std::make_unique<PrintForTests>();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        // A fixed clock keeps any printed date or time the same on every run.
        LonDruckStore::Jetzt = [] { return QDateTime(QDate(2025, 6, 2), QTime(9, 0)); };
        setting(10, "Muster Ingenieure AG");
        setting(11, "Bahnhofstrasse 1");
        setting(12, "3000 Bern");
        setting(13, "031 555 10 00");
        setting(15, "info@muster.example");
        // mitarbeiter() puts employees into department 1 unless told otherwise, which is this row.
        sql("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Planung')");
        mitarbeiter(1, "Keller Anna", "1001", "756.1234.5678.97", "1980-04-12");
        sql("UPDATE MABDATEN SET MAB_ANRID = 2, MAB_BERUF = 'Bauingenieurin', MAB_PRIVSTRASSE = 'Lindenweg 3', "
            "MAB_PRIVPLZ = '3012', MAB_PRIVORT = 'Bern', MAB_BANK = 'Berner Kantonalbank', MAB_BANKSTR = 'Bundesplatz 8', "
            "MAB_BANKORT = 'Bern', MAB_BANKKONTO = '16 123.456.7.89', MAB_BANKIBAN = 'CH93 0079 0016 1234 5678 9' "
            "WHERE MAB_ID = 1");
        mitarbeiter(2, "Brunner Lea", "1002", "756.9876.5432.10", "2008-02-01");
        // Employee 2 gets only a bank name and an IBAN; private address, bank address and account
        // number stay unset, unlike employee 1.
        sql("UPDATE MABDATEN SET MAB_BANK = 'Raiffeisen', MAB_BANKIBAN = 'CH12 8080 8001 2345 6789 0' WHERE MAB_ID = 2");
        lauf(1, "März 2025", QDateTime(QDate(2025, 3, 31), QTime(14, 30)), 1);
        adult(1, 1, 1);
        young(2, 1, 2);
    }
    void TearDown() override
    {
        PrinterSystem::printer().setOutputFileName(QString());
        druck.reset();
        // Jetzt is static: without this, later tests in the same process would still see 2 June
        // 2025, 09:00.
        LonDruckStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        Dm1Test::TearDown();
    }

    void sql(const QString& s, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(dm->IB1, s, p); }
    void setting(int nr, const QString& wert)
    {
        // A null string is stored as no value, an empty one as text. This only updates, so a
        // number without a row in SYSDATEN changes nothing and reports nothing.
        sql("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ?", {wert.isNull() ? zdb::Value() : zdb::Value(wert), nr});
        dm->IBQSys.open();
    }
    void mitarbeiter(int id, const QString& name, const QString& perNr, const QString& ahv, const QString& geb,
                     int grp = 1)
    {
        // geb must be written as year-month-day, such as 1980-04-12; any other form gives an
        // invalid QDate.
        sql("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_PERNR, MAB_AHVNR, MAB_GEBDATUM, MAB_AKTIV) "
            "VALUES (?, ?, ?, ?, ?, ?, '1')",
            {id, name, grp, perNr, ahv, QDate::fromString(geb, "yyyy-MM-dd")});
    }
    void lauf(int id, const QString& name, const QDateTime& datum, int status, zdb::Database* andere = nullptr)
    {
        // datum fills both LGN_DATUM and LGN_GDATUM. LGN_NETTO stays 0 whatever payslips are added
        // to the run.
        const std::vector<zdb::Value> p{id, name, datum, status, datum};
        const QString s = "INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_STATUS, LGN_GDATUM, LGN_NETTO) "
                          "VALUES (?, ?, ?, ?, ?, 0)";
        // With andere the row is written over that connection, as from another workstation;
        // otherwise over the program's own.
        if (andere) testdb::ausfuehren(*andere, s, p);
        else sql(s, p);
    }
    int status(int lgnId) { return int(testdb::wert(*db, "SELECT LGN_STATUS FROM LGNDATEN WHERE LGN_ID = ?", {lgnId}).toInt()); }

    // A payslip with the columns given as "COLUMN=value" (numbers as text with the point).
    void abrechnung(int id, int lgnId, int mabId, const QStringList& werte, zdb::Database* andere = nullptr)
    {
        QStringList spalten{"LOL_ID", "LOL_LGNID", "LOL_MABID"};
        std::vector<zdb::Value> p{id, lgnId, mabId};
        for (const QString& w : werte) {
            // Splits at the first equals sign only, so a text value may contain more of them.
            const QString col = w.section('=', 0, 0), val = w.section('=', 1);
            spalten << col;
            // The column name decides the type: a final T means text, as in LOL_ZUL1T, while
            // LOL_ZUL1 is parsed as a decimal. A new text column without that ending needs its own
            // case here.
            if (col.endsWith("T") || col == "LOL_BEMERKUNG") p.emplace_back(val);
            else if (col == "LOL_FERIENSALDODATUM") p.emplace_back(QDate::fromString(val, "yyyy-MM-dd"));
            else p.emplace_back(Decimal::parse(val));
        }
        // One placeholder per column, the three ids included: a single entry "LOL_ABZ1=50" gives
        // four columns and "?, ?, ?, ?".
        const QString s = QString("INSERT INTO LOLDATEN (%1) VALUES (%2)")
                              .arg(spalten.join(", "), QStringList(QList<QString>(spalten.size(), QString("?"))).join(", "));
        if (andere) testdb::ausfuehren(*andere, s, p);
        else sql(s, p);
    }
    // The payroll's "Adult": wage 6'000, allowances 200 (AHV) and 100, flat-rate expenses 300,
    // child allowances 215, PK 250, deduction 1 50, expenses 87.43; AHV base 6'500.
    void adult(int id, int lgnId, int mabId, zdb::Database* andere = nullptr)
    {
        // The figures must agree by hand: 6000 + 200 + 100 + 300 + 215 = 6815 gross, less 829.75
        // deductions, plus 87.43 expenses = 6072.68, rounded to 6072.70. The base of 6500 leaves
        // out the second allowance (LOL_ZUL2A=0) and the child allowances.
        abrechnung(id, lgnId, mabId,
                   {"LOL_MONATSLOHNT=Monatslohn", "LOL_STDMON=0", "LOL_MONATSLOHN=6000", "LOL_ZUL1T=Funktionszulage",
                    "LOL_ZUL1=200", "LOL_ZUL1A=1", "LOL_ZUL2T=Essenszulage", "LOL_ZUL2=100", "LOL_ZUL2A=0",
                    "LOL_PSPESEN=300", "LOL_KZULAGEN=215", "LOL_BRUTTOLOHN=6815", "LOL_SPESEN=87.43",
                    "LOL_ANSAHV=6500", "LOL_ANSALV=6500", "LOL_ANSKTG=6500", "LOL_ANSNBU=6500", "LOL_ABZPAHV=5.3",
                    "LOL_ABZBAHV=344.50", "LOL_ABZPALV=1.1", "LOL_ABZBALV=71.50", "LOL_ABZPKTG=0.5",
                    "LOL_ABZBKTG=32.50", "LOL_ABZPNBU=1.25", "LOL_ABZBNBU=81.25", "LOL_ABZBPK=250",
                    "LOL_ABZ1T=Parkplatz", "LOL_ABZ1=50", "LOL_ABZ2=0", "LOL_ABZUEGE=829.75", "LOL_NETTOLOHN=6072.70",
                    "LOL_BEMERKUNG=Ab April neuer Ansatz KTG", "LOL_FERIENSALDO=-2", "LOL_FERIENSALDODATUM=2025-03-30"},
                   andere);
    }
    // The payroll's "Young", born 2008: wage 1'200, no AHV/ALV, KTG 6.00, NBU 15.00.
    void young(int id, int lgnId, int mabId, zdb::Database* andere = nullptr)
    {
        // 1200 - 6 - 15 = 1179. The AHV and ALV rates are still stored, but their bases and
        // amounts are 0.
        abrechnung(id, lgnId, mabId,
                   {"LOL_MONATSLOHNT=Monatslohn", "LOL_STDMON=0", "LOL_MONATSLOHN=1200", "LOL_PSPESEN=0",
                    "LOL_KZULAGEN=0", "LOL_BRUTTOLOHN=1200", "LOL_SPESEN=0", "LOL_ANSAHV=0", "LOL_ANSALV=0",
                    "LOL_ANSKTG=1200", "LOL_ANSNBU=1200", "LOL_ABZPAHV=5.3", "LOL_ABZBAHV=0", "LOL_ABZPALV=1.1",
                    "LOL_ABZBALV=0", "LOL_ABZPKTG=0.5", "LOL_ABZBKTG=6", "LOL_ABZPNBU=1.25", "LOL_ABZBNBU=15",
                    "LOL_ABZBPK=0", "LOL_ABZ1=0", "LOL_ABZ2=0", "LOL_ABZUEGE=21", "LOL_NETTOLOHN=1179",
                    "LOL_FERIENSALDO=10", "LOL_FERIENSALDODATUM=2025-03-30"},
                   andere);
    }

    static QString geld(const char* t) { return ValueKind::amountText(Decimal::parse(t), 2, MFormat); }
    static PrintPreview& pp() { return *PrnPrevDlg->PP1; }
    static const PrintPreview::DrawnText* finde(const QString& text, int seite = 0) { return PreviewLog::find(text, seite); }
    // Returns -1 for a text that was not found, so two missing texts would compare as aligned;
    // check that they exist first.
    static int rechts(const PrintPreview::DrawnText* d) { return d ? d->rect.left() + d->rect.width() : -1; }
    // The texts drawn on a page at the y of `text` (one printed line), left to right.
    static QStringList zeile(const QString& text, int seite = 1)
    {
        const auto* d = finde(text, seite);
        if (!d) return {};
        QList<const PrintPreview::DrawnText*> l;
        // Takes the page from the text found, and only texts with exactly the same top edge count
        // as its line.
        for (const auto& t : pp().textLog())
            if (t.page == d->page && t.rect.top() == d->rect.top()) l << &t;
        std::sort(l.begin(), l.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList r;
        for (auto* t : l) r << t->text;
        return r;
    }

    std::unique_ptr<PrintForTests> druck;
    // Read once in SetUp, so a derived fixture must set it before that runs; druck then stays
    // null.
    bool mitDruckFormen = true;   // false where the main window brings its own
};
