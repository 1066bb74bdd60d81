#pragma once
// "Gehe zu Projekt ...": asks for a project number; the first project whose number contains the
// typed text is chosen.
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TProSuchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProSuchDlg(QWidget* owner = nullptr);

    int ProId = 0;
    QString ProNr;

    QLineEdit* Ed1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // "gehe zu....": nothing for an empty entry, X-97-like refusal of a non-number, stays open
    // when no project matches.
    void BtnOkClick();
};
