// Fields that save themselves as they are typed (the invoice title after a short pause, a
// holiday's name at every key) on a real server that goes away meanwhile: what was typed stays
// in the field, and once the server is back "Daten sichern", leaving the field or "Beenden"
// writes it.
#include "ServerSupport.h"
#include "accounting/AccountingSupport.h"
#include "core/app/ZeltoApp.h"
#include "timerecording/absences/AbsenceSupport.h"
#include "timerecording/absences/FeierTagDialog.h"
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

using ServerInvoice = servertest::OnServer<AccountingTest>;
using ServerHolidays = servertest::OnServer<AbsenceTest>;

// The server is started again at the end of a test that stopped it, also when it failed.
struct ServerWiederDa {
    ~ServerWiederDa() { servertest::startServer(); }
};

bool verbindungWeg(const QStringList& texte)
{
    return !texte.isEmpty() && texte.first().startsWith("Die Verbindung zur Datenbank <") &&
           texte.first().contains("ist unterbrochen");
}

// The server stops; `tippen` types while it is away; then it is back (the program tries to attach
// at most once a second while it is away).
void ohneServer(zdb::Database& zweiter, const std::function<void()>& tippen)
{
    ASSERT_TRUE(servertest::stopServer());
    MsgBox::clearShown();
    tippen();
    QCoreApplication::processEvents();
    EXPECT_TRUE(verbindungWeg(MsgBox::shownTexts())) << MsgBox::shownTexts().join("|").toStdString();
    ASSERT_TRUE(servertest::startServer());
    zweiter.reconnect();
    QTest::qWait(1100);
    MsgBox::clearShown();
}

} // namespace

TEST_F(ServerInvoice, TheTitleTypedWhileTheServerIsAwayIsWrittenBySavingLeavingOrClosing)
{
    rows->sql("UPDATE SYSDATEN SET SYS_PARWERT = 'Standard.vrl' WHERE SYS_ID = 55");
    DM1->IBQSys.open();
    entry(2, 1, "2026-03-01", "8000.00", "R-1001", "2026-03-10");
    ASSERT_TRUE(loginAdmin());
    ServerWiederDa wiederDa;
    auto titel = [&] { return rows->value("SELECT ZAP_RECBEZEICHNUNG FROM ZAPDATEN WHERE ZAP_ID = 2").toString(); };
    editInvoice(2, [&](TRecShoDlg& e) {
        QCoreApplication::processEvents();   // the default title of a first opening is written
        ASSERT_EQ(titel(), "Rechnung Nr. R-1001");

        // "Daten sichern".
        ohneServer(*db, [&] { typeInto(e.findChild<QLineEdit*>("EdTitel"), "Schlussrechnung"); });
        EXPECT_EQ(e.findChild<QLineEdit*>("EdTitel")->text(), "Schlussrechnung");
        EXPECT_EQ(titel(), "Rechnung Nr. R-1001");
        auto* sichern = qobject_cast<QToolButton*>(e.findChild<QToolBar*>("ToolBar1")->widgetForAction(e.findChild<QAction*>("TBSichern")));
        ASSERT_NE(sichern, nullptr);
        QTest::mouseClick(sichern, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(titel(), "Schlussrechnung");

        // Leaving the field for the position's text.
        ohneServer(*db, [&] { typeInto(e.findChild<QLineEdit*>("EdTitel"), "Schlussrechnung Umbau"); });
        QTest::mouseClick(e.findChild<QPlainTextEdit*>("MemText")->viewport(), Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(titel(), "Schlussrechnung Umbau");

        // "Beenden" after a click that found the server back.
        ohneServer(*db, [&] { typeInto(e.findChild<QLineEdit*>("EdTitel"), "Schlussrechnung Umbau Nord"); });
        QTest::mouseClick(e.findChild<QLineEdit*>("EdTitel"), Qt::LeftButton);
        EXPECT_EQ(titel(), "Schlussrechnung Umbau");
    });
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(titel(), "Schlussrechnung Umbau Nord");
}

TEST_F(ServerHolidays, AHolidayNameTypedWhileTheServerIsAwayIsWrittenByLeavingOrClosing)
{
    const int jahr = QDate::currentDate().year();
    anderer("INSERT INTO FETDATEN VALUES (1, 'Heiligabend', 24, 12, 0, 2, TRUE)");
    anderer("INSERT INTO FETDATEN VALUES (2, 'Silvester', 31, 12, 0, 2, TRUE)");
    ServerWiederDa wiederDa;
    auto name = [&](int id) { return wert("SELECT FET_BEZEICHNUNG FROM FETDATEN WHERE FET_ID = ?", {id}).toString(); };
    bool gezeigt = false;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* f = qobject_cast<TFeierTagDlg*>(&dlg);
        if (!f) return 0;
        gezeigt = true;
        f->show();
        QCoreApplication::processEvents();
        tagWaehlen(f->PM, QDate(jahr, 12, 24));
        EXPECT_EQ(f->Ed1->text(), "Heiligabend");

        // Leaving the field for the list.
        ohneServer(*db, [&] { tippen(f->Ed1, "Heiliger Abend"); });
        EXPECT_EQ(f->Ed1->text(), "Heiliger Abend");
        EXPECT_EQ(name(1), "Heiligabend");
        QTest::mouseClick(f->SgDat->viewport(), Qt::LeftButton, {}, QPoint(4, f->SgDat->viewport()->height() - 4));
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(name(1), "Heiliger Abend");

        // Another day chosen: the name is written to the day it was typed for first.
        ohneServer(*db, [&] { tippen(f->Ed1, "Weihnachtsabend"); });
        tagWaehlen(f->PM, QDate(jahr, 12, 31));
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_EQ(name(1), "Weihnachtsabend");
        EXPECT_EQ(name(2), "Silvester");
        EXPECT_EQ(f->Ed1->text(), "Silvester");

        // "Beenden".
        ohneServer(*db, [&] { tippen(f->Ed1, "Altjahrsabend"); });
        QTest::mouseClick(f->BtnBeenden, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
        EXPECT_FALSE(f->isVisible());
        return 0;
    };
    ASSERT_TRUE(ClickNavItem(*form, 25));
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(name(2), "Altjahrsabend");
}
