#pragma once
// The hidden utility form: the program font for every component of a window, and the scratch
// lists that code of all areas fills and reads (whoever fills a list clears it first).
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

class QPaintDevice;

// Word-wrapping of a text into lines of a given pixel width (the invoice texts while printing):
// set font, width (and the device the lines are measured for), then the text; read lines().
class TRecMem {
public:
    void setFont(const QFont& f) { m_font = f; }
    const QFont& font() const { return m_font; }
    void setWidth(int px) { m_width = px; }
    int width() const { return m_width; }
    // The device whose resolution the width is measured in (a printer); none: the screen.
    void setPaintDevice(QPaintDevice* d) { m_device = d; }
    void setText(const QString& t) { m_text = t; }
    const QString& text() const { return m_text; }
    // The wrapped lines: explicit line breaks are kept, words are not split unless a single word
    // is wider than the width; trailing blanks of a line are dropped.
    QStringList lines() const;
    int lineCount() const { return int(lines().size()); }

private:
    QFont m_font;
    int m_width = 200;
    QPaintDevice* m_device = nullptr;
    QString m_text;
};

class TFmBldDlg : public QWidget {
public:
    explicit TFmBldDlg(QWidget* owner = nullptr);
    // The one instance goes with its owner (the main window): the global no longer points to it.
    ~TFmBldDlg() override;

    // Gives one component the program's font name (WpFontName) and size (WpFontSize); style and
    // colour stay. Components that show no text of the program's font (string grids, which get
    // theirs from the standard grid look, images, charts, ...) are left alone. Works before the
    // utility form exists.
    static void InitFormFont(QObject* comp);
    // The calling pattern of a window's creation: every component below the window, in order
    // (the window itself is not passed).
    static void InitFormFonts(QWidget* window);

    QStringList LB0;
    QStringList LBPro;
    QStringList LBKon;
    QStringList LBKop;
    TRecMem RecMem;
};

extern TFmBldDlg* FmBldDlg;

// Creates the one instance (at start, before the general data module); returns it.
TFmBldDlg* CreateFmBldDlg(QWidget* owner = nullptr);
