#pragma once
// "Lohnbuchhaltung": the payroll window. A tree of departments with their employees, each with
// wage data and paid payslips, and of the payroll runs in check and completed with their
// payslips; beside it the page of the selected node: the wage data with live deductions, a run
// with its members and sums, or a payslip, each a frame of its own (LonLohnFrame, LonLaufFrame,
// LonAuszFrame). New runs, generation, the resets and deleting go through LonDatStore, each as
// one save unit.
#include "accounting/payroll/LohnRechnung.h"
#include "core/forms/TreeWindow.h"
#include <memory>
#include <optional>

class LonDatStore;
class QLabel;
class QLineEdit;
class QToolBar;
class TLonAuszFrm;
class TLonLaufFrm;
class TLonLohnFrm;

class TLonDatDlg : public TTreeWindow {
    Q_OBJECT
public:
    // Node kinds.
    enum Kind {
        KRoot = 0, KAbteilungen = 10, KAbteilung = 11, KMitarbeiter = 12, KLohndaten = 13, KAuszahlungen = 14,
        KLaeufe = 30, KPruefung = 31, KErledigt = 32, KLaufOffen = 35, KLaufErledigt = 36, KLohnzettel = 40
    };

    explicit TLonDatDlg(QWidget* owner = nullptr);
    ~TLonDatDlg() override;

    void LadeBaum();
    // Saves or drops the pending edits of the wage row and the run; false when a save failed
    // (the edits stay and the node with them).
    bool DatenSichern(bool Fragen);
    // Fills the member grid of the run page for the run shown.
    void LadeMitarbeiterListe();

    void NeuClick();
    void LoeschenClick();
    void DruckenClick();
    void HilfeClick();
    void GenerierenClick();
    void RuecksetzenClick();
    void ErledigtRuecksetzenClick();
    void DatumClick();
    void SpesenClick();

    void FormActivate() override;
    QString ZustandsDatei() const override;

    // The rates and the hint the wage page shows (loaded at every activation).
    const std::optional<Lohn::Saetze>& Saetze() const { return m_saetze; }

protected:
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;
    QString NodeLine(QTreeWidgetItem* n) const override;
    QTreeWidgetItem* LineNode(const QString& line) const override;
    bool SichernBeimSchliessen() override { return DatenSichern(true); }
    void NachDemSchliessen() override;
    void BuildForFind(int kind, int data) const override;

private:
    // The components; tests find them by their object names.
    QToolBar* ToolBar1 = nullptr;
    QAction *BtnNeu = nullptr, *BtnSichern = nullptr, *BtnLoeschen = nullptr, *BtnHelp = nullptr, *BtnDrucken = nullptr;
    QAction* MnuLoeschen = nullptr;
    QMenu* PM1 = nullptr;
    QAction *PmNeu = nullptr, *RsLohnlauf = nullptr, *PMAusschneiden = nullptr, *PmDrucken = nullptr;
    QLabel* TitelRechts = nullptr;
    QWidget *TSLeer = nullptr, *TSGrp = nullptr, *TSMab = nullptr;
    QLineEdit *EdGrpName = nullptr, *EdMabName = nullptr;
    TLonLohnFrm* TsLohn = nullptr;
    TLonLaufFrm* tsLolOffen = nullptr;
    TLonAuszFrm* tsAuszahlen = nullptr;

    void BuildUi();
    void SetzeBefehle();
    void ZeigeLeer(const QString& titel);
    void ZeigeLohn(QTreeWidgetItem* n);
    void ZeigeLauf(QTreeWidgetItem* n, bool offen);
    void ZeigeLohnzettel(QTreeWidgetItem* n);
    void MitgliedGeklickt(int row, int mabId, bool an);
    void LaufVerschiebenNachDruck(QTreeWidgetItem* lauf);
    void EntferneKnoten(QTreeWidgetItem* n);
    QIcon Bild(int kind) const;
    QTreeWidgetItem* LaufKnoten(QTreeWidgetItem* unter, int lgnId, const QString& text, int kind, int index = -1);
    // The tree, with the employees' paid payslips or, at the opening, without them.
    void BaueBaum(bool mitAuszahlungen);
    // The employees' paid payslips, added under their "Auszahlungen" when they are still missing.
    void AuszahlungenEinfuegen() const;

    std::unique_ptr<LonDatStore> m_store;
    std::optional<Lohn::Saetze> m_saetze;
    QString m_satzFehler;
    bool m_mabLoeschbar = false;
    bool m_ersteAktivierung = true;
    QTreeWidgetItem* m_gemerkt = nullptr;
    mutable bool m_auszahlungenFehlen = false;
};
