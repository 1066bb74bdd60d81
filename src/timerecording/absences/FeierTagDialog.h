#pragma once
// "Feiertage eingeben": the public holidays of one year in a list, a month view with the holidays
// in red, and the editor of the selected day: name, every year or this year only, half day, and
// the type (choosing "kein Feiertag" deletes the day's holiday). Every change is saved at once.
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtWidgets/QDialog>

class MonthView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StringGrid;

class TFeierTagDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFeierTagDlg(QWidget* owner = nullptr);
    ~TFeierTagDlg() override;

    // The write right (of navigation item 25); set by the opener before the dialog is shown.
    bool FerRw = false;

    StringGrid* SgDat = nullptr;
    MonthView* PM = nullptr;
    QLineEdit* Ed1 = nullptr;
    QCheckBox *CB0 = nullptr, *CB1 = nullptr;
    QRadioButton *RB0 = nullptr, *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QPushButton *BtnDrucken = nullptr, *BtnHilfe = nullptr, *BtnBeenden = nullptr;

    int AktJahr() const { return m_jahr; }
    // The list of the shown year (again).
    void LadeListe();
    // The editor shows the day selected in the month view.
    void ZeigeTag();

    void FormActivate();
    void SgDatClick(int row);
    void PMDaySelect(const QDate& d);
    void Ed1KeyUp();
    void RBClick(int typ);
    void RB3Click();
    void CB0Click();
    void CB1Click();
    void BtnDruckenClick();
    // Writes the name typed into the field when the shown holiday does not hold it yet (each key
    // does; leaving the field, another day and closing do as well). False when it was refused.
    bool NameSichern();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SpaltenBreiten();
    void TypKnoepfe(bool an);
    void ZeigeZeile(int id, const QString& name, int typ, bool jedesJahr, bool halb);
    void LadeFeiertage();
    void Neuladen();
    // True when the day still has no holiday; otherwise tells the user and shows the new one.
    bool OhneZeileFrei();

    int m_jahr = 0;
    int m_zeile = 1;
    int m_id = 0;          // the holiday the editor shows (0: none); every change acts on it
    QString m_name;        // its name and type as shown
    int m_typ = -1;
    QDate m_tag;           // the day the editor shows
    bool m_laedt = false;
    bool m_bereit = false;
    QSet<int> m_feiertage;
};
