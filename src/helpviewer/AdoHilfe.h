#pragma once
// The window of the help viewer: shows the manual and turns to the page that the main program
// asks for through the request file and the broadcast message; page 0 closes it.
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QPdfDocument;
class QPdfView;
class QLabel;
class QTimer;

namespace HelpViewer {
inline constexpr const char* Message = "Our broadcast message";   // the main program sends it
inline constexpr const char* Guard = "MyHelp";                    // one viewer per user
inline constexpr const char* ManualName = "Beschrieb ZeltoMain.pdf";
inline constexpr const char* RequestName = "KomFil.txt";
inline constexpr const char* Caption = "Hilfeanzeige für Zelto-ZI102";
// For tests only: when set, the viewer writes its state (activation, page, raise requests) to
// the file it names, so that a test in another process can follow it.
inline constexpr const char* StatusEnv = "ZELTO_HELPVIEWER_STATUS";
}

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);
    ~THelpForm() override;

    bool Aktiv() const { return m_aktiv; }
    // The page shown, counted from 1; 0 while no manual is shown.
    int currentPage() const;
    int pageCount() const;
    QPdfDocument* document() const { return m_doc; }
    bool closePending() const;

public slots:
    // The broadcast message arrived: read the request file and act on it.
    void handleRequest();
    // A second start of the viewer asked this one to come to the front.
    void bringToFront();

protected:
    bool event(QEvent* e) override;

private:
    void FormActivate();
    void showEvent(QShowEvent* e) override;
    void assignManual(const QString& path);
    void showPage(int nr);
    void writeStatus() const;

    QPdfDocument* m_doc = nullptr;
    QPdfView* AcroPDF2 = nullptr;
    // Says in the window which manual was looked for and where, while none is shown.
    QLabel* LHinweis = nullptr;
    QTimer* Timer1 = nullptr;
    bool m_aktiv = false;
    QString m_prgDir;        // the current folder, which holds the manual
    QString m_manualPath;    // the manual shown (loaded without error)
    QString m_failedPath;    // the last manual that could not be opened (reported once)
    int m_raised = 0;
};
