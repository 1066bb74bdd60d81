#pragma once
// The surcharge picker of the positions page: the percentages 0 % to 150 %, a double click picks one.
#include <QtWidgets/QDialog>

class QGroupBox;
class QListWidget;

class THwsAusDlg : public QDialog {
    Q_OBJECT
public:
    explicit THwsAusDlg(QWidget* owner = nullptr);
    // In: the current surcharge; out: the picked one.
    int HwsId = 0;

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* LB0 = nullptr;

    void LB0DblClick(int index);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
