#pragma once
// The print preview window. Its component PP1 is the canvas of every print; the window is shown
// modally when the user chooses "Vorschau" and closes after printing, saving a PDF or closing.
#include <QtWidgets/QDialog>
#include <functional>

class PrintPreview;
class PrintThumbnails;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

class TPrnPrevDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrnPrevDlg(QWidget* owner = nullptr);

    QString Titel;                   // the report's name in the caption

    // Shows the preview modally. In scripted test runs no window blocks: the window is activated,
    // recorded with MsgBox, and left open with its document so that tests can read the pages.
    // nachDemDruck is called when "Drucken" here sent pages von..bis of the document to the
    // printer (not for a PDF, not when the window is only closed).
    int ShowPreview(std::function<void(int von, int bis)> nachDemDruck = {});

    // The page range of "Drucken" from the edits (clamped by PP1 to the pages that exist).
    struct Range { int from; int to; };
    Range SeitenBereich() const;

    PrintPreview* PP1;
    PrintThumbnails* ThumbnailPreview1;
    QRadioButton* RB1;
    QLineEdit* Ed1;
    QLineEdit* ED2;
    QToolButton* SB1;
    QToolButton* SB2;
    QToolButton* SB10;
    QToolButton* SB11;
    QToolButton* SB12;
    QToolButton* SB13;
    QToolButton* SB14;
    QWidget* PSeite;
    QLabel* LSeite;
    QToolButton* SBZurueck;
    QToolButton* SBVor;

public slots:
    void FormActivate();
    void SB1Click();                 // "Drucken"
    void SB2Click();                 // "als PDF Drucken"
    void SB10Click();                // whole page
    void SB11Click();                // whole height
    void SB12Click();                // whole width
    void SB13Click();                // zoom +
    void SB14Click();                // zoom -
    void SBZurueckClick();
    void SBVorClick();
    void EdKeyUp();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ZeigeSeite();
    bool m_firstActivation = true;
    std::function<void(int, int)> m_nachDemDruck;
};
