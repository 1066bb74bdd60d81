// Several workstations on a real Firebird server: the saves of the windows that exist, the server
// going down under unsaved edits, numbers taken at the same moment. The program's attachment (DM1)
// and the second workstation's (`db`) both go through the server as the workstations' database
// user, which holds only the rights an office gives it.
#include "ServerSupport.h"
#include "projects/positions/PositionsSupport.h"
#include "core/settings/SettingsSupport.h"
#include "core/app/ZeltoApp.h"
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QToolButton>

using K = TProDatDlg;
using F = TProStrFrm;
using A = TProKonFrm;

namespace {

using ServerProject = servertest::OnServer<PositionsTest>;
using ServerSettings = servertest::OnServer<SettingsTest>;

// The project's address list as the other workstation writes it.
void addressLine(ProRows& rows, int id, int pos, int adr, const QString& text)
{
    rows.sql("INSERT INTO PROADRDATEN (PAD_ID, PAD_PRONR, PAD_POS, PAD_ADRID, PAD_KOPID, PAD_TEXT) VALUES (?, 26001, ?, ?, NULL, ?)",
             {id, pos, adr ? zdb::Value(adr) : zdb::Value(), text.isEmpty() ? zdb::Value() : zdb::Value(text)});
}

// The tool button that shows an action, for a click as the user makes it.
QToolButton* toolButton(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o)) return b;
    return nullptr;
}

} // namespace

TEST_F(ServerProject, TheProjectIsSavedAgainstASecondWorkstation)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(DM1->DBProf.attachedUsers().value(0), servertest::programUser());
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);

    // Another field changed there meanwhile: both changes stay.
    type(d->DBEdit1, "Umbau Nord");
    rows->sql("UPDATE PRODATEN SET PRO_RECTEXT = 'Titel fremd' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Nord");
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "Titel fremd");

    // The same field saved there: X-3, the typed value stays; a second save writes it.
    type(d->DBEdit1, "Umbau Süd");
    rows->sql("UPDATE PRODATEN SET PRO_BEZEICHNUNG = 'Umbau West' WHERE PRO_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Süd");
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau West");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Süd");

    // The other workstation holds the row in a transaction not yet committed: X-3 at once, not a
    // window that waits for the other one; saved once the other has finished.
    type(d->DBEdit1, "Umbau Ost");
    auto other = tdb->attach();
    zdb::Transaction held(*other);
    ASSERT_EQ(zdb::execute(held, "UPDATE PRODATEN SET PRO_RECTEXT = 'in Arbeit' WHERE PRO_ID = 1"), 1);
    MsgBox::clearShown();
    QElapsedTimer t;
    t.start();
    d->BtnSichern->trigger();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->DBEdit1->text(), "Umbau Ost");
    held.commit();
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau Ost");
    EXPECT_EQ(rows->value("SELECT PRO_RECTEXT FROM PRODATEN WHERE PRO_ID = 1").toString(), "in Arbeit");
}

TEST_F(ServerProject, PositionsAreSavedAgainstASecondWorkstation)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2, 5);
    rows->position(1, 1, "1");
    rows->position(2, 1, "2");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;

    // Same column of position 1 on both: X-3, the typed text stays, a second save writes it.
    // Another column of position 2 there, this one's surcharge here: both stay.
    TypeIntoCellAddingRows(g, F::CText, 2, "Hier");
    rows->sql("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Dort' WHERE PPO_ID = 1");
    answerDialogs({pickSurcharge(20)});
    f->SgPosDblClickCell(F::CVerrechnung, 3);
    rows->sql("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Anders' WHERE PPO_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(F::CText, 2), "Hier");
    EXPECT_EQ(rows->value("SELECT PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_ID = 1").toString(), "Dort");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(stored(1), (QStringList{"1:Hier:F:::", "2:Anders:F:::20"}));
}

// The list is saved line by line, each line by its key and the values it was loaded with.
TEST_F(ServerProject, TheAddressListIsSavedAgainstASecondWorkstation)
{
    rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA) VALUES (1, 'Zeta Bau AG')");
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    addressLine(*rows, 1, 0, 0, "Alt");
    addressLine(*rows, 2, 1, 0, "Mitte");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KAdressen);
    A* a = adressen(d);
    StringGrid* g = a->SgKon;

    // Different lines on the two workstations, and a line added there: all of it stays.
    g->setSelectedRow(2);
    answerDialogs({typeTitle("Mitte hier")});
    a->UeberschriftEditierenClick();
    rows->sql("UPDATE PROADRDATEN SET PAD_TEXT = 'Alt dort' WHERE PAD_ID = 1");
    addressLine(*rows, 5, 2, 1, "");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(addressList(26001), (QStringList{"0:0/:Alt dort", "1:0/:Mitte hier", "2:1/:"}));

    // The same line on both: X-3 at once, the other's text stays stored and ours on screen; the
    // second save writes ours knowingly.
    g->setSelectedRow(2);
    answerDialogs({typeTitle("Mitte neu")});
    a->UeberschriftEditierenClick();
    rows->sql("UPDATE PROADRDATEN SET PAD_TEXT = 'Mitte dort' WHERE PAD_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(addressList(26001).value(1), "1:0/:Mitte dort");
    EXPECT_EQ(g->cell(A::CFirma, 2), "Mitte neu");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(addressList(26001), (QStringList{"0:0/:Alt dort", "1:0/:Mitte neu", "2:1/:"}));

    // The other workstation holds the line in a transaction not yet committed: X-3 at once, not a
    // window that waits; saved once the other has finished.
    g->setSelectedRow(1);
    answerDialogs({typeTitle("Alt hier")});
    a->UeberschriftEditierenClick();
    auto other = tdb->attach();
    zdb::Transaction held(*other);
    ASSERT_EQ(zdb::execute(held, "UPDATE PROADRDATEN SET PAD_POS = 0 WHERE PAD_ID = 1"), 1);
    MsgBox::clearShown();
    QElapsedTimer t;
    t.start();
    d->BtnSichern->trigger();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(A::CFirma, 1), "Alt hier");
    held.commit();
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();
    EXPECT_EQ(addressList(26001).value(0), "0:0/:Alt hier");
}

TEST_F(ServerSettings, ASettingsRowIsSavedAgainstASecondWorkstation)
{
    setSys(10, "Alt AG");
    auto d = open();
    setSys(11, "Andere Strasse 1");   // a setting this user leaves alone
    setSys(10, "Andere AG");          // the one this user changes too
    type(edit(*d, 10), "Meine AG");
    type(edit(*d, 12), "8000 Zürich");
    sichern(*d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(MsgBox::shownTexts().value(MsgBox::shownTexts().size() - 1), AlgMeldungText(3));
    EXPECT_EQ(sys(10).toString(), "Andere AG");
    EXPECT_TRUE(sys(12).isNull());
    EXPECT_EQ(edit(*d, 10)->text(), "Meine AG");
    sichern(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(sys(10).toString(), "Meine AG");
    EXPECT_EQ(sys(12).toString(), "8000 Zürich");
    EXPECT_EQ(sys(11).toString(), "Andere Strasse 1");
}

// The server is restarted while the project window holds a typed name: the next click finds the
// server back, attaches again before it acts and saves without a word. A server still away when
// the user clicks is said in German as lost; the name stays and is saved once the server is back.
TEST_F(ServerProject, AServerRestartKeepsTheUnsavedEditAndSavesItAfterwards)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    ASSERT_TRUE(loginAdmin());
    form->show();
    TProDatDlg* d = open();
    select(d, K::KProjekt, 1);
    type(d->DBEdit1, "Umbau nach Neustart");
    QToolButton* sichern = toolButton(d->BtnSichern);
    ASSERT_NE(sichern, nullptr);

    ASSERT_TRUE(servertest::restartServer());
    db->reconnect();   // the second workstation's attachment went down as well
    MsgBox::clearShown();
    QTest::mouseClick(sichern, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_FALSE(ZeltoApplication::connectionLost());
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau nach Neustart");

    // Stopped, and still away at the click.
    struct WiederDa {
        ~WiederDa() { servertest::startServer(); }
    } wiederDa;
    type(d->DBEdit1, "Umbau während Pause");
    ASSERT_TRUE(servertest::stopServer());
    MsgBox::clearShown();
    QTest::mouseClick(sichern, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_TRUE(MsgBox::shownTexts().first().startsWith("Die Verbindung zur Datenbank <" + tdb->path() + "> ist unterbrochen"))
        << MsgBox::shownTexts().first().toStdString();
    EXPECT_TRUE(ZeltoApplication::connectionLost());
    EXPECT_EQ(d->DBEdit1->text(), "Umbau während Pause");

    // Back: the next click attaches again and saves (the program tries once a second while the
    // server is away).
    ASSERT_TRUE(servertest::startServer());
    db->reconnect();
    QTest::qWait(1100);
    MsgBox::clearShown();
    QTest::mouseClick(sichern, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_FALSE(ZeltoApplication::connectionLost());
    EXPECT_EQ(rows->value("SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 1").toString(), "Umbau während Pause");
    EXPECT_EQ(d->DBEdit1->text(), "Umbau während Pause");
}
