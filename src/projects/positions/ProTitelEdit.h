#pragma once
// The small editor of a heading's text: the old text, the new one (at most 30 characters) and
// "Übernehmen", which is enabled only while the new text is not empty.
#include <QtWidgets/QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

class TProTitelEd : public QDialog {
    Q_OBJECT
public:
    explicit TProTitelEd(QWidget* owner = nullptr);

    QString FormTitel;   // the caption
    QString TitelAlt;    // the old text
    QString TitelNeu;    // the result ("Übernehmen")

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit *Ed1 = nullptr, *Ed2 = nullptr;
    QPushButton *Btnuebernehmen = nullptr, *BtnAbbrechen = nullptr;

    void BtnuebernehmenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
