// The part-time hour statement: the week over New Year inside a period that holds it whole, the
// scope (active employees to choose from), the statement kept over print and help, the print over two
// pages, and a statement that fails.
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/MainWindowSupport.h"
#include "support/PrintSupport.h"
#include "timerecording/parttime/AbrFilDialog.h"
#include "timerecording/parttime/PrinterAbrDialog.h"
#include "timerecording/parttime/StdAbrDialog.h"
#include "timerecording/parttime/StdAbrStore.h"
#include "core/scope/AswFilDialog.h"
#include "core/scope/PeriodBox.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <malloc.h>

// Lists as readable text in the messages of failed checks.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '"' << l.join("\" / \"").toStdString() << '"'; }
inline void PrintTo(const QString& t, std::ostream* os) { *os << '"' << t.toStdString() << '"'; }

namespace {

// The bytes the program's heap has in use; 0 where the allocator does not say (sanitizers).
qint64 heapInUse()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

class StdAbrTest : public Dm1Test {
protected:
    using W = TStdAbrDlg;
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::setScripted(true);
        MsgBox::clearShown();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        DBPro = pro = new TDBPro(*dm);
        W::Heute = [] { return QDate(2026, 1, 11); };
        Men[40].MenRw = true;
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Bau')");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'Planung')");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (1, 'Anna Muster', '101', 1, '1')");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (2, 'Beat Keller', '102', 2, '1')");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (3, 'Dora Alt', '301', 2, '0')");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (1, 25001, 'Schulhaus', 1)");
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (11, 1, '010', 'Planung')");
        for (const char* j : {"2025", "2026"}) pro->CheckJahrKosten(j);
        dm->IB1.commitRetaining();
        // The example: Mon 29.12.2025 to Sun 11.01.2026.
        stunden(2025, 52, "101", "7.00");
        stunden(2026, 1, "101", "6.00");
        stunden(2026, 2, "101", "8.50");
        stunden(2026, 2, "101", "3.00", 1);   // an expense row
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
        W::Heute = [] { return QDate::currentDate(); };
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        delete pro;
        DBPro = pro = nullptr;
        MsgBox::clearShown();
        Dm1Test::TearDown();
    }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(*db, sql, p); }
    void stunden(int jahr, int kw, const QString& perNr, const char* std, int spesen = 0, const QString& text = "Pläne")
    {
        ++m_id;
        ausfuehren("INSERT INTO J" + QString::number(jahr) + "KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, "
                   "JKO_BEZEICHNUNG, JKO_STD, JKO_SPESEN) VALUES (?, ?, ?, ?, 11, ?, ?, ?)",
                   {m_id, perNr, jahr, kw, text, Decimal::parse(std).rescaled(2), spesen});
    }
    W* oeffne()
    {
        delete w;
        w = new W(nullptr);
        w->show();
        // Seen at once, the rows right after.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !w->LaedtNoch(); }, 5000));
        return w;
    }
    // The filter dialog, driven by `act` and then "Übernehmen".
    void filter(const std::function<void(TAbrFilDlg&)>& act)
    {
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto& d = dynamic_cast<TAbrFilDlg&>(dlg);
            d.show();
            act(d);
            QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
            d.hide();
            return d.result();
        };
        QTest::mouseClick(w->BtnFilter, Qt::LeftButton);
    }
    static void tippe(QLineEdit* e, const QString& t)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
    }
    void periode(const QString& von, const QString& bis)
    {
        filter([&](TAbrFilDlg& d) {
            tippe(d.GBDaten->Ed1, von);
            tippe(d.GBDaten->Ed2, bis);
        });
    }
    QStringList liste() const
    {
        QStringList l;
        for (int r = 1; r < w->Sg1->rowCount(); ++r) {
            if (w->Sg1->isRowHidden(r)) continue;
            QStringList z;
            for (int c = 0; c < W::KSpalten; ++c) z << w->Sg1->cell(c, r).trimmed();
            l << z.join('|');
        }
        return l;
    }

    TDBPro* pro = nullptr;
    W* w = nullptr;
    int m_id = 0;
};

TEST_F(StdAbrTest, TheWeekOverNewYearCountsWhenThePeriodHoldsItWhole)
{
    oeffne();
    // The first showing: the 31 days up to today, 11.12.2025 - 11.01.2026.
    EXPECT_EQ(w->SDatum, QDate(2025, 12, 11));
    periode("29.12.2025", "11.01.2026");
    EXPECT_EQ(liste(), QStringList({"29.12 - 04.01.2026|1|Anna Muster|25001|Schulhaus|Pläne|6.00",
                                    "05.01 - 11.01.2026|2|Anna Muster|25001|Schulhaus|Pläne|8.50", "||||||",
                                    "|||||Summe:|14.50"}));
    EXPECT_EQ(w->windowTitle(), "Stundenabrechnung vom 29.12.2025-11.01.2026 von allen Mitarbeiter");
    EXPECT_TRUE(w->BtnDrucken->isEnabled());
    // A period that ends before the week's Sunday leaves it out.
    periode("29.12.2025", "10.01.2026");
    EXPECT_EQ(liste().first(), "29.12 - 04.01.2026|1|Anna Muster|25001|Schulhaus|Pläne|6.00");
    EXPECT_EQ(liste().size(), 3);
    // Without rows nothing can be printed.
    periode("01.03.2026", "31.03.2026");
    EXPECT_EQ(liste(), QStringList());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
}

TEST_F(StdAbrTest, TheScopeNarrowsToADepartment)
{
    stunden(2026, 1, "301", "4.00");
    stunden(2026, 1, "999", "1.25");   // no employee row: the name stays empty
    oeffne();
    periode("29.12.2025", "11.01.2026");
    EXPECT_EQ(liste().size(), 6);
    EXPECT_TRUE(liste().contains("29.12 - 04.01.2026|1||25001|Schulhaus|Pläne|1.25"));
    filter([](TAbrFilDlg& d) { d.GBMitarbeiter->RB11->click(); d.GBMitarbeiter->CB1->setCurrentText("Planung"); });
    EXPECT_EQ(liste(), QStringList({"29.12 - 04.01.2026|1|Dora Alt|25001|Schulhaus|Pläne|4.00", "||||||",
                                    "|||||Summe:|4.00"}));
    EXPECT_TRUE(w->windowTitle().endsWith(" von Gruppe Planung"));
}

// The choice of one employee offers the active employees only (MAB_AKTIV '1'); the hours of a
// former one still show in the whole firm's and the department's statement.
TEST_F(StdAbrTest, TheChoiceOfOneEmployeeOffersTheActiveOnes)
{
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID, MAB_AKTIV) VALUES (4, 'Eva Ohne', '401', 1, NULL)");
    struct Fall { const char* name; bool angeboten; const char* warum; };
    const Fall faelle[] = {
        {"Anna Muster", true, "active"},
        {"Beat Keller", true, "active, another department"},
        {"Dora Alt", false, "left the firm ('0')"},
        {"Eva Ohne", false, "no mark at all"},
    };
    oeffne();
    QStringList angeboten;
    filter([&](TAbrFilDlg& d) {
        d.GBMitarbeiter->RB12->click();
        for (int i = 0; i < d.GBMitarbeiter->CB1->count(); ++i) angeboten << d.GBMitarbeiter->CB1->itemText(i);
    });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(angeboten.contains(f.name), f.angeboten) << f.name;
    }
    EXPECT_EQ(angeboten.size(), 2);
}

// "Drucken" stands in the middle of the window at any width, "Abbrechen" ends where the list ends.
TEST_F(StdAbrTest, PrintStandsInTheMiddleOfTheWindow)
{
    oeffne();
    for (int breite : {1100, 800, 1500}) {
        SCOPED_TRACE(breite);
        w->resize(breite, 650);
        QCoreApplication::processEvents();
        const int mitte = w->BtnDrucken->mapTo(w, QPoint(0, 0)).x() + w->BtnDrucken->width() / 2;
        EXPECT_NEAR(mitte, w->width() / 2, 2);
        EXPECT_EQ(w->BtnAbbrechen->mapTo(w, QPoint(w->BtnAbbrechen->width(), 0)).x(),
                  w->Sg1->mapTo(w, QPoint(w->Sg1->width(), 0)).x());
    }
}

TEST_F(StdAbrTest, BackFromThePrintDialogTheLast31DaysShowAgainWithTheScope)
{
    PrintForTests druck;
    oeffne();
    filter([](TAbrFilDlg& d) {
        tippe(d.GBDaten->Ed1, "29.12.2025");
        tippe(d.GBDaten->Ed2, "11.01.2026");
        d.GBMitarbeiter->RB12->click();
        d.GBMitarbeiter->CB1->setCurrentIndex(d.GBMitarbeiter->CB1->findText("Anna Muster"));
    });
    ASSERT_FALSE(liste().isEmpty());
    EXPECT_EQ(w->SDatum, QDate(2025, 12, 29));
    TMainForm::ExecModal = [](QDialog& dlg) {
        auto& d = dynamic_cast<TPrinterAbrDlg&>(dlg);
        d.show();
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
        d.hide();
        return d.result();
    };
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    // The print showed the chosen period; the window is back at the 31 days up to the working date.
    EXPECT_NE(PreviewLog::find("Schlusstotal:"), nullptr);
    EXPECT_NE(PreviewLog::find("Anna Muster"), nullptr);
    EXPECT_EQ(w->SDatum, QDate(2025, 12, 11));
    EXPECT_EQ(w->EDatum, QDate(2026, 1, 11));
    EXPECT_EQ(w->MaTyp, 2);
    EXPECT_EQ(w->MaTypId, "101");
    EXPECT_TRUE(w->windowTitle().startsWith("Stundenabrechnung vom 11.12.2025-11.01.2026 von Anna Muster"))
        << w->windowTitle().toStdString();
    // The help is no dialog of the window: the period stays.
    periode("29.12.2025", "11.01.2026");
    QTest::mouseClick(w->BtnHilfe, Qt::LeftButton);
    EXPECT_EQ(AktHilfeNr, 52);
    EXPECT_EQ(w->SDatum, QDate(2025, 12, 29));
}

TEST_F(StdAbrTest, ALongStatementShowsSubtotalsAndTheFinalTotal)
{
    for (int i = 0; i < 60; ++i) stunden(2026, 2, "102", "1.00", 0, QString("Zeile %1").arg(i));
    PrintForTests druck;
    oeffne();
    periode("05.01.2026", "11.01.2026");
    ASSERT_EQ(liste().size(), 63);
    TMainForm::ExecModal = [](QDialog& dlg) {
        auto& d = dynamic_cast<TPrinterAbrDlg&>(dlg);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Abrechnungsübersicht drucken");
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
        d.hide();
        return d.result();
    };
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    const int seiten = druck.pp().totalPages();
    ASSERT_GE(seiten, 2);
    for (int s = 1; s <= seiten; ++s) EXPECT_NE(PreviewLog::find("Stundenabrechnung Teilzeit", s), nullptr) << s;
    const auto* zwischen = PreviewLog::find("Zwischentotal:");
    ASSERT_NE(zwischen, nullptr);
    EXPECT_EQ(zwischen->page, 1);
    EXPECT_EQ(PreviewLog::pageOf("Schlusstotal:"), seiten);
    EXPECT_NE(PreviewLog::find("68.50", seiten), nullptr);   // 8.50 + 60 x 1.00
    // The subtotal of page 1 is the sum of the rows printed on it.
    int zeilenSeite1 = 0;
    for (const auto& d : druck.pp().textLog())
        if (d.page == 1 && d.text.startsWith("Zeile ")) ++zeilenSeite1;
    EXPECT_NE(PreviewLog::find(QString::number(8.5 + zeilenSeite1, 'f', 2), 1), nullptr);
}

TEST_F(StdAbrTest, RowsComeByWeekAsBookedWithTheProjectOfTheirPosition)
{
    // 250 more positions on a second project: their projects are read in more than one go.
    ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (2, 25002, 'Brücke', 1)");
    for (int i = 0; i < 250; ++i) {
        ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (?, 2, ?)", {1000 + i, QString::number(i)});
        ausfuehren("INSERT INTO J2026KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_BEZEICHNUNG, JKO_STD, "
                   "JKO_SPESEN) VALUES (?, '102', 2026, ?, ?, 'Statik', ?, 0)",
                   {5000 - i, i % 2 ? 2 : 1, 1000 + i, Decimal(i + 1, 2)});
    }
    // A row whose position is gone and one without position: not listed, as before.
    ausfuehren("INSERT INTO J2026KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_BEZEICHNUNG, JKO_STD, "
               "JKO_SPESEN) VALUES (9001, '101', 2026, 1, 999999, 'weg', 5, 0)");
    ausfuehren("INSERT INTO J2026KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_BEZEICHNUNG, JKO_STD, "
               "JKO_SPESEN) VALUES (9002, '101', 2026, 1, NULL, 'ohne', 5, 0)");
    const auto z = StdAbrStore(*dm).Zeilen(QDate(2025, 12, 29), QDate(2026, 1, 11), 0, "0");
    ASSERT_EQ(z.size(), 252u);   // 6.00 and 8.50 of the fixture, 250 of "Statik"
    Decimal summe(0, 2);
    int brueckeKw1 = 0;
    // "Statik" was booked with falling keys and rising hours: as booked, its hours fall within a week.
    Decimal vorige(0, 2);
    int vorigeKw = 0;
    for (size_t i = 0; i < z.size(); ++i) {
        SCOPED_TRACE(i);
        summe += z[i].Stunden;
        EXPECT_NE(z[i].Taetigkeit, "weg");
        EXPECT_NE(z[i].Taetigkeit, "ohne");
        EXPECT_EQ(z[i].Projekt, z[i].Taetigkeit == "Statik" ? "Brücke" : "Schulhaus");
        EXPECT_EQ(z[i].ProNr, z[i].Taetigkeit == "Statik" ? "25002" : "25001");
        if (i > 0) EXPECT_LE(z[i - 1].Kw, z[i].Kw);
        if (z[i].Kw == 1 && z[i].Projekt == "Brücke") ++brueckeKw1;
        if (z[i].Taetigkeit == "Statik") {
            if (z[i].Kw == vorigeKw) EXPECT_LT(z[i].Stunden, vorige);
            vorige = z[i].Stunden;
            vorigeKw = z[i].Kw;
        }
    }
    EXPECT_EQ(summe.toString(2), "328.25");   // 6.00 + 8.50 + 0.01 + 0.02 + ... + 2.50
    EXPECT_EQ(brueckeKw1, 125);
    // Within a week in the order of booking: week 1 starts with the fixture's row (the lowest
    // key), then "Statik" from key 4752 upward.
    EXPECT_EQ(z[0].Taetigkeit, "Pläne");
    EXPECT_EQ(z[1].Taetigkeit, "Statik");
    EXPECT_EQ(z[1].Montag, QDate(2025, 12, 29));
    EXPECT_EQ(z[1].Mitarbeiter, "Beat Keller");
}

TEST_F(StdAbrTest, TheListShowsTheRowsReadWithoutAnItemPerCell)
{
    // A personnel number nobody has: listed without a name. A position whose project is gone:
    // not listed.
    stunden(2026, 1, "999", "2.25", 0, "Unbekannt");
    ausfuehren("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS) VALUES (12, 77, '020')");
    ausfuehren("INSERT INTO J2026KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_BEZEICHNUNG, JKO_STD, "
               "JKO_SPESEN) VALUES (9001, '102', 2026, 1, 12, 'ohne Projekt', 4, 0)");
    oeffne();
    periode("22.12.2025", "11.01.2026");
    const QStringList erwartet{
        "22.12 - 28.12.2025|52|Anna Muster|25001|Schulhaus|Pläne|7.00",   // the old year's table
        "29.12 - 04.01.2026|1|Anna Muster|25001|Schulhaus|Pläne|6.00",    // the week over New Year
        "29.12 - 04.01.2026|1||25001|Schulhaus|Unbekannt|2.25",           // no such employee
        "05.01 - 11.01.2026|2|Anna Muster|25001|Schulhaus|Pläne|8.50",
        "||||||",
        "|||||Summe:|23.75"};
    EXPECT_EQ(liste(), erwartet);
    ASSERT_EQ(w->Zeilen().size(), 4u);
    EXPECT_EQ(w->Summe().toString(2), "23.75");
    // The data rows are made from the statement's rows as they are shown, not kept as cells.
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < W::KSpalten; ++c) EXPECT_EQ(w->Sg1->item(r, c), nullptr) << c << "," << r;
    EXPECT_EQ(w->Sg1->cell(W::CStunden, 3), "2.25   ");
    EXPECT_EQ(w->Sg1->cell(W::CMitarbeiter, 3), " ");
    // Copied rows carry the texts too.
    EXPECT_TRUE(w->Sg1->toTabText().contains("29.12 - 04.01.2026\t1\t \t 25001\t Schulhaus\t Unbekannt\t2.25   "));
    // A narrower scope after a wider one shows only its own rows.
    filter([](TAbrFilDlg& d) {
        d.GBMitarbeiter->RB12->click();
        d.GBMitarbeiter->CB1->setCurrentText("Anna Muster");
    });
    EXPECT_EQ(liste().size(), 3 + 2);
    EXPECT_EQ(w->Sg1->cell(W::CTaetigkeit, 4), QString());
}

TEST_F(StdAbrTest, ClosingTheStatementFreesTheWindowAndItsRows)
{
    // A month of rows, as the navigation opens and closes the window.
    ausfuehren("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
               "INSERT INTO J2026KOSTEN (JKO_ID, JKO_PERNR, JKO_JAHR, JKO_KW, JKO_PPOID, JKO_BEZEICHNUNG, JKO_STD, "
               "JKO_SPESEN) VALUES (10000 + :I, '102', 2026, 1, 11, 'Statik ' || MOD(:I, 50), 1.5, 0); I = I + 1; END END");
    MainWindowForTests haupt;
    ASSERT_TRUE(haupt.start());
    QPointer<TStdAbrDlg> offen;
    size_t zeilen = 0;
    qint64 imGebrauch = 0;
    TMainForm::ExecModal = [&](QDialog& d) {
        offen = qobject_cast<TStdAbrDlg*>(&d);
        if (!offen) return int(QDialog::Rejected);
        offen->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !offen->LaedtNoch(); }, 5000));
        zeilen = offen->Zeilen().size();
        imGebrauch = heapInUse();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(ClickNavItem(*haupt.form, 40));   // the first open fills the program's caches
    QCoreApplication::processEvents();
    const qint64 vorher = heapInUse();
    ASSERT_TRUE(ClickNavItem(*haupt.form, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(zeilen, 3000u + 3u);   // and the fixture's weeks 52, 1 and 2
    EXPECT_TRUE(offen.isNull()) << "the statement outlives its close";
    if (vorher > 0) {
        // While open the rows take their room; closed, next to nothing stays.
        EXPECT_GT(imGebrauch - vorher, qint64(3000) * 100);
        EXPECT_LT(heapInUse() - vorher, 64 * 1024);
    }
    haupt.stop();
}

TEST_F(StdAbrTest, AFailingStatementEmptiesTheListAndDisablesPrinting)
{
    oeffne();
    periode("29.12.2025", "11.01.2026");
    ASSERT_TRUE(w->BtnDrucken->isEnabled());
    // Next year's table, made by another workstation, cannot be read: the rows of this year,
    // read before it, are not shown either.
    ausfuehren("CREATE TABLE J2027KOSTEN (JKO_ID INTEGER)");
    MsgBox::clearShown();
    periode("29.12.2025", "10.01.2027");
    EXPECT_EQ(liste(), QStringList());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
}

TEST_F(StdAbrTest, AYearWithoutCostTableHasNoRowsAndGetsNoTable)
{
    oeffne();
    const qint64 vorher = testdb::wert(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'J'").toInt();
    periode("01.12.2023", "31.01.2024");
    EXPECT_EQ(liste(), QStringList());
    EXPECT_EQ(testdb::wert(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'J'").toInt(), vorher);
}

}  // namespace
