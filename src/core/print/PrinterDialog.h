#pragma once
// The common print dialog: the printer-choice frame for a job key, a group "Druckoptionen" for
// the report's own options, "Anzahl Kopien:", and "Drucken", "Vorschau", "Abbrechen".
// An area's print dialog derives from it, puts its options into GBOptionen and implements
// PrintReport() (usually through PrnBericht) and PreviewTitle().
#include <QtWidgets/QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TPrnAuswahl;

class TPrinterDlg : public QDialog {
    Q_OBJECT
public:
    TPrinterDlg(const QString& jobKey, QWidget* owner);

    // Places the dialog in the free client area of the main window and shows it modally.
    int Ausfuehren();

    TPrnAuswahl* PrnAuswahl1;
    QGroupBox* GBOptionen;       // "Druckoptionen"; its layout is a QVBoxLayout
    QLabel* LKopien;
    QSpinBox* SEKopien;          // "Anzahl Kopien:" 1..100
    QPushButton* BtnDrucken;
    QPushButton* BtnVorschau;
    QPushButton* BtnAbbrechen;

    // Dialogs without a copies box hide it.
    void SetKopienSichtbar(bool on);
    // Dialogs whose copies box belongs to their options put it at the foot of GBOptionen.
    void KopienInOptionen();

public slots:
    void BtnDruckenClick();      // straight to the printer
    void BtnVorschauClick();     // into the preview window

protected:
    // The report: draws into PrnPrevDlg->PP1 (the skeleton PrnBericht does the rest).
    virtual void PrintReport() = 0;
    // The report's name in the preview caption.
    virtual QString PreviewTitle() const = 0;
    // Activation: set the options from the public fields (default: nothing).
    virtual void FormActivate() {}
    // Before "Drucken" (direkt) or "Vorschau" draws: false stops the action and leaves the
    // dialog open (a question answered no, a save that failed).
    virtual bool VorDemDruck(bool direkt) { Q_UNUSED(direkt); return true; }
    // After the report was drawn and, printing directly, taken by the printer.
    virtual void NachDemDruck(bool direkt) { Q_UNUSED(direkt); }
    // After "Drucken" in the preview window sent pages von..bis of the previewed report to the
    // printer (1-based); not called when the preview is only closed or saved as PDF.
    virtual void NachDemVorschauDruck(int von, int bis) { Q_UNUSED(von); Q_UNUSED(bis); }
    void showEvent(QShowEvent* e) override;

private:
    bool RunReport();
};
