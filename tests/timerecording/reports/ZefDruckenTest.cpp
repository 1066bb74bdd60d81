#include "core/print/PrnLbDialog.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "support/PrintSupport.h"
#include "timerecording/reports/PrinterZefDialog.h"
#include "timerecording/reports/PrinterZefMDialog.h"
#include "timerecording/reports/ZefDrucken.h"
#include "timerecording/sheet/SheetSupport.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QPushButton>

namespace {

// Week and expense reports of Amsler (100). The school project (4711, key 5) belongs to the
// customer "Gemeinde Au"; a closed project (4800, status 5) also has lines.
class ZefDruckenTest : public SheetTest, public PreviewLog {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        ausfuehren("INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (7, 7, 'Gemeinde Au')");
        ausfuehren("UPDATE PRODATEN SET PRO_KNRID = 7 WHERE PRO_ID = 5");
        ausfuehren("INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (6, 4800, 'Alt', 5, 5)");
        position(4, 6, "010", "Abschluss", "T");
        druck.emplace();
    }
    void TearDown() override
    {
        druck.reset();
        SheetTest::TearDown();
    }
    // A line of any year's table with hours Monday to Sunday, factor and expenses.
    void linie(int jahr, int id, int kw, int pos, int ppoId, const std::vector<const char*>& tage, int faktor = 100,
               const char* km = nullptr, const char* bahn = nullptr)
    {
        const QString t = QString("P%1DATEN").arg(jahr % 100, 2, 10, QChar('0'));
        std::vector<zdb::Value> p{id, "100", kw, pos, ppoId, faktor};
        Decimal summe(0, 2);
        for (int i = 0; i < 7; ++i) {
            const char* v = i < int(tage.size()) ? tage[size_t(i)] : nullptr;
            p.push_back(v ? zdb::Value(Decimal::parse(v).rescaled(2)) : zdb::Value());
            if (v) summe += Decimal::parse(v);
        }
        p.push_back(summe.rescaled(2));
        const Decimal kmD = km ? Decimal::parse(km).rescaled(2) : Decimal(0, 2);
        const Decimal autoD = (kmD * Decimal(70, 2)).rescaled(2);
        const Decimal bahnD = bahn ? Decimal::parse(bahn).rescaled(2) : Decimal(0, 2);
        p.push_back(km ? zdb::Value(kmD) : zdb::Value());
        p.push_back(km ? zdb::Value(autoD) : zdb::Value());
        p.push_back(bahn ? zdb::Value(bahnD) : zdb::Value());
        p.push_back(km || bahn ? zdb::Value((autoD + bahnD).rescaled(2)) : zdb::Value());
        ausfuehren("INSERT INTO " + t + " (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_AZEIT, ZPO_TMO, ZPO_TDI, "
                   "ZPO_TMI, ZPO_TDO, ZPO_TFR, ZPO_TSA, ZPO_TSO, ZPO_TSUMME, ZPO_SPKM, ZPO_SPAUTO, ZPO_SPBAHN, ZPO_SPSUMME) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", p);
    }
    // Texts on a page at the height of a label.
    QStringList nebenan(const QString& label, int page)
    {
        const PrintPreview::DrawnText* l = find(label, page);
        QStringList out;
        if (!l) return out;
        for (const auto& d : pp().textLog())
            if (d.page == page && std::abs(d.rect.top() - l->rect.top()) <= 1 && d.text != label) out << d.text;
        return out;
    }
    std::optional<PrintForTests> druck;
};

TEST_F(ZefDruckenTest, AMonthlyStatementCutsItsFirstWeekAndEachWeekHasItsOwnStatistics)
{
    // Weeks 6 to 9 of 2025 (3 February to 2 March): 8 h a day on the project, 1 h of internal
    // administration on Friday; targets and balances differ per week.
    const char* soll[4] = {"40", "38", "36", "34"};
    for (int i = 0; i < 4; ++i) {
        const int kw = 6 + i;
        linie(2025, 10 + 2 * i, kw, 0, 3, {"8", "8", "8", "8", "8"});
        linie(2025, 11 + 2 * i, kw, 1, 1, {nullptr, nullptr, nullptr, nullptr, "1"});
        ausfuehren("UPDATE Z25DATEN SET ZEF_SOLLSTD = ?, ZEF_GLAZALT = ?, ZEF_GLAZNEU = ? WHERE ZEF_PERNR = '100' AND ZEF_KW = ?",
                   {Decimal::parse(soll[i]).rescaled(2), Decimal(1000 + 100 * i, 2), Decimal(1100 + 100 * i, 2), kw});
    }
    PrnLbDlg->LB0 = QStringList{"0", "5"};
    // From Wednesday 5 February: Monday and Tuesday of week 6 do not count.
    DruckeZeiterfassungPeriode(2025, 2025, 6, 9, QDate(2025, 2, 5), QDate(2025, 3, 2), "100", "Amsler Anna");
    ASSERT_EQ(pp().totalPages(), 4);
    EXPECT_NE(find("05.02.2025 - 02.03.2025 (Anzeige KW 6)", 1), nullptr);
    EXPECT_NE(find("05.02.2025 - 02.03.2025 (Anzeige KW 9)", 4), nullptr);
    EXPECT_NE(find("Mehrere Projekte", 1), nullptr);
    // Worked out: week 6 counts 3 x 8 + 1 = 25 hours; the other weeks 41.
    EXPECT_EQ(nebenan("Summe", 1), (QStringList{"8.00", "8.00", "9.00", "25.00"}));
    EXPECT_EQ(nebenan("Summe", 2), (QStringList{"8.00", "8.00", "8.00", "8.00", "9.00", "41.00"}));
    struct Erwartet { int seite; const char* soll; const char* ist; const char* alt; const char* neu; const char* prod; };
    const Erwartet e[] = {
        {1, "40.00", "25.00", "10.00", "11.00", "96.00"},   // 24 of 25 productive
        {2, "38.00", "41.00", "11.00", "12.00", "97.56"},   // 40 of 41
        {3, "36.00", "41.00", "12.00", "13.00", "97.56"},
        {4, "34.00", "41.00", "13.00", "14.00", "97.56"},
    };
    for (const Erwartet& x : e) {
        SCOPED_TRACE(x.seite);
        EXPECT_TRUE(nebenan("Sollarbeitszeit:", x.seite).contains(x.soll));
        EXPECT_TRUE(nebenan("Istarbeitszeitt:", x.seite).contains(x.ist));
        EXPECT_TRUE(nebenan("Gleizeitdsaldo alt:", x.seite).contains(x.alt));
        EXPECT_TRUE(nebenan("Gleizeitdsaldo neu:", x.seite).contains(x.neu));
        EXPECT_TRUE(nebenan("Prodiktivität:", x.seite).contains(x.prod));
    }
    EXPECT_NE(find("Unterschrift Vorgesetzter:", 1), nullptr);
    // Left of the signatures no text of the statistics runs into the next one on its line.
    const PrintPreview::DrawnText* datum = find("Datum:", 1);
    ASSERT_NE(datum, nullptr);
    for (const char* label : {"Sollarbeitszeit:", "Istarbeitszeitt:"}) {
        const PrintPreview::DrawnText* l = find(QString::fromUtf8(label), 1);
        ASSERT_NE(l, nullptr);
        std::vector<QRect> zeile;
        for (const auto& d : pp().textLog())
            if (d.page == 1 && d.rect.top() == l->rect.top() && d.rect.left() < datum->rect.left()) zeile.push_back(d.rect);
        std::sort(zeile.begin(), zeile.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        ASSERT_GE(zeile.size(), 6u) << label;
        for (size_t i = 1; i < zeile.size(); ++i) EXPECT_LT(zeile[i - 1].right(), zeile[i].left()) << label << " " << i;
    }
}

TEST_F(ZefDruckenTest, ExpensesAndSurchargesOfAWeekAcrossNewYear)
{
    // Week 1 of 2025 runs from Monday 30 December 2024.
    linie(2025, 1, 1, 0, 3, {"8", "8"}, 125, "100", "12.50");
    linie(2025, 2, 1, 1, 1, {nullptr, nullptr, "4"}, 125, nullptr, "7.00");
    linie(2025, 3, 1, 2, 4, {nullptr, nullptr, nullptr, "8"}, 150);   // closed project: not chosen
    PrnLbDlg->LB0 = QStringList{"5", "0"};
    DruckeZeiterfassung(1, 2025, "100", "Amsler Anna", true, true);
    ASSERT_EQ(pp().totalPages(), 2);
    EXPECT_NE(find("Zeiterfassung Wochenbericht", 1), nullptr);
    EXPECT_NE(find("30.12.2024 - 05.01.2025 (KW 1)", 1), nullptr);
    EXPECT_NE(find("Spesenabrechnung", 2), nullptr);
    // 100 km at 0.70 = 70.00 by car and 12.50 by rail on the project; 7.00 rail internal.
    EXPECT_EQ(nebenan("Summe", 2), (QStringList{"100.00", "70.00", "19.50", "89.50"}));
    // 16 h + 4 h at 125 % over both chosen projects; the 150 % line is not chosen.
    EXPECT_TRUE(nebenan("Stunde a 125%:", 2).contains("20.00"));
    EXPECT_TRUE(nebenan("Stunden a 150%:", 2).contains("0.00"));
    EXPECT_EQ(find("Abschluss"), nullptr);

    // Over New Year in the monthly statement: 15 December 2024 (week 50) to 10 January 2025
    // (week 2 of 2025), one page per week.
    PrnLbDlg->LB0 = QStringList{"5"};
    DruckeZeiterfassungPeriode(2024, 2025, 50, 2, QDate(2024, 12, 15), QDate(2025, 1, 10), "100", "Amsler Anna");
    ASSERT_EQ(pp().totalPages(), 5);
    EXPECT_NE(find("Gemeinde Au", 4), nullptr);
    // Only Monday 30 and Tuesday 31 December... both in the period: 16 h.
    EXPECT_EQ(nebenan("Summe", 4), (QStringList{"8.00", "8.00", "16.00"}));
}

// What the reports print stays readable: the print date in the program's date format whatever
// the session's locale, the signature texts clear of their lines, the expense headings inside
// their columns.
TEST_F(ZefDruckenTest, FooterDateSignaturesAndExpenseHeadingsAreReadable)
{
    const QLocale vorher, format = MFormat;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MFormat = QLocale(QLocale::German, QLocale::Switzerland);
    linie(2025, 1, 1, 0, 3, {"8", "8"}, 125, "100", "12.50");
    PrnLbDlg->LB0 = QStringList{"5", "0"};
    DruckeZeiterfassung(1, 2025, "100", "Amsler Anna", true, true);
    const QString heute = ValueKind::dateText(QDate::currentDate(), MFormat);
    QLocale::setDefault(vorher);
    MFormat = format;
    ASSERT_EQ(pp().totalPages(), 2);
    EXPECT_NE(find("Druckdatum:" + heute, 1), nullptr) << heute.toStdString();

    for (const char* text : {"Datum:", "Unterschrift Mitarbeiter:", "Unterschrift Vorgesetzter:"}) {
        SCOPED_TRACE(text);
        const PrintPreview::DrawnText* label = find(text, 1);
        ASSERT_NE(label, nullptr);
        const PrintPreview::DrawnText* linie = nullptr;
        for (const auto& d : pp().textLog())
            if (d.page == 1 && d.text.startsWith("_____") && std::abs(d.rect.top() - label->rect.top()) <= 1) linie = &d;
        ASSERT_NE(linie, nullptr);
        EXPECT_LE(label->rect.right() + 30, linie->rect.left());
    }

    // The expense columns are 18 mm wide.
    for (const QString& text : {QString("Summen"), "in " + MFormat.currencySymbol(), QString("Repräsen-")}) {
        SCOPED_TRACE(text.toStdString());
        const PrintPreview::DrawnText* k = find(text, 2);
        ASSERT_NE(k, nullptr);
        EXPECT_LT(k->rect.width(), 170);
    }
}

TEST_F(ZefDruckenTest, AStatementOverNewYearGivesEachWeekItsOwnDayTimesAndWeekRow)
{
    // Frei (600) records day times. 23 December 2024 (week 52) to 12 January 2025 (week 2):
    // week 1 of 2025 starts on 30 December, and its day times stand in the 2025 table.
    mitarbeiter(6, "600", "Frei Fritz", 1, 3, QDate(2024, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    struct Woche { int jahr, kw, zpoId; const char* soll; QDate tag; const char* summe; };
    const Woche w[] = {
        {2024, 52, 1, "41", QDate(2024, 12, 23), "08:00"},
        {2025, 1, 2, "42", QDate(2024, 12, 30), "07:30"},   // Monday of week 1 of 2025
        {2025, 2, 3, "43", QDate(2025, 1, 12), "06:15"},    // Sunday of week 2
    };
    for (const Woche& x : w) {
        const QString yy = QString::number(x.jahr % 100);
        ausfuehren("INSERT INTO P" + yy + "DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_TMO, ZPO_TSUMME) "
                   "VALUES (?, '600', ?, 0, 3, 8, 8)", {x.zpoId, x.kw});
        ausfuehren("INSERT INTO GLZ" + yy + "DATEN (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, GLZ_SUMME) VALUES (?, '600', ?, ?, ?)",
                   {x.zpoId, x.kw, x.tag, QTime::fromString(x.summe, "hh:mm")});
        ausfuehren("UPDATE Z" + yy + "DATEN SET ZEF_SOLLSTD = ? WHERE ZEF_PERNR = '600' AND ZEF_KW = ?",
                   {Decimal::parse(x.soll).rescaled(2), x.kw});
    }
    // Another employee's day in the same week stays off Frei's page.
    ausfuehren("INSERT INTO GLZ25DATEN (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, GLZ_SUMME) VALUES (9, '100', 1, '2024-12-31', '09:00')");
    PrnLbDlg->LB0 = QStringList{"0", "5"};
    DruckeZeiterfassungPeriode(2024, 2025, 52, 2, QDate(2024, 12, 23), QDate(2025, 1, 12), "600", "Frei Fritz");
    ASSERT_EQ(pp().totalPages(), 3);
    for (int seite = 1; seite <= 3; ++seite) {
        const Woche& x = w[seite - 1];
        SCOPED_TRACE(seite);
        QStringList zeiten;
        for (const auto& d : pp().textLog())
            if (d.page == seite && QRegularExpression("^\\d\\d:\\d\\d$").match(d.text).hasMatch()) zeiten << d.text;
        // The day's sum and the week's total.
        EXPECT_EQ(zeiten, (QStringList{x.summe, x.summe}));
        EXPECT_TRUE(nebenan("Sollarbeitszeit:", seite).contains(QString(x.soll) + ".00"));
    }
}

TEST_F(ZefDruckenTest, TheWeekDialogOffersTheWeeksActiveProjectsTicked)
{
    linie(2025, 1, 25, 0, 3, {"8"});
    linie(2025, 2, 25, 1, 4, {"8"});   // project of status 5: not offered
    linie(2025, 3, 25, 2, 1, {"1"});
    TPrinterZefDlg dlg(nullptr);
    dlg.KW = 25;
    dlg.Jahr = 2025;
    dlg.PerNr = "100";
    dlg.Name = "Amsler Anna";
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.Sg1->rowCount(), 3);
    EXPECT_EQ(dlg.Sg1->cell(1, 1), "1");
    EXPECT_EQ(dlg.Sg1->cell(1, 2), "4711");
    EXPECT_EQ(dlg.Sg1->cell(3, 2), "Gemeinde Au");
    EXPECT_EQ(dlg.Gewaehlt(), (QStringList{"0", "5"}));
    // The copies belong to the options; fitted to its contents the dialog keeps its width.
    EXPECT_TRUE(dlg.GBOptionen->isAncestorOf(dlg.SEKopien));
    dlg.adjustSize();
    EXPECT_GE(dlg.width(), 620);
    EXPECT_TRUE(dlg.BtnVorschau->isEnabled());
    dlg.PmKeine->trigger();
    EXPECT_FALSE(dlg.BtnVorschau->isEnabled());
    dlg.PmAlle->trigger();
    auto klick = [](QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); };
    klick(dlg.CBStunden);
    EXPECT_FALSE(dlg.BtnDrucken->isEnabled());
    klick(dlg.CBSpesen);
    EXPECT_TRUE(dlg.BtnDrucken->isEnabled());
}

TEST_F(ZefDruckenTest, TheMonthlyDialogProposesThePreviousMonthAndTakesOneProject)
{
    linie(2024, 1, 50, 0, 3, {"8"});
    linie(2025, 2, 1, 0, 1, {"8"});
    TPrinterZefMDlg::Heute = [] { return QDate(2025, 1, 20); };
    TPrinterZefMDlg dlg(nullptr);
    dlg.PerNr = "100";
    dlg.show();
    QApplication::processEvents();
    TPrinterZefMDlg::Heute = [] { return QDate::currentDate(); };
    EXPECT_EQ(dlg.StartDatum(), QDate(2024, 12, 1));
    EXPECT_EQ(dlg.EndDatum(), QDate(2024, 12, 31));
    // 31 December 2024 lies in week 1 of 2025.
    EXPECT_EQ(dlg.windowTitle(), "2024 48-2025 1");
    ASSERT_EQ(dlg.Sg1->rowCount(), 3);
    EXPECT_FALSE(dlg.BtnVorschau->isEnabled());
    dlg.Sg1->setChecked(0, 1, true);
    emit dlg.Sg1->checkBoxClicked(0, 1, true);
    dlg.Sg1->setChecked(0, 2, true);
    emit dlg.Sg1->checkBoxClicked(0, 2, true);
    EXPECT_FALSE(dlg.Sg1->isChecked(0, 1));
    EXPECT_TRUE(dlg.BtnVorschau->isEnabled());
    // From March (31 chosen) to February: the last day of February of that year.
    dlg.CBSMonat->setCurrentIndex(2);
    dlg.CBSTag->setCurrentIndex(30);
    dlg.CBSMonat->setCurrentIndex(1);
    EXPECT_EQ(dlg.StartDatum(), QDate(2024, 2, 29));
}

// The week report and its expense report as pictures: ZELTO_SHOT_DIR names the folder.
TEST_F(ZefDruckenTest, PicturesOfTheWeekAndExpenseReports)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT_DIR");
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_DIR not set";
    linie(2025, 1, 1, 0, 3, {"8", "8"}, 125, "100", "12.50");
    linie(2025, 2, 1, 1, 1, {nullptr, nullptr, "4"}, 125, nullptr, "7.00");
    PrnLbDlg->LB0 = QStringList{"5", "0"};
    DruckeZeiterfassung(1, 2025, "100", "Amsler Anna", true, true);
    ASSERT_EQ(pp().totalPages(), 2);
    for (int seite : {1, 2}) {
        QImage bild(1050, 1485, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        pp().renderPage(p, seite, 0.5);
        p.end();
        ASSERT_TRUE(bild.save(QString("%1/%2.png").arg(ordner, seite == 1 ? "wochenbericht" : "spesenabrechnung")));
    }
}

}  // namespace

namespace {

// The first page of a week report as a picture, for a look by eye: ZELTO_SHOT names the file.
TEST_F(ZefDruckenTest, PictureOfAWeekReport)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    mitarbeiter(6, "600", "Frei Fritz", 1, 3, QDate(2024, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    for (int i = 0; i < 3; ++i) {
        const std::vector<zdb::Value> p{100 + i, "600", 25, i, i == 2 ? 1 : 3, i == 1 ? 125 : 100};
        ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_AZEIT, ZPO_TMO, ZPO_TDI, "
                   "ZPO_TMI, ZPO_TSUMME, ZPO_BEZEICHNUNG) VALUES (?, ?, ?, ?, ?, ?, 4, 3.5, 2, 9.5, 'Arbeit')", p);
    }
    ausfuehren("INSERT INTO GLZ25DATEN (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, GLZ_START, GLZ_MITTAG, GLZ_ENDE, GLZ_KPLUS, "
               "GLZ_KMINUS, GLZ_SUMME) VALUES (1, '600', 25, '2025-06-16', '08:00', '00:45', '17:15', '00:30', '01:15', '07:45')");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (1, 'Fronleichnam', 19, 6, 2025)");
    PrnLbDlg->LB0 = QStringList{"0", "5"};
    DruckeZeiterfassung(25, 2025, "600", "Frei Fritz", true, false);
    ASSERT_GE(pp().totalPages(), 1);
    EXPECT_NE(find("-00:45"), nullptr);
    QImage bild(1485, 1050, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    pp().renderPage(p, 1, 0.5);
    p.end();
    ASSERT_TRUE(bild.save(datei));
}

}  // namespace
