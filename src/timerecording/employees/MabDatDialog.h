#pragma once
// "Abteilungen / Mitarbeiter / Kostenstellen": departments with their employees, each employee's
// personal, employment, private and bank data with the employment periods, and the list of cost
// centres. A tree chooses what the page on the right edits; every change of node saves first.
// The window keeps the tree, the names and the switching of pages; the employment, private, bank,
// balance and cost-centre pages are frames of their own.
#include "core/forms/TreeWindow.h"
#include "timerecording/employees/MabDatStore.h"
#include "timerecording/employees/MabAnsFrame.h"
#include "timerecording/employees/MabHistFrame.h"
#include "timerecording/employees/MabKstFrame.h"
#include "timerecording/employees/MabPrivFrame.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtGui/QIcon>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class RecordBinding;

class TMabDatDlg : public TTreeWindow {
    Q_OBJECT
public:
    explicit TMabDatDlg(QWidget* owner = nullptr);
    ~TMabDatDlg() override;

    // Kinds of the tree nodes.
    enum Kind {
        KRoot = 0, KAbteilungen = 10, KAbteilung = 11, KMitarbeiter = 12, KAnstellung = 13, KPrivat = 14,
        KGleitzeit = 15, KBank = 16, KFerien = 17, KKostenstellen = 30
    };
    // Overlay of a node: 0 a department with employees, 1 an employee in use (-1 none).
    enum Role { RoleOverlay = RoleFirstFree };
    static int NodeOverlay(const QTreeWidgetItem* n);

    // ---- components
    QAction* MnuLoeschen = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *BtnNeu = nullptr, *BtnSichern = nullptr, *BtnLoeschen = nullptr, *BtnUndo = nullptr;
    QAction *BtnHelp = nullptr, *BtnDrucken = nullptr;
    // The balance pages' toggles, and whether the tree shows former employees.
    QAction *BtnAlt = nullptr, *BtnTage = nullptr, *BtnEhemalige = nullptr;
    QComboBox* CB0 = nullptr;
    QWidget* PnlTree = nullptr;
    QLabel* PnlTitel = nullptr;
    // The pages: department and employee name here, the others in frames of their own.
    QWidget *TsLeer = nullptr, *TsGleitzeit = nullptr, *TsFerien = nullptr;
    TMabAnsFrm* TsAnstellung = nullptr;
    TMabPrivFrm* TsPrivat = nullptr;
    TMabBankFrm* TsBank = nullptr;
    TMabKstFrm* TsKst = nullptr;
    QLineEdit *EdGrpName = nullptr, *EdMabName = nullptr;
    // flextime and holiday history
    MabHistFrame *FrmGlaz = nullptr, *FrmFer = nullptr;
    // the tree's pop-up menu
    QMenu *PmTree = nullptr, *PmVerschieben = nullptr;
    QAction *PmNeu = nullptr, *PmLoeschen = nullptr;

    // ---- the tree
    int AnzeigeModus() const { return m_modus; }
    void SetAnzeigeModus(int mode);
    void LadeBaum();
    // Marks the employees in use and the departments that hold employees.
    void PruefeMitarbeiter();

    // ---- commands
    // Checks and stores what is pending (department, employee, employment periods, cost
    // centres, balances); false when the user chose to correct an entry or a save failed.
    bool DatenSichern(bool Fragen);
    void NeuClick();
    void LoeschenClick();

    QString ZustandsDatei() const override;
    void FormActivate() override;

protected:
    bool SichernBeimSchliessen() override { return DatenSichern(true); }
    void NachDemSchliessen() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;
    void NodeKept(QTreeWidgetItem* n) override;
    QString NodeLine(QTreeWidgetItem* n) const override;
    QTreeWidgetItem* LineNode(const QString& line) const override;

private:
    QWidget *TsAbteilung = nullptr, *TsMitarbeiter = nullptr;
    // Off: employees that are deactivated or have left before today stay out of the tree.
    void SetEhemaligeAnzeigen(bool on);
    // Moves an employee to a department: as first child (drop) or last (menu).
    void VerschiebeMitarbeiter(QTreeWidgetItem* mab, QTreeWidgetItem* ziel, bool alsErstes);
    void BuildUi();
    void BaueSeiten();
    void VerbindeBefehle();
    void BindeFelder();
    void FuelleListen();
    void SetzeBefehle();
    void UndoStatus();
    void UndoClick();
    void HilfeClick();
    void DruckenClick();
    void SetzeUeberlagerung(QTreeWidgetItem* n, int overlay);
    // The icon of a node kind, with the mark of an overlay (made once).
    QIcon Symbol(int kind, int overlay = -1);
    QTreeWidgetItem* NeuerMitarbeiterKnoten(QTreeWidgetItem* grp, int mabId, const QString& name, int index = -1);
    void ZeigeLeer(const QString& titel);
    bool LadeMitarbeiter(int mabId);
    void ZeigeMitarbeiterSeite(QTreeWidgetItem* n, int kind);
    void KnotenWeg(QTreeWidgetItem* n, const QString& meldung);
    void FokusSpaeter(QWidget* w);
    void PmVerschiebenFuellen();
    void NeueAbteilung(QTreeWidgetItem* sel);
    void NeuerMitarbeiter(QTreeWidgetItem* sel);
    bool AnstellungenOffen() const;
    // The department's name, the employee's name and personnel number: checked before saving.
    bool PruefeNamen(bool& speichern);
    int MabIdOf(QTreeWidgetItem* n) const;
    MabHistFrame::Zustand HistZustand() const;
    void LadeGleitzeit(int mabId);
    void LadeFerien(int mabId);
    void HistNeuLaden();

    MabDatStore m_store;
    std::unique_ptr<RecordBinding> m_grpBind, m_mabBind;
    int m_modus = 0;
    bool m_ehemalige = true;
    QSet<int> m_verborgen;     // departments with employees the tree leaves out
    int m_histMab = -1;        // the employee of the balance pages
    int m_mabId = -1;          // the employee the pages show
    int m_grpId = -1;          // the department the page shows
    int m_kind = -1;           // the kind of the node whose page is shown (the tree may be ahead)
    QTreeWidgetItem* m_gemerkt = nullptr;
    bool m_ersteAktivierung = true;
    bool m_aufbau = true;
    QTreeWidgetItem* m_zieh = nullptr;
    QHash<int, QIcon> m_symbole;
};
