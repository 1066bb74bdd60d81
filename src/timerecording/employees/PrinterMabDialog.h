#pragma once
// "Mitarbeiterdaten / Kostenstellen drucken": the master sheets of all or of chosen employees
// and the cost-centre list, preset from the node selected in the employee window.
#include "core/print/PrinterDialog.h"

class QCheckBox;
class QComboBox;

class TPrinterMabDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterMabDlg(QWidget* owner);

    // Set by the employee window: its view mode, the kind of the selected node and the node's
    // datum (kinds 11 to 17; else 0).
    int AnzTyp = 0;
    int AnzIcon = 0;
    int AnzId = 0;

    QCheckBox* CB0 = nullptr;     // "   Mitarbeiterdaten drucken"
    QComboBox* CBGrp = nullptr;   // "Alle Abteilungen" or one department (GRP_ID as item data)
    QComboBox* CBMab = nullptr;   // "Alle Mitarbeiter" or one employee (MAB_ID as item data)
    QCheckBox* CB4 = nullptr;     // "   Deaktivierte MA ausblenden"
    QCheckBox* CB2 = nullptr;     // "   Kostenstellen (n) drucken"

    // Places the dialog in the free client area and shows it modally.
    int Ausfuehren();

    void FuelleMitarbeiter();
    void Freigabe();
    // The MAB_ID of the chosen employee, or of every listed one under "Alle Mitarbeiter".
    QStringList GewaehlteMitarbeiter() const;

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Benutzer/Benutzergruppen"; }
    void FormActivate() override;

private:
    bool m_fuellt = false;
};
