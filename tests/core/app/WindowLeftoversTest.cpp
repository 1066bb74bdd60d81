// Every window of the navigation, opened and closed as the user does, leaves nothing behind: no
// object under the main window (an action in its menu, a connection holder, a timer), no window
// of its own at the top level, no object under the application. What a window keeps so would be
// kept once per opening, for the rest of the run.
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/app/PassWortDialog.h"
#include "core/app/StartUp.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/TestDatabase.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <gtest/gtest.h>
#include <map>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The user's Esc in a modal window; one that stays open is rejected and reported.
QStringList g_notClosedByEsc;
int closeByEsc(QDialog& d)
{
    d.show();
    settle();
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    settle();
    if (d.isVisible()) {
        g_notClosedByEsc << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    }
    return d.result();
}

// What a window could leave behind, counted by class.
std::map<QString, int> objects()
{
    std::map<QString, int> n;
    for (QObject* o : MainForm->findChildren<QObject*>()) ++n[QString("main window: ") + o->metaObject()->className()];
    for (QWidget* w : QApplication::topLevelWidgets()) ++n[QString("top level: ") + w->metaObject()->className()];
    for (QObject* o : qApp->children()) ++n[QString("application: ") + o->metaObject()->className()];
    return n;
}

std::string difference(const std::map<QString, int>& before, const std::map<QString, int>& after)
{
    QStringList d;
    std::map<QString, int> all = before;
    for (const auto& [k, v] : after) all[k];
    for (const auto& [k, v] : all) {
        const int b = before.count(k) ? before.at(k) : 0;
        const int a = after.count(k) ? after.at(k) : 0;
        if (a != b) d << QString("%1 %2%3").arg(k).arg(a > b ? "+" : "").arg(a - b);
    }
    return d.join(", ").toStdString();
}

class WindowLeftoversTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVarGlobal();
        MsgBox::setScripted(true);
        ProgName = "Zelto Professional ZI102";
        m_old = QDir::currentPath();
        QDir::setCurrent(m_cwd.path());
        QDir().mkpath("User");
        QFile f(m_cwd.filePath("User/PfadDB.CFG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_tdb.path().toUtf8() + "\n" + m_cwd.filePath("shared").toUtf8() + "\n");
    }
    void TearDown() override
    {
        m_start.reset();
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) { d.exec(); };
        QDir::setCurrent(m_old);
    }
    bool startAndLogIn()
    {
        TMainForm::RunLoginDialog = [](TPassWortDlg& d) {
            d.EdLogin->setText("admin");
            d.EdPasswort->setText("admin");
            d.BtnUebernehmenClick();
        };
        TMainForm::RegisterZeltoForms();
        m_start = std::make_unique<TStartUp>();
        if (m_start->Start({"ZeltoMain"}) != TStartUp::Result::Started) return false;
        MainForm->show();
        for (int i = 0; i < 500 && AktBenId <= 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (MainForm->Timer1 && MainForm->Timer1->isActive()) MainForm->Timer1Timer();
        }
        return AktBenId > 0;
    }
    QTemporaryDir m_cwd;
    QString m_old;
    TestDatabase m_tdb;
    std::unique_ptr<TStartUp> m_start;
};

} // namespace

TEST_F(WindowLeftoversTest, OpeningAndClosingAWindowLeavesNoObjectBehind)
{
    ASSERT_TRUE(startAndLogIn());
    TMainForm::ExecModal = closeByEsc;
    g_notClosedByEsc.clear();
    QStringList measured;
    for (NavBarItem* item : MainForm->NB1->Items()) {
        const int nr = item->Tag();
        if (item->IsSeparator() || nr <= 0 || !TMainForm::HasWindow(nr)) continue;
        const QString form = TMainForm::IsModal(nr) ? QString::number(nr) : Men[size_t(nr)].DlgName;
        if (measured.contains(form)) continue;   // the week sheet's three items are one window
        measured << form;
        SCOPED_TRACE(item->Caption().toStdString());
        item->SetShown(true);
        item->setEnabled(true);
        auto cycle = [&] {
            item->Click();
            settle();
            for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) s->close();
            settle();
        };
        // The first opening may fill what is kept for the run (pictures, a shared dialog).
        cycle();
        cycle();
        const auto before = objects();
        cycle();
        cycle();
        EXPECT_EQ(difference(before, objects()), "");
        EXPECT_TRUE(MainForm->Mdi()->subWindowList().isEmpty());
    }
    EXPECT_GE(measured.size(), 20);
    EXPECT_EQ(g_notClosedByEsc.join(", ").toStdString(), "");
}
