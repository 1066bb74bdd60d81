/*
 * Offers two ways to reach one database: ProRows runs SQL directly, past the program, while
 * ProWindowTest works the real main window and its dialogs through their widgets. SetUp fills the
 * globals DBPro and MainForm and points the data paths into a temporary folder; TearDown takes
 * them down again in dependency order. A test writes its rows, logs in and opens the window.
 * Dialog answers have to be queued with answerDialogs before the action that brings up the dialog.
 */
#pragma once
// The project window inside a main window on a fresh database, with helpers that act as a user
// and that write rows as another workstation would.
#include "core/app/MainForm.h"
#include "core/app/PassWortDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/MsgBox.h"
#include "platform/DateEdit.h"
#include "platform/PasswordHash.h"
#include "platform/ValueKind.h"
#include "platform/StringGrid.h"
#include "projects/numbering/KnrNrDialog.h"
#include "projects/numbering/ProNeuDialog.h"
#include "projects/window/ProDatDialog.h"
#include "projects/window/ProDatStore.h"
#include "projects/window/ProFrame.h"
#include "projects/window/ProSuchDialog.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "support/LoginSupport.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <set>

// gtest finds this by argument lookup and uses it in failure messages, which then show the text
// instead of single characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

// Rows of the project tables written straight into the database (set-up, or another workstation).
class ProRows {
public:
    explicit ProRows(zdb::Database& db) : m_db(db) {}
    void sql(const QString& s, const std::vector<zdb::Value>& p = {}) { testdb::ausfuehren(m_db, s, p); }
    zdb::Value value(const QString& s, const std::vector<zdb::Value>& p = {}) { return testdb::wert(m_db, s, p); }
    // For queries that give one number, such as COUNT(*); the result is narrowed to int.
    int count(const QString& s, const std::vector<zdb::Value>& p = {}) { return int(value(s, p).toInt()); }
    void kunde(int id, const QString& firma, int nummer)
    {
        sql("INSERT INTO KNRDATEN (KNR_ID, KNR_FIRMA, KNR_NUMMER) VALUES (?, ?, ?)", {id, firma, nummer});
    }
    // The default status 1 is the one the store gives a new project, so a plain call makes an open
    // project.
    void projekt(int id, int knrId, int nummer, const QString& bez, int status = 1, int zam = 1)
    {
        sql("INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, knrId, nummer, bez, status, zam});
    }
    // Number 0 marks the main order, as in the one the store creates with a project.
    void auftrag(int tplId, int proId) { sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (?, ?, 0)", {tplId, proId}); }
    void position(int ppoId, int proId, const QString& pos)
    {
        sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (?, ?, ?, 'Pos', 'F')",
            {ppoId, proId, pos});
    }
    void betrag(int bebId, int tplId, int ppoId, const QString& betrag)
    {
        // The text is parsed to a Decimal, so "250.00" reaches the database exactly, without
        // passing through a floating-point value.
        sql("INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (?, ?, ?, ?)",
            {bebId, tplId, ppoId, Decimal::parse(betrag)});
    }
    void dienstleistung(int id, int proId) { sql("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID) VALUES (?, ?)", {id, proId}); }
    void externeKosten(int id, int proId) { sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID) VALUES (?, ?)", {id, proId}); }

private:
    // Not owned: the database must outlive this object, so fixtures reset their rows before the
    // base TearDown.
    zdb::Database& m_db;
};

class ProWindowTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        // Shown messages are kept outside the fixture, so those of an earlier test would otherwise
        // count here.
        MsgBox::clearShown();
        DBPro = new TDBPro(*DM1);
        // Both pointers name the same form: the program uses the global, the tests use `form`.
        MainForm = form = new TMainForm();
        AktDataDir = dataDir.path();
        PfadDB = dataDir.path() + "/shared";
        QDir().mkpath(PfadDB);
        TMainForm::RegisterZeltoForms();
        rows = std::make_unique<ProRows>(*db);
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the test. Left in place, a used-up queue from
        // answerDialogs would reject every dialog of the next test.
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        // The child windows go first, while the main form and DBPro still exist. The loop runs
        // over a returned list, so deleting windows does not disturb it.
        for (QMdiSubWindow* s : form->Mdi()->subWindowList()) delete s;
        delete MainForm;
        MainForm = form = nullptr;
        rows.reset();
        // Deleted after the windows and before the base TearDown, since it was built on DM1.
        delete DBPro;
        DBPro = nullptr;
        Dm1Test::TearDown();
    }

    bool loginAdmin() { return LoginThroughDialog(*form, "admin", "admin"); }

    // Opens the window through navigation item 10, as a click does, and activates it.
    TProDatDlg* open()
    {
        form->LadeForm(10);
        TProDatDlg* d = find();
        // Activation is run directly instead of waiting for a window event. If no window opened,
        // the caller gets null.
        if (d) d->FormActivate();
        return d;
    }
    TProDatDlg* find() const
    {
        for (QMdiSubWindow* s : form->Mdi()->subWindowList())
            if (auto* d = qobject_cast<TProDatDlg*>(s->widget())) return d;
        return nullptr;
    }
    bool closeWindow(TProDatDlg* d)
    {
        // Inside the main window the dialog sits in an MDI sub-window, and that frame is what a
        // user closes. The result is false if the window refuses to close.
        QWidget* w = d->parentWidget() ? d->parentWidget() : d;
        return w->close();
    }

    // The next modal dialogs of the window are answered by these actions, in order.
    void answerDialogs(std::vector<std::function<int(QDialog&)>> actions)
    {
        // Shared because std::function may be copied and all copies must use up the same queue,
        // which also has to live on after this method returns.
        auto queue = std::make_shared<std::vector<std::function<int(QDialog&)>>>(std::move(actions));
        TMainForm::ExecModal = [queue](QDialog& d) {
            // A dialog nobody planned for is rejected at once instead of blocking the test.
            if (queue->empty()) return int(QDialog::Rejected);
            auto f = queue->front();
            // Removed before it runs, so a dialog opened from within the action gets the next
            // answer, not the same one again.
            queue->erase(queue->begin());
            return f(d);
        };
    }
    // The customer number dialog: a double click on the number.
    static std::function<int(QDialog&)> chooseCustomerNumber(int nummer)
    {
        return [nummer](QDialog& dlg) {
            // The cast to a reference throws if a different dialog comes up, so a wrong order of
            // answers is noticed.
            auto& d = dynamic_cast<TKnrNrDlg&>(dlg);
            d.show();
            // The dialog is shown without a modal loop of its own, so pending events are handled
            // here.
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            // Row 0 is the heading. If the number is not listed, no row is clicked.
            for (int r = 1; r < d.Sg1->rowCount(); ++r)
                if (d.Sg1->cell(1, r) == QString::number(nummer)) d.Sg1DblClickCell(0, r);
            d.hide();
            return d.result();
        };
    }
    // The new-project dialog: number chosen, date and name typed, "Eröffnen".
    static std::function<int(QDialog&)> openProject(int nummer, const QString& titel, const QDate& datum)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<TProNeuDlg&>(dlg);
            d.show();
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            // Gives -1 for a number that is not offered; both boxes then have no selection.
            const int i = d.CBNr_Zahl->findText(QString::number(nummer));
            // The two boxes list the same entries in parallel, so both are set to one index.
            d.CBNR_Text->setCurrentIndex(i);
            d.CBNr_Zahl->setCurrentIndex(i);
            d.Ed2->setText(ValueKind::dateText(datum));
            QTest::keyClicks(d.Ed1, titel);
            d.BtnSichern->click();
            d.hide();
            return d.result();
        };
    }
    // Number bands of customers (100 to 200) and projects (26001 to 26999).
    void numberBands()
    {
        for (auto [nr, wert] : {std::pair{45, "100"}, std::pair{46, "200"}, std::pair{37, "0"}, std::pair{42, "26001"},
                                std::pair{43, "26999"}})
            rows->sql("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ?", {QString(wert), nr});
        // Opened again after the updates so that DM1 holds the new values.
        DM1->IBQSys.open();
    }

    // The tree's popup opened on the selected node and one of its items clicked.
    static void fromPopup(TProDatDlg* d, QAction* item)
    {
        // The popup's handler runs first, as it would for a user. Triggering a disabled action
        // does nothing.
        d->PmTreePopup();
        item->trigger();
    }
    static void select(TProDatDlg* d, int kind, int data)
    {
        QTreeWidgetItem* n = d->FindNode(kind, data);
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(n, nullptr) << kind << "/" << data;
        d->SelectNode(n);
    }
    static void selectPage(TProDatDlg* d, int proId, int kind)
    {
        // A page kind recurs under each project, so the search starts at the project's node.
        QTreeWidgetItem* n = TProDatDlg::FindChild(d->FindNode(TProDatDlg::KProjekt, proId), kind);
        ASSERT_NE(n, nullptr) << proId << "/" << kind;
        d->SelectNode(n);
    }
    // Typed key by key, umlauts included.
    static void type(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        for (QChar c : text) {
            // The character travels as the event's text, so an umlaut needs no key code of its
            // own.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ed, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ed, &release);
        }
    }
    // Leaves a typed field as the user does when he moves on.
    static void leave(QLineEdit* ed) { emit ed->editingFinished(); }
    static void choose(QComboBox* cb, const QString& text)
    {
        const int i = cb->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        cb->setCurrentIndex(i);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit cb->activated(i);
    }
    // Texts of the children of a node.
    static QStringList children(QTreeWidgetItem* n)
    {
        QStringList r;
        // A null node gives an empty list, so a search result can be passed in unchecked.
        for (int i = 0; n && i < n->childCount(); ++i) r << n->child(i)->text(0);
        return r;
    }

    TMainForm* form = nullptr;
    // Deletes its folder when the fixture object is destroyed, which is after TearDown.
    QTemporaryDir dataDir;
    std::unique_ptr<ProRows> rows;
};
