#include "platform/DateEdit.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "support/DateSupport.h"
#include "support/GridSupport.h"
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

QString x97(const char* typed) { return QString("(Meldung X-97) <%1> ist kein gültiges Datumsformat !").arg(QString(typed).trimmed()); }

// Types into the field as a user does: the old date selected, the new text typed over it key by
// key, Return.
void typeOver(DateEdit& e, const QString& text)
{
    e.setFocus();
    e.selectAll();
    if (text.isEmpty()) QTest::keyClick(&e, Qt::Key_Delete);
    QTest::keyClicks(&e, text);
    QTest::keyClick(&e, Qt::Key_Return);
    QApplication::processEvents();
}

// A date field shown in an active window of its own, holding a date.
class DateEditTest : public ::testing::Test {
protected:
    void zeige(const QDate& d)
    {
        e.show();
        QApplication::setActiveWindow(&e);
        e.setDate(d);
        MsgBox::clearShown();
    }
    DateEdit e;
};

} // namespace

TEST(DateKind, EveryFormOfADateReadsTheSameInTheKindTheEditorAndAGridCell)
{
    DateEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    StringGrid grid(2, 3);
    grid.setFixedRows(1);
    grid.setEditable(true);
    GridBinding gb(&grid);
    gb.bind(1, "DATUM", ValueKind::date());
    grid.show();

    for (const DateCase& c : DateCases()) {
        SCOPED_TRACE(c.typed);
        // The kind.
        QString klage;
        const std::optional<QDate> d = ValueKind::parseDate(c.typed, &klage);
        EXPECT_EQ(d.value_or(QDate()), c.date);
        EXPECT_EQ(klage, c.accepted ? QString() : x97(c.typed));
        EXPECT_EQ(ValueKind::date().complaint(c.typed), klage);
        bool ok = false;
        EXPECT_EQ(ValueKind::date().parse(c.typed, &ok).toDate(), c.date);
        EXPECT_EQ(ok, c.accepted);
        // The date editor, typed over a date with real keys.
        edit.setDate(QDate(2024, 3, 15));
        MsgBox::clearShown();
        typeOver(edit, c.typed);
        EXPECT_EQ(edit.date(), c.date);
        EXPECT_EQ(MsgBox::shownTexts(), c.accepted ? QStringList() : QStringList{x97(c.typed)});
        // A bad date stays as typed, a good one shows in the user's format.
        EXPECT_EQ(edit.text(), c.accepted ? ValueKind::dateText(c.date) : QString(c.typed));
        // A grid cell bound to a date column, typed in the date editor: a bad date is told and
        // the cell keeps what was typed, to be mended; it is no value to store.
        grid.setCell(1, 1, "15.03.2024");
        MsgBox::clearShown();
        if (QString(c.typed).isEmpty()) TypeIntoCell(&grid, 1, 1, c.typed);   // emptied with Delete
        else TypeOverCell(&grid, 1, 1, c.typed);
        bool gut = false;
        EXPECT_EQ(gb.value(1, 1, &gut).toDate(), c.date);
        EXPECT_EQ(gut, c.accepted);
        EXPECT_EQ(grid.cell(1, 1), c.accepted ? ValueKind::dateText(c.date) : QString(c.typed));
        EXPECT_EQ(MsgBox::shownTexts(), c.accepted ? QStringList() : QStringList{x97(c.typed)});
    }
}

TEST(DateKind, AGridsDateCellIsEditedInTheDateFieldAndAPickInItsCalendarIsTakenAtOnce)
{
    StringGrid grid(2, 3);
    grid.setFixedRows(1);
    grid.setEditable(true);
    grid.setRowSelect(false);
    GridBinding gb(&grid);
    gb.bind(0, "NAME", ValueKind::text(20));
    gb.bind(1, "DATUM", ValueKind::date());
    grid.setCell(1, 1, "15.03.2024");
    grid.show();
    QApplication::setActiveWindow(&grid);
    QSignalSpy geaendert(&gb, &GridBinding::cellChanged);
    MsgBox::clearShown();

    // A text cell keeps the plain editor; a date cell gets the date field.
    EXPECT_EQ(qobject_cast<DateEdit*>(OpenCellEditor(&grid, 0, 1)), nullptr);
    QTest::keyClick(grid.focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    auto* ed = qobject_cast<DateEdit*>(OpenCellEditor(&grid, 1, 1));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->date(), QDate(2024, 3, 15));
    // F4 drops the calendar down on the cell's date; a click on a day ends the entry with it.
    QTest::keyClick(ed, Qt::Key_F4);
    ASSERT_TRUE(ed->isCalendarShown());
    EXPECT_EQ(ed->calendar()->selectedDate(), QDate(2024, 3, 15));
    emit ed->calendar()->clicked(QDate(2024, 3, 20));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.cell(1, 1), "20.03.2024");
    EXPECT_EQ(geaendert.count(), 1);
    bool ok = false;
    EXPECT_EQ(gb.value(1, 1, &ok).toDate(), QDate(2024, 3, 20));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
}

TEST(DateKind, DatesAreShownInTheUsersShortFormatWithFourDigitsAndReadBack)
{
    struct Fall { QLocale locale; const char* text; };
    const Fall faelle[] = {
        {QLocale(QLocale::German, QLocale::Switzerland), "01.02.2026"},
        {QLocale(QLocale::German, QLocale::Germany), "01.02.2026"},
        {QLocale::c(), "01.02.2026"},                        // month in words there: the house form
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/1/2026"},
    };
    const QLocale vorher;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.locale.name().toStdString());
        EXPECT_EQ(ValueKind::dateText(QDate(2026, 2, 1), f.locale), f.text);
        QLocale::setDefault(f.locale);
        EXPECT_EQ(ValueKind::parseDate(f.text), QDate(2026, 2, 1));
        EXPECT_EQ(ValueKind::parseDate("1.2.26"), QDate(2026, 2, 1));   // the house form everywhere
        EXPECT_EQ(ValueKind::dateTimeText(QDateTime(QDate(2026, 2, 1), QTime(9, 5, 7)), true, f.locale),
                  QString(f.text) + " 09:05:07");
    }
    QLocale::setDefault(vorher);
    EXPECT_EQ(ValueKind::dateText(QDate()), "");
}

TEST_F(DateEditTest, ADateTypedOverASelectedDateTakesEveryPartOfTheNewOne)
{
    zeige(QDate(2024, 3, 15));
    QSignalSpy geaendert(&e, &DateEdit::dateChanged);
    typeOver(e, "30.11.2026");
    EXPECT_EQ(e.date(), QDate(2026, 11, 30));
    ASSERT_EQ(geaendert.size(), 1);   // once, when the entry ended, not for "3", "30", "30.1" ...
    EXPECT_EQ(geaendert.at(0).at(0).toDate(), QDate(2026, 11, 30));
    typeOver(e, "11.12.2026");
    EXPECT_EQ(e.date(), QDate(2026, 12, 11));
    // Emptied: no date, told once.
    typeOver(e, "");
    EXPECT_FALSE(e.date().isValid());
    EXPECT_EQ(geaendert.size(), 3);
}

TEST_F(DateEditTest, ABadDateIsToldOnceAndKeptForMending)
{
    zeige(QDate(2026, 1, 5));
    QSignalSpy geaendert(&e, &DateEdit::dateChanged);
    typeOver(e, "31.02.2025");
    QTest::keyClick(&e, Qt::Key_Return);   // ending the entry again tells nothing new
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{x97("31.02.2025")});
    EXPECT_EQ(e.text(), "31.02.2025");
    EXPECT_FALSE(e.date().isValid());
    EXPECT_FALSE(e.isAcceptable());
    EXPECT_TRUE(geaendert.isEmpty());
    typeOver(e, "28.2.25");
    EXPECT_EQ(e.text(), "28.02.2025");
    EXPECT_EQ(geaendert.size(), 1);
}

TEST_F(DateEditTest, TheCalendarDropsDownWithTheDateAndAPickFillsTheField)
{
    zeige(QDate(2026, 2, 10));
    e.setFocus();
    QTest::keyClick(&e, Qt::Key_F4);
    ASSERT_TRUE(e.isCalendarShown());
    QCalendarWidget* kal = e.calendar();
    EXPECT_EQ(kal->selectedDate(), QDate(2026, 2, 10));
    EXPECT_EQ(kal->firstDayOfWeek(), Qt::Monday);
    // Every short day name fits its column (a narrow popup showed Monday as "…").
    auto* tabelle = kal->findChild<QTableView*>();
    ASSERT_NE(tabelle, nullptr);
    const QFontMetrics fm(tabelle->font());
    for (int tag = 1; tag <= 7; ++tag) {
        const int spalte = tag;   // column 0 holds the week numbers
        EXPECT_GE(tabelle->columnWidth(spalte), fm.horizontalAdvance(kal->locale().dayName(tag, QLocale::ShortFormat)) + 4)
            << tag;
    }
    QSignalSpy geaendert(&e, &DateEdit::dateChanged);
    QTest::keyClick(kal->findChild<QTableView*>(), Qt::Key_Right);
    QTest::keyClick(kal->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_FALSE(e.isCalendarShown());
    EXPECT_EQ(e.date(), QDate(2026, 2, 11));
    EXPECT_EQ(geaendert.size(), 1);
    // A read-only field opens no calendar.
    e.setReadOnly(true);
    QTest::keyClick(&e, Qt::Key_F4);
    EXPECT_FALSE(e.isCalendarShown());
}

// Typing while the calendar is open goes into the date field, over the date it held, as if the
// calendar had not been opened: no editor of the calendar's own shows or takes a value.
TEST_F(DateEditTest, TypingWhileTheCalendarIsOpenGoesIntoTheField)
{
    struct Fall { const char* getippt; QDate datum; QStringList meldungen; };
    const Fall faelle[] = {
        {"15.4.26", QDate(2026, 4, 15), {}},
        {"3", QDate(), {x97("3")}},
        {"31.2.26", QDate(), {x97("31.2.26")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        zeige(QDate(2026, 2, 10));
        e.setFocus();
        QTest::keyClick(&e, Qt::Key_F4);
        ASSERT_TRUE(e.isCalendarShown());
        QSignalSpy geaendert(&e, &DateEdit::dateChanged);
        // Key by key to whatever has the focus, as the keyboard does.
        for (const QChar c : QString::fromLatin1(f.getippt)) {
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_NE(fokus, nullptr);
            QTest::keyClick(fokus, c.toLatin1());
            // The calendar's own date editor is a label over its days ("31.-2147483648.00" in a
            // German format): it must not come up.
            for (const QLabel* l : e.calendar()->findChildren<QLabel*>())
                EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
        }
        EXPECT_FALSE(e.isCalendarShown());
        EXPECT_EQ(e.text(), QString::fromLatin1(f.getippt));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(e.date(), f.datum);
        EXPECT_EQ(MsgBox::shownTexts(), f.meldungen);
        EXPECT_EQ(geaendert.size(), f.datum.isValid() ? 1 : 0);
        e.setDate(QDate(2026, 2, 10));
    }
}

TEST(TimeKind, TimesOfDayAreReadInTheirUsualForms)
{
    struct Fall { const char* typed; bool allow24; const char* text; bool accepted; };
    const Fall faelle[] = {
        {"8", false, "08:00", true},
        {"8.5", false, "08:30", true},     // hours with a fraction
        {"8,25", false, "08:15", true},
        {"830", false, "08:30", true},
        {"0830", false, "08:30", true},
        {"08:30", false, "08:30", true},
        {"8:30", false, "08:30", true},
        {"23:59", false, "23:59", true},
        {"0", false, "00:00", true},
        {"", false, "", true},             // nothing typed
        {"24:00", true, "24:00", true},    // the end of a day where a field allows it
        {"24", true, "24:00", true},
        {"24:00", false, "", false},
        {"24:01", true, "", false},
        {"8:60", false, "", false},
        {"8:5", false, "", false},         // minutes have two digits
        {"25", false, "", false},
        {"12345", false, "", false},
        {"acht", false, "", false},
        {"__:__", false, "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typed);
        const ValueKind k = ValueKind::timeOfDay(f.allow24);
        bool ok = false;
        const zdb::Value v = k.parse(f.typed, &ok);
        EXPECT_EQ(ok, f.accepted);
        EXPECT_EQ(k.display(v), f.text);
        EXPECT_EQ(k.complaint(f.typed).isEmpty(), f.accepted);
    }
    EXPECT_EQ(ValueKind::timeOfDay().complaint("25"),
              "<25> ist keine gültige Zeit: die Stunden müssen unter 24 und die Minuten unter 60 liegen (hh:mm).");
}

TEST(TimeKind, LengthsOfTimeShowTheirHoursInFull)
{
    EXPECT_EQ(ValueKind::durationText(0), "00:00");
    EXPECT_EQ(ValueKind::durationText(8 * 60 + 5), "08:05");
    EXPECT_EQ(ValueKind::durationText(37 * 60 + 30), "37:30");   // a week's hours
    EXPECT_EQ(ValueKind::durationText(-75), "-01:15");
}

// A picture of the dropped-down calendar, for a look by eye at its day names: run under Xvfb
// with ZELTO_SHOT_CAL set to the file to write (skipped otherwise).
TEST_F(DateEditTest, ScreenshotOfTheCalendar)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT_CAL");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_CAL not set";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    DateEdit feld;
    feld.show();
    QApplication::setActiveWindow(&feld);
    feld.setDate(QDate(2026, 1, 15));
    feld.showCalendar();
    for (int k = 0; k < 20; ++k) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    ASSERT_TRUE(feld.calendar()->window()->grab().save(datei));
}
