// The example firm that scripts/run.sh makes (zelto-newdb, the example firm's SQL, zelto-demo),
// made on a day of the year, on New Year's Day and on New Year's Eve, and looked at as a new
// office manager does at the end of a month: the debtor list, the business figures of the year
// the firm has figures in (the year before on New Year's Day),
// revenue per customer, the services accrual, unbilled services, the part-time statement and the
// payroll window all show figures, and the same figures wherever two of them show one thing;
// this month's payroll run generates a payslip for everybody with wage data, and the transfer
// list of a completed run prints.
#include "timerecording/absences/AbsenceSupport.h"
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/WiaDatDialog.h"
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/DebDatStore.h"
#include "demo/DemoAccounting.h"
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/UmsDatDialog.h"
#include "accounting/figures/UmsDatStore.h"
#include "accounting/invoices/RecShoStore.h"
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/print/PrnPrevDialog.h"
#include "accounting/payroll/PrinterLuwDialog.h"
#include "core/data/DmProDb.h"
#include "platform/db/SchemaScript.h"
#include "support/DbHelpers.h"
#include "support/TreeSupport.h"
#include "support/WaitSupport.h"
#include "support/DemoFirmSupport.h"
#include "timerecording/parttime/StdAbrDialog.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

enum class Tag { Heute, Neujahr, Silvester };

QDate datumVon(Tag t)
{
    const QDate h = QDate::currentDate();
    switch (t) {
    case Tag::Neujahr: return QDate(h.year(), 1, 1);
    case Tag::Silvester: return QDate(h.year() - 1, 12, 31);
    default: return h;
    }
}

// An amount as a grid shows it ("12’345.60", "-3'000.00"), exact.
Decimal betrag(const QString& text)
{
    QString t = text;
    t.remove(QRegularExpression("[^0-9.\\-]"));
    return t.isEmpty() ? Decimal(0, 2) : Decimal::parse(t).rescaled(2);
}

class DemoFirmTest : public AbsenceTest, public ::testing::WithParamInterface<Tag> {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        heute = datumVon(GetParam());
        jahr = heute.year();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        QLocale::setDefault(MFormat);
        const QDateTime jetzt(heute, QTime(17, 0));
        DebDatStore::Jetzt = UmsDatStore::Jetzt = LonDatStore::Jetzt = [jetzt] { return jetzt; };
        TStdAbrDlg::Heute = [this] { return heute; };
        TAbgDatDlg::AktuellesJahr = [this] { return gj; };
        DBPro = new TDBPro(*dm);
        ASSERT_TRUE(MakeDemoFirm(*db, *dm, *DBPro, heute));
        // The year of the last working day up to today: the year whose figures the firm has.
        const DemoAccounting::Kalender kal(*dm);
        gj = kal.WerktagBis(heute).year();
        monate = 12 - (DemoAccounting::MonatInPruefung(kal, heute).first.month() != heute.month());
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
        AktPwPerNr = "1001";
        AutoSichern = false;
        form->resize(1600, 1000);
        form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        DebDatStore::Jetzt = UmsDatStore::Jetzt = LonDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        TStdAbrDlg::Heute = [] { return QDate::currentDate(); };
        TAbgDatDlg::AktuellesJahr = [] { return QDate::currentDate().year(); };
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        delete DBPro;
        DBPro = nullptr;
        AbsenceTest::TearDown();
    }

    template <class W>
    W* oeffne(int nr)
    {
        W* w = haupt.open<W>(nr);
        EXPECT_NE(w, nullptr) << nr;
        if (w) {
            w->parentWidget()->showMaximized();
            QCoreApplication::processEvents();
        }
        return w;
    }
    // A picture for a look by eye, when the environment names a folder for it.
    void bild(QWidget* w, const char* name)
    {
        const QString ordner = qEnvironmentVariable("ZELTO_DEMO_SHOTS");
        if (ordner.isEmpty() || GetParam() != Tag::Heute) return;
        QDir().mkpath(ordner);
        form->showNormal();
        form->resize(1600, 1000);
        EXPECT_TRUE(SaveWindowShot(*form, w, ordner + "/" + name + ".png"));
    }
    void schliesse(QWidget* w)
    {
        w->parentWidget()->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QDate heute;
    int jahr = 0;
    int gj = 0;       // the business year shown
    int monate = 0;   // completed payroll runs
};

TEST_P(DemoFirmTest, TheMonthEndWindowsShowFiguresThatAgree)
{
    // Debtor list: every invoice, one paid, one open and not due, one overdue with its first reminder.
    auto* deb = oeffne<TDebDatDlg>(15);
    ASSERT_NE(deb, nullptr);
    deb->LadeListe();
    bild(deb, "debitoren");
    const DebListe& liste = deb->Liste();
    const int rechnungen = int(testdb::wert(*db, "SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_RECHNR IS NOT NULL").toInt());
    EXPECT_GE(rechnungen, 12) << "a year of invoices";
    ASSERT_EQ(int(liste.Rechnungen.size()), rechnungen);
    Decimal imJahr(0, 2), imVorjahr(0, 2);
    QHash<QString, Decimal> proProjekt, proProjektBisJahr;
    int bezahlt = 0, offen = 0, gemahnt = 0;
    for (const DebRechnung& r : liste.Rechnungen) {
        SCOPED_TRACE(r.RechNr.toStdString());
        EXPECT_LE(r.IDatum, heute) << "no invoice dated after the day the demo is made";
        if (r.Bezahlt()) EXPECT_LE(r.ZDatum, heute);
        if (r.M1.isValid()) EXPECT_LE(r.M1, heute);
        if (r.IDatum.year() == gj) {
            imJahr += r.Betrag;
            proProjekt[r.ProNr] += r.Betrag;
        } else if (r.IDatum.year() == gj - 1) {
            imVorjahr += r.Betrag;
        }
        if (r.IDatum.year() <= gj) proProjektBisJahr[r.ProNr] += r.Betrag;
        bezahlt += r.Bezahlt();
        offen += !r.Bezahlt() && !r.Ueberfaellig;
        if (r.Ueberfaellig && r.Mahnung().startsWith("M1-")) ++gemahnt;
    }
    EXPECT_GE(bezahlt, 1);
    EXPECT_EQ(offen, 1);
    EXPECT_EQ(gemahnt, 1);
    EXPECT_GT(liste.O, Decimal(0, 2));
    EXPECT_GT(liste.V, Decimal(0, 2));
    EXPECT_GT(imJahr, Decimal(0, 2));
    if (gj == jahr) EXPECT_GT(imVorjahr, Decimal(0, 2));
    schliesse(deb);

    // Business figures of the year: "Umsatz IST" is the year's invoices; the order intake and the
    // workbook's rows are not empty.
    auto* ums = oeffne<TUmsDatDlg>(16);
    ASSERT_NE(ums, nullptr);
    ums->JahrWechsel(gj);
    ums->OeffneAlle(true);
    bild(ums, "geschaeftseckdaten");
    EXPECT_EQ(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZUmsIst)), imJahr);
    EXPECT_GT(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZAeBestellung)), Decimal(0, 2));
    if (gj == jahr)
        EXPECT_GT(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZUmsPlan)), Decimal(0, 2))
            << "a term planned for the end of this month";
    // Revenue month by month, and a year that is not a loss once most of it has gone by.
    int mitUmsatz = 0;
    for (int c = TUmsDatDlg::CSumme - 12; c < TUmsDatDlg::CSumme; ++c)
        mitUmsatz += !betrag(ums->Sg1->cell(c, TUmsDatDlg::ZUmsIst)).isZero();
    EXPECT_GE(mitUmsatz, std::min(4, gj == jahr ? heute.month() - 1 : 12));
    if (gj < jahr || heute.month() >= 7)
        EXPECT_GT(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZErg)), Decimal(0, 2))
            << ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZErg).toStdString();
    EXPECT_TRUE(ums->Mappe().gelesen()) << ums->LblHinweis->text().toStdString();
    EXPECT_TRUE(ums->Mappe().zellFehler.isEmpty());
    EXPECT_GT(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZMiete)), Decimal(0, 2));
    // The payroll runs of the year: one of every month that has had its payday.
    if (gj < jahr || heute.month() >= 2) EXPECT_GT(betrag(ums->Sg1->cell(TUmsDatDlg::CSumme, TUmsDatDlg::ZLohn)), Decimal(0, 2));
    schliesse(ums);

    // Revenue per customer: the sums of this year and of last year are those of the debtor list.
    auto* fir = oeffne<TFirUmsDlg>(9);
    ASSERT_NE(fir, nullptr);
    fir->JahrWechsel(gj);
    bild(fir, "umsatz-pro-kunde");
    const int summen = fir->Sg1->rowCount() - 1;
    ASSERT_EQ(fir->Sg1->cell(TFirUmsDlg::CKunde, summen), "Summen");
    EXPECT_EQ(fir->Sg1->cell(TFirUmsDlg::CLetztesJahr, 0), QString::number(gj));
    EXPECT_EQ(betrag(fir->Sg1->cell(TFirUmsDlg::CLetztesJahr, summen)), imJahr);
    EXPECT_EQ(betrag(fir->Sg1->cell(TFirUmsDlg::CLetztesJahr - 1, summen)), imVorjahr);
    schliesse(fir);

    // Services accrual of the projects billed by effort: the Aarehof, invoiced beyond its costs,
    // with the invoices the debtor list shows for it.
    auto* abg = oeffne<TAbgDatDlg>(20);
    ASSERT_NE(abg, nullptr);
    bild(abg, "abgrenzung");
    int zeilen = 0;
    bool aarehof = false;
    for (int r = 1; r < abg->Sg1->rowCount(); ++r) {
        const QString nr = abg->Sg1->cell(TAbgDatDlg::CProNr, r).trimmed();
        if (nr.isEmpty() || abg->Sg1->cell(TAbgDatDlg::CProId, r).isEmpty()) continue;
        SCOPED_TRACE(nr.toStdString());
        ++zeilen;
        aarehof = aarehof || nr == "24003";
        const Decimal v = betrag(abg->Sg1->cell(TAbgDatDlg::CVerrechnet, r));
        EXPECT_EQ(v, abg->NurJahr() ? proProjekt.value(nr) : proProjektBisJahr.value(nr));
        EXPECT_GT(betrag(abg->Sg1->cell(TAbgDatDlg::CAbgrenzung, r)), Decimal(0, 2));
    }
    EXPECT_GT(zeilen, 0);
    EXPECT_TRUE(aarehof);
    schliesse(abg);

    // Unbilled services of the projects billed by effort: the pipe project, not invoiced yet.
    auto* wia = oeffne<TWiaDatDlg>(18);
    ASSERT_NE(wia, nullptr);
    ASSERT_TRUE(WaitUntil([wia] { return !wia->Laedt(); }));
    bild(wia, "unverrechnet");
    bool werkleitungen = false;
    for (int r = 1; r < wia->Sg1->rowCount(); ++r) {
        const QString nr = wia->Sg1->cell(TWiaDatDlg::CProNr, r).trimmed();
        if (nr.isEmpty()) continue;
        SCOPED_TRACE(nr.toStdString());
        EXPECT_EQ(betrag(wia->Sg1->cell(TWiaDatDlg::CVE, r)), proProjektBisJahr.value(nr));
        if (nr == "24002") {
            werkleitungen = true;
            EXPECT_GT(betrag(wia->Sg1->cell(TWiaDatDlg::CBE, r)), Decimal(0, 2));
        }
    }
    EXPECT_TRUE(werkleitungen);
    schliesse(wia);

    // The part-time statement of the last 31 days: Meier's booked weeks.
    bool gezeigt = false;
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* s = qobject_cast<TStdAbrDlg*>(&d);
        if (!s) return int(QDialog::Rejected);
        gezeigt = true;
        s->resize(1600, 1000);
        s->show();
        EXPECT_TRUE(QTest::qWaitFor([s] { return !s->LaedtNoch(); }, 5000));
        if (!qEnvironmentVariableIsEmpty("ZELTO_DEMO_SHOTS") && GetParam() == Tag::Heute)
            s->grab().save(qEnvironmentVariable("ZELTO_DEMO_SHOTS") + "/teilzeit.png");
        Decimal meier(0, 2);
        for (const StdAbrZeile& z : s->Zeilen())
            if (z.Mitarbeiter.trimmed() == "Meier Sandra") meier += z.Stunden;
        EXPECT_GT(meier, Decimal(0, 2));
        EXPECT_GT(s->Summe(), meier) << "the full-time employees' booked week is listed too";
        EXPECT_TRUE(s->BtnDrucken->isEnabled());
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(ClickNavItem(*form, 40));
    EXPECT_TRUE(gezeigt);
    TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
}

TEST_P(DemoFirmTest, ThisMonthsRunPaysEveryoneAndACompletedRunsTransferListPrints)
{
    const auto wert = [&](const QString& s) { return testdb::wert(*db, s); };
    ASSERT_EQ(wert("SELECT COUNT(*) FROM LGNDATEN WHERE LGN_STATUS = 2").toInt(), monate);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM LOLDATEN").toInt(), 5 * monate) << "completed months of five payslips";
    EXPECT_EQ(wert("SELECT COUNT(*) FROM MABDATEN WHERE MAB_GEBDATUM IS NULL").toInt(), 0);

    auto* lon = oeffne<TLonDatDlg>(33);
    ASSERT_NE(lon, nullptr);
    ASSERT_TRUE(lon->Saetze().has_value()) << "the rates of settings 22 and 23";
    QTreeWidgetItem* pruefung = lon->FindNode(TLonDatDlg::KPruefung);
    QTreeWidgetItem* erledigt = lon->FindNode(TLonDatDlg::KErledigt);
    ASSERT_NE(pruefung, nullptr);
    ASSERT_NE(erledigt, nullptr);
    ASSERT_EQ(pruefung->childCount(), 1);
    EXPECT_EQ(erledigt->childCount(), monate);
    QTreeWidgetItem* lauf = pruefung->child(0);
    pruefung->setExpanded(true);
    ASSERT_TRUE(ClickNode(lon->TV1, lauf));
    ASSERT_TRUE(lon->findChild<QPushButton*>("BtnGenerieren")->isEnabled());
    bild(lon, "lohn");
    MsgBox::clearShown();
    QTest::mouseClick(lon->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
    EXPECT_EQ(lauf->childCount(), 5) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(wert("SELECT COUNT(*) FROM LOLDATEN L JOIN LONDATEN W ON W.LON_MABID = L.LOL_MABID "
                   "WHERE L.LOL_NETTOLOHN > 0").toInt(), 5 * (monate + 1));
    bild(lon, "lohn-generiert");
    schliesse(lon);

    // The transfer list of the latest completed run: every employee's net wage.
    const int lgnId = int(wert("SELECT FIRST 1 LGN_ID FROM LGNDATEN WHERE LGN_STATUS = 2 ORDER BY LGN_DATUM DESC").toInt());
    QTemporaryDir tmp;
    PrinterSystem::printer().setOutputFileName(tmp.filePath("ueberweisung.pdf"));
    TPrinterLuwDlg u(nullptr);
    u.LgnId = lgnId;
    u.show();
    const QDate monat = wert("SELECT MAX(LGN_DATUM) FROM LGNDATEN WHERE LGN_STATUS = 2").toDateTime().date();
    EXPECT_TRUE(u.RB1->text().contains(MFormat.monthName(monat.month()) + " " + QString::number(monat.year())))
        << u.RB1->text().toStdString();
    QTest::mouseClick(u.BtnVorschau, Qt::LeftButton);
    EXPECT_GE(PreviewLog::pp().totalPages(), 1);
    int namen = 0;
    for (const auto& t : PreviewLog::pp().textLog())
        namen += t.text.contains("Frei Monika") || t.text.contains("Weber Thomas");
    EXPECT_GE(namen, 2) << "every employee with his net wage";
    TPrinterLuwDlg d(nullptr);
    d.LgnId = lgnId;
    d.show();
    QTest::mouseClick(d.BtnDrucken, Qt::LeftButton);
    EXPECT_GT(QFileInfo(tmp.filePath("ueberweisung.pdf")).size(), 0);
    PrinterSystem::printer().setOutputFileName(QString());
}

// Every position has the factor the editor gives its type, and its amount is quantity x price x
// factor; each invoice's amount in the plan is the sum of its positions.
TEST_P(DemoFirmTest, EveryInvoiceAddsUpAsTheEditorReckonsIt)
{
    zdb::Transaction tr(*db);
    zdb::Query q(tr, "SELECT REC_ID, REC_POSTYP, REC_ANZAHL, REC_EPREIS, REC_FAKTOR, REC_BETRAG, ZAP_TYP FROM RECDATEN "
                     "JOIN ZAPDATEN ON ZAP_ID = REC_ZAPID");
    int n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        SCOPED_TRACE(q.field(0).toString().toStdString());
        ASSERT_FALSE(q.field(4).isNull());
        EXPECT_EQ(q.field(4).toDecimal(4), RecShoStore::FaktorBeiAnlage(int(q.field(1).toInt()), int(q.field(6).toInt())));
        if (q.field(1).toInt() >= 3)
            EXPECT_EQ(RecShoStore::Betrag(q.field(2).toDecimal(4), q.field(3).toDecimal(2), q.field(4).toDecimal(4)),
                      q.field(5).toDecimal(2));
    }
    EXPECT_GT(n, 0);
    zdb::Query z(tr, "SELECT Z.ZAP_RECHNR, Z.ZAP_BETRAG, (SELECT SUM(R.REC_BETRAG) FROM RECDATEN R WHERE R.REC_ZAPID = Z.ZAP_ID) "
                     "FROM ZAPDATEN Z WHERE Z.ZAP_RECHNR IS NOT NULL");
    int rechnungen = 0;
    for (z.open(); !z.eof(); z.next(), ++rechnungen) {
        SCOPED_TRACE(z.field(0).toString().toStdString());
        EXPECT_EQ(z.field(1).toDecimal(2), z.field(2).toDecimal(2));
    }
    EXPECT_EQ(rechnungen, testdb::wert(*db, "SELECT COUNT(*) FROM RECDATEN R JOIN ZAPDATEN Z ON Z.ZAP_ID = R.REC_ZAPID "
                                          "WHERE R.REC_POS = 1").toInt());
    EXPECT_GE(rechnungen, 12);
    tr.commit();
}

// The October payslip and the annual wage report of the demo's year in the print preview, for a
// look by eye at 1600 x 1000, when the environment names a folder for pictures.
TEST_P(DemoFirmTest, PreviewsOfTheOctoberPayslipAndTheAnnualReport)
{
    const QString ordner = qEnvironmentVariable("ZELTO_DEMO_SHOTS");
    if (ordner.isEmpty() || GetParam() != Tag::Heute) GTEST_SKIP() << "pictures only on request";
    QDir().mkpath(ordner);
    const zdb::Value lauf = testdb::wert(*db, "SELECT FIRST 1 LGN_ID FROM LGNDATEN WHERE LGN_STATUS = 2 AND "
                                              "EXTRACT(MONTH FROM LGN_DATUM) = 10 ORDER BY LGN_DATUM DESC");
    ASSERT_FALSE(lauf.isNull());
    const auto zeige = [&](const QString& name) {
        PrnPrevDlg->Titel = name;
        PrnPrevDlg->ShowPreview();
        PrnPrevDlg->resize(1600, 1000);
        PrnPrevDlg->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(PrnPrevDlg->grab().save(ordner + "/" + name + ".png"));
        PrnPrevDlg->hide();
    };
    EXPECT_EQ(DruckeLohnabrechnungen(int(lauf.toInt()), 0).size(), 5u);
    zeige("lohnabrechnung-oktober");
    DruckeJahreslohnmeldung(jahr);
    zeige("jahreslohnmeldung");
}

INSTANTIATE_TEST_SUITE_P(Tage, DemoFirmTest, ::testing::Values(Tag::Heute, Tag::Neujahr, Tag::Silvester),
                         [](const ::testing::TestParamInfo<Tag>& i) {
                             return i.param == Tag::Heute ? "Heute" : i.param == Tag::Neujahr ? "Neujahr" : "Silvester";
                         });

}  // namespace
