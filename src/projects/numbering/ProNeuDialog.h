#pragma once
// "Projekt eröffnen": offers the free project numbers of the configured range and asks for the
// new project's name and contract date. The caller creates the project.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include <functional>
#include "platform/DateEdit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

class TProNeuDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProNeuDlg(QWidget* owner);

    // Set by "Eröffnen"; read by the caller after the result OK.
    int ProNr = 0;
    QString Titel;
    QDate Datum;

    QComboBox* CBNR_Text;   // the free numbers as texts
    QComboBox* CBNr_Zahl;   // (hidden) the same numbers in decimal
    QLineEdit* Ed1;         // name
    DateEdit* Ed2;          // contract date
    QToolButton* BtnDatum;
    QPushButton* BtnSichern;
    QPushButton* Button2;
    QTimer* Timer1;

    // The first and last number of the range in use.
    qint64 Erste() const { return m_erste; }
    qint64 Letzte() const { return m_letzte; }

    // Today; tests fix it.
    static std::function<QDate()> Heute;

    // The most numbers the list offers.
    static constexpr int MaxAnzahl = 200;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void Ed2Change();
    void Ed2KeyUp();
    void BtnDatumClick();
    void BtnSichernClick();
    void Timer1Timer();
    qint64 m_erste = 0, m_letzte = 0;
    bool m_aktiviert = false;
};
