/*
 * Drives the payroll dialog through real widgets and swaps process-wide state around each test.
 * SetUp replaces the clock scale, time source and data module pointers before the main window
 * starts; TearDown stops that window before it frees the modules. A test gets its dialog from
 * oeffne, selects a node with waehle, reaches fields through Seite, acts with klick and tippen,
 * and ends with schliesse.
 */
#pragma once
// The payroll window on a fresh database, opened from navigation item 33 of the main window as a
// user opens it: two departments, three employees (one without department), Anna's wage row,
// the payroll's clock on 31 March 2025; nodes clicked, fields typed with real keys.
#include "PayrollSupport.h"
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDruck.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/ProfilDatei.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/DateEdit.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "support/MainWindowSupport.h"
#include "support/TreeSupport.h"
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidgetItemIterator>

// A page of the payroll window and its fields, found by their object names as a user sees them.
struct Seite {
    QWidget* w;
    Seite(QWidget* fenster, const char* name) : w(fenster->findChild<QWidget*>(name)) { EXPECT_NE(w, nullptr) << name; }
    QLineEdit* ed(const char* name) const { return finde<QLineEdit>(name); }
    QCheckBox* cb(const char* name) const { return finde<QCheckBox>(name); }
    QLabel* lbl(const char* name) const { return finde<QLabel>(name); }
    // Matches both type and object name, so a widget of another class under the right name also
    // fails. The failure is non-fatal and the caller receives null.
    template <class T> T* finde(const char* name) const
    {
        T* x = w ? w->findChild<T*>(name) : nullptr;
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
};

// An amount as the page shows it (grouped in the program's locale).
inline QString betrag(const char* x) { return ValueKind::amountText(Decimal::parse(x)); }

class LonDatTest : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        // Must be read before the scale is set to 0, because TearDown restores this value.
        m_uhr = Clock::scale();
        Clock::setScale(0);
        CreateFmBldDlg();
        DBMab = new TDBMab(*dm);
        DBZef = new TDBZef(*dm);
        MsgBox::clearShown();
        AutoSichern = false;
        LonDatStore::Jetzt = [] { return QDateTime(QDate(2025, 3, 31), QTime(10, 0)); };
        abteilung(1, "Büro");
        abteilung(2, "Werkstatt");
        mitarbeiter(1, "Anna", 1, QDate(1980, 5, 1));
        mitarbeiter(2, "Bruno", 2, QDate(1990, 7, 1));
        mitarbeiter(3, "Cäsar", nullptr, QDate(1970, 1, 1));
        lohn(1, {{"MONATSLOHN", "6000"}, {"ABZPKTG", "0.500"}, {"ABZPNBU", "1.250"}});
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
    }
    void TearDown() override
    {
        // Keeps a dialog hook set by one test from reaching the next.
        LonDruck::Dialog = nullptr;
        LonDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        haupt.stop();
        delete DBZef;
        DBZef = nullptr;
        delete DBMab;
        DBMab = nullptr;
        Clock::setScale(m_uhr);
        PayrollTest::TearDown();
    }

    TLonDatDlg* oeffne(bool schreibrecht = true)
    {
        form->resize(1500, 1000);
        form->show();
        QCoreApplication::processEvents();
        // Written on every call and before the dialog opens, so an earlier oeffne(false) does not
        // carry over.
        Men[33].MenRw = schreibrecht;
        auto* d = haupt.open<TLonDatDlg>(33);
        // ASSERT_NE cannot be used in a function that returns a value, hence the separate null
        // check.
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        ShowForClicks(d);
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    void schliesse(TLonDatDlg* d)
    {
        QWidget* w = d->parentWidget() && d->parentWidget()->inherits("QMdiSubWindow") ? d->parentWidget() : d;
        w->close();
        QCoreApplication::processEvents();
        // processEvents does not by itself guarantee deferred deletions, so they are flushed here.
        // Treat d as dangling afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void waehle(TLonDatDlg* d, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        // A node below a collapsed parent has no area to click, so every ancestor is opened first.
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        ASSERT_TRUE(ClickNode(d->TV1, n)) << d->TV1->isVisible() << " " << d->TV1->width() << "x" << d->TV1->height() << " win "
                                          << d->width() << "x" << d->height() << " vis " << d->isVisible();
    }
    static void klick(QToolBar* bar, QAction* a)
    {
        // Gives null if the action is not on this bar. Clicking the button instead of triggering
        // the action means a disabled button stays without effect.
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void tippen(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        // Clearing first makes the text replace the old content: typing 6500 over 6000 gives 6500,
        // not 60006500. No Enter is sent and focus stays in the field.
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
    double m_uhr = 1;
};

