#pragma once
// The week sheet: one employee and one calendar week with the time lines, the day times, the
// week's totals and its status. One window in three modes (ZefModus): own recording, central
// recording and checking.
#include "core/forms/ChildWindow.h"
#include "timerecording/sheet/ZeitErfStore.h"
#include <array>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class StringGrid;
class GridBinding;
namespace zdb { class DataSet; }

class TZeitErfDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TZeitErfDlg(QWidget* owner);
    ~TZeitErfDlg() override;

    // ---- state
    const QString& PerNr() const { return m_perNr; }
    int Jahr() const { return m_jahr; }
    int KW() const { return m_kw; }
    const std::optional<ZefWoche>& Woche() const { return m_woche; }
    const ZefSummen& Summen() const { return m_summen; }
    bool Tageszeiten() const { return m_tageszeiten; }

    // ---- actions
    void BtnLinksClick();
    void BtnRechtsClick();
    // Goes to a week of a year of the range (the go-to dialog's result).
    void GeheZu(int jahr, int kw);
    void BtnGeheZuClick();
    // The lines grid: a double click on the project columns chooses the position, on the factor
    // column moves the factor on; its popup menu copies the week before, inserts and deletes rows.
    void Sg1DblClick(int row, int col);
    // Typing into a line: the line is written as soon as a cell of it is left; a number that is
    // none is refused in the cell.
    GridBinding* ZeilenBindung() const { return m_bind.get(); }
    void VorwocheClick();
    void ZeileEinfuegenClick();
    void ZeileLoeschenClick();
    // The day-times grid (a day per column): an entry is stored as it is left, a time that
    // is none is refused in the cell; its popup menu deletes a day.
    void SgGlazEdited(int col, int row);
    GridBinding* TageBindung() const { return m_glzBind.get(); }
    void TagLoeschenClick();
    void CbStatusChange(int index);
    void BtnMitarbeiterClick();
    void BtnSollStdClick();
    void BtnHilfeClick();
    void BtnDruckenClick();
    void BtnDruckenMClick();
    void BeendenClick();
    // Reads the shown week afresh (row, lines, day times, holidays) and recomputes the totals.
    void LadeWoche();
    // Week rows changed by another window of this program: the shown week is read again.
    void WochenGeaendert();
    // Carries the balances forward from the shown week when its totals were written.
    void SichernUndUebertragen();
    // Before a re-login: what was typed into the lines is written first.
    bool SichernVorAnmeldung() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The components; tests find them by their object names.
    QLabel* LblMab = nullptr;
    QLabel* PnlName = nullptr;
    QToolButton* BtnLinks = nullptr;
    QToolButton* BtnRechts = nullptr;
    QLabel* LblKw = nullptr;
    QComboBox* CbStatus = nullptr;
    QLabel* LblPruefer = nullptr;
    QLabel* LblHinweis = nullptr;
    StringGrid* SgGlaz = nullptr;
    StringGrid* Sg1 = nullptr;
    QLabel* LblSumme = nullptr;
    std::array<QLabel*, 7> PnlTag{};
    QLabel* PnlWoche = nullptr;
    QLabel* PnlSpesen = nullptr;
    QLineEdit* EdSoll = nullptr;
    QLineEdit* EdIst = nullptr;
    QLineEdit* EdGlazAlt = nullptr;
    QLineEdit* EdGlazNeu = nullptr;
    QLineEdit* EdGlazAend = nullptr;
    QLineEdit* EdProd = nullptr;
    QLineEdit* EdFerAlt = nullptr;
    QLineEdit* EdFerNeu = nullptr;
    QLabel* LblFerAlt = nullptr;
    QLabel* LblFerNeu = nullptr;
    QAction* TbFerienTage = nullptr;
    QAction* TbSollStd = nullptr;
    QAction* TbGeheZu = nullptr;
    QAction* TbDrucken = nullptr;    // "Drucken aktueller Wochenbereicht"
    QAction* TbDruckenM = nullptr;   // "Drucken von Wochenberichten (von bis)"
    QAction* TbMitarbeiter = nullptr;
    QAction* TbHilfe = nullptr;
    QAction* MnuBeenden = nullptr;
    QAction* PmTagLoeschen = nullptr;
    QAction* PmVorwoche = nullptr;
    QAction* PmEinfuegen = nullptr;
    QAction* PmLoeschen = nullptr;

    void BaueOberteil(class QVBoxLayout* lay);
    void BaueTageszeiten(class QVBoxLayout* lay);
    void BaueZeilen(class QVBoxLayout* lay);
    void BaueSummen(class QVBoxLayout* lay);
    void ErsteAktivierung();
    void ModusTexte();
    void SetzeMitarbeiter(const std::optional<ZefMitarbeiter>& m);
    void ZeigeKoepfe();
    void ZeigeZeilen();
    void ZeigeTage();
    void Neuberechnen();
    void ZeigeSummen();
    void ZeigeFerien();
    void Freigaben();
    void LegeSummenAn();
    bool JahrDa(int jahr);
    bool Zaehlt(const Decimal& ist) const;
    // The week's lines may change: an open week (status below 2) and the write right.
    bool ZeilenOffen() const;
    const ZefZeile* ZeileIn(int row) const;
    // Writes what was typed into the lines (nothing when nothing was typed); false when it could
    // not be written and the typed values stay on the sheet.
    bool ZeilenSichern();
    bool ZeilenSchreiben(zdb::DataSet& ds);
    void ZelleGeaendert(int col, int row);
    void ZeilenSummen(int row);
    // How a message names a typed cell: its column (the day with its date) and its line.
    QString ZellenName(int col, int row) const;

    ZeitErfStore m_store;
    std::unique_ptr<zdb::DataSet> m_zeilenDs;
    std::unique_ptr<GridBinding> m_bind;
    std::unique_ptr<zdb::DataSet> m_tageDs;
    std::unique_ptr<GridBinding> m_glzBind;
    ZeitErfStore::Ergebnis m_schreibErgebnis = ZeitErfStore::Ergebnis::Geschrieben;
    QString m_perNr;
    QString m_name;
    int m_jahr = 0;
    int m_kw = 1;
    bool m_tageszeiten = false;
    QString m_interneProNr = "0";
    Decimal m_kmAnsatz;
    bool m_glazHart = false;
    bool m_ersteAktivierung = true;
    bool m_laden = true;
    bool m_uebertragen = false;
    bool m_schliessen = false;
    bool m_sichern = false;
    QString m_gemeldet;   // the number and year whose missing week rows were told already
    std::optional<ZefWoche> m_woche;
    std::vector<ZefZeile> m_zeilen;
    std::vector<int> m_zeilenZeile;   // the grid row of each line
    // A new line whose save was refused (the week held or changed elsewhere): its grid row and the
    // position chosen, shown until the week is read again and offered by the next choice there.
    std::pair<int, int> m_ungespeichert{-1, 0};
    std::vector<ZefTag> m_tage;
    QSet<QDate> m_feiertage;
    std::array<Decimal, 7> m_tagStunden{};
    ZefSummen m_summen;
    QHash<int, bool> m_jahrDa;
};
