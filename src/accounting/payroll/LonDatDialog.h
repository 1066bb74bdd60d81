#pragma once
// "Lohnbuchhaltung": the payroll window. A tree of departments with their employees, each with
// wage data and paid payslips, and of the payroll runs in check and completed with their
// payslips; beside it the page of the selected node: the wage data with live deductions, a run
// with its members and sums, or a payslip. New runs, generation, the resets and deleting go
// through LonDatStore, each as one save unit.
#include "accounting/payroll/LohnRechnung.h"
#include "core/forms/TreeWindow.h"
#include <map>
#include <memory>
#include <optional>

class DateEdit;
class LonDatStore;
class LonLohnSeite;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class RecordBinding;
class StringGrid;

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
    void LadeMitarbeiterListe();
    // Recomputes the wage page from its fields; `eingabe`: after a change of the user, when the
    // computed base amounts and the hourly wage go into the wage row.
    void BerechneLohn(bool eingabe = false);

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
    QWidget *TSLeer = nullptr, *TSGrp = nullptr, *TSMab = nullptr, *tsLolOffen = nullptr;
    QLineEdit *EdGrpName = nullptr, *EdMabName = nullptr;
    LonLohnSeite *TsLohn = nullptr, *tsAuszahlen = nullptr;
    // The run page.
    QLineEdit *EdLgnBezeichnung = nullptr, *EdLgnGDatum = nullptr;
    DateEdit* EdLgnDatum = nullptr;   // "Ausführung am:"
    QToolButton* BtnDatum = nullptr;
    QPushButton *BtnRuecksetzen = nullptr, *BtnGenerieren = nullptr;
    StringGrid* SgMab = nullptr;
    std::vector<std::pair<QString, QLineEdit*>> Summen;   // column -> field

    void BuildUi();
    QWidget* BaueLaufSeite();
    void BindeLohn();
    void BindeLauf();
    void SetzeBefehle();
    void ZeigeLeer(const QString& titel);
    void ZeigeLohn(QTreeWidgetItem* n);
    void ZeigeLauf(QTreeWidgetItem* n, bool offen);
    void ZeigeLohnzettel(QTreeWidgetItem* n);
    void ZeigeSummen();
    void MitgliedGeklickt(int col, int row, bool an);
    void LaufVerschiebenNachDruck(QTreeWidgetItem* lauf);
    void EntferneKnoten(QTreeWidgetItem* n);
    QIcon Bild(int kind) const;
    QTreeWidgetItem* LaufKnoten(QTreeWidgetItem* unter, int lgnId, const QString& text, int kind, int index = -1);
    // The tree, with the employees' paid payslips or, at the opening, without them.
    void BaueBaum(bool mitAuszahlungen);
    // The employees' paid payslips, added under their "Auszahlungen" when they are still missing.
    void AuszahlungenEinfuegen() const;

    std::unique_ptr<LonDatStore> m_store;
    std::unique_ptr<RecordBinding> m_lonBind, m_lgnBind;
    std::optional<Lohn::Saetze> m_saetze;
    QString m_satzFehler;
    std::optional<Lohn::Alter> m_alter;   // none: the employee has no birth date
    bool m_mabLoeschbar = false;
    bool m_ersteAktivierung = true;
    bool m_rechnet = false;
    QTreeWidgetItem* m_gemerkt = nullptr;
    mutable bool m_auszahlungenFehlen = false;
};
