#pragma once
// "Abteilungen / Mitarbeiter / Kostenstellen": departments with their employees, each employee's
// personal, employment, private and bank data with the employment periods, and the list of cost
// centres. A tree chooses what the page on the right edits; every change of node saves first.
#include "core/forms/TreeWindow.h"
#include "timerecording/employees/MabDatStore.h"
#include "timerecording/employees/MabHistFrame.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtGui/QIcon>
#include <memory>
#include <vector>
#include "platform/DateEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class GridBinding;
class RecordBinding;
class StringGrid;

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
    QWidget *TsLeer = nullptr, *TsAbteilung = nullptr, *TsMitarbeiter = nullptr, *TsAnstellung = nullptr;
    QWidget *TsPrivat = nullptr, *TsBank = nullptr, *TsGleitzeit = nullptr, *TsFerien = nullptr, *TsKst = nullptr;
    // department and employee
    QLineEdit *EdGrpName = nullptr, *EdMabName = nullptr;
    // employment
    DateEdit *EdEintritt = nullptr, *EdAustritt = nullptr, *EdStartZef = nullptr;
    QPushButton *BtnEintritt = nullptr, *BtnAustritt = nullptr, *BtnStartZef = nullptr;
    QCheckBox* CbAktiv = nullptr;
    QLineEdit *EdPerNr = nullptr, *EdAnstellung = nullptr, *EdEmail = nullptr, *EdTel = nullptr;
    QComboBox *CbZrf = nullptr, *CbSts = nullptr;
    StringGrid* SgAns = nullptr;
    // private
    QComboBox *CbAnr = nullptr, *CbZvs = nullptr;
    QLineEdit *EdBeruf = nullptr, *EdStrasse = nullptr, *EdPlz = nullptr, *EdOrt = nullptr, *EdPrivTel = nullptr;
    DateEdit* EdGebDatum = nullptr;
    QLineEdit *EdNatel = nullptr, *EdAhv = nullptr, *EdKk = nullptr, *EdNation = nullptr;
    QLineEdit *EdKtRef = nullptr, *EdBewill = nullptr;
    // bank
    QLineEdit *EdBank = nullptr, *EdBankStr = nullptr, *EdBankOrt = nullptr, *EdBankKonto = nullptr, *EdBankIban = nullptr;
    // cost centres
    StringGrid* SgDat = nullptr;
    // flextime and holiday history
    MabHistFrame *FrmGlaz = nullptr, *FrmFer = nullptr;
    // pop-up menus
    QMenu *PmTree = nullptr, *PmVerschieben = nullptr, *PmAns = nullptr, *PmKst = nullptr;
    QAction *PmNeu = nullptr, *PmLoeschen = nullptr, *PmZeileEinfuegen = nullptr, *PmPosLoeschen = nullptr;
    QAction *PmKstNeu = nullptr, *PmKstLoeschen = nullptr;

    // ---- the tree
    int AnzeigeModus() const { return m_modus; }
    void SetAnzeigeModus(int mode);
    // Off: employees that are deactivated or have left before today stay out of the tree.
    void SetEhemaligeAnzeigen(bool on);
    void LadeBaum();
    void PruefeMitarbeiter();

    // ---- pages
    void LadeAnstellungen(int mabId);
    bool PruefeAnstellungen();
    void LadeKostenstellen();
    // The flextime and the holiday page of an employee (MAB_ID).
    void LadeGleitzeit(int mabId);
    void LadeFerien(int mabId);
    void PruefeKostenstellen();
    void UndoStatus();

    // ---- commands
    // Checks and stores what is pending (department, employee, employment periods, cost
    // centres); false when the user chose to correct an entry or a save failed.
    bool DatenSichern(bool Fragen);
    void NeuClick();
    void LoeschenClick();
    void UndoClick();
    void HilfeClick();
    void DruckenClick();
    void ZeileEinfuegenClick();
    void PositionLoeschenClick();
    // Moves an employee to a department: as first child (drop) or last (menu).
    void VerschiebeMitarbeiter(QTreeWidgetItem* mab, QTreeWidgetItem* ziel, bool alsErstes);
    // The e-mail field's double click.
    void EmailOeffnen();

    QString ZustandsDatei() const override;
    void FormActivate() override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;
    void NodeKept(QTreeWidgetItem* n) override;
    QString NodeLine(QTreeWidgetItem* n) const override;
    QTreeWidgetItem* LineNode(const QString& line) const override;

private:
    void BuildUi();
    QWidget* BaueAnstellung();
    QWidget* BauePrivat();
    QWidget* BaueBank();
    QWidget* BaueKst();
    void BindeFelder();
    void FuelleListen();
    void SetzeBefehle();
    void SetzeUeberlagerung(QTreeWidgetItem* n, int overlay);
    // The icon of a node kind, with the mark of an overlay (made once).
    QIcon Symbol(int kind, int overlay = -1);
    QTreeWidgetItem* NeuerMitarbeiterKnoten(QTreeWidgetItem* grp, int mabId, const QString& name, int index = -1);
    void ZeigeLeer(const QString& titel);
    bool LadeMitarbeiter(int mabId);
    void KnotenWeg(QTreeWidgetItem* n, const QString& meldung);
    void DatumKnoepfe();
    void EmailAussehen();
    void FokusSpaeter(QWidget* w);
    void PmVerschiebenFuellen();
    bool AnstellungenOffen() const;
    void AnsSpaltenBreiten();
    bool SpeichereAnstellungen();
    void GeneriereSollzeiten(const QList<int>& jahre);
    QList<int> BetroffeneJahre(const QList<int>& rows) const;
    // cost centres
    void SetzeKstStatus(int row, const QString& status);
    void KstSpaltenBreiten();
    bool PruefeKstListe();
    bool SpeichereKstListe();
    void KstNeu();
    void KstLoeschen();
    void KstZellBearbeitet();
    int MabIdOf(QTreeWidgetItem* n) const;
    MabHistFrame::Zustand HistZustand() const;
    void HistNeuLaden();

    MabDatStore m_store;
    std::unique_ptr<RecordBinding> m_grpBind, m_mabBind;
    std::unique_ptr<GridBinding> m_ansBind, m_kstBind;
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
    bool m_kstGeaendert = false;
    bool m_fuellt = false;
    QTreeWidgetItem* m_zieh = nullptr;
    QHash<int, QIcon> m_symbole;
};
