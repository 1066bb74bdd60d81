#pragma once
// "Kontaktinformation Drucken": address list, contact list, labels, the assessment status lists
// and the detailed assessment of one supplier, from the entries the address book handed over.
#include "core/print/PrinterDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The label sheet picture: cells free ("frei") or used ("verwendet"); a click turns a cell over.
class TKleberBild : public QWidget {
    Q_OBJECT
public:
    explicit TKleberBild(QWidget* parent);
    int Zeilen = 8;
    int Spalten = 3;
    // The cell under a point (column, row counted from 0), false outside the chosen cells.
    bool Zelle(const QPoint& p, int& spalte, int& zeile) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TPrinterKonDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterKonDlg(QWidget* owner);

    int AnzAdr = 0;
    QString TitelText;
    QString Firma = "unbekannt";
    int KonId = 0;

    QTabWidget* PC1;
    QRadioButton *RBQuer, *RBHoch, *RBKontakt;
    QLineEdit* EdTitel;
    QCheckBox* CBStatus;
    QLabel* LAnzahl;
    QSpinBox *SESpalten, *SEZeilen;
    TKleberBild* Kleber;
    QRadioButton *RBFilter, *RBBeurteilt, *RBVerfallen, *RBDetail;

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Kontaktinformationen drucken"; }
    void FormActivate() override;
};
