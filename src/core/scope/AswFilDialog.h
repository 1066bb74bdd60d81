#pragma once
// The employee scope of the statistics windows: all employees, the employees of one department
// or one employee. `TAswAuswahl` is the group of three choices with its list, for any dialog that
// narrows figures to employees; `TAswFilDlg` is that group alone with "Übernehmen" and
// "Abbrechen". The dialog only chooses; what the choice filters is the caller's business.
//
// The list entries carry their keys (department key, personnel number) as item data: a chosen
// entry is taken by its key, so two departments or employees of one name stay apart.
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// A caller's remembered scope.
struct AswFilter {
    int MaTyp = 0;           // 0 all employees, 1 one department, 2 one employee
    QString MaTypId = "0";   // GRP_ID as decimal text, or MAB_PERNR; "0" selects no rows
};

class TAswAuswahl : public QGroupBox {
    Q_OBJECT
public:
    explicit TAswAuswahl(QWidget* parent = nullptr);

    int MaTyp = 0;
    QString MaTypId = "0";
    // The employee list offers former employees (not active) too, marked " (ehemalig)"; without
    // it only the active ones. Set before Zeige().
    bool MitEhemaligen = false;

    QRadioButton *RB10, *RB11, *RB12;
    QLabel* LM;
    QComboBox* CB1;

    // Activation: checks the button of MaTyp and fills the list afresh.
    void Zeige();
    // A click on one of the three buttons: MaTyp follows and the list is filled for it.
    void RBClick(int typ);
    // Takes the choice into MaTypId: the chosen entry's key; a typed name that matches no entry
    // is looked for among all departments or employees (active or not), "0" when none has it.
    // Scope 0 leaves MaTypId as it was.
    void Uebernehmen();

    // The scope the list was last filled for, shared by every instance; 10 is no scope.
    static int GefuellterTyp;

private:
    void FuelleListe();
};

class TAswFilDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAswFilDlg(QWidget* owner = nullptr);

    // Set by the caller before showing, read back after OK.
    int MaTyp = 0;
    QString MaTypId = "0";
    QString Titel;

    TAswAuswahl* GroupBox1;
    QPushButton* Button1;   // "Übernehmen"
    QPushButton* Button2;   // "Abbrechen"

    void FormActivate();
    void Button1Click();

    // The callers' protocol: the dialog with the caller's filter and title, placed in the main
    // window's free area and shown modally; only after "Übernehmen" the choice goes back into
    // `filter`. True then.
    static bool Waehle(QWidget* owner, const QString& titel, AswFilter& filter);

protected:
    void showEvent(QShowEvent* e) override;
};
