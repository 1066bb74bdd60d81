#pragma once
// "Projektkostenübersicht Projektauswahl": the project the cost overview shows, from a sortable
// list, optionally without closed projects.
#include <QtWidgets/QDialog>

class QCheckBox;
class QPushButton;
class StringGrid;

class TKosProDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKosProDlg(QWidget* owner = nullptr);

    int ProId = 0;                  // in: preselected; out: chosen (0 for an empty list)

    StringGrid* Sg1;
    QCheckBox* CBAbgeschlossen;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnAbbrechen;

public slots:
    void BtnUebernehmenClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LadeProjekte();
    void Spaltenbreiten();
    bool m_erstellen = true;        // set until the first activation
    bool m_gedrueckt = false;       // a project line was pressed since the dialog opened
};
