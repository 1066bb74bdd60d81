// Test entry: an offscreen application, scripted message boxes and waits run at zero.
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Clock::setScale(0);
    MsgBox::setScripted(true);
    return RUN_ALL_TESTS();
}
