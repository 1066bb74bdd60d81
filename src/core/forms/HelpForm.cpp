/*
 * Builds and runs the program's message box. MessageDlgPro fills the public fields of a THelpForm,
 * calls InitForm to lay the box out, stores that layout in g_last and then either runs the dialog
 * or takes a scripted answer. InitForm works in a fixed order, because the text and the button
 * count give the width, the width gives the button row, and the final size gives the position. The
 * fields must therefore be set before InitForm.
 */
#include "core/forms/HelpForm.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace {
HelpFormLayout g_last;

// Falls back to the style's own icon when the theme has no such file, and also when the file
// exists but cannot be rendered, which shows only when a pixmap is asked for.
QIcon boxIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QString file = ThemeIconFile(QString::fromLatin1(name), 32);
    QIcon icon;
    if (!file.isEmpty()) icon.addFile(file, QSize(32, 32));
    if (icon.isNull() || icon.pixmap(32, 32).isNull()) icon = QApplication::style()->standardIcon(fallback);
    return icon;
}

// One possible button: its bit in Buttons, the visible caption, the object name and the modal
// result. Both Cancel and Abort read "Abbrechen", so only name and result tell them apart.
struct Slot { int bit; const char* caption; const char* name; int result; };
// The nine slots, left to right.
const Slot kSlots[9] = {
    {MsgBox::Ok, "Ok", "Ok", MsgBox::mrOk},
    {MsgBox::Yes, "Ja", "Ja", MsgBox::mrYes},
    {MsgBox::No, "Nein", "Nein", MsgBox::mrNo},
    {MsgBox::Cancel, "Abbrechen", "Cancel", MsgBox::mrCancel},
    {MsgBox::Abort, "Abbrechen", "Abort", MsgBox::mrAbort},
    {MsgBox::Retry, "Wiederholen", "Retry", MsgBox::mrRetry},
    {MsgBox::Ignore, "Ignorieren", "Ignore", MsgBox::mrIgnore},
    {MsgBox::Help, "Hilfe", "Help", MsgBox::mrNone},
    {MsgBox::All, "Alle", "Alle", MsgBox::mrAll},
};

constexpr int StdButtonWidth = 75;
constexpr int StdButtonHeight = 25;
constexpr char ResultProperty[] = "modalResult";

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}
}

namespace core {

THelpForm::THelpForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("HelpForm"));
    setModal(true);
    resize(561, 146);
    Im1 = new QLabel(this);
    Im1->setObjectName(QStringLiteral("Im1"));
    Im1->setGeometry(24, 8, 34, 34);
    Im1->setAlignment(Qt::AlignCenter);
    LText = new QLabel(this);
    LText->setObjectName(QStringLiteral("LText"));
    LText->setTextFormat(Qt::PlainText);
    LText->move(72, 16);
    // The order matters: InitForm picks from this list by the icon numbers in its kinds table.
    Il1 << boxIcon("dialog-error", QStyle::SP_MessageBoxCritical)
        << boxIcon("dialog-information", QStyle::SP_MessageBoxInformation)
        << boxIcon("dialog-question", QStyle::SP_MessageBoxQuestion)
        << boxIcon("dialog-warning", QStyle::SP_MessageBoxWarning);
    TFmBldDlg::InitFormFonts(this);
}

// Escape and the title bar's close button end here too, so the caller gets mrCancel even when the
// box shows no cancel button.
void THelpForm::reject()
{
    done(MsgBox::mrCancel);
}

void THelpForm::InitForm()
{
    // 1. the text, auto-sized
    QString text = Msg;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    LText->setWordWrap(false);
    LText->setText(text);
    LText->move(72, 16);
    LText->adjustSize();

    // 2. icon and caption
    static const struct { int icon; const char* caption; } kinds[5] = {
        {3, " Warnung"}, {0, " Fehler"}, {1, " Information"}, {2, " Bestätigen...."}, {2, " Kundenspezifisch"}};
    // Any other DlgType leaves icon and title untouched.
    if (DlgType >= 0 && DlgType <= 4) {
        IconIndex = kinds[DlgType].icon;
        Im1->setPixmap(Il1.at(IconIndex).pixmap(32, 32));
        setWindowTitle(QString::fromUtf8(kinds[DlgType].caption));
    }

    // 3. the buttons in their slots
    qDeleteAll(m_buttons);
    // Buttons of an earlier InitForm call are deleted first, so the same form can be laid out
    // again.
    m_buttons.clear();
    for (int k = 1; k <= 9; ++k) {
        const Slot& s = kSlots[k - 1];
        if (!(Buttons & s.bit)) continue;
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        // Provisional place by slot, 90 pixels apart: "Ja" in slot 2 starts at 100, "Nein" in slot
        // 3 at 190. Step 5 reads these positions to find the gap.
        b->setGeometry((k - 1) * 90 + 10, 70, StdButtonWidth, StdButtonHeight);
        b->setProperty(ResultProperty, s.result);
        b->setAutoDefault(false);
        const int result = s.result;
        // A button whose result is mrNone gets no handler, so a click on "Hilfe" leaves the box
        // open.
        if (result != MsgBox::mrNone) connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons << b;
    }

    // 4. size
    const int n = int(m_buttons.size());
    const int height = 135;
    // Two buttons give max(280, 250) = 280, three give 350.
    int width = qMax(280, n * 100 + 50);
    const int textNeed = LText->x() + LText->width() + 20;
    if (textNeed > width) {
        width = textNeed;
        // Beyond 600 the text is wider than 508 pixels; it then wraps in a field of just that
        // width (580 - 72).
        if (width > 600) {
            LText->setWordWrap(true);
            LText->setGeometry(72, 8, 580 - 72, 40);
            width = 600;
        }
    }

    // 5. even the buttons out and centre the row
    if (n > 0) {
        const QFontMetrics fm(font());
        int bw = m_buttons.first()->width();
        for (QPushButton* b : m_buttons) bw = qMax(bw, fm.horizontalAdvance(b->text()) + 16);
        // The distance of the first two buttons serves the whole row. "Ja" and "Nein" give 190 -
        // (100 + 75) = 15; at 75 pixels each the row is 165 wide and starts at (280 - 165) / 2 =
        // 57.
        const int gap = n > 1 ? m_buttons[1]->x() - (m_buttons[0]->x() + m_buttons[0]->width()) : 0;
        const int row = n * bw + (n - 1) * gap;
        int left = (width - row) / 2;
        // A row wider than the box widens the box by more than the excess: row 300 in 280 gives
        // 336, with the row starting at 8.
        if (row > width) {
            width += 2 * (row - width) + 16;
            left = 8;
        }
        for (QPushButton* b : m_buttons) {
            b->setGeometry(left, b->y(), bw, b->height());
            left += bw + gap;
        }
    }
    setFixedSize(width, height);

    // 6. place
    int x = 0, y = 0;
    // PForm wins over PFrame, both win over XY, and the primary screen is the last choice.
    if (PForm || PFrame) {
        const QRect r = globalRect(PForm ? PForm : PFrame);
        x = r.x() + (r.width() - width) / 2;
        y = r.y() + (r.height() - height) / 2;
    } else if (XY) {
        x = ClientLinks + (ClientRechts - ClientLinks - width) / 2;
        y = ClientOben + (ClientUnten - ClientOben - height) / 2;
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect d = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        x = d.x() + (d.width() - width) / 2;
        y = d.y() + (d.height() - height) / 2;
    }
    move(x, y);
}

} // namespace core

HelpFormLayout LayoutOf(const core::THelpForm& form)
{
    HelpFormLayout l;
    l.caption = form.windowTitle();
    l.text = form.LText->text();
    l.iconIndex = form.IconIndex;
    l.geometry = QRect(form.pos(), form.size());
    l.textRect = form.LText->geometry();
    l.textWrapped = form.LText->wordWrap();
    for (const QPushButton* b : form.ButtonList())
        l.buttons << HelpFormLayout::Btn{b->objectName(), b->text(), b->geometry(), b->property(ResultProperty).toInt()};
    return l;
}

const HelpFormLayout& LastHelpFormLayout() { return g_last; }

int MessageDlgPro(const QString& Msg, int DlgType, int Buttons, QWidget* ParentForm)
{
    core::THelpForm form;
    form.DlgType = DlgType;
    form.Buttons = Buttons;
    form.PFrame = nullptr;
    form.XY = false;
    form.PForm = ParentForm;
    form.Msg = MsgBox::shorten(Msg);
    form.InitForm();
    // Stored before the box runs, so the layout can already be read while the box is open.
    g_last = LayoutOf(form);
    int result;
    if (MsgBox::isScripted()) {
        // A type outside 0 to 4 is recorded as Custom.
        const MsgBox::Kind kind = (DlgType >= 0 && DlgType <= 4) ? MsgBox::Kind(DlgType) : MsgBox::Kind::Custom;
        MsgBox::record({kind, form.Msg, Buttons, form.windowTitle()});
        result = MsgBox::takeAnswer(Buttons);
    } else {
        result = form.exec();
    }
    DlgErgebnis = result;
    return result;
}
