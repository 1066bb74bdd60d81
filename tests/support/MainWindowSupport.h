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

// Lets the event loop lay out and paint what was just shown, so that a picture taken next shows it.
void LetItSettle();
// A picture of the main window for a look by eye: shown, with the child window maximized in it.
bool SaveWindowShot(TMainForm& form, QWidget* child, const QString& file);

class NavBarItem;

// The item of navigation number nr in the main window's bar (never a separator), or nullptr.
NavBarItem* NavItem(TMainForm& form, int nr);
// Opens the window of navigation number nr as the user does: one click on its item. False when
// the bar has no such item or the item is disabled (the click then does nothing).
bool ClickNavItem(TMainForm& form, int nr);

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

    // The window of type W that one click on navigation item nr opens; nullptr when the item is
    // missing or disabled or no such window opened.
    template <class W>
    W* open(int nr)
    {
        return ClickNavItem(*form, nr) ? offen<W>() : nullptr;
    }

    TMainForm* form = nullptr;
    QTemporaryDir dir;

private:
    std::optional<PrintForTests> m_druck;
};
