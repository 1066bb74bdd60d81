#pragma once
// The parts the windows share: menu and toolbar entries with object names (tests find them by
// name), the cream background, the split of a tree panel on the left with a title over a stack
// of pages on the right, and the fields of a form page with the rows that label them.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QStyle>
#include <functional>

class DateEdit;
class QAction;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QScrollArea;
class QGroupBox;
class QPushButton;
class StringGrid;
class ValueKind;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QIcon;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace WindowParts {

// The cream background of trees and read-only fields ($F0FBFF).
QColor creme();
void setCreme(QWidget* w);

// A menu entry with its object name.
QAction* action(QMenu* menu, const char* name, const QString& text);
// A toolbar button with a standard icon and its object name.
QAction* action(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& text);
// The same with an icon of the program's own lists (none: an entry without icon).
QAction* action(QMenu* menu, const char* name, const QString& text, const QIcon& icon);
QAction* action(QToolBar* bar, const char* name, const QIcon& icon, const QString& text);

// A drop-down list with its object name.
QComboBox* comboBox(QWidget* parent, const char* name);
// The same holding the entries.
QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& entries);

// ---- the fields of a form page; each carries its object name.
// A line edit; maxLength > 0 limits what it takes.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength = 0);
// The field takes only text that the pattern (a regular expression) matches as a whole.
void allowOnly(QLineEdit* e, const QString& pattern);
// A number: right-aligned, up to `digits` places before the point or comma and `decimals`
// after it (0: a whole number).
QLineEdit* numberEdit(QWidget* parent, const QString& name, int digits, int decimals);
// A field that no binding checks (a settings field): typed text that `kind` cannot take (no
// number, out of the kind's range) is refused when the entry ends, with the kind's message, and
// the field keeps the focus.
void refuseByKind(QLineEdit* e, const ValueKind& kind);
// Before saving such a field: true (said once more, the field focused) when it holds such text.
bool refusedByKind(QLineEdit* e);
// A date: the program's date editor, showing "TT.MM.JJJJ" while empty.
DateEdit* dateEdit(QWidget* parent, const QString& name);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text);
// The label before a field, right-aligned to it.
QLabel* fieldLabel(const QString& text, QWidget* parent = nullptr);
// A grey note behind a field.
QLabel* hint(const QString& text);
// A page whose fields scroll when the window is narrower than they need, so that a tree beside
// it keeps its share of the width.
void makeScrolling(QScrollArea* area, QWidget* inner);
QScrollArea* scrolling(QWidget* inner, const char* name);

// Rows of labelled fields on a grid: the label, the field, and what stands right of it.
class FieldRows {
public:
    // rightLabels: labels right-aligned to their fields (else as a plain label).
    explicit FieldRows(QGridLayout* grid, bool rightLabels = true) : m_grid(grid), m_rechts(rightLabels) {}
    QGridLayout* grid() const { return m_grid; }
    int row() const { return m_row; }
    void add(const QString& label, QWidget* field, QWidget* right = nullptr);
    // Further rows from `fromRow` on, their labels in grid column `column`.
    void column(int column, int fromRow = 0);
    // The fields' column takes the spare width, the space below the last row the spare height.
    void ende();
private:
    QGridLayout* m_grid;
    bool m_rechts;
    int m_row = 0, m_column = 0;
};

// The object names of the parts of a tree split, and the texts they start with.
struct TreeSplitNames {
    const char* treePanel = "PnlTree";
    const char* treeTitle = "PnlTreeTitel";
    const char* rightPanel = "PnlRechts";
    const char* title = "PnlTitel";
};

struct TreeSplit {
    QSplitter* splitter = nullptr;
    QWidget* treePanel = nullptr;
    QLabel* treeTitle = nullptr;
    QTreeWidget* tree = nullptr;      // "TV1"
    QWidget* rightPanel = nullptr;
    QLabel* title = nullptr;
    QStackedWidget* pages = nullptr;  // "PC1"
};

// Adds "Splitter1" to the layout: the tree panel with its title and the tree (cream, no header,
// not editable, its own context menu), and the right panel with the title over the page stack.
// Both titles take the background colour titleColour.
TreeSplit treeSplit(QWidget* owner, QBoxLayout* into, const QString& treeTitleText, const QColor& titleColour,
                    const TreeSplitNames& names = {});

// The state cell in column 0 of a list row whose rows may be in use elsewhere: "" none, "0" free
// to delete, "1" in use. The text stays for the program; the user sees it as an image (a tick,
// a link with the tool tip "In Gebrauch").
void setDeleteState(StringGrid* grid, int row, const QString& state);

// The body of a picker dialog: the group box "GroupBox1" holding a grid with the standard look,
// whole-row selection, its heading texts and one empty hidden row until it is filled; below it a
// right-aligned "Abbrechen" that rejects the dialog.
struct PickerBody {
    QGroupBox* box = nullptr;
    StringGrid* grid = nullptr;
    QPushButton* abbrechen = nullptr;
};
PickerBody pickerBody(QDialog* dlg, const QString& boxTitle, const char* gridName, const QStringList& headings);

// Moves a dialog (or any top-level window) to the screen position (left, top), kept inside the
// available area of the screen it lands on, title bar and frame included. A dialog larger than that
// area is made to fit and its contents scroll ("DialogScroll"), so that its buttons stay reachable.
void placeDialog(QWidget* dlg, int left, int top);

// A standard picture of the program's style, made once: read anew, its image file would be
// decoded again by every window that shows it.
QIcon standardIcon(QStyle::StandardPixmap p);

// Runs work once, from the event loop, after w has been painted for the first time: what a
// window need not show at once waits until the window is visible. Not at all when w goes first.
void afterFirstPaint(QWidget* w, std::function<void()> work);

}  // namespace WindowParts
