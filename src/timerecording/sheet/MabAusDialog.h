#pragma once
// The employee picker "Mitarbeiter Auswählen": employees with their department, a double click
// picks one. Used by the week sheet and the project window.
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class StringGrid;

class TMabAusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMabAusDlg(QWidget* owner);

    QString Titel;
    bool MabAktiv = false;    // only active employees
    bool MabMZef = false;     // only employees who record time
    int MabId = 0;            // in: the one to select; out: the one picked
    QString MabPerNr = "0";   // out: the personnel number picked, "0" when none could be

    StringGrid* SgMab = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Reads the list by the public fields and selects MabId (else the first row).
    void Lade();
    void SgMabDblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
};
