#pragma once
// "Definitionen": the general definitions (internal and external hourly rates, order types,
// pricing kinds, billing modes). A tree chooses the list, a grid edits it; rows in use by other
// data cannot be deleted.
#include "core/forms/TreeWindow.h"
#include <memory>
#include <vector>

class QLabel;
class QToolBar;
class StringGrid;
class DefDatStore;
class GridBinding;

class TDefDatDlg : public TTreeWindow {
    Q_OBJECT
public:
    explicit TDefDatDlg(QWidget* owner = nullptr);
    ~TDefDatDlg() override;

    QToolBar* ToolBar1 = nullptr;
    QAction *BtnSichern = nullptr, *BtnNeu = nullptr, *BtnLoeschen = nullptr, *BtnUndo = nullptr;
    QAction *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    QWidget* PnlTree = nullptr;
    QLabel* PnlTreeTitel = nullptr;
    QLabel* PnlTitel = nullptr;
    QWidget *TsLeer = nullptr, *TsDat = nullptr;
    StringGrid* SgDat = nullptr;
    QMenu *PmTree = nullptr, *PmGrid = nullptr;
    QAction *PmTreeNeu = nullptr, *PmTreeLoeschen = nullptr, *PmGridNeu = nullptr, *PmGridLoeschen = nullptr;

    // A node's kind is its list code: FindNode(code) finds it.
    static int NodeCode(const QTreeWidgetItem* n) { return NodeKind(n); }
    // The list shown (its code), 0 when none.
    int AktListe() const;

    void LadeBaum();
    void LadeListe();
    void PruefeLoeschbar();
    // Saves the changed rows; false when a save failed (the edits stay in the grid).
    bool DatenSichern(bool Fragen);
    void UndoKnopfSetzen();
    bool Geaendert() const;

    void NeuClick();
    // Enter between edits: the next editable cell; in the last one a new row.
    void SgDatWeiter();
    void LoeschenClick();
    void UndoClick();
    void DruckenClick();
    void HilfeClick();

    void FormActivate() override;

protected:
    bool SichernBeimSchliessen() override { return DatenSichern(true); }
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool LeaveNode(QTreeWidgetItem* prev) override;
    void ZeigeKnoten(QTreeWidgetItem* n) override;

private:
    void BuildUi();
    void SetzeSpaltenBreiten();
    void SetzeBefehle();
    void SetzeStatus(int row, const QString& status);
    void BindeListe(int code);

    std::unique_ptr<DefDatStore> m_store;
    std::unique_ptr<GridBinding> m_bind;   // the list shown: its names and rates
    bool m_firstActivation = true;
    bool m_breitenSetzen = false;   // the column widths are being set (their own resizes wait)
};
