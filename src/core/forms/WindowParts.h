#pragma once
// The parts the windows share: menu and toolbar entries with object names (tests find them by
// name), the cream background, the split of a tree panel on the left with a title over a stack
// of pages on the right, and the fields of a form page with the rows that label them.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QStyle>
#include <functional>
#include <utility>
#include <vector>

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
// ---- numbers shown whole
// A field or label that shows a number is never narrower than the widest value of its format:
// `digits` places before the point (grouped by ' every three when `grouping`), `decimals` after
// it, a minus before it when `sign`, and the suffix (" CHF", " %", " Std."), measured in the
// widget's own font with its frame and text margins. It also grows to any longer value it is
// given, so a number is never shown as its right end alone. Where a page cannot give the width,
// its labels, text fields and free space give way and the page scrolls (`scrolling`).
struct NumberFormat {
    int digits = 10;
    int decimals = 2;
    bool sign = true;
    bool grouping = true;
    QString suffix;
    // An amount of a NUMERIC(12,2) column ("-9'999'999'999.99"), with a suffix such as " CHF".
    static NumberFormat amount(const QString& suffix = {}) { return {10, 2, true, true, suffix}; }
    // Hours or days of a time sheet, a balance included ("-8'888.88 Std.").
    static NumberFormat hours(const QString& suffix = {}) { return {4, 2, true, true, suffix}; }
    // A rate in percent ("100.000 %").
    static NumberFormat percent(int decimals = 2, const QString& suffix = {}) { return {3, decimals, false, false, suffix}; }
    // As wide as the value shown and no wider: a sum that stands under its grid column, whose
    // column then makes room for it.
    static NumberFormat shown() { return {1, 0, false, false, {}}; }
    // A whole number, a count.
    static NumberFormat count(int digits = 6, bool sign = false) { return {digits, 0, sign, true, {}}; }
};
// The widest text of the format ("-9'999'999'999.99 CHF"): every digit an 8, which no digit of
// the usual fonts is wider than.
QString widestText(const NumberFormat& f);
// The width a line edit must have to show the text whole; the same for a label.
int widthFor(const QLineEdit* e, const QString& text);
int widthFor(const QLabel* l, const QString& text);
// Sizes a field or label made elsewhere by the rule above.
void fitNumber(QLineEdit* e, const NumberFormat& f);
void fitNumber(QLabel* l, const NumberFormat& f);
// A number field that shows, not takes: read-only, right-aligned, cream.
QLineEdit* numberField(QWidget* parent, const QString& name, const NumberFormat& f = NumberFormat::amount());
// A text field that shows, not takes: read-only, cream.
QLineEdit* shownText(QWidget* parent, const QString& name, const QString& text = {});
// A label that shows a number, right-aligned.
QLabel* numberLabel(QWidget* parent, const QString& name, const NumberFormat& f = NumberFormat::amount());
// A number the user types: right-aligned, up to `digits` places before the point or comma and
// `decimals` after it (0: a whole number); as wide as its widest value, like the fields above.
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
// A row of labelled fields (a totals row under a grid): the first pair at the left edge, the
// last at the right, equal gaps between. Where the width does not take them all whole, the
// pairs wrap into two rows (and then one below the other) instead of being cut.
QWidget* fieldPairs(QWidget* parent, const char* name, const std::vector<std::pair<QString, QWidget*>>& pairs);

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
