#pragma once
// The orders page of the project window ("Teil-/Aufträge"): the list of the project's main order
// and supplements, the name and date of the selected order, and per cost position the amount the
// customer ordered and the planned cost in that order, with their sums.
#include "projects/window/ProFrame.h"
#include <memory>
#include <vector>
#include "platform/DateEdit.h"

namespace zdb { class DataSet; }
class GridBinding;
class ProTplStore;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class RecordBinding;
class StringGrid;

class TProTplFrm : public TProFrame {
    Q_OBJECT
public:
    explicit TProTplFrm(TProDatDlg& dlg);
    ~TProTplFrm() override;

    int LokProId = 0;
    int AktTplId = -1;

    QLineEdit *TplEd1 = nullptr, *PBeb = nullptr, *PKos = nullptr;
    DateEdit* TplEd2 = nullptr;
    QPushButton* BtnDatum = nullptr;
    StringGrid *SgAe = nullptr, *SgTpl = nullptr;
    QMenu* PmTpl = nullptr;
    QAction *PMTplNeu = nullptr, *PmTplLoeschen = nullptr;

    void InitFrame() override;
    void Laden(int ProNr, int ProId) override;
    bool Sichern(bool Fragen, int ProNr, int ProId) override;

    // Fills the order list of the project and shows its first order; RowNr: the list row of
    // the order AktTplId, or -1.
    void LadeTplDaten(int& RowNr, int ProId);
    // Shows the order of the selected list row.
    void ZeigeTplDaten();
    void LadeBebDaten(int TplId);
    bool BebGeaendert() const;
    // Saves the order's fields and amounts (asking X-10 first with Abfrage). False when the save
    // failed: the page keeps the edits.
    bool TplSpeichern(bool Abfrage, int ProId);

    void BtnDatumClick();
    void PmTplPopup();   // shows the menu items that apply
    void PMTplNeuClick();
    void PmTplLoeschenClick();
    // The user selected another row of the order list.
    void SgTplRowChanged(int row);

private:
    void Spaltenbreiten();
    void Summen();
    void BetraegeZurueck();
    bool Bearbeitbar() const;
    int GezeigteZeile() const;
    // Writes the amounts and, given the dataset, the order row's cached edits, in one unit.
    bool Speichern(zdb::DataSet* ds);
    // The unit itself: the amounts' changes (beb) and the order row's (tpl), either may be absent.
    bool Einheit(zdb::DataSet* beb, zdb::DataSet* tpl);

    TProDatDlg& m_dlg;
    std::unique_ptr<ProTplStore> m_store;
    std::unique_ptr<RecordBinding> m_bind;
    std::unique_ptr<zdb::DataSet> m_beb;       // the amounts of the order shown
    std::unique_ptr<GridBinding> m_bebBind;
    zdb::DataSet* m_tplSave = nullptr;         // the order row, saved in the amounts' unit
    int m_zam = 0;          // billing mode of the project
    bool m_laedt = false;
    bool m_weg = false;                 // the last save found the order deleted
    QWidget* m_summen = nullptr;        // the row of the sums under the amounts
    QLabel* m_summenLabel = nullptr;
};
