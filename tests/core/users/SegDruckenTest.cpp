/*
 * Prints the group and user lists from the users window into the preview and checks the text, page
 * and position of what was drawn. Each test writes its rows to the database, logs in, opens the
 * window and drives the print dialog, whose preview button fills the log that is read afterwards.
 * The expectations after drucken() therefore depend on the click made inside its callback.
 */
#include "UsersSupport.h"
#include "core/users/PrinterSegDialog.h"
#include "support/PrintSupport.h"
#include "core/print/PrnLbDialog.h"
#include <QtWidgets/QCheckBox>
#include <optional>

namespace {

class SegDruckTest : public UsersTest, protected PreviewLog {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        druck.emplace();
    }
    void TearDown() override
    {
        // ExecModal is static and outlives the test, so the plain exec() goes back in before the
        // next test runs.
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        druck.reset();
        UsersTest::TearDown();
    }
    // "Daten drucken" in the window; the dialog is driven by `drive`.
    void drucken(TSegDatDlg* d, const std::function<void(TPrinterSegDlg&)>& drive) { DriveModalDialog(d->BtnDrucken, drive); }
    // Optional so that the print set-up starts after the base SetUp and ends before the base
    // TearDown deletes the main window; a plain member would live from the fixture's constructor
    // to its destructor.
    std::optional<PrintForTests> druck;
};

} // namespace

TEST_F(SegDruckTest, UsersWithTheirGroupAndNeverAPassword)
{
    addGroup(2, "Alpha", {7, 10}, {10});
    addGroup(3, "Beta", {}, {3});
    addGroup(4, "Gamma", {12}, {});
    addUser(5, "Meier", "Geheim99", 2);
    // A null value instead of a group id makes Huber a user without a group.
    addUser(6, "Huber", "Huber", zdb::Value());
    addUser(7, "Zoller", "pw", 4);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    drucken(d, [](TPrinterSegDlg& p) {
        EXPECT_EQ(p.windowTitle(), "Benutzer / Benutzergruppen drucken");
        EXPECT_EQ(p.CB0->text(), "   Benutzergruppen (3) drucken");
        EXPECT_EQ(p.CB1->text(), "   Benutzerdaten (3) drucken");
        EXPECT_TRUE(p.CB0->isChecked() && p.CB0->isEnabled());
        EXPECT_TRUE(p.CB1->isChecked() && p.CB1->isEnabled());
        p.BtnVorschau->click();
    });
    EXPECT_EQ(PrnPrevDlg->Titel, "Benutzer/Benutzergruppen");

    // Three groups: two rights pages, then the user list.
    ASSERT_EQ(pp().totalPages(), 3);
    // Alpha and Beta share page 1 and Gamma takes page 2, so the user list starts on page 3.
    EXPECT_EQ(pageOf("Benutzerliste:"), 3);
    const QStringList p1 = pp().textsOnPage(1), p2 = pp().textsOnPage(2), p3 = pp().textsOnPage(3);
    EXPECT_TRUE(p1.contains("Alpha") && p1.contains("Beta"));
    EXPECT_TRUE(p2.contains("Gamma"));
    EXPECT_FALSE(p2.contains("Alpha") || p2.contains("Beta"));
    EXPECT_TRUE(p1.contains("Benutzergruppen:") && p1.contains("Funktionen:"));
    // Page 2: Gamma alone in the left column; Gamma has no write right anywhere.
    const auto* gamma = find("Gamma", 2);
    ASSERT_NE(gamma, nullptr);
    EXPECT_NEAR(gamma->rect.center().x(), RandLinks + 1100, 3);
    EXPECT_FALSE(p2.contains("Read/Write"));
    EXPECT_TRUE(p2.contains("Read only"));
    EXPECT_TRUE(p1.contains("Read/Write"));

    // Each user on one line with the group; the password column holds stars only.
    for (auto [user, group] : {std::pair{"Meier", "Alpha"}, std::pair{"Zoller", "Gamma"}}) {
        // The search is limited to page 3 because the group names also stand on the rights pages.
        const auto* u = find(user, 3);
        const auto* g = find(group, 3);
        ASSERT_NE(u, nullptr) << user;
        ASSERT_NE(g, nullptr) << group;
        EXPECT_EQ(u->rect.top(), g->rect.top());
        EXPECT_EQ(u->rect.left(), RandLinks);
        EXPECT_EQ(g->rect.left(), RandLinks + 1250);
    }
    const auto* huber = find("Huber", 3);
    ASSERT_NE(huber, nullptr);   // a user without a group is listed too
    // The passwords have 8, 5 and 2 characters, yet each user gets the same twelve stars, so the
    // length does not show either.
    EXPECT_EQ(p3.count("************"), 3);
    // Huber has the higher id (6 against 5) but stands above Meier, so the list does not follow
    // the ids.
    EXPECT_LT(find("Huber", 3)->rect.top(), find("Meier", 3)->rect.top());
    for (const auto& t : pp().textLog()) {
        EXPECT_FALSE(t.text.contains("Geheim99")) << t.text.toStdString();
        EXPECT_FALSE(t.text.contains("argon2")) << t.text.toStdString();
        EXPECT_NE(t.text, "admin");   // user 1 is not listed
    }
}

TEST_F(SegDruckTest, TheViewModeDecidesWhichListsCanBePrinted)
{
    addGroup(2, "Alpha", {7}, {});
    addUser(5, "Meier", "x", 2);
    ASSERT_TRUE(loginWith("admin", "admin"));
    TSegDatDlg* d = open();
    struct Case {
        int mode;
        bool groups, users;
    } cases[] = {{1, true, false}, {2, false, true}};
    // Both modes run in the same window, so the second preview must also show nothing left over
    // from the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        d->SetAnzeigeModus(c.mode);
        drucken(d, [&](TPrinterSegDlg& p) {
            EXPECT_EQ(p.AnzTyp, c.mode);
            EXPECT_EQ(p.CB0->isChecked(), c.groups);
            EXPECT_EQ(p.CB0->isEnabled(), c.groups);
            EXPECT_EQ(p.CB1->isChecked(), c.users);
            EXPECT_EQ(p.CB1->isEnabled(), c.users);
            p.BtnVorschau->click();
        });
        EXPECT_EQ(pageOf("Benutzergruppen:") > 0, c.groups);
        EXPECT_EQ(pageOf("Benutzerliste:") > 0, c.users);
        // With the groups left out the user list moves up to page 1; pageOf gives 0 for a text
        // that was not printed.
        EXPECT_EQ(pageOf("Benutzerliste:"), c.users ? 1 : 0);
    }
}

TEST_F(SegDruckTest, OnlyItemsVisibleToThePrintingUserArePrinted)
{
    // Meier's group may read numbers 3 and 7; number 10 is granted to the other group alone.
    addGroup(2, "Team", {3, 7}, {3});
    addGroup(3, "Andere", {10}, {});
    addUser(5, "Meier", "pw", 2);
    ASSERT_TRUE(loginWith("Meier", "pw"));
    TSegDatDlg* d = open();
    d->SetAnzeigeModus(1);
    drucken(d, [](TPrinterSegDlg& p) { p.BtnVorschau->click(); });
    const QStringList p1 = pp().textsOnPage(1);
    EXPECT_TRUE(p1.contains("Adresskartei"));
    EXPECT_TRUE(p1.contains("Benutzer / Gruppen"));
    EXPECT_FALSE(p1.contains("Kunden- / Projektdaten"));
    // The navigation list keeps no rights of the last page.
    for (int r = 0; r < PrnLbDlg->SgDat.RowCount(); ++r) {
        EXPECT_TRUE(PrnLbDlg->SgDat.Cells(3, r).isEmpty());
        EXPECT_TRUE(PrnLbDlg->SgDat.Cells(4, r).isEmpty());
    }
}
