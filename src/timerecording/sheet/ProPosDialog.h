#pragma once
// "Projektposition eingeben": the projects on the left, the positions released for time
// recording on the right with a filter under each column; a double click on a position picks it.
// "Projekte ausblenden" edits the logged-in user's hidden projects.
#include "timerecording/sheet/ProPosStore.h"
#include <QtWidgets/QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class StringGrid;

class TProPosDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProPosDlg(QWidget* owner);

    int PPOID = 0;             // in: the position to select; out: the one picked
    QString PPOBEZEICHNUNG;    // out: its name

    StringGrid* SgPro = nullptr;
    StringGrid* SgPos = nullptr;
    std::array<QLineEdit*, 5> EdFil{};
    QPushButton* BtnAusblenden = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Reads the hidden projects and lists the projects (row 1 selected).
    void LadeProjekte();
    // Lists the positions of the selected project row.
    void LadePositionen();
    void Filtern();
    void SgPosDblClick(int row);
    void BtnAusblendenClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::vector<FreigabePosition> m_pos;
    QSet<int> m_versteckt;
    bool m_projektmodus = false;
};

// "Projekte ein- und ausblenden": a check box per project; "Sichern" writes the hidden ones.
class TProSpeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProSpeDlg(QWidget* owner);
    StringGrid* SgPro = nullptr;
    QPushButton* BtnSichern = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    void BtnSichernClick();
};
