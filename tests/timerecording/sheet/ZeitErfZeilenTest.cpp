#include "SheetSupport.h"
#include "core/messages/MessAlgText.h"
#include "platform/GridBinding.h"
#include "platform/StringGrid.h"
#include "support/GridSupport.h"
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Typing into the lines of the week sheet. Amsler (100) has two lines in week 25 (Monday 16 June
// 2025; now is Wednesday, so the week counts for the flextime balance): the school project at
// factor 1.25 and internal administration, both without hours yet. 40 target hours a week and
// 10 h of flextime from week 1 on.
class ZeitErfZeilenTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT) "
                   "VALUES (1, '100', 25, 0, 3, 'Planung', 125)");
        ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT) "
                   "VALUES (2, '100', 25, 1, 1, 'Administration', 100)");
        oeffne(0, 12);
        g = zeilen();
    }

    void klicke(int row, int col)
    {
        const QPoint p = g->visualRect(g->model()->index(row, col)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    QLineEdit* editor() const
    {
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    QString zpo(const QString& col, int id)
    {
        const zdb::Value v = wert("SELECT " + col + " FROM P25DATEN WHERE ZPO_ID = ?", {id});
        return v.isNull() ? QString("null") : v.toString();
    }

    StringGrid* g = nullptr;
};

TEST_F(ZeitErfZeilenTest, EightHoursAWeekWithFactorAndExpensesTypedKeptAndCarriedOn)
{
    // Row 2 is the school project (factor 1.25), row 3 the administration.
    ASSERT_EQ(g->cell(4, 2), "1.25");
    for (int tag = 0; tag < 5; ++tag) TypeIntoCell(g, 5 + tag, 2, "8");
    TypeIntoCell(g, 10, 3, "2.5");      // Saturday
    TypeIntoCell(g, 14, 3, "120");      // km: 120 x 0.70 = 84.00 by car
    TypeIntoCell(g, 16, 3, "12.5");
    TypeIntoCell(g, 17, 3, "25");
    TypeIntoCell(g, 18, 3, "7.25");
    TypeIntoCell(g, 3, 3, "Sitzung Bauherr");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();

    // Worked out: 5 x 8 = 40 on the project, 2.5 internal -> 42.5 actual hours; flextime
    // 10 + 42.5 - 40 = 12.5; productive 40 of 42.5 = 94.12 %; expenses 84 + 12.5 + 25 + 7.25 = 128.75.
    for (int tag = 0; tag < 5; ++tag) EXPECT_EQ(tagSumme(tag)->text(), "8.00");
    EXPECT_EQ(tagSumme(5)->text(), "2.50");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlWoche")->text(), "42.50");
    EXPECT_EQ(fenster->findChild<QLabel*>("PnlSpesen")->text(), "128.75");
    EXPECT_EQ(g->cell(12, 2), "40.00");
    EXPECT_EQ(g->cell(15, 3), "84.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "42.50");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazNeu")->text(), "12.50");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazAend")->text(), "2.50");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdProd")->text(), "94.12");

    // Stored as typed; the factor stays.
    for (const char* c : {"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR"}) EXPECT_EQ(zpo(c, 1), "8.00") << c;
    EXPECT_EQ(zpo("ZPO_TSA", 1), "null");
    EXPECT_EQ(zpo("ZPO_TSUMME", 1), "40.00");
    EXPECT_EQ(zpo("ZPO_AZEIT", 1), "125");
    EXPECT_EQ(zpo("ZPO_TSUMME", 2), "2.50");
    EXPECT_EQ(zpo("ZPO_SPKM", 2), "120.00");
    EXPECT_EQ(zpo("ZPO_SPAUTO", 2), "84.00");
    EXPECT_EQ(zpo("ZPO_SPSUMME", 2), "128.75");
    EXPECT_EQ(zpo("ZPO_BEZEICHNUNG", 2), "Sitzung Bauherr");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "42.50");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", 25), "12.50");

    // Leaving the week carries the balance on; back again, everything is there.
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnRechts"), Qt::LeftButton);
    for (int kw : {26, 27, 28}) EXPECT_EQ(spalte("ZEF_GLAZALT", "100", kw), "12.50") << kw;
    EXPECT_EQ(g->cell(5, 2), "");
    QTest::mouseClick(fenster->findChild<QToolButton*>("BtnLinks"), Qt::LeftButton);
    EXPECT_EQ(g->cell(9, 2), "8.00");
    EXPECT_EQ(g->cell(3, 3), "Sitzung Bauherr");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdGlazNeu")->text(), "12.50");

    // Clearing a cell stores null and the sums follow.
    klicke(3, 10);
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* ed = editor();
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(zpo("ZPO_TSA", 2), "null");
    EXPECT_EQ(zpo("ZPO_TSUMME", 2), "0.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "40.00");
    EXPECT_EQ(spalte("ZEF_GLAZNEU", "100", 25), "10.00");
}

TEST_F(ZeitErfZeilenTest, TypedHoursMeanWhatTheUserMeantOrAreRefusedInTheirCell)
{
    // Monday of the school project's line, typed key by key. A refused text stays in its cell with
    // a message that names the cell; what was stored before stays stored.
    const QString zelle = "Montag 16.6., Zeile 1 (4711 / 010): ";
    struct Fall { const char* getippt; const char* gezeigt; const char* gespeichert; const char* meldung; const char* warum; };
    const Fall faelle[] = {
        {"7,5", "7.50", "7.50", nullptr, "the comma is the decimal point, not dropped (was 75)"},
        {"7.5", "7.50", "7.50", nullptr, "the point as before"},
        {"7,", "7.00", "7.00", nullptr, "a separator with nothing behind it"},
        {",5", ",5", "7.00", "keine gültige Zahl", "a separator needs a digit before it, as the point always did"},
        {"1,000.50", "1,000.50", "7.00", "keine gültige Zahl", "grouped: two separators"},
        {"-3", "-3", "7.00", "nicht negativ", "no negative hours (was 3)"},
        {":30", ":30", "7.00", "Dezimalzahl", "no hh:mm (was 30)"},
        {"1e12", "1e12", "7.00", "keine gültige Zahl", "no exponent (was 112)"},
        {"abc", "abc", "7.00", "keine gültige Zahl", "letters"},
        {"25", "25", "7.00", "höchstens 24 Stunden", "more than a day has"},
        {"24", "24.00", "24.00", nullptr, "a whole day"},
        {"0.005", "0.005", "24.00", "mehr als 2 Nachkommastellen", "places the column does not keep"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        MsgBox::clearShown();
        TypeIntoCell(g, 5, 2, f.getippt);
        EXPECT_EQ(g->cell(5, 2), f.gezeigt);
        EXPECT_EQ(zpo("ZPO_TMO", 1), f.gespeichert);
        if (!f.meldung) {
            EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
            EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), QString(f.gezeigt));
            EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), f.gespeichert);
        } else {
            ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
            EXPECT_TRUE(MsgBox::shownTexts().first().startsWith(zelle)) << MsgBox::shownTexts().first().toStdString();
            EXPECT_TRUE(MsgBox::shownTexts().first().contains(QString::fromUtf8(f.meldung)))
                << MsgBox::shownTexts().first().toStdString();
            // The refused cell counts for nothing: the totals are those of the stored values.
            EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), QString(f.gespeichert));
        }
    }

    // Mended by typing over it.
    MsgBox::clearShown();
    TypeIntoCell(g, 5, 2, "8");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(zpo("ZPO_TMO", 1), "8.00");

    // Leaving the line with a refused text in it: told again once, nothing written, the text
    // stays until it is mended.
    MsgBox::clearShown();
    TypeIntoCell(g, 6, 2, "8.5.");
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    MsgBox::clearShown();
    klicke(3, 5);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_TRUE(MsgBox::shownTexts().first().startsWith("Dienstag 17.6., Zeile 1 (4711 / 010): "));
    EXPECT_EQ(g->cell(6, 2), "8.5.");
    EXPECT_EQ(zpo("ZPO_TDI", 1), "null");
    MsgBox::clearShown();
    TypeIntoCell(g, 6, 2, "8,25");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(zpo("ZPO_TDI", 1), "8.25");
    EXPECT_EQ(zpo("ZPO_TSUMME", 1), "16.25");
    EXPECT_FALSE(fenster->ZeilenBindung()->isModified());

    // The expenses read the same way, without a daily limit.
    MsgBox::clearShown();
    TypeIntoCell(g, 16, 3, "12,5");
    TypeIntoCell(g, 17, 3, "1250");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(zpo("ZPO_SPBAHN", 2), "12.50");
    EXPECT_EQ(zpo("ZPO_SPESSEN", 2), "1250.00");
    TypeIntoCell(g, 18, 3, "-3");
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().startsWith(QString::fromUtf8("Spesen Reprä., Zeile 2 (1 / 010): ")))
        << MsgBox::shownTexts().first().toStdString();
    EXPECT_EQ(zpo("ZPO_SPREP", 2), "null");
    MsgBox::clearShown();
    TypeIntoCell(g, 18, 3, "3");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(zpo("ZPO_SPREP", 2), "3.00");
    EXPECT_EQ(zpo("ZPO_SPSUMME", 2), "1265.50");

    // Rows without a line and the computed columns take no typing.
    for (auto [row, col] : {std::pair{4, 5}, {2, 12}, {2, 15}, {2, 4}, {2, 0}}) {
        SCOPED_TRACE(QString("%1/%2").arg(col).arg(row).toStdString());
        klicke(row, col);
        QTest::keyClicks(g, "5");
        EXPECT_EQ(editor(), nullptr);
    }
    EXPECT_EQ(wert("SELECT COUNT(*) FROM P25DATEN WHERE ZPO_PERNR = '100' AND ZPO_KW = 25").toInt(), 2);
}

TEST_F(ZeitErfZeilenTest, AnotherWorkstationChangingTheLineOrApprovingTheWeekMeanwhile)
{
    TypeIntoCell(g, 5, 2, "8");
    ASSERT_EQ(zpo("ZPO_TMO", 1), "8.00");

    // Another cell of the same line changed there: both values stay.
    anderswo("UPDATE P25DATEN SET ZPO_TDI = 4, ZPO_TSUMME = 12 WHERE ZPO_ID = 1");
    TypeIntoCell(g, 7, 2, "6");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(zpo("ZPO_TDI", 1), "4.00");
    EXPECT_EQ(zpo("ZPO_TMI", 1), "6.00");
    EXPECT_EQ(zpo("ZPO_TSUMME", 1), "18.00");
    EXPECT_EQ(g->cell(6, 2), "4.00");
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "18.00");

    // The same cell changed there: X-3, the typed value stays on the sheet and is not written ...
    anderswo("UPDATE P25DATEN SET ZPO_TMO = 6 WHERE ZPO_ID = 1");
    TypeIntoCell(g, 5, 2, "9");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(zpo("ZPO_TMO", 1), "6.00");
    EXPECT_EQ(g->cell(5, 2), "9.00");
    EXPECT_TRUE(fenster->ZeilenBindung()->isModified());
    // ... until the line is left: then it is written knowingly.
    klicke(3, 5);
    EXPECT_EQ(zpo("ZPO_TMO", 1), "9.00");
    EXPECT_FALSE(fenster->ZeilenBindung()->isModified());
    EXPECT_EQ(fenster->findChild<QLineEdit*>("EdIst")->text(), "19.00");
    EXPECT_EQ(spalte("ZEF_ISTSTD", "100", 25), "19.00");

    // The line deleted there: said so, nothing written anywhere, the row is empty.
    MsgBox::clearShown();
    anderswo("DELETE FROM P25DATEN WHERE ZPO_ID = 2");
    TypeIntoCell(g, 5, 3, "3");
    ASSERT_EQ(MsgBox::shownTexts().size(), 1) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM P25DATEN").toInt(), 1);
    EXPECT_EQ(g->cell(20, 3), "");
    EXPECT_EQ(g->rowCount(), 25);

    // Approved there: the write is refused and said so (no X-3: nobody changed the line), the
    // sheet shows the week closed and takes no typing.
    MsgBox::clearShown();
    anderswo("UPDATE Z25DATEN SET ZEF_STATUS = 2 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    TypeIntoCell(g, 11, 2, "5");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ZeitErfStore::WocheZuText(2)});
    EXPECT_TRUE(ZeitErfStore::WocheZuText(2).contains("\"Geprüft\""));
    EXPECT_EQ(zpo("ZPO_TSO", 1), "null");
    EXPECT_EQ(fenster->findChild<QComboBox*>("CbStatus")->currentText(), "Geprüft");
    EXPECT_EQ(g->cell(11, 2), "");
    klicke(2, 10);
    QTest::keyClicks(g, "5");
    EXPECT_EQ(editor(), nullptr);
}

}  // namespace
