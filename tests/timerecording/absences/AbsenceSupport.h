/*
 * Builds a complete main window over a test database for each test and gives the tests their
 * hands. SetUp creates the global modules DBMab and DBZef on top of dm before the window starts,
 * and TearDown goes the opposite way. The user helpers send mouse and key events to the widgets,
 * apart from the month box, which is set by index. The database helpers run each statement in a
 * transaction of its own, so a test can change rows behind an open form and then read what the
 * form stored.
 */
#pragma once
// The holiday editor and the absence planner inside a main window on a fresh database, logged in
// as admin, with the print forms on a fake printer, and helpers that act as a user and as a
// second workstation.
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/MonthPlanner.h"
#include "platform/MonthView.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/MainWindowSupport.h"
#include "timerecording/absences/FeierTagDialog.h"
#include "timerecording/absences/PlanAbsEdit.h"
#include "timerecording/absences/ResDatDialog.h"
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include "platform/DateEdit.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

class AbsenceTest : public Dm1Test {
protected:
    void SetUp() override
    {
        // The base goes first because the modules below are built on *dm.
        Dm1Test::SetUp();
        m_uhr = Clock::scale();
        Clock::setScale(0);
        CreateFmBldDlg();
        DBMab = new TDBMab(*dm);
        DBZef = new TDBZef(*dm);
        MsgBox::clearShown();
        // A failed start leaves form null. GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
    }
    void TearDown() override
    {
        // Tests replace this static function with a fixed time. It is reset here so that the next
        // test gets the real clock even when this one fails.
        TAbsPlannerItemEditForm::Jetzt = [] { return QDateTime::currentDateTime(); };
        // The window goes before the modules, since its forms may still use them.
        haupt.stop();
        delete DBZef;
        DBZef = nullptr;
        delete DBMab;
        DBMab = nullptr;
        // Back to what the test program runs with: a later test's timers count on it.
        Clock::setScale(m_uhr);
        Dm1Test::TearDown();
    }

    // ---- as a user
    // Opens the planner with one click on its navigation item.
    TResDatDlg* oeffnePlaner(bool schreibrecht = true)
    {
        form->resize(1600, 1000);
        form->show();
        QCoreApplication::processEvents();
        // The right sits in the global menu entry and is set before the form is opened.
        Men[14].MenRw = schreibrecht;
        auto* d = haupt.open<TResDatDlg>(14);
        EXPECT_NE(d, nullptr);
        // ASSERT macros need a void function, so a failure is recorded above and null is returned.
        // Callers check for it themselves.
        if (!d) return nullptr;
        d->parentWidget()->showMaximized();
        QCoreApplication::processEvents();
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    static void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Check boxes and radio buttons are clicked on their indicator.
    static void klick(QAbstractButton* b)
    {
        const bool kaestchen = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, kaestchen ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    // A click on a tool-bar action, through its button.
    static void klick(QToolBar* bar, QAction* a)
    {
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Pages one month per click until the day has a rectangle, then clicks it. The direction is
    // worked out anew each turn from the picker's own date: from a date in June 2026, 25 December
    // goes forward and 6 April goes back.
    static void tagWaehlen(MonthView* pm, const QDate& d)
    {
        while (pm->dayRect(d).isEmpty()) {
            const bool vor = d > pm->date();
            QTest::mouseClick(pm, Qt::LeftButton, {},
                              pm->buttonRect(vor ? MonthView::Button::NextMonth : MonthView::Button::PrevMonth).center());
        }
        QTest::mouseClick(pm, Qt::LeftButton, {}, pm->dayRect(d).center());
    }
    // Empties the field with the Delete key and then sends one key per character, so the form
    // reacts to each keystroke as it would to a user. An empty text just clears the field.
    static void tippen(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }
    // The month of the planner, chosen in its month box.
    static void monat(TResDatDlg* d, int jahr, int monat)
    {
        // The box counts months from January 2016, which is index 0. June 2026 gives 10 * 12 + 6 -
        // 1 = 125. Setting the index from code does not emit activated, so the signal is sent by
        // hand afterwards.
        const int i = (jahr - 2016) * 12 + monat - 1;
        d->CBAnz2->setCurrentIndex(i);
        emit d->CBAnz2->activated(i);
    }
    static QPoint mitte(TResDatDlg* d, int absId) { return d->Planner1->itemRect(absId).center(); }

    // ---- the other workstation
    void anderer(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, p);
        tr.commit();
    }
    // Each read starts a new transaction and so sees what has been committed up to now.
    zdb::Value wert(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        return zdb::selectValue(tr, sql, p);
    }
    qint64 anzahl(const QString& sql, const std::vector<zdb::Value>& p = {}) { return wert(sql, p).toInt(); }
    void abteilung(int id, const QString& name) { anderer("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {id, name}); }
    // Without a perNr the number is made from the id, so id 3 becomes "P3".
    void mitarbeiter(int id, const QString& name, int grp, const QString& perNr = {}, bool aktiv = true)
    {
        anderer("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_AKTIV, MAB_PERNR) VALUES (?, ?, ?, ?, ?)",
                {id, name, grp, aktiv ? "1" : "0", perNr.isEmpty() ? QString("P%1").arg(id) : perNr});
    }
    // An empty titel is stored as "Typ " and the type number. ABS_TEXT is not set.
    void absenz(int id, int mab, int typ, const QDateTime& von, const QDateTime& bis, const QString& titel = {})
    {
        anderer("INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TYP, ABS_TITEL, ABS_START, ABS_ENDE) VALUES (?, ?, ?, ?, ?, ?)",
                {id, mab, typ, titel.isEmpty() ? QString("Typ %1").arg(typ) : titel, von, bis});
    }
    static QDateTime am(int j, int m, int t, int h = 8) { return QDateTime(QDate(j, m, t), QTime(h, 0)); }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
    // The clock scale found before the test, kept so that TearDown can put it back.
    double m_uhr = 0;
};
