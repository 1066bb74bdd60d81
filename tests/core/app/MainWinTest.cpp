/*
 * Drives the real main window and its login dialog against the fixture's database and checks what
 * a user would get: who is logged in, which bar items show and are enabled, which child windows
 * open, ask and close, and what the first activation reads. Nobody sits at the screen, so dialogs
 * run through replaceable hooks (RunLoginDialog, ExecModal) and message boxes are answered from a
 * queue and recorded. Most results land in globals such as AktBenId, AktSegId, AktMenNr and the
 * rights in Men, which the window and the tests share. Hence SetUp builds a fresh window for each
 * test, and TearDown takes back the hooks and registrations.
 */
#include "core/forms/ChildWindow.h"
#include "core/data/DM1.h"
#include "core/app/MainForm.h"
#include "core/messages/MessBenText.h"
#include "core/app/NavBar.h"
#include "core/app/PassWortDialog.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/LoginSupport.h"
#include "support/MainWindowSupport.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <set>

namespace {

// A child window as the areas build them; it refuses to close when told so.
class TestWindow : public TChildWindow {
public:
    // Both pointers may be null. The window keeps the addresses, not the values, so a test can
    // open its windows first and decide later which of them refuses.
    TestWindow(const QString& name, QWidget* owner, bool* refuse, QStringList* log)
        : TChildWindow(name, owner), m_refuse(refuse), m_log(log)
    {
        SetCaption(name);
    }
    void FormCloseQuery(bool& CanClose) override
    {
        // Logged before the refusal is looked at, so the log holds the order in which windows were
        // asked, including the one that said no.
        if (m_log) m_log->append(objectName());
        if (m_refuse && *m_refuse) CanClose = false;
    }

private:
    bool* m_refuse;
    QStringList* m_log;
};

// An absent file gives "<missing>" and an empty one gives "", so a test can tell the two apart.
// The line end is trimmed, so "0\r\n" compares equal to "0".
QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QString::fromUtf8(f.readLine()).trimmed();
}

class MainWinTest : public Dm1Test {
protected:
    // The base fixture comes first, since the window and the helpers below work on its database.
    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        // The registry of windows lives as long as the test program: the program's own windows,
        // registered by a test that ran before in the same process, would enable items these
        // tests expect without a window. Each test registers the windows it needs.
        for (int nr = 0; nr <= MaxMen; ++nr) TMainForm::UnregisterForm(nr);
        newForm();
    }
    // A main window whose per-user folder is this test's own.
    void newForm()
    {
        // MainForm and form name the same window. Deleting the old one first lets a test call this
        // again midway to get a window that has not been activated yet; on the first call the
        // pointer is null and the delete does nothing.
        delete MainForm;
        MainForm = form = new TMainForm();
        AktDataDir = dataDir.path();
    }
    void TearDown() override
    {
        for (int nr : registered) TMainForm::UnregisterForm(nr);
        // Test hooks capture locals of the test body by reference, and those are gone by now.
        // Putting back the plain exec keeps a later login from calling into them.
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        if (MainForm) {
            // Leave nothing open that would ask again.
            for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
            // The child windows were deleted rather than closed: closing would call
            // FormCloseQuery, which reads flags that lived in the finished test body.
            delete MainForm;
        }
        // Without this the next newForm would delete the same window a second time.
        MainForm = nullptr;
        qunsetenv("ISC_PASSWORD");
        Dm1Test::TearDown();
    }

    // Registers a TestWindow for a menu number. The number's DlgName becomes both object name and
    // caption, which is how the tests recognise the window, and created counts factory calls, so a
    // second click that only finds the open window leaves it unchanged. The pointers are copied
    // into the factory, so what they point to must live as long as windows are opened or closed.
    void registerWindow(int nr, bool* refuse = nullptr, QStringList* log = nullptr, int* created = nullptr)
    {
        registered.insert(nr);
        TMainForm::RegisterForm(nr, [nr, refuse, log, created](QWidget* owner) -> QWidget* {
            if (created) ++*created;
            return new TestWindow(Men[size_t(nr)].DlgName, owner, refuse, log);
        });
    }

    // A group with the given read and write rights; returns its id.
    int addGroup(int id, const std::set<int>& read, const std::set<int>& write)
    {
        // Each menu number from 1 to MaxMen gets two columns, with different letters for yes and
        // no: addGroup(2, {7}, {}) writes SEG_MR7 = 'T' and SEG_MB7 = 'N', and 'F' and 'N' for
        // every other number. The id must be new within the test, as the rows stay.
        zdb::Transaction tr(*db);
        QStringList cols{"SEG_ID", "SEG_NAME"}, vals{QString::number(id), QString("'Gruppe %1'").arg(id)};
        for (int i = 1; i <= MaxMen; ++i) {
            cols << QString("SEG_MR%1").arg(i) << QString("SEG_MB%1").arg(i);
            vals << (read.count(i) ? "'T'" : "'F'") << (write.count(i) ? "'Y'" : "'N'");
        }
        zdb::execute(tr, "INSERT INTO SEGDATEN (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")");
        tr.commit();
        return id;
    }

    // An empty password or personnel number is stored as NULL, not as an empty text or the hash of
    // one. Any other password is stored only as its hash.
    void addUser(int id, const QString& name, const QString& password, int group, const QString& perNr = {})
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_PASSWORT, BEN_SEGID, BEN_PERNR) VALUES (?, ?, ?, ?, ?)",
                     {id, name, password.isEmpty() ? zdb::Value() : zdb::Value(PasswordHash::hash(password)), group,
                      perNr.isEmpty() ? zdb::Value() : zdb::Value(perNr)});
        tr.commit();
    }

    // Compares the name exactly as stored, so pass "Meier" and not "meier", even though the login
    // accepts both.
    QString storedHash(const QString& name)
    {
        zdb::Transaction tr(*db);
        return zdb::selectValue(tr, "SELECT BEN_PASSWORT FROM BENDATEN WHERE BEN_NAME = ?", {name}).toString();
    }

    void setSetting4(const QString& v)
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 4", {v});
        tr.commit();
        // The open query would go on showing the old row; opening it again after the commit lets
        // the window's next read see the new value.
        DM1->IBQSys.open();
    }

    // Logs in through the dialog with name and password; the dialog is cancelled when the login fails.
    void loginWith(const QString& name, const QString& password) { LoginThroughDialog(*form, name, password); }

    // Names in the order of the bar, separators included. It tells only what is shown; whether an
    // item is enabled is a separate matter.
    QStringList shownRightsItems() const
    {
        QStringList out;
        for (NavBarItem* it : form->NB1->Items())
            if (it->Shown()) out << it->Name();
        return out;
    }

    TMainForm* form = nullptr;
    // Menu numbers whose factories TearDown must remove. A test that registers by another way than
    // registerWindow has to add its number here itself.
    std::set<int> registered;
    QTemporaryDir dataDir;
};

} // namespace

// ---------------------------------------------------------------- login

TEST_F(MainWinTest, LoginByNameIgnoresCaseOfTheNameNotOfThePassword)
{
    addGroup(2, {7}, {});
    addUser(5, "Meier", "Geheim1", 2, "P17");
    // A benId of -1 stands for a failed login. The rows run in order on one window, so the second
    // one also shows that a failed login drops the user who was logged in by the first.
    struct Case {
        const char* name;
        const char* password;
        int benId;
        const char* status;
    } cases[] = {
        {"MEIER", "Geheim1", 5, "Benutzer : Meier"},
        {"meier", "geheim1", -1, "Benutzer : Unbekannt"},
        {"Meier", "", -1, "Benutzer : Unbekannt"},
        {"Niemand", "Geheim1", -1, "Benutzer : Unbekannt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        MsgBox::clearShown();
        loginWith(c.name, c.password);
        EXPECT_EQ(AktBenId, c.benId);
        EXPECT_EQ(form->StatusText(0), c.status);
        EXPECT_EQ(readFirstLine(TPassWortDlg::LoginSavFile()), c.name);   // kept even after a failure
        if (c.benId > 0) {
            EXPECT_EQ(AktSegId, 2);
            EXPECT_EQ(AktPwPerNr, "P17");
            // The name comes from the user's row, not from the input: typed "MEIER", kept as
            // "Meier".
            EXPECT_EQ(AktPwLogin, "Meier");
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            EXPECT_EQ(AktSegId, -1);
            EXPECT_TRUE(AktPwLogin.isEmpty());
            if (QString(c.password).isEmpty()) EXPECT_TRUE(MsgBox::shown().isEmpty());   // button disabled
            else EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(10)});
        }
    }
}

TEST_F(MainWinTest, WrongPasswordKeepsTheDialogOpenAndClearsThePassword)
{
    // The checks sit inside the hook. If the dialog were never run they would be skipped silently,
    // so the flag proves that they took place.
    bool checked = false;
    TMainForm::RunLoginDialog = [&](TPassWortDlg& d) {
        EXPECT_EQ(AktBenId, -1);
        d.EdLogin->setText("admin");
        d.EdPasswort->setText("falsch");
        EXPECT_TRUE(d.BtnUebernehmen->isEnabled());
        d.BtnUebernehmenClick();
        // The hook never calls exec, and a dialog's result is Rejected until it is accepted.
        // Rejected here therefore means that the wrong password did not accept it.
        EXPECT_EQ(d.result(), QDialog::Rejected);   // still open
        EXPECT_TRUE(d.EdPasswort->text().isEmpty());
        EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{"(Meldung B-10) Das Kennwort oder der Benutzername ist ungültig!"});
        d.EdPasswort->setText("admin");
        d.BtnUebernehmenClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        checked = true;
    };
    form->BenutzerAnmelden();
    EXPECT_TRUE(checked);
    EXPECT_EQ(AktBenId, 1);
    EXPECT_EQ(form->StatusText(0), "Benutzer : admin");
}

TEST_F(MainWinTest, CancelledLoginLeavesOnlyCloseAllItems)
{
    // Cancelling leaves both ids at -1, and ZeigeAktSegDaten then has no group to take rights
    // from. What stays visible needs no right, G1_1 among it, and the rights in Men must be
    // cleared too, not just hidden on the bar.
    TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.BtnAbbrechenClick(); };
    form->BenutzerAnmelden();
    form->ZeigeAktSegDaten();
    EXPECT_EQ(AktBenId, -1);
    EXPECT_EQ(AktSegId, -1);
    EXPECT_EQ(shownRightsItems(), (QStringList{"G1_1", "G3_0", "G2_0", "G5_0", "G4_0"}));
    for (int i = 1; i <= MaxMen; ++i) EXPECT_FALSE(Men[size_t(i)].MenRo || Men[size_t(i)].MenRw) << i;
}

TEST_F(MainWinTest, AutomaticLoginByAccountName)
{
    const QString account = zdb::systemAccountName();
    ASSERT_FALSE(account.isEmpty());
    addGroup(3, {7, 10}, {7});
    addUser(6, account, "", 3, "042");
    // Must come before FormActivate, which turns the setting into WindowsLogin.
    setSetting4("1");
    form->FormActivate();
    ASSERT_TRUE(WindowsLogin);
    // Fails the test if the dialog is run at all: the account name alone has to be enough, even
    // for a user whose stored password is NULL.
    TMainForm::RunLoginDialog = [](TPassWortDlg&) { ADD_FAILURE() << "no dialog expected"; };
    form->BenutzerAnmelden();
    EXPECT_EQ(AktBenId, 6);
    EXPECT_EQ(AktSegId, 3);
    EXPECT_EQ(AktPwPerNr, "042");
    EXPECT_FALSE(form->MnuPasswort->isEnabled());
    EXPECT_EQ(form->StatusText(0), "Benutzer : " + account);
}

TEST_F(MainWinTest, AutomaticLoginNeedsTheSettingAndTheExactName)
{
    const QString account = zdb::systemAccountName();
    // Makes a user whose name differs from the account only in case: an account "build" gets the
    // user "BUILD", and one already in capitals gets small letters. The dialog would accept such a
    // name, the automatic login must not.
    addUser(6, account.toUpper() == account ? account.toLower() : account.toUpper(), "x", 1);
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(setting);
        setSetting4(setting);
        // The settings are read on activation, so each value gets a window that has not been
        // activated before. With "0" the automatic login is off, with "1" it is on but finds no
        // exact name; both must end in the dialog.
        newForm();
        form->FormActivate();
        EXPECT_EQ(WindowsLogin, QString(setting) == "1");
        int dialogs = 0;
        TMainForm::RunLoginDialog = [&](TPassWortDlg& d) {
            ++dialogs;
            d.BtnAbbrechenClick();
        };
        form->BenutzerAnmelden();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(AktBenId, -1);
        EXPECT_TRUE(form->MnuPasswort->isEnabled());
    }
}

TEST_F(MainWinTest, DatabasePasswordLogsInAsUserOneOnlyWhenSet)
{
    // Taken out first, because the machine running the test may have the variable set.
    qunsetenv("ISC_PASSWORD");
    loginWith("irgendwer", "masterkey");
    EXPECT_EQ(AktBenId, -1);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{BenMeldungText(10)});

    qputenv("ISC_PASSWORD", "masterkey");
    MsgBox::clearShown();
    // A leftover from an earlier user, set to show that this login clears it instead of keeping
    // it.
    AktPwPerNr = "alt";
    loginWith("irgendwer", "masterkey");
    EXPECT_EQ(AktBenId, 1);
    EXPECT_EQ(AktSegId, 1);
    EXPECT_TRUE(AktPwPerNr.isEmpty());
    EXPECT_EQ(form->StatusText(0), "Benutzer : admin");
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    // One letter short: the comparison takes the whole password, and the failure also ends the
    // session opened just before.
    loginWith("irgendwer", "masterke");
    EXPECT_EQ(AktBenId, -1);
}

TEST_F(MainWinTest, ReLoginAsksWhenLoggedIn)
{
    loginWith("admin", "admin");
    ASSERT_EQ(AktBenId, 1);
    int dialogs = 0;
    TMainForm::RunLoginDialog = [&](TPassWortDlg& d) {
        ++dialogs;
        d.BtnAbbrechenClick();
    };
    // The answer has to be queued before the click, since the question is asked within it. After
    // No neither the dialog nor the logout may happen; after Yes the user is logged out before the
    // dialog, so cancelling that leaves nobody logged in.
    MsgBox::queueAnswer(MsgBox::mrNo);
    form->MnuPasswortClick();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(AktBenId, 1);
    EXPECT_EQ(MsgBox::shownTexts().value(0), "(Meldung B-16) Wollen Sie sich wirklich abmelden?");

    MsgBox::queueAnswer(MsgBox::mrYes);
    form->MnuPasswortClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(AktBenId, -1);
    EXPECT_FALSE(form->NB1->Item("G1_3")->Shown());

    // Nobody logged in: the dialog comes at once.
    MsgBox::clearShown();
    form->MnuPasswortClick();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

// ---------------------------------------------------------------- password change

TEST_F(MainWinTest, PasswordChange)
{
    addUser(5, "Meier", "alt", 1);
    TMainForm::RunLoginDialog = [](TPassWortDlg& d) {
        d.EdLogin->setText("meier");
        // Wrong on purpose. The button needs only a permitted name and some password to open the
        // change mode; the old password is checked when the change is carried out.
        d.EdPasswort->setText("falsch");
        ASSERT_TRUE(d.BtnKennwort->isEnabled());
        d.BtnKennwortClick();
        EXPECT_TRUE(d.ChangeMode());
        EXPECT_TRUE(d.BtnKennwort->isHidden());
        EXPECT_FALSE(d.EdBestaetigen->isHidden());
        EXPECT_EQ(d.findChild<QLabel*>("LKennwort")->text(), "Altes Kennwort:");
        EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
        d.EdPasswortneu->setText("neu");
        d.EdBestaetigen->setText("neu");
        ASSERT_TRUE(d.BtnUebernehmen->isEnabled());
        d.BtnUebernehmenClick();                                    // wrong old password
        EXPECT_EQ(MsgBox::shownTexts().value(0), BenMeldungText(13));
        d.EdPasswort->setText("alt");
        // Differs from "neu" only in the case of the last letter. The old password is right by
        // now, so only the confirmation can stop the change. The messages are not cleared in
        // between, which is why the indexes run 0, 1, 2.
        d.EdBestaetigen->setText("neU");
        d.BtnUebernehmenClick();                                    // confirmation differs
        EXPECT_EQ(MsgBox::shownTexts().value(1), BenMeldungText(14));
        EXPECT_EQ(d.result(), QDialog::Rejected);
        d.EdBestaetigen->setText("neu");
        // Enter in the confirmation field runs the change.
        QTest::keyClick(d.EdBestaetigen, Qt::Key_Return);
        EXPECT_EQ(MsgBox::shownTexts().value(2), "(Meldung B-15) Das Kennwort wurde fehlerfrei geaendert !");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    form->BenutzerAnmelden();
    // A successful change also logs the user in; no second login is needed.
    EXPECT_EQ(AktBenId, 5);
    // Hashing the same password again need not give the same text, so the stored value is checked
    // with verify and not compared with a new hash.
    const QString stored = storedHash("Meier");
    EXPECT_TRUE(stored.startsWith("$argon2"));
    EXPECT_FALSE(stored.contains("neu"));
    EXPECT_TRUE(PasswordHash::verify(stored, "neu"));
    EXPECT_FALSE(PasswordHash::verify(stored, "alt"));
}

TEST_F(MainWinTest, ReservedNameAndButtonStates)
{
    // Only the whole word is reserved, in any case: the shorter "Sys" and the longer "Sysadmin2"
    // are allowed.
    for (auto [name, allowed] : std::initializer_list<std::pair<const char*, bool>>{
             {"Sysadmin", false}, {"SYSADMIN", false}, {"sysAdmin", false}, {"Ad", true}, {"admin", true},
             {"Sys", true}, {"Sysadmin2", true}})
        EXPECT_EQ(TPassWortDlg::NameErlaubt(name), allowed) << name;

    TPassWortDlg d;
    d.EdLogin->setText("SysAdmin");
    d.EdPasswort->clear();
    EXPECT_FALSE(d.BtnUebernehmen->isEnabled());
    EXPECT_FALSE(d.BtnKennwort->isEnabled());
    d.EdPasswort->setText("x");
    // The reserved name may still log in; it is barred only from changing its password. Login
    // needs a password in the field, the change needs a password and a permitted name.
    EXPECT_TRUE(d.BtnUebernehmen->isEnabled());
    EXPECT_FALSE(d.BtnKennwort->isEnabled());
    d.EdLogin->setText("Ad");
    EXPECT_TRUE(d.BtnKennwort->isEnabled());
    EXPECT_EQ(d.EdPasswort->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.objectName(), "PassWortDlg");
}

TEST_F(MainWinTest, LoginSavGivesTheLastName)
{
    // Starts from no file at all, so the first dialog meets the case of a program that has never
    // been used.
    QFile::remove(TPassWortDlg::LoginSavFile());
    {
        TPassWortDlg d;
        EXPECT_TRUE(d.EdLogin->text().isEmpty());
        EXPECT_TRUE(QFile::exists(TPassWortDlg::LoginSavFile()));   // created empty
        d.EdLogin->setText("Meier");
        // Even a cancelled dialog writes the name down, and the second dialog reads it when it is
        // built.
        d.BtnAbbrechenClick();
    }
    TPassWortDlg d2;
    EXPECT_EQ(d2.EdLogin->text(), "Meier");
    EXPECT_EQ(AktBenId, -1);
}

// ---------------------------------------------------------------- rights on the bar

TEST_F(MainWinTest, ReadRightOnAddressBookOnly)
{
    addGroup(2, {7}, {});
    // The rights depend on the group alone, so the tests of the bar set it directly and skip the
    // login.
    AktSegId = 2;
    form->ZeigeAktSegDaten();
    EXPECT_EQ(shownRightsItems(), (QStringList{"G1_1", "G1_3", "SepLieferanten", "G3_0", "G2_0", "G5_0", "G4_0"}));
    EXPECT_TRUE(Men[7].MenRo);
    EXPECT_FALSE(Men[7].MenRw);
    // An item works only with both a right and a registered window. Registering the window is
    // enough to enable it at once; ZeigeAktSegDaten need not run again.
    EXPECT_FALSE(form->NB1->Item("G1_3")->isEnabled());   // no window registered
    registerWindow(7);
    EXPECT_TRUE(form->NB1->Item("G1_3")->isEnabled());
}

TEST_F(MainWinTest, SeparatorFollowsTheLaterItem)
{
    // Only number 14 decides about the separator: 6 alone leaves it hidden, 14 alone shows it.
    struct Case {
        std::set<int> read;
        bool sepShown;
    } cases[] = {{{6}, false}, {{14}, true}, {{6, 14}, true}, {{}, false}};
    int id = 10;
    for (const Case& c : cases) {
        AktSegId = addGroup(id++, c.read, {});
        form->ZeigeAktSegDaten();
        EXPECT_EQ(form->NB1->Item("SepMitarbeiter")->Shown(), c.sepShown);
    }
}

TEST_F(MainWinTest, AdministratorSeesEverythingButUnbuiltItemsStayDisabled)
{
    AktSegId = 1;
    form->ZeigeAktSegDaten();
    // Group 1 sees every item without any rows from addGroup. Being shown does not make an item
    // usable: SetUp has removed all windows, so those that need one stay disabled, while G1_1
    // needs none.
    for (NavBarItem* it : form->NB1->Items()) EXPECT_TRUE(it->Shown()) << it->Name().toStdString();
    for (const char* name : {"G4_3", "G4_4", "G1_5"}) EXPECT_FALSE(form->NB1->Item(name)->isEnabled()) << name;
    EXPECT_TRUE(form->NB1->Item("G1_1")->isEnabled());

    // A disabled item does nothing when clicked.
    form->NB1->Item("G4_3")->Click();
    EXPECT_TRUE(form->Mdi()->subWindowList().isEmpty());
}

TEST_F(MainWinTest, BarStructure)
{
    NavBar* nb = form->NB1;
    ASSERT_EQ(nb->GroupCount(), 5);
    const QStringList captions{"Favoriten", "Auswertungen", "Organisation / Definitionen", "Buchhaltung", "Extras"};
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(nb->GroupCaption(g), captions[g]);
        EXPECT_EQ(nb->GroupExpanded(g), g == 0);
    }
    EXPECT_EQ(nb->Item("G3_2")->Caption(), "Leistungsbezüge bei Lieferanten");
    EXPECT_EQ(nb->Item("G3_2")->Tag(), 41);
    EXPECT_EQ(nb->Item("SepMulti")->Caption(), "SepMulti");
    EXPECT_TRUE(nb->Item("SepMulti")->IsSeparator());
    // Groups count from 0, so this is the fourth one, "Buchhaltung".
    EXPECT_EQ(nb->GroupItems(3).size(), 14);
}

// ---------------------------------------------------------------- child windows

TEST_F(MainWinTest, SecondClickFindsTheOpenWindow)
{
    int konCreated = 0, proCreated = 0;
    registerWindow(7, nullptr, nullptr, &konCreated);
    registerWindow(10, nullptr, nullptr, &proCreated);
    // Number 7 may only be read and 10 also written, which gives one caption with " (RO)" and one
    // without.
    AktSegId = addGroup(2, {7, 10}, {10});
    form->ZeigeAktSegDaten();

    form->NB1->Item("G1_3")->Click();
    form->NB1->Item("G1_3")->Click();
    EXPECT_EQ(konCreated, 1);
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);
    EXPECT_EQ(form->ActiveMDIChild()->objectName(), "KonDatDlg");
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), "KonDatDlg (RO)");

    form->NB1->Item("G1_5")->Click();
    EXPECT_EQ(proCreated, 1);
    EXPECT_EQ(form->ActiveMDIChild()->objectName(), "ProDatDlg");
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), "ProDatDlg");   // write right

    form->NB1->Item("G1_3")->Click();
    EXPECT_EQ(konCreated, 1);
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 2);
    EXPECT_EQ(form->ActiveMDIChild()->objectName(), "KonDatDlg");
    EXPECT_TRUE(form->Mdi()->currentSubWindow()->isMaximized());
    // Number 7 was activated last, but it was only found again.
    EXPECT_EQ(AktMenNr, 10);   // set only when a window is created
}

TEST_F(MainWinTest, CloseRefusedByOneWindowKeepsMainWindowAndViewer)
{
    bool refuse = false;
    QStringList asked;
    registerWindow(7, &refuse, &asked);
    registerWindow(10, nullptr, &asked);
    form->LadeForm(10);
    form->LadeForm(7);
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 2);
    // Set after both windows are open. Number 10 is asked first and agrees, then 7 refuses; so 10
    // is already closed when the main window gives up closing, and it is not brought back.
    refuse = true;

    EXPECT_FALSE(form->close());
    EXPECT_EQ(asked, (QStringList{"ProDatDlg", "KonDatDlg"}));   // lowest first, the active one last
    QCoreApplication::processEvents();
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);            // the refusing one stays
    EXPECT_EQ(form->ActiveMDIChild()->objectName(), "KonDatDlg");
    EXPECT_EQ(form->HelpCloseSent(), 0);
    const QString request = AktDataDir + "/KomFil.txt";
    EXPECT_FALSE(QFile::exists(request));   // the help viewer stays open

    refuse = false;
    // Any page other than 0, so that the 0 below can only come from the closing.
    AktHilfeNr = 7;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(form->HelpCloseSent(), 1);
    EXPECT_EQ(AktHilfeNr, 0);
    EXPECT_EQ(readFirstLine(request), "0");
}

TEST_F(MainWinTest, CloseAllWindowsItem)
{
    bool refuse = true;
    registerWindow(7, &refuse);
    registerWindow(10);
    registerWindow(27);
    // Opened in the order 10, 7, 27, which is also the order from lowest to topmost. So 10 closes,
    // 7 refuses, and 27 is not closed although it would have agreed.
    form->LadeForm(10);
    form->LadeForm(7);
    form->LadeForm(27);
    form->NB1->Item("G1_1")->Click();
    EXPECT_FALSE(form->SH1->isHidden());
    QCoreApplication::processEvents();
    // The lowest window closes; the refusing one keeps itself and, the flag being cleared, every
    // window above it open.
    QStringList open;
    for (QMdiSubWindow* s : form->Mdi()->subWindowList()) open << s->widget()->objectName();
    EXPECT_EQ(open, (QStringList{"KonDatDlg", "DefDatDlg"}));
    EXPECT_EQ(form->HelpCloseSent(), 0);
}

TEST_F(MainWinTest, WindowMenuListsTenWindows)
{
    // Eleven windows for ten menu entries, one more than fit. The last one opened, 20, is the
    // active one and heads the list.
    const int nrs[] = {3, 6, 7, 9, 10, 14, 15, 16, 17, 18, 20};
    for (int nr : nrs) {
        registerWindow(nr);
        form->LadeForm(nr);
    }
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 11);
    form->UpdateFensterMenu();
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(form->Fnd[size_t(k - 1)]->isVisible()) << k;
    EXPECT_EQ(form->Fnd[0]->text(), Men[20].DlgName + " (RO)");   // the active window first
    EXPECT_TRUE(form->Fnd[0]->isChecked());
    EXPECT_FALSE(form->Fnd[1]->isChecked());

    // Read before the click, because activating a window can change the order of the entries.
    // FndClick counts from 1 and Fnd from 0, so the third entry is Fnd[2] and FndClick(3).
    const QString third = form->Fnd[2]->text();
    form->FndClick(3);
    EXPECT_EQ(form->ActiveMDIChild()->windowTitle(), third);
}

TEST_F(MainWinTest, TimeSheetKeepsOnlyItsModeEnabled)
{
    // Has to come before registerWindow, which then replaces the factories of the three numbers
    // with plain test windows while the modes stay known.
    TMainForm::RegisterZeltoForms();   // the modes come from the time-recording area
    for (int nr : {12, 22, 19}) registerWindow(nr);
    AktSegId = 1;
    form->ZeigeAktSegDaten();
    NavBarItem* own = NavItem(*form, 12);
    NavBarItem* central = NavItem(*form, 22);
    NavBarItem* check = NavItem(*form, 19);

    form->LadeForm(22);
    EXPECT_EQ(ZefModus, 1);
    // Called by hand, so the test need not wait for the timer. It disables the items of the other
    // modes while one is open and enables all three again once the window is gone.
    form->Timer4Timer();
    EXPECT_FALSE(own->isEnabled());
    EXPECT_TRUE(central->isEnabled());
    EXPECT_FALSE(check->isEnabled());

    form->SchliesseKindFenster();
    QCoreApplication::processEvents();
    form->Timer4Timer();
    EXPECT_EQ(ZefModus, -1);
    EXPECT_TRUE(own->isEnabled() && central->isEnabled() && check->isEnabled());
}

TEST_F(MainWinTest, RegisteredDialogOpensModally)
{
    registered.insert(25);
    int shown = 0;
    TMainForm::RegisterDialog(25, [&](QWidget* owner) {
        auto* d = new QDialog(owner);
        d->resize(300, 200);
        return d;
    });
    auto oldExec = TMainForm::ExecModal;
    QPoint pos;
    TMainForm::ExecModal = [&](QDialog& d) {
        ++shown;
        pos = d.pos();
        return int(QDialog::Accepted);
    };
    // The client area the dialog is placed in. Free width is 1101 - 100 - 300 = 701, half of it
    // 350; free height is 651 - 50 - 200 = 401, a third of it 133, both rounded down. The dialog
    // is thus centred across, but sits in the upper part.
    ClientLinks = 100;
    ClientRechts = 1101;
    ClientOben = 50;
    ClientUnten = 651;
    AktSegId = 1;
    form->ZeigeAktSegDaten();
    NavItem(*form, 25)->Click();
    // Put back before any check: the hook refers to locals of this test, and TearDown does not
    // restore this one.
    TMainForm::ExecModal = oldExec;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(AktMenNr, 25);
    EXPECT_EQ(pos, QPoint(100 + 350, 50 + 133));
}

TEST_F(MainWinTest, ChildWindowWithoutWriteRightIsReadOnly)
{
    for (bool write : {false, true}) {
        Men[7].MenRo = true;
        Men[7].MenRw = write;
        // The window takes its number and rights from these globals, so they must be set before it
        // is built.
        AktMenNr = 7;
        TChildWindow w("KonDatDlg");
        auto* edit = new QLineEdit(&w);
        auto* box = new QWidget(&w);
        // Lies one level deeper, in a plain widget, to show that the fields are looked for in the
        // whole tree and not just among direct children.
        auto* inner = new QLineEdit(box);
        w.SetCaption("Adresskartei");
        if (w.ReadOnly()) TChildWindow::SetFieldsReadOnly(&w);
        EXPECT_EQ(w.MenNr(), 7);
        EXPECT_EQ(w.windowTitle(), write ? "Adresskartei" : "Adresskartei (RO)");
        EXPECT_EQ(edit->isReadOnly(), !write);
        EXPECT_EQ(inner->isReadOnly(), !write);
    }
}

// ---------------------------------------------------------------- start values

TEST_F(MainWinTest, FirstActivationReadsSettings)
{
    Settings::MapSource map;
    map.set(3, "1");
    map.set(4, "0");
    map.set(38, "P-");
    map.set(39, "/X");
    // The lengths are counts of characters, not values: "1234" gives a ProNrLaenge of 4.
    map.set(42, "1234");
    map.set(43, "99");
    map.set(45, "12");
    map.set(46, "");
    map.set(47, "5");
    map.set(48, "K");
    Settings::Source* old = Settings::source();
    Settings::setSource(&map);
    LoginAnzahl = 7;
    form->FormActivate();
    // The map is a local of this test, so the old source returns as soon as the settings have been
    // read.
    Settings::setSource(old);
    EXPECT_TRUE(AutoSichern);
    EXPECT_FALSE(WindowsLogin);
    EXPECT_EQ(ProNrVorangestellt, "P-");
    EXPECT_EQ(ProNrNachgestellt, "/X");
    EXPECT_EQ(ProNrLaenge, 4);
    EXPECT_EQ(KnrNrLaenge, 2);
    EXPECT_EQ(KnrNrVorangestellt, "K000");
    EXPECT_EQ(form->StatusText(1), "Loginzähler : 7");
    EXPECT_EQ(form->StatusText(2), "   DB = " + DBBez + "   ");
    EXPECT_EQ(AktHilfeNr, 1);
    EXPECT_TRUE(form->WasActivated());
}

TEST_F(MainWinTest, DelayedLoginRunsOnceAfterShowAndActivation)
{
    int dialogs = 0;
    TMainForm::RunLoginDialog = [&](TPassWortDlg& d) {
        ++dialogs;
        d.EdLogin->setText("admin");
        d.EdPasswort->setText("admin");
        d.BtnUebernehmenClick();
    };
    // A tick before the window is shown must do nothing, and must not use up the one login either.
    form->Timer1Timer();
    EXPECT_EQ(dialogs, 0);   // not shown yet
    form->show();
    ASSERT_TRUE(form->WasShown());
    // Activation arrives through the event loop and may take several rounds. The loop ends with
    // the first dialog and gives up after 50 rounds, so a login that never comes fails the check
    // below instead of hanging.
    for (int i = 0; i < 50 && dialogs == 0; ++i) {
        QCoreApplication::processEvents();
        form->Timer1Timer();
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->Timer4->isActive());
    EXPECT_TRUE(form->NB1->Item("G4_1")->Shown());
}

// The navigation bar with every group open, so that it scrolls, at both window sizes, for a look
// by eye: ZELTO_SHOT_DIR names the folder (skipped otherwise).
TEST_F(MainWinTest, PictureOfTheScrollingBar)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT_DIR");
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_DIR not set";
    ASSERT_TRUE(LoginThroughDialog(*form, "admin", "admin"));
    NavBar* nb = form->NB1;
    for (int g = 0; g < nb->GroupCount(); ++g) nb->SetGroupExpanded(g, true);
    form->show();
    for (const QSize s : {QSize(1600, 1000), QSize(1280, 800)}) {
        form->resize(s);
        // The layout needs these rounds after the new size; before that the scroll bar's maximum
        // would still belong to the old one.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        nb->verticalScrollBar()->setValue(nb->verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        EXPECT_TRUE(nb->verticalScrollBar()->isVisible());
        ASSERT_TRUE(form->grab().save(QString("%1/navigation-%2x%3.png").arg(ordner).arg(s.width()).arg(s.height())));
    }
}

// A child window closed through its own "Beenden" takes its frame along: the main window's
// caption is its own again and the background comes back.
TEST_F(MainWinTest, AChildWindowClosedByItselfGivesBackTheCaptionAndTheBackground)
{
    registerWindow(7);
    AktSegId = addGroup(2, {7}, {7});
    form->ZeigeAktSegDaten();
    // Taken while no child is open: a maximized child puts its own title into the main window's
    // caption.
    const QString titel = form->windowTitle();
    form->NB1->Item("G1_3")->Click();
    form->Mdi()->subWindowList().first()->showMaximized();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);
    QWidget* fenster = form->Mdi()->subWindowList().first()->widget();
    ASSERT_NE(fenster, nullptr);
    // Closes the inner widget, not its frame, so the frame has to notice and go by itself.
    fenster->close();   // as its "Beenden" does
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        // Outside a running event loop processEvents leaves objects marked with deleteLater alone,
        // so their deletion is asked for explicitly. Without it the frame could still be in the
        // list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(form->Mdi()->subWindowList().isEmpty());
    EXPECT_EQ(form->windowTitle(), titel);
    EXPECT_FALSE(form->SH1->isHidden());
}
