/*
 * Prints the definition lists through the modal print dialog and reads the result back from the
 * preview. Each test opens the definitions window, selects a tree node, and then works the dialog
 * from a callback that ends by clicking the preview button. The selected node decides which list
 * boxes come up ticked, so selecting has to precede printing. Texts, page numbers and the page
 * total are checked once the dialog has returned.
 */
#include "DefSupport.h"
#include "core/definitions/PrinterDefDialog.h"
#include "support/PrintSupport.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <optional>

namespace {

class DefDruckTest : public DefTest, protected PreviewLog {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        // Created only after the base fixture is ready, and released in TearDown before the base
        // takes its objects down; the optional makes that order possible.
        druck.emplace();
        // The Swiss German locale supplies the ’ between thousands: the rate 1250.5 is expected in
        // print as 1’250.50.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
    }
    void TearDown() override
    {
        // Puts the plain exec() back, so that a replaced modal hook does not reach the next test.
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        druck.reset();
        DefTest::TearDown();
    }
    // "Ausdruck von Listen" in the window; the dialog is driven by `drive`.
    void drucken(TDefDatDlg* d, const std::function<void(TPrinterDefDlg&)>& drive) { DriveModalDialog(d->BtnDrucken, drive); }
    std::optional<PrintForTests> druck;
};

} // namespace

TEST_F(DefDruckTest, FromAGroupEveryListIsPrintedOnPagesOfItsOwn)
{
    addRate(1, "Ingenieur", "1250.5");
    sql("INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Beratung', 180)");
    sql("INSERT INTO APPDATEN (APP_ID, APP_BEZEICHNUNG) VALUES (9, 'Montage')");
    // Both projects carry order type 9 and PRO_ZAMID 5, which is where the "(2)" on pages 3 and 5
    // comes from.
    sql("INSERT INTO PRODATEN (PRO_ID, PRO_APPID, PRO_ZAMID) VALUES (1, 9, 5)");
    sql("INSERT INTO PRODATEN (PRO_ID, PRO_APPID, PRO_ZAMID) VALUES (2, 9, 5)");
    TDefDatDlg* d = open();
    // Code 3 is a group node and ticks all five boxes; code 31 in the next test ticks just one.
    select(d, 3);
    drucken(d, [](TPrinterDefDlg& p) {
        EXPECT_EQ(p.windowTitle(), " Listen der Definitionsdaten drucken");
        for (QCheckBox* c : {p.CBIntern, p.CBExtern, p.CBAuftragsarten, p.CBPreisstellung, p.CBZahlungsarten})
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        p.BtnVorschau->click();
    });
    EXPECT_EQ(PrnPrevDlg->Titel, "Definitionsdaten");
    struct Erwartet { const char* text; int seite; };
    const Erwartet e[] = {
        {"Definitionen \"Interne Stundensätze\"", 1},
        {"Ingenieur", 1},
        {"1’250.50", 1},                       // exact, with the local thousands separator
        {"Definitionen \"Externe Stundensätze\"", 2},
        {"180.00", 2},
        {"Definitionen \"Auftragsarten\"", 3},
        {"Montage", 3},
        {"(2)", 3},
        {"Definitionen \"Preisstellung\"", 4},
        {"Festpreis", 4},
        {"Definitionen \"Zahlungsarten\"", 5},
        {"Nach Bestellung", 5},                // used by no project
    };
    for (const Erwartet& x : e) {
        SCOPED_TRACE(x.text);
        EXPECT_EQ(pageOf(QString::fromUtf8(x.text)), x.seite);
    }
    EXPECT_EQ(pp().totalPages(), 5);
    const QStringList zahlungsarten = pp().textsOnPage(5);
    EXPECT_TRUE(zahlungsarten.contains("(0)"));
    EXPECT_TRUE(zahlungsarten.contains("(2)"));
    const PrintPreview::DrawnText* kopf = find("Bezeichnung");
    ASSERT_NE(kopf, nullptr);
    EXPECT_EQ(kopf->rect.top(), 695);
}

TEST_F(DefDruckTest, FromOneListOnlyThatListStartingOnTheFirstPage)
{
    TDefDatDlg* d = open();
    select(d, 31);
    drucken(d, [](TPrinterDefDlg& p) {
        EXPECT_TRUE(p.CBZahlungsarten->isChecked());
        for (QCheckBox* c : {p.CBIntern, p.CBExtern, p.CBAuftragsarten, p.CBPreisstellung}) EXPECT_FALSE(c->isChecked());
        p.BtnVorschau->click();
    });
    // The list that stood on page 5 above is now on page 1 of 1, so unticked lists leave no empty
    // pages behind.
    EXPECT_EQ(pp().totalPages(), 1);
    EXPECT_EQ(pageOf("Definitionen \"Zahlungsarten\""), 1);
    EXPECT_EQ(pageOf("Nach Aufwand"), 1);
}
