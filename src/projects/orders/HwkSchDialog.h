#pragma once
// "Hardwarepositionenn Verschieben": the external cost shown read-only, and the choice of the open
// project and its position that it moves to.
#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ProDlkStore;

class THwkSchDlg : public QDialog {
    Q_OBJECT
public:
    // The entry's fields as the page shows them: date, description, supplier, amount, status,
    // position.
    struct Anzeige {
        QString datum, text, lieferant, betrag, status, kontierung;
    };
    THwkSchDlg(QWidget* owner, ProDlkStore& store, const Anzeige& eintrag);

    QComboBox *CBProjekt = nullptr, *CBPos = nullptr;
    QPushButton *BtnVerschieben = nullptr, *BtnAbbrechen = nullptr;

    // The chosen target (0: none).
    int ZielProId() const;
    int ZielPpoId() const;

    void ProjektGewaehlt();
    void Pruefen();

private:
    ProDlkStore& m_store;
    std::vector<int> CBProID, CBPPoId;
};
