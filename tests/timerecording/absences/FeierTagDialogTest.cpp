// The holiday editor as a user works it, and what its holidays do to the target hours.
#include "AbsenceSupport.h"
#include "timerecording/absences/FetStore.h"
#include "timerecording/absences/PrinterFetDialog.h"

namespace {

class FeierTagTest : public AbsenceTest {
protected:
    // Opens the editor with one click on navigation item 25 and drives it while it is shown.
    void mitEditor(const std::function<void(TFeierTagDlg&)>& tun)
    {
        bool gezeigt = false;
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* f = qobject_cast<TFeierTagDlg*>(&dlg);
            if (!f) return weiter ? weiter(dlg) : 0;
            gezeigt = true;
            f->show();
            QCoreApplication::processEvents();
            tun(*f);
            return 0;
        };
        ASSERT_TRUE(ClickNavItem(*form, 25));
        EXPECT_TRUE(gezeigt);
    }
    // Dialogs the editor opens.
    std::function<int(QDialog&)> weiter;
    // A holiday entered as a user does: the day, the name, the boxes, then the type.
    static void eintragen(TFeierTagDlg& f, const QDate& d, const QString& name, bool jedesJahr, bool halb,
                          QRadioButton* typ)
    {
        tagWaehlen(f.PM, d);
        tippen(f.Ed1, name);
        if (f.CB0->isChecked() != jedesJahr) klick(f.CB0);
        if (f.CB1->isChecked() != halb) klick(f.CB1);
        klick(typ);
    }
    QString soll(int kw, int jahr = 2026)
    {
        return wert(QString("SELECT ZEF_SOLLSTD FROM %1 WHERE ZEF_PERNR = 'A1' AND ZEF_KW = ?").arg(TDBZef::ZefTabelle(jahr)), {kw})
            .toDecimal(2).toString();
    }
};

TEST_F(FeierTagTest, HolidaysEnteredInTheEditorReduceTheTargetHoursOfAYearPreparedAfterwards)
{
    mitEditor([&](TFeierTagDlg& f) {
        eintragen(f, QDate(2026, 12, 25), "Weihnachten", true, false, f.RB0);
        eintragen(f, QDate(2026, 4, 6), "Ostermontag", false, false, f.RB0);
        eintragen(f, QDate(2026, 12, 24), "Heiligabend", true, true, f.RB2);
        // Typing a name on a day without a holiday stores nothing until a type is chosen.
        tagWaehlen(f.PM, QDate(2026, 8, 3));
        tippen(f.Ed1, "Ohne Typ");
        EXPECT_EQ(f.AktJahr(), 2026);
        EXPECT_EQ(f.SgDat->cell(0, 0), "Liste der Feiertage 2026");
        EXPECT_EQ(f.SgDat->rowCount(), 4);
    });
    struct Zeile { int tag, monat, jahr, typ; bool halb; };
    const Zeile erwartet[] = {{6, 4, 2026, 0, false}, {24, 12, 0, 2, true}, {25, 12, 0, 0, false}};
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM FETDATEN"), 3);
    for (const Zeile& z : erwartet) {
        SCOPED_TRACE(z.tag);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM FETDATEN WHERE FET_TAG = ? AND FET_MONAT = ? AND FET_JAHR = ? "
                         "AND FET_TYP = ? AND FET_HALBTAG = ?", {z.tag, z.monat, z.jahr, z.typ, z.halb}), 1);
    }

    // A year of time tables prepared afterwards, 42 hours a week.
    anderer("INSERT INTO WOCDATEN VALUES (1, '2016-01-01', '2030-12-31', 42)");
    anderer("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_AKTIV) VALUES (1, 'Muster', 'A1', '1')");
    anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 60");
    anderer("UPDATE SYSDATEN SET SYS_PARWERT = '2027' WHERE SYS_ID = 61");
    dm->IBQSys.open();
    DBZef->CheckZeitErfassTabellen(true, true);
    DBZef->SollZeitGenerieren(2026, "A1");
    DBZef->SollZeitGenerieren(2027, "A1");
    struct Woche { int jahr, kw; const char* soll; };
    const Woche wochen[] = {
        {2026, 14, "42.00"},
        {2026, 15, "33.60"},   // Easter Monday 2026
        {2026, 52, "29.40"},   // Christmas Eve half, Christmas whole
        {2027, 13, "42.00"},   // Easter Monday of 2026 only: 29 March 2027 is worked
        {2027, 51, "37.80"},   // Christmas Eve 2027 a Friday, half; Christmas on the Saturday
    };
    for (const Woche& w : wochen) {
        SCOPED_TRACE(QString("%1/%2").arg(w.jahr).arg(w.kw).toStdString());
        EXPECT_EQ(soll(w.kw, w.jahr), w.soll);
    }
}

TEST_F(FeierTagTest, TheRowOfTheYearGoesBeforeTheEveryYearRowInEditorListAndTargetHours)
{
    anderer("INSERT INTO FETDATEN VALUES (1, 'Heiligabend', 24, 12, 0, 2, TRUE)");
    anderer("INSERT INTO FETDATEN VALUES (2, 'Betriebsferien', 24, 12, 2026, 1, FALSE)");
    anderer("INSERT INTO FETDATEN VALUES (3, 'Auffahrt', 14, 5, 2019, 0, FALSE)");
    anderer("INSERT INTO FETDATEN VALUES (4, 'Auffahrt', 14, 5, 2026, 0, FALSE)");
    mitEditor([&](TFeierTagDlg& f) {
        tagWaehlen(f.PM, QDate(2026, 12, 24));
        EXPECT_EQ(f.Ed1->text(), "Betriebsferien");
        EXPECT_FALSE(f.CB0->isChecked());
        EXPECT_TRUE(f.RB1->isChecked());
        // The 2026 day's changes go to the 2026 row only.
        tagWaehlen(f.PM, QDate(2026, 5, 14));
        tippen(f.Ed1, "Auffahrt 26");
        klick(f.CB1);
        klick(f.RB2);
        // "kein Feiertag" deletes the day's holiday at once.
        tagWaehlen(f.PM, QDate(2026, 12, 24));
        klick(f.RB3);
        EXPECT_EQ(f.Ed1->text(), "Heiligabend");   // the every-year row is now the day's row
        EXPECT_TRUE(f.CB0->isChecked());
        EXPECT_TRUE(f.CB1->isChecked());
        // A 2019 holiday is not red in 2026; an every-year one is red in every year.
        EXPECT_EQ(FetStore::IstFeiertag(FetStore::Feiertage(2025, 2027), QDate(2027, 12, 24)), true);
    });
    EXPECT_EQ(wert("SELECT FET_BEZEICHNUNG FROM FETDATEN WHERE FET_ID = 3").toString(), "Auffahrt");
    EXPECT_EQ(wert("SELECT FET_HALBTAG FROM FETDATEN WHERE FET_ID = 3").toBool(), false);
    EXPECT_EQ(wert("SELECT FET_BEZEICHNUNG FROM FETDATEN WHERE FET_ID = 4").toString(), "Auffahrt 26");
    EXPECT_EQ(wert("SELECT FET_HALBTAG FROM FETDATEN WHERE FET_ID = 4").toBool(), true);
    EXPECT_EQ(wert("SELECT FET_TYP FROM FETDATEN WHERE FET_ID = 4").toInt(), 2);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM FETDATEN WHERE FET_ID = 2"), 0);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM FETDATEN"), 3);
}

TEST_F(FeierTagTest, AHolidayDeletedOrChangedByAnotherWorkstationIsToldAndNothingWritten)
{
    anderer("INSERT INTO FETDATEN VALUES (1, 'Neujahr', 1, 1, 0, 0, FALSE)");
    anderer("INSERT INTO FETDATEN VALUES (2, 'Berchtoldstag', 2, 1, 0, 1, FALSE)");
    mitEditor([&](TFeierTagDlg& f) {
        tagWaehlen(f.PM, QDate(2026, 1, 1));
        EXPECT_EQ(f.Ed1->text(), "Neujahr");
        anderer("DELETE FROM FETDATEN WHERE FET_ID = 1");
        MsgBox::clearShown();
        klick(f.CB1);
        // The day shows again as it is stored: no holiday; no row came back.
        EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("gelöscht")) << MsgBox::shownTexts().join("\n").toStdString();
        EXPECT_TRUE(f.RB3->isChecked());

        tagWaehlen(f.PM, QDate(2026, 1, 2));
        // Another workstation renames it meanwhile; our half-day change touches another column.
        anderer("UPDATE FETDATEN SET FET_BEZEICHNUNG = 'Bärzelistag' WHERE FET_ID = 2");
        MsgBox::clearShown();
        klick(f.CB1);
        EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("\n").toStdString();

        // The name changed meanwhile: X-3, the typed name stays and the next key writes it.
        f.Ed1->setFocus();
        f.Ed1->end(false);
        anderer("UPDATE FETDATEN SET FET_BEZEICHNUNG = 'Anders' WHERE FET_ID = 2");
        MsgBox::clearShown();
        QTest::keyClicks(f.Ed1, "x");
        EXPECT_TRUE(MsgBox::shownTexts().join("\n").contains("X-3")) << MsgBox::shownTexts().join("\n").toStdString();
        EXPECT_EQ(f.Ed1->text(), "Bärzelistagx");
        QTest::keyClicks(f.Ed1, "y");
    });
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM FETDATEN WHERE FET_ID = 1"), 0);
    EXPECT_EQ(wert("SELECT FET_BEZEICHNUNG FROM FETDATEN WHERE FET_ID = 2").toString(), "Bärzelistagxy");
    EXPECT_EQ(wert("SELECT FET_HALBTAG FROM FETDATEN WHERE FET_ID = 2").toBool(), true);
}

TEST_F(FeierTagTest, WithoutTheWriteRightTheEditorChangesNothing)
{
    anderer("INSERT INTO FETDATEN VALUES (1, 'Neujahr', 1, 1, 0, 0, FALSE)");
    Men[25].MenRw = false;
    mitEditor([&](TFeierTagDlg& f) {
        EXPECT_EQ(f.windowTitle(), "Feiertage eingeben (RO)");
        tagWaehlen(f.PM, QDate(2026, 1, 1));
        EXPECT_TRUE(f.Ed1->isReadOnly());
        for (QWidget* w : std::initializer_list<QWidget*>{f.CB0, f.CB1, f.RB0, f.RB1, f.RB2, f.RB3})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        QTest::keyClicks(f.Ed1, "x");
        klick(f.RB3);
        klick(f.CB1);
    });
    EXPECT_EQ(wert("SELECT FET_BEZEICHNUNG FROM FETDATEN WHERE FET_ID = 1").toString(), "Neujahr");
    EXPECT_EQ(wert("SELECT FET_HALBTAG FROM FETDATEN WHERE FET_ID = 1").toBool(), false);
}

TEST_F(FeierTagTest, TheListPrintRepeatsItsHeadOnEveryPage)
{
    anderer("INSERT INTO FETDATEN VALUES (1, 'Neujahr', 1, 1, 0, 0, NULL)");
    anderer("INSERT INTO FETDATEN VALUES (2, 'Ostermontag', 6, 4, 2026, 1, TRUE)");
    anderer("INSERT INTO FETDATEN VALUES (3, 'Alter Feiertag', 6, 4, 2019, 1, TRUE)");
    for (int i = 0; i < 30; ++i)
        anderer("INSERT INTO FETDATEN VALUES (?, ?, ?, 7, 2026, 2, FALSE)", {10 + i, QString("Tag %1").arg(i + 1), i + 1});
    mitEditor([&](TFeierTagDlg& f) {
        weiter = [&](QDialog& dlg) {
            auto* p = qobject_cast<TPrinterFetDlg*>(&dlg);
            EXPECT_NE(p, nullptr);
            if (!p) return 0;
            p->show();
            EXPECT_EQ(p->CB0->currentText(), QString::number(QDate::currentDate().year()));
            p->CB0->setCurrentText("2026");
            klick(p->BtnVorschau);
            return p->result();
        };
        klick(f.BtnDrucken);
    });
    PrintPreview& pp = PreviewLog::pp();
    ASSERT_EQ(pp.totalPages(), 2);
    for (int seite = 1; seite <= 2; ++seite) {
        SCOPED_TRACE(seite);
        EXPECT_NE(PreviewLog::find("Bezahlte Feiertage \"2026\"", seite), nullptr);
        EXPECT_NE(PreviewLog::find("Feiertagstyp", seite), nullptr);
    }
    const auto* neujahr = PreviewLog::find("1." + MFormat.monthName(1, QLocale::LongFormat));
    ASSERT_NE(neujahr, nullptr);
    EXPECT_EQ(neujahr->rect.top(), 1000);
    const auto* halb = PreviewLog::find("1/2");
    ASSERT_NE(halb, nullptr);
    EXPECT_EQ(halb->rect.top(), 1070);   // Easter Monday of 2026, half a day; the 2019 row is not listed
    EXPECT_EQ(PreviewLog::find("Alter Feiertag"), nullptr);
    EXPECT_NE(PreviewLog::find("Ja"), nullptr);   // a null half-day counts as a whole day
}

} // namespace
