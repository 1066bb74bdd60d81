#pragma once
// "Benutzer / Gruppen bearbeiten": the user groups with their rights on the navigation items and
// the users with login name, password, group and personnel number.
#include "core/data/DM1.h"
#include "core/forms/TreeWindow.h"
#include "core/users/SegDatStore.h"
#include <memory>

namespace zdb { class DataSet; }
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class RecordBinding;
class StringGrid;
class TPrnGrid;

class TSegDatDlg : public TTreeWindow {
    Q_OBJECT
public:
    explicit TSegDatDlg(QWidget* owner = nullptr);
    ~TSegDatDlg() override;

    // Kinds of the tree nodes.
    enum Kind { KRoot = 0, KGruppen = 10, KGruppe = 11, KBereich = 12, KBenutzerListe = 20, KBenutzer = 21 };
    // Roles of a node's item data beside its kind and key.
    enum Role { RoleInUse = RoleFirstFree, RoleOwnUser };

    // ---- components
    QAction *MnuKopieren = nullptr, *MnuLoeschen = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *BtnNeu = nullptr, *BtnSichern = nullptr, *BtnLoeschen = nullptr, *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    QComboBox* CbAnsicht = nullptr;
    QWidget* PnlTree = nullptr;
    QLabel* PnlTreeTitel = nullptr;
    QLabel* PnlTitel = nullptr;
    QWidget *TsLeer = nullptr, *TsGruppe = nullptr, *TsRechte = nullptr, *TsBenutzer = nullptr;
    QLineEdit* EdSegName = nullptr;
    StringGrid* Sg1 = nullptr;
    QLineEdit* EdBenName = nullptr;
    QLineEdit* EdPasswort = nullptr;
    QPushButton* BtnPasswort = nullptr;
    QComboBox* CbSegId = nullptr;
    QLineEdit* EdPerNr = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *PmNeu = nullptr, *PmKopieren = nullptr, *PmLoeschen = nullptr;

    // ---- the tree
    static bool NodeInUse(const QTreeWidgetItem* n);
    static bool NodeOwnUser(const QTreeWidgetItem* n);
    void LadeBaum();
    void PruefeGruppenBelegung();
    // View mode: 0 users and groups, 1 groups, 2 users.
    int AnzeigeModus() const;
    void SetAnzeigeModus(int mode);

    // ---- commands
    // Validates and saves pending changes; false when the user chose to retype a refused name
    // or the save failed.
    bool DatenSichern(bool Fragen);
    // The save question before a re-login, with "Abbrechen": false when the user cancelled.
    bool SichernVorAnmeldung() override;
    void NeuClick();
    void KopierenClick();
    void LoeschenClick();
    void SichernClick();
    void DruckenClick();
    void HilfeClick();
    void PasswortZuruecksetzenClick();
    // A click on a check box of the rights grid (column 1 read, 2 write).
    void Sg1CheckBoxClick(int col, int row, bool checked);

    // Fills the scratch list of the print with the navigation groups and their visible items.
    static void FuelleDruckListe(TPrnGrid& sg);

    void FormCloseQuery(bool& CanClose) override;
    void FormActivate() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;
    void NodeKept(QTreeWidgetItem* n) override;

private:
    void BuildUi();
    void LadeBereiche(QTreeWidgetItem* groupNode);
    void LadeRechte(int k);
    void ZeigeLeer(const QString& titel);
    void ZeigeGruppe(int segId);
    void ZeigeBenutzer(int benId);
    void FuelleGruppenAuswahl(int currentSegId);
    void SetzeBefehle();
    void SetzeRechteZeile(int row);
    bool NameAbgelehnt(RecordBinding& b, const char* proc, const char* nameCol, int meldung, QLineEdit* ed, bool& result);
    bool Sichern(bool Fragen, bool abbrechbar);
    TDM1::SaveResult SpeichereZeile(RecordBinding& b, int kind, const char* nameCol);
    void VerwerfeAenderung(RecordBinding& b);
    void ZeigePasswort();
    void LoescheKnoten(QTreeWidgetItem* sel, zdb::DataSet& ds, const char* delTest, int frage);
    void EntferneKnoten(QTreeWidgetItem* n);
    void ZeigeSeiteNeu();
    void RechteSpalten();
    bool AufGruppe();
    bool AufBenutzer();
    void ErstpasswortSetzen();
    void SetzePasswort(const QString& klartext, bool zuruecksetzen);
    void RechteAnwenden();
    bool Frisch(zdb::DataSet& ds, int id);
    QTreeWidgetItem* NeuerGruppenKnoten(QTreeWidgetItem* parent, int segId, const QString& name, int index = -1);
    int AktGruppenId() const;   // SEG_ID of the selected group or rights node, else -1

    SegDatStore m_store;
    // The group row and the user row the pages show, with the user's unsaved edits.
    std::unique_ptr<RecordBinding> m_seg, m_ben;
    bool m_entfernt = false;
    int m_rechteBereich = -1;
    bool m_wasActive = false;
};
