// Test entry: an offscreen application with the program's guard, scripted message boxes and waits run at zero.
#include "core/app/ZeltoApp.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Leftover.h"
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A picture taken for a look by eye (ZELTO_SHOT) runs on the display given, e.g. under Xvfb;
    // the offscreen platform keeps its options (a screen of a given size).
    if (!qEnvironmentVariableIsSet("ZELTO_SHOT") && !qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ZeltoApplication app(argc, argv);   // with the program's guard around every event
    QStandardPaths::setTestModeEnabled(true);
    Clock::setScale(0);
    MsgBox::setScripted(true);
    // A transaction or statement left over when its database goes fails the test that left it.
    zdb::setLeftoverHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    return RUN_ALL_TESTS();
}
