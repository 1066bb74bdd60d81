/*
 * Base behaviour of the child windows: write permission, caption, help number and closing. The
 * permission is fixed at construction from the current menu number and later decides the caption.
 * Closing may start at the window or at its MDI frame; both end in closeEvent, where two flags
 * keep the query from being asked twice and make the other side follow.
 */
#include "core/forms/ChildWindow.h"
#include "core/forms/WindowParts.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "shared/VarGlobal.h"
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

// Takes the menu number from the global AktMenNr, which must therefore be set before the window is
// created.
TChildWindow::TChildWindow(const QString& formName, QWidget* parent)
    : QWidget(parent), m_menNr(AktMenNr)
{
    setObjectName(formName);
    setAttribute(Qt::WA_DeleteOnClose);
    // The range is tested before Men is indexed; a number outside 0 to MaxMen gives a read-only
    // window.
    m_schreibrecht = m_menNr >= 0 && m_menNr <= MaxMen && Men[size_t(m_menNr)].MenRw;
    setWindowIcon(ILZeltoKlein(m_menNr));
}

void TChildWindow::InitFonts() { TFmBldDlg::InitFormFonts(this); }

void TChildWindow::SetCaption(const QString& caption)
{
    // Stored without the " (RO)" suffix, which goes only into the title.
    m_caption = caption;
    setWindowTitle(m_schreibrecht ? caption : caption + " (RO)");
}

// Leaves the flag true, so a window that does not override this closes without a question.
void TChildWindow::FormCloseQuery(bool&) {}

bool TChildWindow::SichernVorAnmeldung() { return true; }

void TChildWindow::FormActivate()
{
    // A window without a help number leaves the one last set in place.
    if (m_hilfeNr > 0) AktHilfeNr = m_hilfeNr;
}

std::function<bool()> TChildWindow::NavigationShown;
std::function<void()> TChildWindow::NavigationClick;

bool TChildWindow::CloseFrame()
{
    // Inside an MDI area the frame is closed and takes the window with it; elsewhere the window
    // closes itself.
    QWidget* w = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    return w->close();
}

bool TChildWindow::CloseApproved()
{
    // Set before closing because closeEvent reads it during the call. After a refusal it is
    // withdrawn, so the next attempt asks again.
    m_approved = true;
    const bool closed = CloseFrame();
    if (!closed) m_approved = false;
    return closed;
}

void TChildWindow::closeEvent(QCloseEvent* e)
{
    // Closed already (its own "Beenden"): the frame that closes after it asks nothing again.
    if (m_geschlossen) {
        e->accept();
        return;
    }
    bool canClose = true;
    if (!m_approved) FormCloseQuery(canClose);
    // The approval holds for one attempt only.
    m_approved = false;
    if (!canClose) {
        e->ignore();
        return;
    }
    e->accept();
    // Set only after acceptance, so a refused close can be tried and queried again.
    m_geschlossen = true;
    // Closed by itself rather than through its frame: the frame goes too, so that the main
    // window gets its caption and its background back.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QMetaObject::invokeMethod(sub, [sub] {
            if (!sub->isHidden()) sub->close();   // hidden: the frame itself closed the window
        }, Qt::QueuedConnection);
}

QColor TChildWindow::ReadOnlyColor() { return WindowParts::creme(); }

// Walks the widget tree and stops at the first field on each branch, except for combo boxes. Text
// fields and spin boxes become read-only, so their text can still be selected; combo boxes, check
// boxes and radio buttons have no such mode and are disabled.
void TChildWindow::SetFieldsReadOnly(QWidget* w)
{
    if (!w) return;
    bool field = true;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setReadOnly(true);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) pt->setReadOnly(true);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->setReadOnly(true);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEnabled(false);
    else if (w->inherits("QCheckBox") || w->inherits("QRadioButton")) w->setEnabled(false);
    else field = false;
    if (field) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, ReadOnlyColor());
        w->setPalette(p);
        // A combo box is searched further, so that the line edit of an editable one gets the same
        // colour.
        if (!qobject_cast<QComboBox*>(w)) return;
    }
    for (QObject* o : w->children())
        if (auto* cw = qobject_cast<QWidget*>(o)) SetFieldsReadOnly(cw);
}
