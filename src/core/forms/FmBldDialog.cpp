/*
 * Sets the program font on widgets and wraps text into lines of a given pixel width. InitFormFonts
 * walks all widgets below a window and passes each one to InitFormFont, which decides by widget
 * class whether the font applies. The font comes from the globals WpFontName and WpFontSize at the
 * moment of the call, so a later change reaches a widget only through another call. The form
 * itself is a single hidden instance behind the global FmBldDlg.
 */
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBox>
#include <QtWidgets/QTreeView>

TFmBldDlg* FmBldDlg = nullptr;

namespace {
// Starts from the widget's current font, so bold or italic survive. An empty WpFontName or a
// WpFontSize of 0 leaves that part as it is.
void applyProgramFont(QWidget* w)
{
    if (!w) return;
    QFont f = w->font();
    if (!WpFontName.isEmpty()) f.setFamily(WpFontName);
    if (WpFontSize > 0) f.setPointSize(WpFontSize);
    w->setFont(f);
}

template <class T> bool is(QObject* o) { return qobject_cast<T*>(o) != nullptr; }
}

void TFmBldDlg::InitFormFont(QObject* comp)
{
    QWidget* w = qobject_cast<QWidget*>(comp);
    if (!w) return;
    if (is<QTableView>(w)) return;  // grids take their fonts from the standard grid look
    if (auto* lbl = qobject_cast<QLabel*>(w)) {
        if (lbl->text().isEmpty() && !lbl->pixmap().isNull()) return;  // an image
        applyProgramFont(w);
        return;
    }
    // The casts also match subclasses, while the last test takes plain QFrame objects only: many
    // Qt widgets derive from QFrame, and a cast would let in every one of them.
    const bool listed = w->isWindow() || is<QScrollArea>(w) || is<QAbstractSpinBox>(w) || is<QCheckBox>(w) ||
                        is<QRadioButton>(w) || is<QPushButton>(w) || is<QListView>(w) || is<QMenu>(w) ||
                        is<QMenuBar>(w) || is<QTreeView>(w) || is<QComboBox>(w) || is<QTabWidget>(w) ||
                        is<QTabBar>(w) || is<QCalendarWidget>(w) || is<QTextEdit>(w) || is<QPlainTextEdit>(w) ||
                        is<QLineEdit>(w) || is<QGroupBox>(w) || is<QToolBox>(w) ||
                        w->metaObject() == &QFrame::staticMetaObject;
    if (!listed) return;
    applyProgramFont(w);
    // the parts that carry fonts of their own
    if (auto* tw = qobject_cast<QTabWidget*>(w)) applyProgramFont(tw->tabBar());
    if (auto* de = qobject_cast<QDateTimeEdit*>(w))
        if (de->calendarPopup() && de->calendarWidget()) applyProgramFont(de->calendarWidget());
    if (auto* tv = qobject_cast<QTreeView*>(w)) applyProgramFont(tv->header());
    if (auto* cb = qobject_cast<QComboBox*>(w)) applyProgramFont(cb->view());
}

// The child list is taken once and includes nested widgets; a widget created afterwards keeps its
// font until it is passed itself.
void TFmBldDlg::InitFormFonts(QWidget* window)
{
    if (!window) return;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) InitFormFont(w);
}

TFmBldDlg::TFmBldDlg(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FmBldDlg"));
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

TFmBldDlg::~TFmBldDlg()
{
    if (FmBldDlg == this) FmBldDlg = nullptr;
}

// Later calls return the existing form and ignore their owner.
TFmBldDlg* CreateFmBldDlg(QWidget* owner)
{
    if (!FmBldDlg) FmBldDlg = new TFmBldDlg(owner);
    return FmBldDlg;
}

// ---------------------------------------------------------------------------------------------
QStringList TRecMem::lines() const
{
    // "\r\n" is replaced before a lone "\r"; the other way round, each Windows line break would
    // become two and add an empty line.
    QStringList out;
    QString text = m_text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(para, m_font, m_device);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // A width of 0 or less is raised to one pixel.
            line.setLineWidth(qMax(1, m_width));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            QString s = para.mid(l.textStart(), l.textLength());
            while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
            out << s;
        }
    }
    // Splitting an empty text yields one empty paragraph, so the list is cleared and lineCount()
    // is 0. A text of just "\n" keeps its two empty lines.
    if (m_text.isEmpty()) out.clear();
    return out;
}
