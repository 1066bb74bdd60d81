#include "accounting/AccountingSupport.h"
#include "accounting/DueDate.h"
#include "accounting/payplan/ProZapStore.h"
#include "platform/ValueKind.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolTip>

using K = TProDatDlg;

namespace {
class ZahlungsplanTest : public AccountingTest {};

// The warnings Qt logs while it lives.
class QtWarnungen {
public:
    QtWarnungen() : m_alt(qInstallMessageHandler(&QtWarnungen::nimm)) { s_liste = &m_liste; }
    ~QtWarnungen()
    {
        qInstallMessageHandler(m_alt);
        s_liste = nullptr;
    }
    const QStringList& liste() const { return m_liste; }

private:
    static void nimm(QtMsgType t, const QMessageLogContext&, const QString& text)
    {
        if (t == QtWarningMsg && s_liste) *s_liste << text;
    }
    static inline QStringList* s_liste = nullptr;
    QStringList m_liste;
    QtMessageHandler m_alt;
};
}

TEST_F(ZahlungsplanTest, APlanOfThreeEntriesIsStoredWithItsTotalsAndInvoiceNumbersAreUnique)
{
    // An order of 20'000 is the project's value.
    rows->auftrag(1, 1);
    rows->position(1, 1, "1");
    rows->betrag(1, 1, 1, "20000.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    ASSERT_NE(z, nullptr);
    StringGrid* g = z->SgZap;
    EXPECT_EQ(g->cell(0, 0), "ZAHLUNGSPLAN");
    EXPECT_EQ(g->rowTexts(1).mid(0, 6), (QStringList{"Plan-Datum", "Ist-Datum", "Betrag [" + MFormat.currencySymbol() + "]",
                                                     "Bezahlt am", "Bemerkung", "Rechn. Nr."}));
    EXPECT_GE(g->rowCount(), Z::kErsteZeile + 5);

    // Three entries typed; a row with a comment alone makes no entry.
    TypeIntoCellAddingRows(g, Z::CPDatum, 2, "1.3.2026");
    TypeIntoCellAddingRows(g, Z::CText, 2, "Anzahlung");
    TypeIntoCellAddingRows(g, Z::CPDatum, 3, "1.6.2026");
    TypeIntoCellAddingRows(g, Z::CText, 3, "Zwischenrechnung");
    TypeIntoCellAddingRows(g, Z::CPDatum, 4, "1.9.2026");
    TypeIntoCellAddingRows(g, Z::CText, 5, "nur eine Notiz");
    TypeIntoCellAddingRows(g, Z::CBetrag, 2, "10'000");   // stored as soon as it is typed
    TypeIntoCellAddingRows(g, Z::CBetrag, 3, "5000,50");
    TypeIntoCellAddingRows(g, Z::CBetrag, 4, "2500.25");
    d->BtnSichern->trigger();
    EXPECT_EQ(stored(), (QStringList{"2026-03-01|-|10000.00|Anzahlung|-|-", "2026-06-01|-|5000.50|Zwischenrechnung|-|-",
                                     "2026-09-01|-|2500.25|-|-|-"}));
    // Consecutive keys in column 7 without reloading; the note stays a note.
    EXPECT_EQ(g->cell(Z::CZapId, 2), "1");
    EXPECT_EQ(g->cell(Z::CZapId, 3), "2");
    EXPECT_EQ(g->cell(Z::CZapId, 4), "3");
    EXPECT_EQ(g->cell(Z::CZapId, 5), "");
    // Planned 17'500.75, nothing invoiced, value 20'000: the delta is red.
    EXPECT_EQ(z->VP, Decimal::parse("17500.75"));
    EXPECT_EQ(z->VE, Decimal::parse("0.00"));
    EXPECT_EQ(z->EdBE->text(), ValueKind::amountText(Decimal::parse("20000")));
    EXPECT_EQ(z->EdDelta->text(), ValueKind::amountText(Decimal::parse("-20000")));
    EXPECT_EQ(z->EdDelta->palette().color(QPalette::Text), QColor(255, 0, 0));

    // Saving again with nothing changed writes no row.
    rows->sql("UPDATE ZAPDATEN SET ZAP_TEXT = 'von drüben' WHERE ZAP_ID = 3");
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT ZAP_TEXT FROM ZAPDATEN WHERE ZAP_ID = 3").toString(), "von drüben");

    // The first entry invoiced under R-1001 (the editor closed at once keeps its title line).
    answerDialogs({newInvoice("R-1001", 0), editor([](TRecShoDlg& e) {
                       e.PositionEinfuegen(3);
                       typeInto(e.findChild<QLineEdit*>("EdAnzahl"), "1");
                       typeInto(e.findChild<QLineEdit*>("EdPreis"), "10000");
                   })});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, 1));
    EXPECT_EQ(stored()[0], "2026-03-01|" + QDate::currentDate().toString("yyyy-MM-dd") + "|10000.00|Anzahlung|R-1001|0");
    EXPECT_EQ(z->VE, Decimal::parse("10000.00"));
    EXPECT_EQ(z->VP, Decimal::parse("7500.75"));
    EXPECT_EQ(z->EdDelta->text(), ValueKind::amountText(Decimal::parse("-10000")));
    const int r1 = rowOfKey(z, 1);
    EXPECT_EQ(g->cell(Z::CRechNr, r1), "R-1001");
    // An invoiced amount follows its positions: it cannot be typed any more.
    EXPECT_FALSE(g->canEdit(Z::CBetrag, r1));
    EXPECT_TRUE(g->canEdit(Z::CBetrag, rowOfKey(z, 2)));

    // The same number on another entry (of any project) is refused with the red note.
    bool note = false;
    answerDialogs({newInvoice("R-1001", 0, &note)});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, 2));
    EXPECT_TRUE(note);
    EXPECT_EQ(stored()[1], "2026-06-01|-|5000.50|Zwischenrechnung|-|-");
    EXPECT_EQ(z->VP, Decimal::parse("7500.75"));
    // Another workstation takes a number after the dialog accepted it: checked again, refused.
    answerDialogs({[this](QDialog& dlg) {
        const int r = newInvoice("R-1002")(dlg);
        rows->sql("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_RECHNR) VALUES (50, 2, 'R-1002')");
        return r;
    }});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, 2));
    EXPECT_EQ(stored()[1], "2026-06-01|-|5000.50|Zwischenrechnung|-|-");
    EXPECT_TRUE(MsgBox::shownTexts().contains("Nummer bereits verwendet !"));
    EXPECT_EQ(g->cell(Z::CRechNr, rowOfKey(z, 2)), "");
}

TEST_F(ZahlungsplanTest, AnInvoiceNeedsAnAddressAndAPaymentTermAndASavedEntry)
{
    entry(1, 1, "2026-03-01", "100");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    struct Fall { const char* sql; QString meldung; };
    const Fall faelle[] = {
        {"UPDATE PRODATEN SET PRO_RECKONID = NULL", ProMeldungText(22)},   // no invoice address
        {"UPDATE PRODATEN SET PRO_RECKONID = 1, PRO_ZFRIST = NULL", ProMeldungText(21)},   // no payment term
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sql);
        rows->sql(f.sql);
        MsgBox::clearShown();
        answerDialogs({[](QDialog&) -> int { ADD_FAILURE() << "no dialog expected"; return QDialog::Rejected; }});
        z->SgZapDblClick(Z::CRechNr, 2);
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{f.meldung});
    }
    // A row not stored yet opens nothing; cancelling the dialog leaves the entry as it was.
    rows->sql("UPDATE PRODATEN SET PRO_ZFRIST = 0");
    TypeIntoCellAddingRows(z->SgZap, Z::CPDatum, 3, "1.4.2026");
    MsgBox::clearShown();
    z->SgZapDblClick(Z::CRechNr, 3);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    answerDialogs({[](QDialog& dlg) {
        auto& n = dynamic_cast<TRecNeuDlg&>(dlg);
        n.show();
        QTest::keyClicks(n.EdRechNr, "R-9");
        QTest::mouseClick(n.BtnAbbrechen, Qt::LeftButton);
        return n.result();
    }});
    z->SgZapDblClick(Z::CRechNr, 2);
    EXPECT_EQ(stored(), QStringList{"2026-03-01|-|100.00|-|-|-"});
    EXPECT_EQ(z->VP, Decimal::parse("100.00"));
}

TEST_F(ZahlungsplanTest, EditsOfTwoWorkstationsToOneEntryNeverOverwriteEachOtherUnseen)
{
    entry(1, 1, "2026-03-01", "1000.00");
    entry(2, 1, "2026-04-01", "2000.00");
    entry(3, 1, "2026-05-01", "3000.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    StringGrid* g = z->SgZap;

    // Different cells: both changes survive, and the plan shows the other one after the save.
    TypeIntoCellAddingRows(g, Z::CPDatum, rowOfKey(z, 1), "2.3.2026");
    rows->sql("UPDATE ZAPDATEN SET ZAP_BETRAG = 1111.00, ZAP_ZDATUM = '2026-03-20' WHERE ZAP_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(stored()[0], "2026-03-02|-|1111.00|-|-|-");
    EXPECT_EQ(g->cell(Z::CBetrag, rowOfKey(z, 1)).trimmed(), ValueKind::amountText(Decimal::parse("1111")));
    EXPECT_EQ(g->cell(Z::CZDatum, rowOfKey(z, 1)), "20.03.2026");

    // The same cell: X-3, the typed value stays, the other workstation's value is kept until the
    // user saves again, knowingly.
    TypeIntoCellAddingRows(g, Z::CText, rowOfKey(z, 2), "meins");
    rows->sql("UPDATE ZAPDATEN SET ZAP_TEXT = 'seins' WHERE ZAP_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(stored()[1], "2026-04-01|-|2000.00|seins|-|-");
    EXPECT_EQ(g->cell(Z::CText, rowOfKey(z, 2)), "meins");
    d->BtnSichern->trigger();
    EXPECT_EQ(stored()[1], "2026-04-01|-|2000.00|meins|-|-");

    // An amount typed on an entry that another workstation deleted: told, nothing written
    // elsewhere, the row leaves the plan, and not from under the cell's open editor.
    rows->sql("DELETE FROM ZAPDATEN WHERE ZAP_ID = 3");
    MsgBox::clearShown();
    QtWarnungen warnungen;
    TypeIntoCellAddingRows(g, Z::CBetrag, rowOfKey(z, 3), "3500");
    EXPECT_TRUE(warnungen.liste().filter("closeEditor").isEmpty()) << warnungen.liste().join("\n").toStdString();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{"Der Zahlungsplaneintrag wurde zwischenzeitlich von einem andern Benutzer gelöscht!"});
    EXPECT_EQ(rowOfKey(z, 3), -1);
    EXPECT_EQ(stored(), (QStringList{"2026-03-02|-|1111.00|-|-|-", "2026-04-01|-|2000.00|meins|-|-"}));
}

TEST_F(ZahlungsplanTest, DeletingAnEntryTakesItsInvoicePositionsAlong)
{
    entry(1, 1, "2026-03-01", "1000.00", "R-1", "2026-03-02");
    rows->sql("INSERT INTO RECDATEN (REC_ID, REC_ZAPID, REC_POS, REC_POSTYP, REC_BETRAG) VALUES (1, 1, 1, 3, 1000.00)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    z->SgZap->setCurrentCell(2, Z::CText);
    MsgBox::queueAnswer(MsgBox::mrNo);
    z->ZapLoeschenClick();
    EXPECT_EQ(stored().size(), 1);
    MsgBox::clearShown();
    z->ZapLoeschenClick();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(103)});
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM RECDATEN"), 0);
    EXPECT_EQ(rowOfKey(z, 1), -1);
    EXPECT_GE(z->SgZap->rowCount(), Z::kErsteZeile + 1);
    EXPECT_EQ(z->VE, Decimal::parse("0.00"));
}

TEST(ZahlungsplanFarben, AnUnpaidInvoiceIsOverdueFromItsDueDateOn)
{
    const QDate heute(2026, 5, 31);
    const std::optional<int> ohne;
    struct Fall { QDate rechnung, bezahlt; std::optional<int> frist; bool rot; const char* warum; };
    const Fall faelle[] = {
        {heute.addDays(-30), {}, ohne, true, "no term: 30 days, due today"},
        {heute.addDays(-29), {}, ohne, false, "no term: due tomorrow"},
        {heute.addDays(-30), {}, -5, true, "a negative term counts as 30"},
        {heute, {}, 0, true, "term 0: due on the invoice date"},
        {heute.addDays(1), {}, 0, false, "term 0, invoiced tomorrow"},
        {heute.addDays(-31), {}, 45, false, "term 45"},
        {heute.addDays(-31), heute, 0, false, "paid"},
        {{}, {}, 0, false, "not invoiced"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(DueDate::overdue(f.rechnung, f.bezahlt, f.frist, heute), f.rot);
    }
}

TEST_F(ZahlungsplanTest, ADateTypedOverAPlanDateCellIsStoredWhole)
{
    entry(1, 1, "2024-03-15", "1000.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    StringGrid* g = z->SgZap;
    // Real keys over the selected date, no Delete first: the new day is taken, not the old one.
    TypeOverCell(g, Z::CPDatum, rowOfKey(z, 1), "30.11.2026");
    EXPECT_EQ(g->cell(Z::CPDatum, rowOfKey(z, 1)), "30.11.2026");
    // Another workstation changes the amount meanwhile: both changes stay.
    rows->sql("UPDATE ZAPDATEN SET ZAP_BETRAG = 1500.00 WHERE ZAP_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(rows->value("SELECT ZAP_PDATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate(2026, 11, 30));
    EXPECT_EQ(rows->value("SELECT ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = 1").toString(), "1500.00");
    // A day that does not exist is refused where it is typed and stays as typed, to be
    // mended; the save tells it again and stores nothing.
    MsgBox::clearShown();
    TypeOverCell(g, Z::CPDatum, rowOfKey(z, 1), "31.11.2026");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::badDateText("31.11.2026")});
    EXPECT_EQ(g->cell(Z::CPDatum, rowOfKey(z, 1)), "31.11.2026");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::badDateText("31.11.2026")});
    EXPECT_EQ(rows->value("SELECT ZAP_PDATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate(2026, 11, 30));
    // Mended with a short form typed over it: stored whole.
    TypeOverCell(g, Z::CPDatum, rowOfKey(z, 1), "1.12.26");
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->value("SELECT ZAP_PDATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate(2026, 12, 1));
}

// The plan's columns share the grid's width whenever it changes: when the project window opens
// again on the plan's node, after another page, at another window size.
TEST_F(ZahlungsplanTest, ColumnWidthsFollowTheGridWhereverThePlanIsShown)
{
    entry(1, 1, "2026-03-01", "1000.00");
    ASSERT_TRUE(loginAdmin());
    form->resize(1600, 1000);
    form->show();
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    d->parentWidget()->showMaximized();
    Z* z = plan(d);
    ASSERT_NE(z, nullptr);
    auto pruefe = [&](const char* warum) {
        SCOPED_TRACE(warum);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        StringGrid* g = z->SgZap;
        const int breite = g->viewport()->width();
        EXPECT_GT(breite, 300);
        int summe = 0;
        for (int c = 0; c < g->columnCount(); ++c) summe += g->colWidth(c);
        const int w = std::max(breite / 9, QFontMetrics(g->font()).horizontalAdvance("00.00.0000") + 14);
        for (int c : {Z::CPDatum, Z::CIDatum, Z::CBetrag, Z::CZDatum, Z::CRechNr}) EXPECT_EQ(g->colWidth(c), w) << c;
        EXPECT_GE(g->colWidth(Z::CText), 60);
        if (breite / 9 >= w) EXPECT_LE(summe, breite);
    };
    pruefe("first shown");
    selectPage(d, 1, K::KKostenstruktur);
    selectPage(d, 1, K::KZahlungsplan);
    pruefe("after another page");
    // Closed on the plan's node and opened again: it opens on the plan.
    for (QMdiSubWindow* s : form->Mdi()->subWindowList()) s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = open();
    ASSERT_NE(d, nullptr);
    d->parentWidget()->showMaximized();
    z = qobject_cast<Z*>(d->Frame(TProFrame::SeiteZahlungsplan));
    EXPECT_TRUE(z->isVisible());
    ASSERT_NE(z, nullptr);
    pruefe("opened again");
    form->resize(1280, 800);
    pruefe("a smaller window");
}

// The number column: a hand over a stored entry (a double click opens its invoice), a hint over
// an entry with a plan date that is not stored yet.
TEST_F(ZahlungsplanTest, TheNumberColumnShowsAHandOrTheHintToSaveFirst)
{
    entry(1, 1, "2026-03-01", "1000.00");
    ASSERT_TRUE(loginAdmin());
    form->resize(1600, 1000);
    form->show();
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    ASSERT_NE(z, nullptr);
    StringGrid* g = z->SgZap;
    TypeIntoCellAddingRows(g, Z::CPDatum, 3, "1.6.2026");
    QCoreApplication::processEvents();
    auto mitte = [&](int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); };
    auto zeigeAuf = [&](int row, int col) {
        QMouseEvent e(QEvent::MouseMove, mitte(row, col), g->viewport()->mapToGlobal(mitte(row, col)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &e);
        return g->viewport()->cursor().shape();
    };
    auto hinweis = [&](int row, int col) {
        QToolTip::hideText();
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);
        QHelpEvent e(QEvent::ToolTip, mitte(row, col), g->viewport()->mapToGlobal(mitte(row, col)));
        QCoreApplication::sendEvent(g->viewport(), &e);
        QCoreApplication::processEvents();
        const QString t = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return t;
    };
    EXPECT_EQ(zeigeAuf(2, Z::CRechNr), Qt::PointingHandCursor);
    EXPECT_NE(zeigeAuf(3, Z::CRechNr), Qt::PointingHandCursor);   // not stored yet
    EXPECT_NE(zeigeAuf(2, Z::CText), Qt::PointingHandCursor);
    EXPECT_EQ(hinweis(3, Z::CRechNr), "Bevor Rechnungsdaten erfasst werden können muss der Zahlungsplaneintrag gesichert werden!");
    EXPECT_EQ(hinweis(2, Z::CRechNr), QString());
    EXPECT_EQ(hinweis(3, Z::CText), QString());
}

// A save that puts the entries into plan-date order again keeps the selection on the entry.
TEST_F(ZahlungsplanTest, TheSelectionStaysOnTheEntryWhenASaveSortsThePlan)
{
    entry(1, 1, "2026-03-01", "1000.00");
    entry(2, 1, "2026-06-01", "2000.00");
    entry(3, 1, "2026-09-01", "3000.00");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = nullptr;
    Z* z = plan(d);
    ASSERT_NE(z, nullptr);
    StringGrid* g = z->SgZap;
    // The last entry moves before the first.
    TypeIntoCellAddingRows(g, Z::CPDatum, rowOfKey(z, 3), "1.1.2026");
    g->setCurrentCell(rowOfKey(z, 3), Z::CText);
    d->BtnSichern->trigger();
    EXPECT_EQ(g->cell(Z::CZapId, 2), "3");
    EXPECT_EQ(g->cell(Z::CZapId, g->currentRow()), "3");
    // A new entry typed at the end and saved: the selection follows it to its place.
    const int neu = rowOfKey(z, 2) + 2;
    TypeIntoCellAddingRows(g, Z::CPDatum, neu, "1.4.2026");
    TypeIntoCellAddingRows(g, Z::CText, neu, "Neu");
    g->setCurrentCell(neu, Z::CText);
    d->BtnSichern->trigger();
    EXPECT_EQ(g->cell(Z::CText, g->currentRow()), "Neu");
    EXPECT_EQ(g->cell(Z::CPDatum, g->currentRow()), "01.04.2026");
}
