// The print of the employee window: the dialog preset from the selected node, the master sheets
// of the chosen employees in the list's order (one continuing on the next page when it is long),
// and the cost-centre list with its head on every page.
#include "../absences/AbsenceSupport.h"
#include "core/print/PrnLbDialog.h"
#include "platform/ValueKind.h"
#include "support/TreeSupport.h"
#include "timerecording/employees/MabDatDialog.h"
#include "timerecording/employees/PrinterMabDialog.h"
#include <QtWidgets/QSpinBox>

namespace {

using K = TMabDatDlg;

// Fills a small firm and records what the preview would print, so that tests can ask for texts by
// page and position. A test either builds the print dialog directly with presets or reaches it
// through the window's print button, then clicks the preview button and reads the log. The data
// holds the edge cases: an empty department, a deactivated employee and one whose department does
// not exist.
class MabDruckTest : public AbsenceTest, protected PreviewLog {
protected:
    void SetUp() override
    {
        AbsenceTest::SetUp();
        // Amsler gets this rate through MAB_STSID below, and her sheet must show it as an hourly
        // amount.
        anderer("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (1, 'Ingenieur', 125.5)");
        abteilung(1, "Zimmerei");
        abteilung(2, "Bau");
        // No employee belongs here, so the name must be missing from the department combo.
        abteilung(3, "Leer");
        mitarbeiter(1, "Brunner Beat", 1, "B1");
        mitarbeiter(2, "Amsler Anna", 2, "A1");
        mitarbeiter(3, "Celik Cem", 2, "C1");
        mitarbeiter(4, "Dorn Dora", 1, "D1", false);
        // Department 99 is never created. This employee appears in the employee combo but gets no
        // page.
        mitarbeiter(5, "Ohne Abteilung", 99, "X1");
        // Only Amsler has filled fields. Her sheet must show the codes as words: MAB_ANRID 2 as
        // "Frau", MAB_ZVSID 2 as "verheiratet" and MAB_ZRFID 3 as "Stunden und Tageszeiten".
        anderer("UPDATE MABDATEN SET MAB_STSID = 1, MAB_ZRFID = 3, MAB_ANRID = 2, MAB_ZVSID = 2, MAB_EINTRITT = '2020-03-01', "
                "MAB_ANSTELLUNG = 'Bauführerin', MAB_PRIVPLZ = '8000', MAB_PRIVORT = 'Zürich', MAB_BANKIBAN = 'CH93 0076 2011' "
                "WHERE MAB_ID = 2");
        // Gives the numbers 100, 200, 300 and 400. The four rows are the count expected in the
        // caption of CB2.
        for (int i = 1; i <= 4; ++i)
            anderer("INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (?, ?, ?, ?)",
                    {i, QString::number(100 * i), QString("Stelle %1").arg(i), QString("Leiter %1").arg(i)});
    }

    TMabDatDlg* oeffne()
    {
        form->resize(1400, 900);
        form->show();
        QCoreApplication::processEvents();
        Men[6].MenRw = true;
        auto* d = haupt.open<TMabDatDlg>(6);
        // A window that did not open comes back as null, and the tests assert on it before they
        // click.
        if (!d) return nullptr;
        ShowForClicks(d);
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    // Kind and id must both match, since ids repeat across kinds: department 2 is Bau, employee 2
    // is Amsler. Returns null when no node fits.
    static QTreeWidgetItem* knoten(TMabDatDlg* d, int kind, int datum)
    {
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it)
            if (K::NodeKind(*it) == kind && K::NodeData(*it) == datum) return *it;
        return nullptr;
    }
    static void waehle(TMabDatDlg* d, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        // An item in a collapsed branch has no visible rectangle to click, so every ancestor is
        // expanded first.
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        ASSERT_TRUE(ClickNode(d->TV1, n));
    }
    // The dialog as the window's print button opens it with these presets.
    std::unique_ptr<TPrinterMabDlg> dialog(int typ, int icon, int id)
    {
        auto d = std::make_unique<TPrinterMabDlg>(form);
        // The presets go in before show(), because the tests read the boxes and combos straight
        // afterwards and nothing sets them later.
        d->AnzTyp = typ;
        d->AnzIcon = icon;
        d->AnzId = id;
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    static QStringList eintraege(QComboBox* cb)
    {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
        return l;
    }
    // Looks for the whole text, not a part of it, on page ab or later. Pages count from 1, so 0
    // means not found.
    static int seiteMit(const QString& text, int ab = 1)
    {
        for (const auto& t : pp().textLog())
            if (t.text == text && t.page >= ab) return t.page;
        return 0;
    }
};

// Each row of the table opens a new dialog, so no choice carries over from one case to the next.
TEST_F(MabDruckTest, ThePresetsFollowTheViewModeAndTheSelectedNode)
{
    // The flags come in pairs, ticked and then enabled: the first pair is for the sheets (CB0),
    // the second for the cost centres (CB2).
    struct Fall {
        const char* warum;
        int typ, icon, id;
        bool blaetter, blaetterFrei, kst, kstFrei;
        const char *abteilung, *ma;
        int listenLaenge;   // entries of the employee list, "Alle Mitarbeiter" included
    };
    // The usual length of 5 is "Alle Mitarbeiter" plus four active employees, with Dorn hidden.
    // Narrowed to Bau it is 3: the same first entry, Amsler and Celik.
    const Fall faelle[] = {
        {"root in mode 0: both parts", 0, K::KRoot, 0, true, true, true, true, "Alle Abteilungen", "Alle Mitarbeiter", 5},
        {"department folder: sheets only", 0, K::KAbteilungen, 0, true, true, false, true, "Alle Abteilungen", "Alle Mitarbeiter", 5},
        {"a department in mode 0 narrows the list to it", 0, K::KAbteilung, 2, true, true, false, true, "Bau", "Alle Mitarbeiter", 3},
        {"an employee's bank node chooses the employee", 0, K::KBank, 3, true, true, false, true, "Alle Abteilungen", "Celik Cem", 5},
        {"cost-centre folder in mode 0: only the list", 0, K::KKostenstellen, 0, false, true, true, true, "Alle Abteilungen", "Alle Mitarbeiter", 5},
        {"mode 1 presets the department without narrowing", 1, K::KAbteilung, 2, true, true, false, false, "Bau", "Alle Mitarbeiter", 5},
        {"mode 1 chooses the employee from the flextime node", 1, K::KGleitzeit, 3, true, true, false, false, "Alle Abteilungen", "Celik Cem", 5},
        {"mode 1 does not from the holiday node", 1, K::KFerien, 3, true, true, false, false, "Alle Abteilungen", "Alle Mitarbeiter", 5},
        {"mode 2: the cost centres only", 2, K::KKostenstellen, 0, false, false, true, true, "Alle Abteilungen", "Alle Mitarbeiter", 5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        auto d = dialog(f.typ, f.icon, f.id);
        EXPECT_EQ(d->windowTitle(), "Mitarbeiterdaten / Kostenstellen drucken");
        EXPECT_EQ(d->CB2->text(), "   Kostenstellen (4) drucken");
        EXPECT_EQ(d->CB0->isChecked(), f.blaetter);
        EXPECT_EQ(d->CB0->isEnabled(), f.blaetterFrei);
        EXPECT_EQ(d->CB2->isChecked(), f.kst);
        EXPECT_EQ(d->CB2->isEnabled(), f.kstFrei);
        EXPECT_EQ(d->CBGrp->currentText(), f.abteilung);
        EXPECT_EQ(d->CBMab->currentText(), f.ma);
        EXPECT_EQ(d->CBMab->count(), f.listenLaenge);
        // Departments with employees only; the employee combo only with the sheets, the
        // department combo only under "Alle Mitarbeiter".
        EXPECT_EQ(eintraege(d->CBGrp), (QStringList{"Alle Abteilungen", "Bau", "Zimmerei"}));
        EXPECT_EQ(d->CBMab->isEnabled(), f.blaetter);
        // With Celik chosen the index is above 0, so the department combo is locked although the
        // sheets are ticked.
        EXPECT_EQ(d->CBGrp->isEnabled(), f.blaetter && d->CBMab->currentIndex() == 0);
        EXPECT_EQ(d->SEKopien->value(), 1);
    }
}

TEST_F(MabDruckTest, ChosenEmployeesOnePerPageInTheListsOrder)
{
    auto d = dialog(0, K::KAbteilungen, 0);
    // Deactivated employees are hidden at first; the one without a department is listed but
    // has no sheet.
    EXPECT_EQ(eintraege(d->CBMab), (QStringList{"Alle Mitarbeiter", "Amsler Anna", "Brunner Beat", "Celik Cem", "Ohne Abteilung"}));
    QTest::mouseClick(d->CB4, Qt::LeftButton);
    EXPECT_TRUE(eintraege(d->CBMab).contains("Dorn Dora"));
    // The second click hides the deactivated employees again, so the print below must leave Dorn
    // out.
    QTest::mouseClick(d->CB4, Qt::LeftButton);
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(PrnPrevDlg->Titel, "Benutzer/Benutzergruppen");
    // Four employees are listed, and the one without a department drops out, which leaves three
    // sheets. The page numbers used below depend on this count.
    ASSERT_EQ(pp().totalPages(), 3);
    // By name, not grouped by department: Amsler (Bau), Brunner (Zimmerei), Celik (Bau).
    EXPECT_EQ(pageOf("Amsler Anna"), 1);
    EXPECT_EQ(pageOf("Brunner Beat"), 2);
    EXPECT_EQ(pageOf("Celik Cem"), 3);
    EXPECT_EQ(pageOf("Dorn Dora"), 0);
    EXPECT_EQ(pageOf("Ohne Abteilung"), 0);
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const QStringList t = pp().textsOnPage(s);
        EXPECT_EQ(t.count("Mitarbeiterstammdaten"), 1);
        // The total stands on the first page too, so it has to be known before the page texts are
        // final.
        EXPECT_TRUE(t.contains(QString("Seite %1/3").arg(s)));
        EXPECT_FALSE(t.contains("Kostenstellen-Nr.:"));
    }
    EXPECT_TRUE(pp().textsOnPage(1).contains("Abteilung: Bau"));
    EXPECT_TRUE(pp().textsOnPage(2).contains("Abteilung: Zimmerei"));

    // The fields of Amsler's sheet: label and value on one line.
    struct Feld { const char *label, *wert; };
    const Feld felder[] = {
        {"Eintrittsdatum:", "01.03.2020"},
        {"Status:", "aktiv"},
        {"Personal-Nr.:", "A1"},
        {"Angestellt als:", "Bauführerin"},
        {"Zeiterfassung Typ:", "Stunden und Tageszeiten"},
        {"Anrede:", "Frau"},
        {"PLZ / Ort:", "8000 Zürich"},
        {"Zivilstand:", "verheiratet"},
        {"IBAN:", "CH93 0076 2011"},
    };
    for (const Feld& f : felder) {
        SCOPED_TRACE(f.label);
        // The search is limited to page 1 because the other sheets can carry the same labels.
        const auto* l = find(QString::fromUtf8(f.label), 1);
        const auto* w = find(QString::fromUtf8(f.wert), 1);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(w, nullptr);
        // Labels start 650 units from the left margin and values 1000, and equal tops put each
        // pair on one line.
        EXPECT_EQ(l->rect.left(), RandLinks + 650);
        EXPECT_EQ(w->rect.left(), RandLinks + 1000);
        EXPECT_EQ(l->rect.top(), w->rect.top());
    }
    // The expected text comes from the same formatter, so this checks the rate of 125.5 and its
    // place on the sheet, not the currency format itself.
    EXPECT_NE(find(ValueKind::currencyText(Decimal::parse("125.5"), 2) + " / Std.", 1), nullptr);
    EXPECT_EQ(find("Beschäftigung:"), nullptr);   // no employment periods
    // The name stands on the line of the first section's title.
    ASSERT_NE(find("Anstellungsdaten", 1), nullptr);
    EXPECT_EQ(find("Amsler Anna", 1)->rect.top(), find("Anstellungsdaten", 1)->rect.top());
}

TEST_F(MabDruckTest, ALongMasterSheetGoesOnOnTheNextPage)
{
    // Forty employment periods: more than one page holds.
    for (int i = 0; i < 40; ++i)
        anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (?, 2, ?, ?, ?)",
                {i + 1, i % 2 ? 50 : 100, QDate(1980 + i, 1, 1), QDate(1980 + i, 12, 31)});
    // Preset with Amsler's id, so the print holds one sheet and a second page can only be its
    // continuation.
    auto d = dialog(0, K::KMitarbeiter, 2);
    EXPECT_EQ(d->CBMab->currentText(), "Amsler Anna");
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);

    ASSERT_EQ(pp().totalPages(), 2);
    // Even i gives 100 % and odd i 50 %. So i = 0 is 100 % in 1980 and i = 39 is 50 % in 2019, the
    // first and the last period.
    const auto* erste = find("100 % vom 01.01.1980 bis 31.12.1980");
    const auto* letzte = find("50 % vom 01.01.2019 bis 31.12.2019");
    ASSERT_NE(erste, nullptr);
    ASSERT_NE(letzte, nullptr);
    EXPECT_EQ(erste->page, 1);
    EXPECT_EQ(find("Beschäftigung:")->page, 1);
    EXPECT_EQ(find("Beschäftigung:")->rect.top(), erste->rect.top());
    // Page 2 carries the letterhead and the employee's name, then the rest of the sheet.
    const QStringList p2 = pp().textsOnPage(2);
    EXPECT_TRUE(p2.contains("Mitarbeiterstammdaten"));
    EXPECT_TRUE(p2.contains("Amsler Anna"));
    EXPECT_TRUE(p2.contains("Bankdaten"));
    EXPECT_TRUE(p2.contains("IBAN:"));
    EXPECT_TRUE(p2.contains("Seite 2/2"));
    // The first period is on page 1 and the last on page 2, so the break falls inside the list of
    // periods.
    EXPECT_EQ(letzte->page, 2);
    // Nothing is drawn into the footer's room.
    for (const auto& t : pp().textLog())
        if (!t.text.startsWith("Seite") && !t.text.startsWith("Druckdatum") && !t.text.contains(VerNr))
            EXPECT_LT(t.rect.top(), RandUnten - 100) << t.text.toStdString();
}

TEST_F(MabDruckTest, FromTheCostCentreFolderOnlyTheListWithItsHeadOnEveryPage)
{
    // Adds 56 rows to the four from SetUp, enough for a second page. They have no head of the cost
    // centre, so the empty value is covered too.
    for (int i = 5; i <= 60; ++i)
        anderer("INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (?, ?, ?, ?)",
                {i, QString("K%1").arg(i, 3, 10, QChar('0')), QString("Stelle %1").arg(i), QString()});
    TMabDatDlg* w = oeffne();
    ASSERT_NE(w, nullptr);
    waehle(w, knoten(w, K::KKostenstellen, 0));
    // The dialog is modal, so its state is checked and the preview clicked in the callback, while
    // it is open.
    DriveModalDialog<TPrinterMabDlg>(w->BtnDrucken, [](TPrinterMabDlg& d) {
        EXPECT_EQ(d.AnzTyp, 0);
        EXPECT_EQ(d.AnzIcon, int(K::KKostenstellen));
        EXPECT_FALSE(d.CB0->isChecked());
        EXPECT_TRUE(d.CB2->isChecked());
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    const int seiten = pp().totalPages();
    // With a single page the loop below would prove nothing about a repeated head.
    ASSERT_GE(seiten, 2);
    EXPECT_EQ(pageOf("Mitarbeiterstammdaten"), 0);
    for (int s = 1; s <= seiten; ++s) {
        SCOPED_TRACE(s);
        const QStringList t = pp().textsOnPage(s);
        EXPECT_TRUE(t.contains("Definitionen \"Kostenstellen\""));
        EXPECT_TRUE(t.contains("Kostenstellen-Nr.:"));
        EXPECT_TRUE(t.contains("Kostenstellenleiter:"));
    }
    // In the order of the number as text; each row on one line.
    EXPECT_EQ(pageOf("100"), 1);
    // Digits sort before letters, so 100 to 400 come first and K060 last. The padding to three
    // digits keeps text order equal to number order; without it K10 would stand before K5.
    EXPECT_EQ(seiteMit("K060"), seiten);
    const auto* nr = find("300");
    const auto* name = find("Stelle 3");
    ASSERT_TRUE(nr && name);
    EXPECT_EQ(nr->rect.top(), name->rect.top());
    EXPECT_EQ(name->rect.left(), RandLinks + 400);
    // The number is centred in its column, 150 units from the margin, with 2 units allowed for
    // rounding. The name is aligned left at 400.
    EXPECT_NEAR(nr->rect.center().x(), RandLinks + 150, 2);
    // These are the fourth and fifth rows. Comparing tops shows their order only because both
    // stand on the same page.
    EXPECT_LT(find("400")->rect.top(), find("K005")->rect.top());
}

// Starts from an employee's node and ticks the cost centres by hand, so one print job has to hold
// both parts.
TEST_F(MabDruckTest, SheetsAndListTogetherFromTheRootOfTheWindow)
{
    TMabDatDlg* w = oeffne();
    ASSERT_NE(w, nullptr);
    waehle(w, knoten(w, K::KMitarbeiter, 3));
    DriveModalDialog<TPrinterMabDlg>(w->BtnDrucken, [](TPrinterMabDlg& d) {
        EXPECT_EQ(d.AnzIcon, int(K::KMitarbeiter));
        // The id comes from the clicked node, and the dialog turns it into the chosen name.
        EXPECT_EQ(d.AnzId, 3);
        EXPECT_EQ(d.CBMab->currentText(), "Celik Cem");
        EXPECT_FALSE(d.CBGrp->isEnabled());
        d.CB2->setChecked(true);
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    // One sheet, then the cost centres on a page of their own.
    ASSERT_EQ(pp().totalPages(), 2);
    EXPECT_EQ(pageOf("Celik Cem"), 1);
    // Four cost centres fit on one page, so one sheet and one list page make the total of two.
    EXPECT_EQ(pageOf("Kostenstellen-Nr.:"), 2);
    EXPECT_EQ(pageOf("Amsler Anna"), 0);
}

} // namespace

#include "FirmFiller.h"
#include "timerecording/employees/FerSetDialog.h"
#include "timerecording/employees/GlzSetDialog.h"
#include <QtGui/QPainter>

namespace {

// Pictures on firm-scale data (200 staff, ten years of weeks) for a look by eye: run under Xvfb
// with ZELTO_SHOT set to a folder (skipped otherwise). The print dialog opened from an employee
// in the window, the first pages of the master sheet and of the cost-centre list, and both
// start-balance dialogs of this year.
TEST_F(MabDruckTest, ScreenshotsOnFirmScaleData)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT");
    // Skips before the first DELETE, so a normal run does none of the costly filling.
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    // Clears the small firm so that the filler's staff stand alone. KSTDATEN keeps its four rows,
    // which is why the loop below starts at id 5.
    anderer("DELETE FROM ANSDATEN");
    anderer("DELETE FROM MABDATEN");
    anderer("DELETE FROM GRPDATEN");
    anderer("DELETE FROM STSDATEN");
    firm::FirmFiller(tdb->path()).fill(firm::Staff | firm::Weeks);
    for (int i = 5; i <= 80; ++i)
        anderer("INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (?, ?, ?, ?)",
                {i, QString::number(1000 + 10 * i), QString("Kostenstelle %1").arg(i), QString("Leiter %1").arg(i)});
    dm->IBQSys.open();
    DBZef->CheckZeitErfassTabellen(false, true);
    // The filler chooses the ids, so the first employee is looked up. The week tables are keyed by
    // the personnel number, hence the second query.
    const int mabId = int(wert("SELECT FIRST 1 MAB_ID FROM MABDATEN ORDER BY MAB_ID").toInt());
    const QString perNr = wert("SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = ?", {mabId}).toString();
    anderer("UPDATE MABDATEN SET MAB_BERUF = 'Bauingenieurin', MAB_PRIVSTRASSE = 'Seestrasse 12', MAB_PRIVPLZ = '8002', "
            "MAB_PRIVORT = 'Zürich', MAB_ZVSID = 2, MAB_ZRFID = 3, MAB_NATION = 'CH', MAB_BANK = 'Zürcher Kantonalbank', "
            "MAB_BANKIBAN = 'CH93 0076 2011' WHERE MAB_ID = ?", {mabId});

    // oeffne asks for 1400 x 900, but a widget is never resized below its minimum, so the window
    // comes out at 1560 x 960.
    form->setMinimumSize(1560, 960);
    TMabDatDlg* w = oeffne();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* n = knoten(w, K::KMitarbeiter, mabId);
    waehle(w, n);
    // Ten rounds of 20 ms give layout and painting about 200 ms to settle before a picture is
    // taken.
    auto warte = [] {
        for (int k = 0; k < 10; ++k) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    };
    // At the scale of 0.5 the image of 1050 x 1485 pixels covers 2100 x 2970 page units. Change
    // size and scale together, or the page is cut off or leaves an empty edge.
    auto seite = [](int s, const QString& datei) {
        QImage bild(1050, 1485, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        PreviewLog::pp().renderPage(maler, s, 0.5);
        maler.end();
        EXPECT_TRUE(bild.save(datei));
    };
    PreviewLog::pp().setPrintableAreaOverride(std::nullopt);
    DriveModalDialog<TPrinterMabDlg>(w->BtnDrucken, [&](TPrinterMabDlg& d) {
        warte();
        EXPECT_TRUE(form->grab().save(ordner + "/mab-druckdialog-fenster.png"));
        EXPECT_TRUE(d.grab().save(ordner + "/mab-druckdialog.png"));
        d.CB2->setChecked(true);
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    ASSERT_GE(PreviewLog::pp().totalPages(), 2);
    seite(1, ordner + "/mab-stammblatt.png");
    // Page 2 is the cost-centre list only as long as the master sheet fits on page 1.
    seite(2, ordner + "/mab-kostenstellen.png");

    const int jahr = QDate::currentDate().year();
    // The table names use the last two digits of the year: in 2026 these are 25 and 26, for
    // Z25DATEN and Z26DATEN.
    const QString vor = QString::number((jahr - 1) % 100), dies = QString::number(jahr % 100);
    // Week 53 holds the end of last year and week 1 the start of this one. Flextime matches at
    // 12.75, and a holiday start of 200 less the rest of 40 leaves 160 for the year.
    anderer("UPDATE Z" + vor + "DATEN SET ZEF_FERNEU = 40, ZEF_GLAZNEU = 12.75 WHERE ZEF_PERNR = ? AND ZEF_KW = 53", {perNr});
    anderer("UPDATE Z" + dies + "DATEN SET ZEF_FERALT = 200, ZEF_GLAZALT = 12.75 WHERE ZEF_PERNR = ? AND ZEF_KW = 1", {perNr});
    auto bild = [&](const QString& datei) {
        // The file name is captured by copy, because the parameter is gone by the time the
        // returned function runs.
        return [&, datei](QDialog& dlg) {
            dlg.show();
            warte();
            EXPECT_TRUE(dlg.grab().save(datei));
            // The hook stands in for the modal run. Rejected counts as a cancelled dialog, so both
            // calls below must return false.
            return int(QDialog::Rejected);
        };
    };
    MsgBox::queueAnswer(MsgBox::mrYes);
    TMainForm::ExecModal = bild(ordner + "/glzset.png");
    EXPECT_FALSE(StartwertSetzen(w, SaldoSetStore::Art::Gleitzeit, perNr, jahr));
    // Queued again because the first call has used up its answer.
    MsgBox::queueAnswer(MsgBox::mrYes);
    TMainForm::ExecModal = bild(ordner + "/ferset.png");
    EXPECT_FALSE(StartwertSetzen(w, SaldoSetStore::Art::Ferien, perNr, jahr));
}

} // namespace
