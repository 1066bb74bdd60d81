#pragma once
// "Lieferantenadressen": the address book. Companies, or companies with their contact persons,
// in the columns each user chose per list type; column and category filters, search, in-use and
// assessment pictures; new, edit, delete, address to the clipboard, print and export.
#include "core/forms/ChildWindow.h"
#include "projects/addresses/KonDatStore.h"
#include <QtCore/QHash>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QToolButton;
class QTimer;
class QSplitter;
class QVBoxLayout;
class StringGrid;
class TEdiKonDlg;

class TKonDatDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TKonDatDlg(QWidget* owner = nullptr);
    ~TKonDatDlg() override;

    // ---- state
    int ListenTyp() const;
    bool PersonenAnsicht() const { return m_personen; }
    // The edit field of the column filter of grid column c, or none.
    QLineEdit* FilterFeld(int col) const;
    // Data rows shown (not filtered out).
    int SichtbareEintraege() const;
    // The number of the picture in column 0 (in use) or 1 (assessment status) of a row, 0 when none.
    int Bild(int col, int row) const;
    int KonId(int row) const;
    int KopId(int row) const;
    // The first data row of these keys (kopId 0: any), -1 when none.
    int FindeZeile(int konId, int kopId = 0) const;
    static QString StatusDatei();

    // ---- commands
    void SpaltenAufbauen();
    void ListeLaden();
    void FilterPanelAufbauen();
    void FilterAnwenden();
    void KategorieGeklickt(QListWidgetItem* it);
    void AlleKategorien(bool an);
    void FilterClick();
    void NeueFirmaClick();
    void NeuerMitarbeiterClick();
    void AnpassenClick();
    void LoeschenClick();
    void ZwischenablageClick();
    void DruckenClick();
    void ExportClick();
    void SeitenbreiteClick();
    void OriginalClick();
    void OriginalbreiteClick();
    void HilfeClick();
    // Opens the selected entry in the editor (double click).
    void Oeffnen(int row);
    void Suchen(bool vorwaerts);
    void Markieren();
    void Timer1Timer();

    // The editor run: tests replace it to drive the dialog before it returns.
    static std::function<int(TEdiKonDlg&)> EditorAusfuehren;

    void FormCloseQuery(bool& CanClose) override;
    void FormActivate() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The components; tests find them by their object names.
    QMenuBar* MainMenu = nullptr;
    QAction *MnuSichern = nullptr, *MnuNeuFirma = nullptr, *MnuNeuMitarbeiter = nullptr, *MnuLoeschen = nullptr;
    QAction *MnuDrucken = nullptr, *MnuExport = nullptr, *MnuBeenden = nullptr, *MnuAnpassen = nullptr;
    QAction *MnuAutoSichern = nullptr, *MnuExcelOeffnen = nullptr, *MnuExcelFarben = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QComboBox* CB0 = nullptr;
    QAction *BtnNeuFirma = nullptr, *BtnNeuMitarbeiter = nullptr, *BtnAnpassen = nullptr, *BtnSuchen = nullptr;
    QAction *BtnAusschneiden = nullptr, *BtnSichern = nullptr, *BtnDrucken = nullptr, *BtnExport = nullptr;
    QAction *BtnSeitenbreite = nullptr, *BtnOriginal = nullptr, *BtnOriginalbreite = nullptr;
    QAction *BtnFilterZeigen = nullptr, *BtnFilter = nullptr, *BtnHelp = nullptr;
    StringGrid* Sg1 = nullptr;
    QWidget* PSuchen = nullptr;
    QLineEdit* EdSuchen = nullptr;
    QToolButton *BtnVorwaerts = nullptr, *BtnRueckwaerts = nullptr, *BtnMarkieren = nullptr;
    QLabel* LSuchErgebnis = nullptr;
    QWidget* PFilter = nullptr;
    QLabel* LFilterTitel = nullptr;
    QGroupBox* GBSpaltenfilter = nullptr;
    QGroupBox* GBKategorien = nullptr;
    QListWidget* CLB1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *PmNeuFirma = nullptr, *PmNeuMitarbeiter = nullptr, *PmLoeschen = nullptr, *PmZwischenablage = nullptr;
    QMenu* PopupFilter = nullptr;
    QAction *PmAlleEin = nullptr, *PmAlleAus = nullptr;
    QTimer* Timer1 = nullptr;
    QGroupBox* PDaten = nullptr;   // "Datenrefresh" panel over the list while the refresh runs

    void BuildUi();
    void BaueLeisten(QVBoxLayout* vl);
    QWidget* BaueListe(QSplitter* split);
    void BaueFilter(QSplitter* split);
    void Bearbeiten(int konId, int kopId, bool neu);
    void ZeileSchreiben(int row, const KonZeile& z);
    void BilderSetzen(int row, const KonZeile& z);
    void BildSetzen(int col, int row, int nr);
    // The text of a data cell, from m_zeilen.
    QString Zelle(int col, int row) const;
    const KonZeile* ZeileAn(int row) const;
    // The order of rows in the user's sort (see SortSchluessel).
    std::vector<int> Reihenfolge(const QList<KonZeile>& zeilen) const;
    void ZeilenAuswahl();
    void BefehleSetzen();
    void CaptionSetzen();
    void FilterTitelSetzen();
    void KategorieBedingung();
    void Sortieren();
    QList<QPair<int, bool>> SortSchluessel() const;
    void BreitenSpeichern(const QList<int>& spalten);
    void SpaltenFilterGetippt(int col, const QString& text);
    void SelectRow(int row);
    bool FirmaPositionieren(int konId);
    bool PersonPositionieren(int kopId);
    QStringList FeldIds() const;

    std::unique_ptr<KonDatStore> m_store;
    bool m_personen = false;
    bool m_ersteAktivierung = true;
    bool m_ersterAufbau = true;
    bool m_gespeicherterFilter = false;
    bool m_gespeicherteSuche = false;
    bool m_laden = false;
    QHash<int, QString> m_spaltenFilter;   // grid column -> text typed
    QSet<int> m_katAn;                     // ticked categories
    QSet<int> m_breiteGeaendert;           // columns resized by a drag that has not ended
    QList<QPair<int, bool>> m_sortierung;
    // The data rows in the grid's order (grid row 2 + index); the grid shows their texts through
    // its text source and holds items only for the pictures and marks.
    QList<KonZeile> m_zeilen;
};
