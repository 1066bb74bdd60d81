#pragma once
// The info box ("Info"): the program's icon, name, version and legal notice.
#include <QtWidgets/QDialog>

class QLabel;

class THelpDlg : public QDialog {
    Q_OBJECT
public:
    explicit THelpDlg(QWidget* owner = nullptr);

    static QString productName();
    static QString legalNotice();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* Im1;
    QLabel* Label1;
    QLabel* LVersion;
    QLabel* Label3;
};
