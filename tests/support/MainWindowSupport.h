#pragma once
// The program's real main window in a test: its folders in a temporary directory, the windows of
// every area registered, printing on the test printer, and a login through the login dialog. At
// the end its child windows go and the main window's hooks are set back.
#include "core/app/MainForm.h"
#include "support/PrintSupport.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <optional>

class MainWindowForTests {
public:
    // Opens the main window (the data modules the test needs exist already) and logs in;
    // false when the login failed.
    bool start(const QString& name = "admin", const QString& password = "admin");
    // Closes the child windows and the main window; the data modules stay.
    void stop();

    // The open child window of type W, or nullptr.
    template <class W>
    W* offen() const
    {
        for (QMdiSubWindow* s : form->Mdi()->subWindowList())
            if (auto* w = qobject_cast<W*>(s->widget())) return w;
        return nullptr;
    }

    TMainForm* form = nullptr;
    QTemporaryDir dir;

private:
    std::optional<PrintForTests> m_druck;
};
