// The invoice and reminder print dialogs and the data of a drawing: the fields read from the database, the
// reminder levels offered, the reminder date stamped when printed or previewed, the VAT rate stored, the
// internal copy with copies, a template with errors asked about first, and another workstation changing,
// paying or deleting the entry meanwhile.
#include "RecPrintSupport.h"
#include "accounting/layout/PrinterManDialog.h"
#include "accounting/layout/PrinterRecDialog.h"
#include "accounting/layout/RecDruckStore.h"
#include "core/messages/MessAlgText.h"
#include "platform/ValueKind.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

// Compared word for word with the message shown, so a change of the wording in the dialog has to
// be made here too.
const QString kGeloescht = "Die Rechnung wurde zwischenzeitlich von einem andern Benutzer gelöscht.";

// Adds what a user does at a dialog: open it for entry 1 and type into a field. The tests prepare
// the row through dm->IB1 while no dialog is open, and change it through db while one is open; db
// plays the other workstation.
class RecDialogTest : public RecPrintTest {
protected:
    // D needs the public fields ZapId and RecNr. Both are set before show, because the dialog
    // reads its entry while it opens. show returns at once, where a modal exec would block the
    // test before its first click. The caller owns the dialog, and assigning a new one destroys
    // the old.
    template <class D>
    std::unique_ptr<D> oeffne()
    {
        auto d = std::make_unique<D>(nullptr);
        d->ZapId = 1;
        d->RecNr = "24001-01";
        d->show();
        return d;
    }
    // Selecting first makes the typed text replace the old one: without it, typing "8" at the end
    // of "7.70" would give "7.708". Key clicks also pass through the field's own input handling,
    // which setText would skip.
    void satz(QLineEdit* ed, const QString& text)
    {
        ed->selectAll();
        QTest::keyClicks(ed, text);
    }
    QString pdf(const QString& n) { return o.tmp.filePath(n); }
    // Formatted by the store's own function, so the expected text follows the format used in the
    // drawing.
    QString heute() const { return RecDruckStore::Datum(QDate::currentDate()); }
};

TEST_F(RecDialogTest, TheStoreReadsTheFieldsOfTheInvoice)
{
    // Set before loading: customer number 100 with this prefix is expected as "K100".
    KnrNrVorangestellt = "K";
    RecDaten d = RecDruckStore(dm->IB1).Laden(1);
    ASSERT_TRUE(d.Kopf.Vorhanden);
    EXPECT_EQ(d.Kopf.Vorlage, "Test.vrl");
    EXPECT_EQ(d.Kopf.MwStSatz.toString(2), "7.70");
    EXPECT_TRUE(d.Kopf.AnzPos);
    EXPECT_EQ(d.Kopf.Zahlungsziel, "30");
    // The customer's name must come from the address row ("Gemeinde Muri bei Bern") and not from
    // the customer row, which says only "Gemeinde Muri". Postcode and town are joined into one
    // field. The cost ceiling is stored as 80000, and Decimal(8000000, 2) is the same amount with
    // two decimals.
    const QHash<QString, QString> erwartet = {
        {"*Kunde Firma", "Gemeinde Muri bei Bern"},
        {"*Kunde Firmenzusatz", "Bauverwaltung"},
        {"*Kunde Bearbeiter", "Brunner Daniel"},
        {"*Kunde Abteilung", "Hochbau"},
        {"*Kunde PLZ/Ort", "3074 Muri b. Bern"},
        {"*Kunde Tel", "031 950 54 11"},
        {"*Kunde Kundennummer", "K100"},
        {"*Projekt Kundennummer", "K100"},
        {"*Verrechner Firma", "Muster Ingenieure AG"},
        {"*Verrechner Firmenzusatz", "Muster Ingenieure AG"},
        {"*Verrechner Bearbeiter", "Keller Anna"},
        {"*Verrechner Abteilung", "Planung"},
        {"*Verrechner Bearbeiter Telefon", "031 555 10 01"},
        {"*Verrechner Bearbeiter Fax", "031 555 10 09"},
        {"*Verrechner E-Mail", "info@muster.example"},
        {"*Verrechner Bankbezeichnung", "Berner Kantonalbank"},
        {"*Verrechner Strasse", ""},
        {"*Projekt Auftragsnummer", "24001"},
        {"*Projekt Auftragslangtext", "Sanierung Schulhaus"},
        {"*Projekt Auftragsdatum", "15.03.2024"},
        {"*Projekt Kostendach", ValueKind::currencyText(Decimal(8000000, 2), 2, MFormat)},
    };
    for (auto it = erwartet.begin(); it != erwartet.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The default "(fehlt)" tells a missing key from an empty value: "*Verrechner Strasse" has
        // to be there with an empty text.
        EXPECT_EQ(d.Kopf.Felder.value(it.key(), "(fehlt)"), it.value());
    }
    // Positions by their order number, not by key.
    ASSERT_EQ(d.Positionen.size(), 2u);
    // Row 10 was inserted after row 11 but has REC_POS 1, so it comes first.
    EXPECT_EQ(d.Positionen[0].RecId, 10);
    EXPECT_EQ(d.Positionen[1].Betrag.toString(2), "1500.00");

    // Without contact person and responsible employee their fields are empty.
    testdb::ausfuehren(dm->IB1, "UPDATE PRODATEN SET PRO_RECKOPID = NULL, PRO_MABID = NULL WHERE PRO_ID = 1");
    // The two empty references must not cost the invoice its fields: the keys stay in the table,
    // with empty texts.
    d = RecDruckStore(dm->IB1).Laden(1);
    for (const char* f : {"*Kunde Bearbeiter", "*Verrechner Bearbeiter", "*Verrechner Abteilung", "*Verrechner Bearbeiter Telefon"})
        EXPECT_EQ(d.Kopf.Felder.value(f, "(fehlt)"), "") << f;
    // An id without a row gives a result marked as not found.
    EXPECT_FALSE(RecDruckStore(dm->IB1).Laden(99).Kopf.Vorhanden);
}

TEST_F(RecDialogTest, TheReminderLevelAfterTheLastOnePrintedIsOffered)
{
    // The pointer to member lets the table name the expected button before a dialog exists; each
    // pass applies it to its own dialog.
    struct Fall { const char* m1; const char* m2; QRadioButton* TPrinterManDlg::*gewaehlt; bool rb2, rb3; const char* warum; };
    const Fall faelle[] = {
        {nullptr, nullptr, &TPrinterManDlg::RB1, false, false, "no reminder yet: only the first"},
        {"2025-05-02", nullptr, &TPrinterManDlg::RB2, true, false, "after the first: the second"},
        {"2025-05-02", "2025-06-02", &TPrinterManDlg::RB3, true, true, "after the second: the third"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        // A null entry of the table is written as NULL, so each case sets both dates itself and
        // does not depend on the one before.
        testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_M1DATUM = ?, ZAP_M2DATUM = ? WHERE ZAP_ID = 1",
                           {f.m1 ? zdb::Value(QDate::fromString(f.m1, Qt::ISODate)) : zdb::Value(),
                            f.m2 ? zdb::Value(QDate::fromString(f.m2, Qt::ISODate)) : zdb::Value()});
        auto d = oeffne<TPrinterManDlg>();
        EXPECT_EQ(d->windowTitle(), "Mahnung drucken");
        EXPECT_TRUE(((*d).*(f.gewaehlt))->isChecked());
        // Levels already reached stay open for a repeat print, while a level is locked until the
        // one before it has a date. With only the first date set, levels 1 and 2 can be chosen and
        // 3 cannot.
        EXPECT_TRUE(d->RB1->isEnabled());
        EXPECT_EQ(d->RB2->isEnabled(), f.rb2);
        EXPECT_EQ(d->RB3->isEnabled(), f.rb3);
        EXPECT_EQ(d->SEKopien->value(), 1);
        EXPECT_FALSE(d->CBKop->isChecked());
        EXPECT_EQ(d->EdMwStSatz->text(), "7.70");
    }
}

TEST_F(RecDialogTest, AReminderPreviewedOrPrintedStampsItsDate)
{
    const QDate erste(2025, 5, 2);
    // With only the first date stored, the dialog opens on level 2.
    testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_M1DATUM = ? WHERE ZAP_ID = 1", {erste});

    // The preview of level 2 shows today's date and stores it: a preview saved as PDF and sent
    // by e-mail went out as much as a print.
    auto d = oeffne<TPrinterManDlg>();
    ASSERT_TRUE(d->RB2->isChecked());
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(PrnPrevDlg->Titel, "Kundenrechnung");
    EXPECT_NE(finde("2. Mahnung zu Rechnung 24001-01"), nullptr);
    EXPECT_NE(finde(heute()), nullptr);
    EXPECT_NE(finde("Zahlbar innert 10 Tagen."), nullptr);
    EXPECT_EQ(testdb::wert(*db, "SELECT ZAP_M2DATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate::currentDate());
    PrnPrevDlg->done(QDialog::Accepted);

    // Opened again, the dialog offers the next level.
    d = oeffne<TPrinterManDlg>();
    EXPECT_TRUE(d->RB3->isChecked());
    EXPECT_TRUE(d->RB3->isEnabled());
    // The dialog is destroyed before its row is changed back, and clearing the second date makes
    // the next one open on level 2 again.
    d.reset();
    testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_M2DATUM = NULL WHERE ZAP_ID = 1");

    // Printed, it gets the date.
    PrinterSystem::printer().setOutputFileName(pdf("mahnung2.pdf"));
    d = oeffne<TPrinterManDlg>();
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shownTexts().filter("Drucker").isEmpty()) << MsgBox::shownTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(pdf("mahnung2.pdf")).size() > 0);
    EXPECT_EQ(zap("ZAP_M2DATUM").toDate(), QDate::currentDate());
    EXPECT_EQ(zap("ZAP_M1DATUM").toDate(), erste);

    // The first reminder printed again keeps its first date, and shows it.
    d = oeffne<TPrinterManDlg>();
    EXPECT_TRUE(d->RB3->isChecked());
    // A radio button reacts only on its circle and label, so a click in the middle of a wide one
    // could miss. That is why the position is given.
    QTest::mouseClick(d->RB1, Qt::LeftButton, {}, QPoint(8, d->RB1->height() / 2));   // on its circle
    ASSERT_TRUE(d->RB1->isChecked());
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_NE(finde("1. Mahnung zu Rechnung 24001-01"), nullptr);
    EXPECT_NE(finde("02.05.2025"), nullptr);
    EXPECT_EQ(zap("ZAP_M1DATUM").toDate(), erste);
    // Level 3 was preselected when the dialog opened, but the level chosen at the click counts, so
    // the third date stays empty.
    EXPECT_TRUE(zap("ZAP_M3DATUM").isNull());
}

TEST_F(RecDialogTest, TheRateIsStoredWhenChangedAndCancelStoresNothing)
{
    auto d = oeffne<TPrinterRecDlg>();
    EXPECT_EQ(d->windowTitle(), "Rechnung drucken");
    satz(d->EdMwStSatz, "8.00");
    QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);
    EXPECT_EQ(zap("ZAP_MWSTSATZ").toDecimal(2).toString(2), "7.70");

    d = oeffne<TPrinterRecDlg>();
    // Typed without decimals, the rate is stored and drawn with two. The positions add up to 2800
    // + 1500 = 4300, which gives the tax amount checked below.
    satz(d->EdMwStSatz, "8");
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(zap("ZAP_MWSTSATZ").toDecimal(2).toString(2), "8.00");
    EXPECT_NE(finde("MwSt. 8.00 %"), nullptr);
    // 4300 at 8 %: 344.00.
    EXPECT_NE(finde(ValueKind::currencyText(Decimal(34400, 2), 2, MFormat)), nullptr);
    PrnPrevDlg->done(QDialog::Accepted);

    // A rate that is no number is refused where it is typed; nothing is drawn or stored.
    d = oeffne<TPrinterRecDlg>();
    satz(d->EdMwStSatz, "acht");
    // Clears the earlier messages, so that the count of one belongs to this click alone.
    MsgBox::clearShown();
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    // The dialog stays open so that the value can be corrected; the 8.00 in the row is still that
    // of the preview before.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(zap("ZAP_MWSTSATZ").toDecimal(2).toString(2), "8.00");
}

TEST_F(RecDialogTest, TwoCopiesOfTheInvoiceWithItsInternalCopy)
{
    PrinterSystem::printer().setOutputFileName(pdf("kopie.pdf"));
    auto d = oeffne<TPrinterRecDlg>();
    d->SEKopien->setValue(2);
    QTest::mouseClick(d->CBKop, Qt::LeftButton);
    ASSERT_TRUE(d->CBKop->isChecked());
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    // The number of copies is handed to the printer and does not multiply the pages drawn: the two
    // finished pages are the invoice and its internal copy.
    EXPECT_EQ(PrinterSystem::printer().copyCount(), 2);
    EXPECT_EQ(pp().finishedPages(), 2);
    EXPECT_NE(finde("Rechnung 24001-01", 1), nullptr);
    EXPECT_NE(finde("Rechnung 24001-01 (KOPIE)", 2), nullptr);
    // The internal copy starts its own page numbering, so the second sheet says page 1 again.
    EXPECT_NE(finde("Seite 1", 2), nullptr);
    EXPECT_FALSE(pp().directPrint());
}

TEST_F(RecDialogTest, ATemplateWithErrorsIsAskedAboutBeforePrinting)
{
    // The template names an image that is not in its folder, which is enough to raise the
    // question.
    vorlagen::schreibe(o.datei("Test.vr2"), {"4,2", "0,1,Logo fehlt.bmp", "3,1,100"});
    testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_M1DATUM = NULL WHERE ZAP_ID = 1");
    PrinterSystem::printer().setOutputFileName(pdf("nein.pdf"));
    auto d = oeffne<TPrinterManDlg>();
    // Queued before the click, because the question comes up and is answered while the click is
    // being handled.
    MsgBox::queueAnswer(MsgBox::mrNo);
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Confirmation);
    EXPECT_TRUE(MsgBox::shown()[0].text.contains("Logo fehlt.bmp"));
    EXPECT_TRUE(MsgBox::shown()[0].text.endsWith("Trotzdem drucken?"));
    // After No there is no file and no date, so the date may be stamped only once the question has
    // been answered with Yes.
    EXPECT_FALSE(QFileInfo::exists(pdf("nein.pdf")));
    EXPECT_TRUE(zap("ZAP_M1DATUM").isNull());
    EXPECT_TRUE(d->isVisible());

    MsgBox::queueAnswer(MsgBox::mrYes);
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(pdf("nein.pdf")));
    EXPECT_EQ(zap("ZAP_M1DATUM").toDate(), QDate::currentDate());
    EXPECT_NE(finde("Gemeinde Muri bei Bern"), nullptr);   // the rest of the template is there
}

TEST_F(RecDialogTest, AnotherWorkstationChangedTheRateMeanwhile)
{
    auto d = oeffne<TPrinterRecDlg>();
    // Changed after the dialog has read 7.70, so the row no longer holds the rate the user saw.
    testdb::ausfuehren(*db, "UPDATE ZAPDATEN SET ZAP_MWSTSATZ = 8.1 WHERE ZAP_ID = 1");
    satz(d->EdMwStSatz, "8.00");
    MsgBox::clearShown();
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    // The refused click leaves the other workstation's 8.10 in place.
    EXPECT_EQ(zap("ZAP_MWSTSATZ").toDecimal(2).toString(2), "8.10");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->EdMwStSatz->text(), "8.00");   // the user's value stays
    // A second click writes it knowingly.
    QTest::mouseClick(d->BtnVorschau, Qt::LeftButton);
    // After the warning the dialog must take 8.10 as known; if it went on comparing with 7.70,
    // this click would be refused as well.
    EXPECT_EQ(zap("ZAP_MWSTSATZ").toDecimal(2).toString(2), "8.00");
    PrnPrevDlg->done(QDialog::Accepted);
}

TEST_F(RecDialogTest, AnotherWorkstationDeletedTheInvoiceOrStampedTheReminderMeanwhile)
{
    // Stamped meanwhile: the first date stays.
    auto d = oeffne<TPrinterManDlg>();
    // The dialog opened while this date was still empty. Stamping must therefore go by the row at
    // the moment of printing, or today's date would replace the other workstation's.
    testdb::ausfuehren(*db, "UPDATE ZAPDATEN SET ZAP_M1DATUM = '2025-01-10' WHERE ZAP_ID = 1");
    PrinterSystem::printer().setOutputFileName(pdf("m1.pdf"));
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(zap("ZAP_M1DATUM").toDate(), QDate(2025, 1, 10));
    EXPECT_NE(finde("10.01.2025"), nullptr);   // read fresh when printed

    // Deleted meanwhile: said so; nothing is printed, nothing written.
    d = oeffne<TPrinterManDlg>();
    testdb::ausfuehren(*db, "DELETE FROM ZAPDATEN WHERE ZAP_ID = 1");
    PrinterSystem::printer().setOutputFileName(pdf("weg.pdf"));
    MsgBox::clearShown();
    QTest::mouseClick(d->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{kGeloescht});
    EXPECT_FALSE(QFileInfo::exists(pdf("weg.pdf")));
    // With the entry gone there is nothing left to correct, so the dialog closes, unlike after a
    // changed rate.
    EXPECT_FALSE(d->isVisible());
    // Stamping the date must not bring the deleted row back.
    EXPECT_EQ(testdb::anzahl(*db, "SELECT COUNT(*) FROM ZAPDATEN"), 0);
}

TEST_F(RecDialogTest, AnInvoicePaidOnAnotherWorkstationGetsNoReminder)
{
    // Both buttons have to make the same check, since a preview stamps the date just as a print
    // does.
    for (const bool vorschau : {false, true}) {
        SCOPED_TRACE(vorschau ? "Vorschau" : "Drucken");
        // Takes back the payment of the pass before, so that both passes start with an unpaid
        // entry.
        testdb::ausfuehren(dm->IB1, "UPDATE ZAPDATEN SET ZAP_ZDATUM = NULL, ZAP_M1DATUM = NULL WHERE ZAP_ID = 1");
        auto d = oeffne<TPrinterManDlg>();
        ASSERT_TRUE(d->RB1->isChecked());
        // The second workstation enters the payment while the dialog is open.
        testdb::ausfuehren(*db, "UPDATE ZAPDATEN SET ZAP_ZDATUM = '2025-04-22' WHERE ZAP_ID = 1");
        PrinterSystem::printer().setOutputFileName(pdf("bezahlt.pdf"));
        MsgBox::clearShown();
        QTest::mouseClick(vorschau ? d->BtnVorschau : d->BtnDrucken, Qt::LeftButton);
        EXPECT_EQ(MsgBox::shownTexts(),
                  QStringList{"Die Rechnung 24001-01 wurde am 22.04.2025 bezahlt. Es wird keine Mahnung gedruckt."});
        EXPECT_EQ(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
        // A paid invoice closes the reminder dialog, with no file, no drawing and no date left
        // behind.
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(QFileInfo::exists(pdf("bezahlt.pdf")));
        EXPECT_EQ(finde("1. Mahnung zu Rechnung 24001-01"), nullptr);
        EXPECT_TRUE(testdb::wert(*db, "SELECT ZAP_M1DATUM FROM ZAPDATEN WHERE ZAP_ID = 1").isNull());
    }
    // The invoice itself still prints.
    auto r = oeffne<TPrinterRecDlg>();
    // The payment of the last pass is still stored, so this shows that the refusal applies to
    // reminders and not to the invoice.
    QTest::mouseClick(r->BtnVorschau, Qt::LeftButton);
    EXPECT_NE(finde("Rechnung 24001-01"), nullptr);
    PrnPrevDlg->done(QDialog::Accepted);
}

} // namespace
