#pragma once
// "Kostenübersicht": everything spent on one project, position by position, for the period,
// view and employee scope of the user's filter. Reads only; prints and exports the overview.
// The grid shows the overview's lines through a model, so that a project with hundreds of
// thousands of entries opens at once.
#include "projects/costs/KosUbStore.h"
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QTableView;
class KosUbModel;

class TKosUbDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKosUbDlg(QWidget* owner = nullptr);
    ~TKosUbDlg() override;

    QLabel* LKunde;
    QLabel* LProjekt;
    QLabel* LT1;
    QLabel* LT2;
    QLabel* Lt3;
    QLabel* LT4;
    QLabel* LT5;
    QLabel* LT6;
    QLabel* LT7;
    QWidget* PLogo;
    QLabel* IM1;
    QTableView* Sg1;
    QPushButton* BtnFilter;
    QPushButton* BtnProjekt;
    QPushButton* BtnHilfe;
    QPushButton* Button1;
    QPushButton* BtnDrucken;
    QPushButton* BtnBeenden;

    // The overview as the grid holds it (nine cells per line).
    const KosZeilen& Zeilen() const;
    // The filter of the unit (lives as long as the program, reloaded on every activation).
    static KosFilter& Filter();

public slots:
    void BtnFilterClick();
    void BtnProjektClick();
    void BtnHilfeClick();
    void Button1Click();
    void BtnDruckenClick();
    // Activation: the filter files are read again and the overview rebuilt.
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LadeFilter();
    void SichereFilter();
    void ZeigeKosten();
    void Spaltenbreiten();
    KosUbModel* m_model;
    int m_menNr;
};
