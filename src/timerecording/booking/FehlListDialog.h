#pragma once
// "Fehlerliste": the error file of a booking run, shown read-only and printed as it stands.
#include <QtWidgets/QDialog>

class QPushButton;
class QTextEdit;

class TFehlListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFehlListDlg(QWidget* owner = nullptr);

    // The error file's name; set by the opener before the dialog is shown.
    QString ErrorFilBez;

    QTextEdit* RE1 = nullptr;
    QPushButton *BtnDrucken = nullptr, *BtnBeenden = nullptr;

    // Loads the file into the text box.
    void FormActivate();
    // Prints the text straight to the printer, the file name as the job's title.
    void BtnDruckenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
