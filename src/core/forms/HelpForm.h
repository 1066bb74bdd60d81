#pragma once
// The program's own message box: an icon, the text and up to nine buttons laid out in fixed slots,
// evened to one width and centred; placed on a form, a frame, the free client area or the desktop.
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QIcon>
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

// The help viewer program has a window class of the same name; this one lives in namespace core so
// that both can be linked into one test program.
namespace core {

class THelpForm : public QDialog {
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Set by the caller before InitForm.
    QString Msg;
    int DlgType = 0;      // 0 warning, 1 error, 2 information, 3 confirmation, 4 custom
    int Buttons = 0;      // MsgBox button bits
    QWidget* PForm = nullptr;
    QWidget* PFrame = nullptr;
    bool XY = false;

    // Builds the box: icon, caption, buttons, size and place.
    void InitForm();

    QLabel* Im1 = nullptr;
    QLabel* LText = nullptr;
    QList<QIcon> Il1;      // 0 error, 1 information, 2 question, 3 warning
    int IconIndex = -1;    // the image of Il1 that Im1 shows (-1: none)
    QList<QPushButton*> ButtonList() const { return m_buttons; }

    void reject() override;

private:
    QList<QPushButton*> m_buttons;
};

} // namespace core


// Shows the box modally and returns its modal result (MsgBox::mrYes, ...); keeps it in DlgErgebnis.
// In scripted mode the box is built but not shown: what it shows is recorded and the queued answer
// is taken.
int MessageDlgPro(const QString& Msg, int DlgType, int Buttons, QWidget* ParentForm);

// What the last MessageDlgPro built, for tests.
struct HelpFormLayout {
    QString caption;
    QString text;
    int iconIndex = -1;
    QRect geometry;       // the box, screen coordinates of its client area
    QRect textRect;
    bool textWrapped = false;
    struct Btn { QString name; QString caption; QRect rect; int result; };
    QList<Btn> buttons;
};
HelpFormLayout LayoutOf(const core::THelpForm& form);
const HelpFormLayout& LastHelpFormLayout();
