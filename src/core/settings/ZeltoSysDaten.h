#pragma once
// "Allgemeine Einstellungen": the modal dialog in which the installation-wide settings are
// edited on ten tabs: the own firm, general switches, the company's weekly hours, letters,
// absence types and their colours, print titles, the company logo, the number bands, and
// payroll. "Sichern" stores every changed value in one unit; "Abbrechen" stores nothing.
#include "core/settings/ZelToSysStore.h"
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <array>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class GridBinding;
class StringGrid;
class TSysGknFrm;
class ValueKind;

class TZelToSysDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZelToSysDlg(QWidget* owner = nullptr);
    ~TZelToSysDlg() override;

    // The field of setting nr (`Sys` + two digits), or none.
    QWidget* Feld(int nr) const;
    bool Schreibrecht() const { return m_schreibrecht; }
    ZelToSysStore& Store() { return *m_store; }
    // The kind of the weekly hours typed into the grid.
    static ValueKind WocStunden();

    // ---- handlers
    void BtnUebernehmenClick();
    void BtnBeendenClick();
    void BtnHilfeClick();
    void PC1Change(int index);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void UpdLoeschenClick();
    void SB3Click();
    void SB4Click();
    void AbcDblClick(int k);
    void Sys37Change();
    void Sys42KeyUp();
    void Sys45KeyUp();
    void Sys47KeyUp();
    // The weekly hours grid.
    void MnuWocEinfuegenClick();
    void MnuWocLoeschenClick();
    // Validates the grid, marks invalid rows red and enables "Sichern" when all rows are valid.
    bool SgWocPruefen();
    // The internal cost positions grid.
    void MnuGknEinfuegenClick();
    void MnuPosLoeschenClick();
    void SgGknCheckBoxChange(int col, int row, bool checked);
    void SgGknEditCellDone(int col, int row);
    GridBinding* WocBindung() const { return m_woc.get(); }
    GridBinding* GknBindung() const;
    // Validates the grid, marks invalid rows red and enables "Sichern" when both grids are valid.
    bool SgGknPruefen();
    // Shows the internal project's number in every row.
    void AdvTabSheet9Show();
    void LogoVorschau();

    // The colour of an absence type's panel.
    QColor AbcFarbe(int k) const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The components; tests find them by their object names.
    QTabWidget* PC1 = nullptr;
    QPushButton *BtnUebernehmen = nullptr, *BtnHilfe = nullptr, *BtnBeenden = nullptr;
    QLineEdit *Sys44 = nullptr, *KnrBsp = nullptr, *ProBsp = nullptr, *Sys55 = nullptr;
    QComboBox *Sys37 = nullptr, *Sys65 = nullptr, *Sys66 = nullptr, *Sys91 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SB3 = nullptr, *SB4 = nullptr;
    QMenu* PmUpdate = nullptr;
    QLabel *LPW = nullptr, *LWar = nullptr, *LLogo = nullptr, *P0 = nullptr, *IM1 = nullptr;
    std::array<QLineEdit*, 9> Abt{};
    std::array<QLabel*, 9> Abc{};
    StringGrid* SgWoc = nullptr;
    QMenu* PmWoc = nullptr;
    StringGrid* SgGkn = nullptr;
    QMenu* PmGkn = nullptr;

    // The buttons, then one tab after the other.
    void BuildUi();
    void BaueFirma();
    void BaueAllgemein();
    void BaueArbeitszeiten();
    void BaueBriefe();
    void BaueAbsenzen();
    void BaueDrucken();
    void BaueFirmenlogo();
    void BaueNummern();
    void BaueGkPositionen();
    void BaueLohn();
    // The field of a setting: text, a number with decimals, a whole number, letters and digits
    // only, a choice of entries.
    QLineEdit* Text(int nr);
    QLineEdit* Zahl(int nr, int dezimalen);
    QLineEdit* Ganz(int nr);
    QLineEdit* Alnum(int nr);
    QComboBox* Liste(int nr, const QStringList& eintraege);
    void LadeEinstellungen();
    void BindeWochen();
    void LadeWochen();
    void SetzeAbcFarbe(int k, const QColor& c);
    void SgWocResize();
    void SgWocWeiter();
    // The rows of the grid as the binding reads them, for the checks of the rows.
    std::vector<ZelToSysStore::WocZeile> GelesenWochen() const;
    void KnoepfePruefen();
    // The values the dialog would store, by setting number.
    std::map<int, QString> SysWerte() const;
    QString ZahlText(int nr) const;   // a number field's value with the point

    std::unique_ptr<ZelToSysStore> m_store;
    std::unique_ptr<GridBinding> m_woc;
    TSysGknFrm* m_gknSeite = nullptr;   // the page "GK-Positionen"
    std::map<int, QWidget*> m_felder;
    std::map<int, QString> m_geladen;
    std::map<int, int> m_dezimalen;
    bool m_schreibrecht = false;
    bool m_laden = true;
    bool m_pruefen = false;
    bool m_wocGueltig = true;
};
