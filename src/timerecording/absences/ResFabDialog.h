#pragma once
// "Farbinfo": the nine absence types of the settings with their texts and colours.
#include <QtWidgets/QDialog>
#include <array>

class QLineEdit;
class QFrame;
class QPushButton;

class TResFabDlg : public QDialog {
    Q_OBJECT
public:
    explicit TResFabDlg(QWidget* owner = nullptr);

    std::array<QLineEdit*, 9> Ed{};     // "Absenztext 1 :" .. "Absenztext 9 :" (ABT_ID 0 .. 8)
    std::array<QFrame*, 9> Farbe{};
    QPushButton* BtnBeenden = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
