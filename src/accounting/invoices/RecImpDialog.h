#pragma once
// "Bestehender Text importieren": the description of any position of any invoice, chosen by
// project and invoice, for the position being edited.
#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QComboBox;
class QPushButton;
class StringGrid;

class TRecImpDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRecImpDlg(QWidget* owner);

    // In: the project to start with (0: none). Out, after OK: the chosen text.
    int AktProId = 0;
    QString RecText;

    QComboBox *CBProjekt = nullptr, *CBRechnung = nullptr;
    StringGrid* SgText = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    enum Spalte { CTyp = 0, CText = 1, CRecId = 2 };

    void FormActivate();
    void SgTextDblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ProjektGewaehlt(int index);
    void RechnungGewaehlt(int index);
    void LadeRechnungen();
    void LadeTexte();
    void Zeilenhoehen();

    QList<int> m_proIds, m_zapIds;
    bool m_laden = true;
};
