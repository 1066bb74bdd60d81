#pragma once
// "Projektdaten bearbeiten": the tree of customers, their order folders, projects and project
// pages on the left, the page of the selected node on the right (customer data, the project's
// general data, and the frames of the other project pages). The window loads and saves the
// pages, creates and deletes customers and projects, filters the tree, finds a project by its
// number and remembers the selected node per user.
#include "core/data/DM1.h"
#include "core/forms/TreeWindow.h"
#include <QtCore/QHash>
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include "platform/DateEdit.h"

namespace zdb { class DataSet; }
class ProDatStore;
class RecordBinding;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolBar;
class TProFrame;

class TProDatDlg : public TTreeWindow {
    Q_OBJECT
public:
    explicit TProDatDlg(QWidget* owner = nullptr);
    ~TProDatDlg() override;

    // The current project and customer (0: none; KnrId -1 right after a new customer).
    int ProNr = 0;
    int ProId = 0;
    int KnrId = 0;

    // Kinds of the tree nodes (also their picture in the tree).
    enum Kind {
        KRoot = 0, KKunde = 1, KOrdner = 2, KProjekt = 3, KAdressen = 10, KKostenstruktur = 11, KZahlungsplan = 12,
        KTeilAuftraege = 13, KKostenuebersicht = 14, KDienstleistungen = 15, KExterneKosten = 16
    };

    // ---- components
    QAction *MnuKnrAusblenden = nullptr, *MnuAufAusblenden = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *BtnSichern = nullptr, *BtnSuchen = nullptr, *BtnOKunden = nullptr, *BtnOAuftraege = nullptr;
    QAction *BtnProjektkosten = nullptr, *BtnDrucken = nullptr, *BtnKosGraph = nullptr, *BtnHilfe = nullptr;
    QWidget* TitelRechts = nullptr;
    QLabel* LProjekt = nullptr;
    QWidget *tsAllgemein = nullptr, *tsAdressen = nullptr, *tsKostenstruktur = nullptr, *tsZahlungsplan = nullptr,
            *tsAuftraege = nullptr, *tsKostenuebersicht = nullptr, *tsDienstleistungen = nullptr, *tsHardware = nullptr,
            *tsKundenNr = nullptr;
    QMenu* PmTree = nullptr;
    QAction *PmNeuerKunde = nullptr, *PmNeuerAuftrag = nullptr, *PmNeueAdressen = nullptr,
            *PmNeueDienstleistungen = nullptr, *PmNeueKosten = nullptr, *PmKundeLoeschen = nullptr,
            *PmAuftragLoeschen = nullptr;
    QTimer* Timer2 = nullptr;

    // The customer page.
    QLineEdit* EdKnr = nullptr;
    QPushButton *BtnKnr = nullptr, *BtnKon = nullptr, *BtnLogo = nullptr;
    QLineEdit *EdKnrFirma = nullptr, *EdKnrZusatz = nullptr, *EdKnrOrt = nullptr, *EdKnrTel = nullptr;
    QLabel* DBImage1 = nullptr;

    // The project's general page.
    QLineEdit *DBEdit1 = nullptr, *DBEdit6 = nullptr, *DBEdit8 = nullptr, *DBAdvEdit1 = nullptr;
    DateEdit *DBEdit2 = nullptr, *DBEdit3 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr, *DBLookupComboBox3 = nullptr, *DBLookupComboBox4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SB3 = nullptr;

    // ---- the pages
    // The frame of a page, or none when no area registered one.
    TProFrame* Frame(int seite) const;
    int AktSeite() const;

    // ---- commands
    void BtnSichernClick();
    void BtnSuchenClick();
    void BtnHilfeClick();
    void BeendenClick();
    void PmTreePopup();   // enables the popup items for the selected node
    // The customer and project pages.
    void SB3Click();

    void FormCloseQuery(bool& CanClose) override;
    void FormActivate() override;

    // The tree state file of the logged-in user.
    QString ZustandsDatei() const override;

    // The buttons of the project cost overview and the cost chart; they do nothing while unset.
    static std::function<void(TProDatDlg&)> ProjektkostenOeffnen;   // set in projects/costs/CostsWindows.cpp
    static std::function<void(TProDatDlg&)> KosGraphOeffnen;        // set in projects/chart/ChartWindows.cpp

protected:
    // The project window leaves the help page as it is on closing.
    void closeEvent(QCloseEvent* e) override { TChildWindow::closeEvent(e); }
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;
    QString NodeLine(QTreeWidgetItem* n) const override;
    QTreeWidgetItem* LineNode(const QString& line) const override;
    void BuildForFind(int kind, int data) const override;

private:
    // ---- components only the window itself uses
    QWidget* Ptree = nullptr;
    QLabel* PTreeTitel = nullptr;
    QLineEdit *EdKnrStrasse = nullptr, *EdKnrPlz = nullptr, *EdKnrFax = nullptr, *EdKnrMail = nullptr, *EdKnrWeb = nullptr;
    QPlainTextEdit* EdKnrInfo = nullptr;
    QComboBox *CBKnrBeratung = nullptr, *CBKnrAusfuehrung = nullptr;
    DateEdit *DBEdit4 = nullptr, *DBEdit5 = nullptr, *DBEdit7 = nullptr;
    QComboBox *DBLookupComboBox2 = nullptr, *DBLookupComboBox5 = nullptr;
    QLabel* LWar1 = nullptr;
    QLineEdit *EdRecKon = nullptr, *EdRecKop = nullptr;   // hidden: the invoice address's keys

    void LadeProjektBaum();
    // Saves the current page; Fragen: ask X-10 first. False when the save failed or the user
    // chose to stay.
    bool SeiteSichern(bool Fragen);
    void FilterKundenClick();
    void FilterAuftraegeClick();
    void BtnProjektkostenClick();
    void BtnKosGraphClick();
    void NeuerKundeClick();
    void NeuerAuftragClick();
    void NeueAdressenClick();
    void NeueDienstleistungenClick();
    void NeueKostenClick();
    void KundeLoeschenClick();
    void AuftragLoeschenClick();
    void ZeigeRechAdresse();
    void BtnKnrClick();
    void BtnKonClick();
    void BtnLogoClick();
    void StatusGewaehlt();
    void AbrechnungGewaehlt();

    // The messages of a customer or project another workstation deleted meanwhile.
    static QString KundeWegText(const QString& name);
    static QString ProjektWegText(const QString& name);
    void BuildUi();
    QWidget* BuildKundenSeite();
    QWidget* BuildProjektSeite();
    void ErstelleFrames();
    void VersteckeSeiten();
    void ZeigeSeite(int seite);
    bool LadeKunde(int knrId);
    bool LadeProjekt(int proId);
    void ZeigeKunde();
    void ZeigeProjekt();
    void FuelleListen();
    void KnotenWeg(QTreeWidgetItem* n, const QString& meldung);
    void KundeAufbauen(QTreeWidgetItem* kunde) const;
    QTreeWidgetItem* NeuerProjektKnoten(QTreeWidgetItem* ordner, int id, int nummer, const QString& bez, int pstId);
    QTreeWidgetItem* NeuerSeitenKnoten(QTreeWidgetItem* projekt, int kind);
    void SetzeUeberlagerung(QTreeWidgetItem* n, int pstId);
    bool SpeichereProjekt(bool Fragen);
    bool SpeichereKunde(bool Fragen);
    void Timer2Timer();
    void RechteAnwenden();
    void ZeigeLogo();

    std::unique_ptr<ProDatStore> m_store;
    std::unique_ptr<RecordBinding> m_knrBind, m_proBind;
    // What the last save of the project and of the customer row came to.
    TDM1::SaveResult m_proErgebnis = TDM1::SaveResult::Saved, m_knrErgebnis = TDM1::SaveResult::Saved;
    bool m_logoNeu = false;      // a logo was loaded into the customer row and is not saved yet
    int m_freigabeStatus = 0;    // the status whose release goes with the project's save
    std::array<TProFrame*, 9> m_frames{};
    // The tree is built customer by customer: the order folder, projects and pages of a customer
    // are made when it is first expanded, selected or searched. Until then its projects wait here.
    struct OffenesProjekt {
        int id = 0;
        int nummer = 0;
        QString bezeichnung;
        int pstId = 0;
        std::vector<int> seiten;   // the kinds of its page nodes, in tree order
    };
    mutable QHash<int, std::vector<OffenesProjekt>> m_offeneKunden;
    QHash<int, int> m_projektKunde;   // the customer of each project the tree holds
    QTreeWidgetItem* m_restore = nullptr;
    bool m_firstActivation = true;
    bool m_fuellt = false;
};
