// A new firm's first week, walked through the real main window on the database that
// scripts/run.sh makes (zelto-newdb, the example firm's SQL, zelto-demo): a new employee with a
// department and an employment period, a week recorded with a customer position, a vacation day
// and an expense, handed in, approved, booked, and found again in the project's cost page, the
// cost overview, the hours statistics and the vacation balance. A second booking run books
// nothing twice.
#include "../absences/AbsenceSupport.h"
#include "demo/DemoFirm.h"
#include "core/data/DmProDb.h"
#include "core/data/KwFunktionen.h"
#include "core/messages/MessAlgText.h"
#include "platform/LineFile.h"
#include "platform/ValueKind.h"
#include "platform/db/SchemaScript.h"
#include "projects/costs/KosUbDialog.h"
#include "projects/figures/ProKosFrame.h"
#include "projects/window/ProDatDialog.h"
#include "projects/window/ProFrame.h"
#include "support/GridSupport.h"
#include "support/TreeSupport.h"
#include "support/WaitSupport.h"
#include "timerecording/booking/BuchDatDialog.h"
#include "timerecording/employees/MabDatDialog.h"
#include "timerecording/sheet/MabAusDialog.h"
#include "timerecording/sheet/ProPosDialog.h"
#include "timerecording/sheet/ZeitErfDialog.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include "timerecording/yearview/UZeitBezDialog.h"
#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>

namespace {

using K = TMabDatDlg;

class FirstWeekTest : public AbsenceTest {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        QLocale::setDefault(MFormat);
        DBPro = new TDBPro(*dm);
        // The database of scripts/run.sh: the example firm's rows, then what zelto-demo adds.
        QFile sql(QStringLiteral(ZELTO_DB_SCRIPTS) + "/demo/Beispielfirma.sql");
        ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
        zdb::runSqlScript(*db, QString::fromUtf8(sql.readAll()), "Beispielfirma.sql");
        dm->IBQSys.close();
        dm->IBQSys.open();
        ASSERT_TRUE(CompleteDemoFirm(*dm, *DBMab, *DBPro, *DBZef, heute));
        // User 1, logged in before the demo was written, is Keller (1001) as in the demo.
        AktPwPerNr = "1001";
        PfadDB = haupt.dir.path() + "/shared";
        QDir().mkpath(PfadDB);
        AutoSichern = false;
        form->resize(1500, 950);
        form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        TBuchDatDlg::MenueZeigen = [](QMenu& m, const QPoint& p) { return m.exec(p); };
        delete DBPro;
        DBPro = nullptr;
        AbsenceTest::TearDown();
    }

    template <class W>
    W* oeffneFenster(int nr)
    {
        W* w = haupt.open<W>(nr);
        EXPECT_NE(w, nullptr) << nr;
        if (!w) return nullptr;
        w->parentWidget()->showMaximized();
        QCoreApplication::processEvents();
        return w;
    }
    void schliesse(QWidget* w)
    {
        QWidget* f = w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
        f->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void waehle(TMabDatDlg* d, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        d->TV1->scrollToItem(n);
        QCoreApplication::processEvents();
        ASSERT_TRUE(ClickNode(d->TV1, n));
    }
    // Typed key by key into a field, umlauts too.
    static void schreibe(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        for (QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(ed, char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // A click and a double click on a grid cell, as the user does.
    static void doppelklick(QTableWidget* g, int row, int col)
    {
        g->scrollTo(g->model()->index(row, col));
        QApplication::processEvents();
        const QPoint p = g->visualRect(g->model()->index(row, col)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    // The position picker answers with the position of that project number and name.
    static std::function<int(QDialog&)> position(const QString& proNr, const QString& name)
    {
        return [=](QDialog& d) {
            auto* p = qobject_cast<TProPosDlg*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p) return 0;
            p->show();
            QApplication::processEvents();
            for (int r = 1; r < p->SgPos->rowCount(); ++r)
                if (p->SgPos->cell(1, r) == proNr && p->SgPos->cell(4, r) == name) {
                    doppelklick(p->SgPos, r, 4);
                    break;
                }
            EXPECT_EQ(p->result(), QDialog::Accepted) << proNr.toStdString() << " " << name.toStdString();
            return p->result();
        };
    }
    // What a table view shows, row by row.
    static QString modellText(QTableView* v)
    {
        QStringList zeilen;
        const QAbstractItemModel* m = v->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            QStringList z;
            for (int c = 0; c < m->columnCount(); ++c) z << m->index(r, c).data().toString();
            zeilen << z.join(";");
        }
        return zeilen.join("\n");
    }
    int zeilen(const QString& tabelle, const QString& where) { return int(anzahl("SELECT COUNT(*) FROM " + tabelle + " WHERE " + where)); }
    QString summe(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        const zdb::Value v = wert(sql, p);
        return v.isNull() ? QString("null") : v.toString();
    }

    // Runs the booking window: approves the week of the number first when asked, then books.
    QString buchen(const QString& perNr, bool genehmigen)
    {
        QString verbucht;
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* d = qobject_cast<TBuchDatDlg*>(&dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->show();
            QCoreApplication::processEvents();
            if (genehmigen) {
                int zeile = -1, spalte = -1;
                for (int r = 2; r < d->Sg1->rowCount(); ++r)
                    if (d->Sg1->cell(1, r) == perNr) zeile = r;
                const QString kopf = QString("%1.%2-").arg(montag.day()).arg(montag.month());
                for (int c = 0; c < d->Sg2->columnCount(); ++c)
                    if (d->Sg2->cell(c, 1).startsWith(kopf)) spalte = c;
                EXPECT_GE(zeile, 0);
                EXPECT_GE(spalte, 0) << kopf.toStdString();
                if (zeile < 0 || spalte < 0) return 0;
                EXPECT_EQ(d->Sg2->cell(spalte, zeile), "in Prüfung");
                TBuchDatDlg::MenueZeigen = [d](QMenu&, const QPoint&) -> QAction* {
                    d->N2->trigger();
                    return d->N2;
                };
                d->Sg2->scrollTo(d->Sg2->model()->index(zeile, spalte));
                QApplication::processEvents();
                const QPoint p = d->Sg2->visualRect(d->Sg2->model()->index(zeile, spalte)).center();
                QContextMenuEvent e(QContextMenuEvent::Mouse, p, d->Sg2->viewport()->mapToGlobal(p));
                QApplication::sendEvent(d->Sg2->viewport(), &e);
                EXPECT_EQ(d->Sg2->cell(spalte, zeile), "Geprüft");
            }
            QTest::mouseClick(d->BtnVerbuchen, Qt::LeftButton);
            verbucht = d->LblVerbucht->text();
            return 0;
        };
        EXPECT_TRUE(ClickNavItem(*form, 21));
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        return verbucht;
    }

    const QDate heute = QDate::currentDate();
    const QDate montag = heute.addDays(1 - heute.dayOfWeek());
};

TEST_F(FirstWeekTest, ANewEmployeesWeekIsRecordedApprovedBookedAndFoundInTheCostsAndTheBalance)
{
    int jahr = 0;
    const int kw = Kw::DatumToKw(montag, jahr);
    const QString kosten24001 = "P24001KOSTEN";
    const int gebuchtVorher = zeilen(kosten24001, "1 = 1");
    ASSERT_GT(gebuchtVorher, 0) << "the demo's booked week";

    // 1. The employee window: a department and in it an employee who records hours per line,
    //    employed from this week's Monday on at full time.
    TMabDatDlg* m = oeffneFenster<TMabDatDlg>(6);
    ASSERT_NE(m, nullptr);
    m->FormActivate();
    waehle(m, m->FindNode(K::KAbteilungen));
    klick(m->ToolBar1, m->BtnNeu);
    QTreeWidgetItem* grp = m->TV1->currentItem();
    ASSERT_EQ(K::NodeKind(grp), K::KAbteilung);
    tippen(m->EdGrpName, "Geomatik");
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(m->ToolBar1, m->BtnNeu);
    QTreeWidgetItem* mab = m->TV1->currentItem();
    ASSERT_EQ(K::NodeKind(mab), K::KMitarbeiter);
    schreibe(m->EdMabName, "Zürcher Lea");
    m->TsAnstellung->CbZrf->setCurrentIndex(m->TsAnstellung->CbZrf->findText("Stunden pro Zeile"));
    ASSERT_EQ(m->TsAnstellung->CbZrf->currentText(), "Stunden pro Zeile");
    m->TsAnstellung->CbSts->setCurrentIndex(m->TsAnstellung->CbSts->findText("Ingenieur", Qt::MatchStartsWith));
    MsgBox::queueAnswer(MsgBox::mrYes);
    waehle(m, K::FindChild(mab, K::KAnstellung));
    tippen(m->TsAnstellung->EdPerNr, "2001");
    TypeIntoCell(m->TsAnstellung->SgAns, 0, 1, "100");
    TypeIntoCell(m->TsAnstellung->SgAns, 1, 1, montag.toString("dd.MM.yyyy"));
    TypeIntoCell(m->TsAnstellung->SgAns, 2, 1, "");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(m->ToolBar1, m->BtnSichern);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty() || MsgBox::shownTexts() == QStringList{AlgMeldungText(10)})
        << MsgBox::shownTexts().join("|").toStdString();
    schliesse(m);
    const int mabId = int(wert("SELECT MAB_ID FROM MABDATEN WHERE MAB_PERNR = '2001'").toInt());
    ASSERT_GT(mabId, 0);
    EXPECT_EQ(wert("SELECT G.GRP_NAME FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID WHERE M.MAB_ID = ?", {mabId}).toString(),
              "Geomatik");
    // 42 hours a week for the firm; this week's target less its holidays.
    const QString z = TDBZef::ZefTabelle(jahr);
    EXPECT_NE(summe("SELECT ZEF_SOLLSTD FROM " + z + " WHERE ZEF_PERNR = '2001' AND ZEF_KW = ?", {kw}), "null");

    // 2. Central recording: her week with a customer position, a vacation day and an expense.
    TZeitErfDlg* s = oeffneFenster<TZeitErfDlg>(22);
    ASSERT_NE(s, nullptr);
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* dlg = qobject_cast<TMabAusDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return 0;
        dlg->show();
        for (int r = 1; r < dlg->SgMab->rowCount(); ++r)
            if (dlg->SgMab->cell(0, r) == "Zürcher Lea") doppelklick(dlg->SgMab, r, 0);
        return dlg->result();
    };
    s->findChild<QAction*>("TbMitarbeiter")->trigger();
    ASSERT_EQ(s->PerNr(), "2001");
    ASSERT_EQ(s->KW(), kw);
    TMainForm::ExecModal = position("24001", "Bauprojekt");
    doppelklick(s->findChild<StringGrid*>("Sg1"), 2, 1);
    TMainForm::ExecModal = position("0", "Ferien");
    doppelklick(s->findChild<StringGrid*>("Sg1"), 3, 1);
    TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
    ASSERT_EQ(s->findChild<StringGrid*>("Sg1")->cell(0, 2), "24001");
    ASSERT_EQ(s->findChild<StringGrid*>("Sg1")->cell(3, 3), "Ferien");
    MsgBox::clearShown();
    for (int tag = 0; tag < 4; ++tag) TypeIntoCell(s->findChild<StringGrid*>("Sg1"), 5 + tag, 2, "8,4");
    TypeIntoCell(s->findChild<StringGrid*>("Sg1"), 9, 3, "8,4");   // Friday: vacation
    TypeIntoCell(s->findChild<StringGrid*>("Sg1"), 16, 2, "12,50");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(s->findChild<StringGrid*>("Sg1")->cell(12, 2), "33.60");
    EXPECT_EQ(s->findChild<QLineEdit*>("EdIst")->text(), "42.00");
    EXPECT_EQ(s->findChild<QLineEdit*>("EdFerNeu")->text(), "-1.00");   // in days of 8.4 hours: no credit yet, one day below zero
    // Handed in.
    s->findChild<QComboBox*>("CbStatus")->setFocus();
    QTest::keyClick(s->findChild<QComboBox*>("CbStatus"), Qt::Key_Down);
    EXPECT_EQ(summe("SELECT ZEF_STATUS FROM " + z + " WHERE ZEF_PERNR = '2001' AND ZEF_KW = ?", {kw}), "1");
    schliesse(s);

    // 3. Approved and booked in the booking window, with the week the demo had approved: her
    //    hours, her expense and her vacation day (3), and Keller's and Huber's rows (4 each).
    EXPECT_EQ(buchen("2001", true), "11 Positionen verbucht");
    EXPECT_EQ(summe("SELECT ZEF_STATUS FROM " + z + " WHERE ZEF_PERNR = '2001' AND ZEF_KW = ?", {kw}), "3");
    EXPECT_EQ(summe("SELECT SUM(PKO_STD) FROM P24001KOSTEN WHERE PKO_PERNR = '2001' AND PKO_SPESEN = 0"), "33.60");
    EXPECT_EQ(summe("SELECT SUM(PKO_KOSTEN) FROM P24001KOSTEN WHERE PKO_PERNR = '2001' AND PKO_SPESEN = 1"), "12.50");
    const QString jk = "J" + QString::number(jahr) + "KOSTEN";
    EXPECT_EQ(summe("SELECT SUM(JKO_STD) FROM " + jk + " WHERE JKO_PERNR = '2001' AND JKO_SPESEN = 0"), "42.00");

    // 4. The project's cost page shows the hours in the actual costs of position 010.
    TProDatDlg* p = oeffneFenster<TProDatDlg>(10);
    ASSERT_NE(p, nullptr);
    p->FormActivate();
    QTreeWidgetItem* seite = TProDatDlg::FindChild(p->FindNode(TProDatDlg::KProjekt, 1), TProDatDlg::KKostenuebersicht);
    ASSERT_NE(seite, nullptr);
    p->SelectNode(seite);
    auto* kos = qobject_cast<TProKosFrm*>(p->Frame(TProFrame::SeiteKostenuebersicht));
    ASSERT_NE(kos, nullptr);
    ASSERT_TRUE(WaitUntil([kos] { return !kos->Laedt(); }));
    // Her hours at the position's rate, beside those of the demo's two booked weeks.
    EXPECT_EQ(summe("SELECT SUM(PKO_KOSTEN) FROM P24001KOSTEN WHERE PKO_PERNR = '2001' AND PKO_SPESEN = 0"), "4704.00");
    const QString istBauprojekt = summe("SELECT SUM(PKO_KOSTEN) FROM P24001KOSTEN WHERE PKO_PPOID = 1 AND PKO_SPESEN = 0");
    QString zeile010;
    for (int r = 2; r < kos->SgKos->rowCount(); ++r)
        if (kos->SgKos->cell(0, r).startsWith("[010]")) zeile010 = kos->SgKos->cell(2, r).trimmed();
    EXPECT_EQ(zeile010, ValueKind::amountText(Decimal::parse(istBauprojekt), 2, MFormat)) << istBauprojekt.toStdString();
    schliesse(p);

    // 5. The hours statistics count her vacation day on the vacation position, in the month
    //    whose weeks hold her week.
    TZefStaDlg* sta = oeffneFenster<TZefStaDlg>(23);
    ASSERT_NE(sta, nullptr);
    ASSERT_TRUE(WaitUntil([sta] { return !sta->Laedt(); }));
    int monat = -1, ferien = -1, von = 0, bis = 0;
    for (int c = 2; c <= 13; ++c) {
        const QStringList kw_ = sta->Sg1->cell(c, 1).mid(3).split('-');
        if (kw_.size() == 2 && kw_[0].toInt() <= kw && kw <= kw_[1].toInt()) {
            monat = c;
            von = kw_[0].toInt();
            bis = kw_[1].toInt();
        }
    }
    for (int r = 2; r < sta->Sg1->rowCount(); ++r)
        if (sta->Sg1->cell(0, r) == "[010]") ferien = r;
    ASSERT_GE(monat, 0);
    ASSERT_GE(ferien, 0);
    EXPECT_EQ(sta->Sg1->cell(1, ferien), "Ferien");
    // Hers and the demo's vacation day of the week it approved, booked in the same run.
    const QString ferienMonat = summe("SELECT SUM(JKO_STD) FROM " + jk + " WHERE JKO_PPOID = 8 AND JKO_SPESEN = 0 "
                                      "AND JKO_KW BETWEEN ? AND ?", {von, bis});
    EXPECT_EQ(summe("SELECT SUM(JKO_STD) FROM " + jk + " WHERE JKO_PPOID = 8 AND JKO_PERNR = '2001'"), "8.40");
    EXPECT_EQ(sta->Sg1->cell(monat, ferien).trimmed(), ValueKind::amountText(Decimal::parse(ferienMonat), 2, MFormat));
    schliesse(sta);

    // 6. The cost overview, with the project and period the user chose before (the filter
    //    file the window keeps per user), lists her hours on the project.
    QDir().mkpath(PfadDB + "/Profiles");
    LineFile::write(PfadDB + "/Profiles/" + AktPwPerNr + "KosFilter.Ini",
                    {"StartDatum = " + montag.addDays(-28).toString("dd.MM.yyyy"),
                     "EndDatum = " + montag.addDays(6).toString("dd.MM.yyyy"), "AnzTyp = 0", "AktProId = 1", "MaTyp = 0",
                     "MaId = 0", "KosTyp = 0"});
    QString uebersicht;
    TMainForm::ExecModal = [&](QDialog& d) {
        auto* ko = qobject_cast<TKosUbDlg*>(&d);
        EXPECT_NE(ko, nullptr);
        if (!ko) return 0;
        ko->show();
        LetItSettle();
        uebersicht = modellText(ko->Sg1);
        return 0;
    };
    ClickNavItem(*form, 13);
    TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
    EXPECT_TRUE(uebersicht.contains(";Zürcher Lea;Pläne Bauprojekt;") || uebersicht.contains(";Zürcher Lea;Bauprojekt;"))
        << uebersicht.toStdString();

    // 7. The vacation day is in her balance, and in the carried-forward weeks after it.
    EXPECT_EQ(summe("SELECT ZEF_FERIST FROM " + z + " WHERE ZEF_PERNR = '2001' AND ZEF_KW = ?", {kw}), "8.40");
    EXPECT_EQ(summe("SELECT ZEF_FERNEU FROM " + z + " WHERE ZEF_PERNR = '2001' AND ZEF_KW = ?", {kw}), "-8.40");

    // 8. A second run on the same database books nothing twice.
    const int gebucht = zeilen(kosten24001, "1 = 1");
    EXPECT_EQ(buchen("2001", false), "0 Positionen verbucht");
    EXPECT_EQ(zeilen(kosten24001, "1 = 1"), gebucht);
    EXPECT_EQ(summe("SELECT SUM(JKO_STD) FROM " + jk + " WHERE JKO_PERNR = '2001' AND JKO_SPESEN = 0"), "42.00");
}

// The demo at its first start, window by window, for a look by eye: run under Xvfb with
// ZELTO_SHOT_DIR set to a folder (skipped otherwise). Each window shows rows of the demo.
TEST_F(FirstWeekTest, ScreenshotsOfTheDemoAtItsFirstStart)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT_DIR");
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_DIR not set";
    form->setMinimumSize(1560, 960);
    form->resize(1580, 980);
    auto bild = [&](QWidget* w, const QString& name) {
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(SaveWindowShot(*form, w, ordner + "/" + name + ".png"));
    };
    auto modal = [&](int nr, const QString& name, const std::function<void(QDialog&)>& vorher = {}) {
        TMainForm::ExecModal = [&](QDialog& d) {
            d.show();
            if (vorher) vorher(d);
            LetItSettle();
            d.grab().save(ordner + "/" + name + ".png");
            return 0;
        };
        ClickNavItem(*form, nr);
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
    };

    auto* s = oeffneFenster<TZeitErfDlg>(12);   // the logged-in user is Keller (1001)
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->findChild<StringGrid*>("Sg1")->cell(0, 2).isEmpty());
    bild(s, "1-wochenblatt");
    schliesse(s);
    modal(21, "2-freigabe");
    modal(21, "3-verbuchen", [](QDialog& d) {
        if (auto* b = qobject_cast<TBuchDatDlg*>(&d)) QTest::mouseClick(b->BtnVerbuchen, Qt::LeftButton);
    });
    auto* p = oeffneFenster<TProDatDlg>(10);
    ASSERT_NE(p, nullptr);
    p->FormActivate();
    p->SelectNode(TProDatDlg::FindChild(p->FindNode(TProDatDlg::KProjekt, 1), TProDatDlg::KKostenuebersicht));
    bild(p, "4-kostenseite");
    schliesse(p);
    modal(13, "5-kostenuebersicht");
    auto* sta = oeffneFenster<TZefStaDlg>(23);
    bild(sta, "6-statistik");
    schliesse(sta);
    auto* ub = oeffneFenster<TUZeitBezDlg>(17);
    bild(ub, "7-jahresuebersicht");
    schliesse(ub);
    auto* res = oeffneFenster<TResDatDlg>(14);
    bild(res, "8-absenzen");
    schliesse(res);
}

} // namespace
