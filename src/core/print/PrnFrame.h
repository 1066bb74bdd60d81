#pragma once
// The printer-choice frame at the top of every print dialog: printer, paper bin and print quality
// of one print job, applied to the program's printer at once and kept per user and job in
// AktDataDir + "/User/" + job key + ".cfg" (printer name, bin number or "-1", quality 0/1/2).
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QComboBox;
class QRadioButton;

class TPrnAuswahl : public QWidget {
    Q_OBJECT
public:
    explicit TPrnAuswahl(QWidget* parent = nullptr);

    // Fills the boxes for the job, applies the choice to the printer and saves the job's file.
    void InitFrame(const QString& FBez);
    // Reads the bins of the current printer into LBSchachttext/LBSchachtNummer; false (after the
    // error message) when the printer's bin names and numbers do not agree.
    bool LadeSchacht();
    // Sets paper size A4 and the bin at that index of LBSchachtNummer; a negative index does nothing.
    void Schachtsetzen(int LBSchachtNummerIndex);
    void QualitaetSetzen();
    void Speichern();

    // The job's file.
    static QString JobDatei(const QString& FBez);
    QString JobKey() const { return m_jobKey; }
    // 0 "Entwurf", 1 "Mittel", 2 "Hoch".
    int Qualitaet() const;

    QComboBox* CBPrn;
    QComboBox* CBSchacht;
    QRadioButton* RB0;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QStringList LBSchachttext;
    QStringList LBSchachtNummer;
    QStringList LBPrn;

private slots:
    void CBPrnChange();
    void CBSchachtChange();
    void RBClick();

private:
    void FuelleSchacht();
    QString m_jobKey;
    bool m_loading = false;
};
