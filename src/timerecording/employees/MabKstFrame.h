#pragma once
// The cost-centre page of the employee window: the list of cost centres (number, name, leader)
// edited in its grid, with the mark of the ones in use, undo steps, and its own checks and save.
#include <QtWidgets/QWidget>
#include <memory>

class GridBinding;
class MabDatStore;
class QAction;
class QMenu;
class StringGrid;

class TMabKstFrm : public QWidget {
    Q_OBJECT
public:
    // window: the owner of the page's messages; focusBeforeNew: where the focus goes before a new
    // row (an open cell editor commits).
    TMabKstFrm(MabDatStore& store, QWidget* window, QWidget* focusBeforeNew);
    ~TMabKstFrm() override;

    StringGrid* SgDat = nullptr;
    QMenu* PmKst = nullptr;
    QAction *PmKstNeu = nullptr, *PmKstLoeschen = nullptr;

    void SetReadOnly();
    // The page is the one shown: it marks the cost centres in use (others need not).
    void SetAktiv(bool aktiv) { m_aktiv = aktiv; }

    void LadeKostenstellen();
    // Marks each cost centre as in use or free to delete.
    void PruefeKostenstellen();
    // A cell was typed into or an undo step taken since the list was loaded.
    bool Bearbeitet() const { return m_geaendert; }
    // The list holds edits that are not stored.
    bool Geaendert() const;
    // The typed list has no number twice and no name or leader without a number; else the
    // message and the cell to correct, and false.
    bool PruefeKstListe();
    // Stores the list (a cost centre in use that was emptied gets its values back) and loads it
    // anew; false (shown) when the save failed.
    bool SpeichereKstListe();
    // After a save that was not wanted or failed: the edits count no longer as the page's own.
    void VergissAenderung() { m_geaendert = false; }
    void KstNeu();
    void KstLoeschen();
    // The selected row may go: a stored cost centre not in use, or a new row.
    bool LoeschenErlaubt() const;
    bool KannRueckgaengig() const;
    void Rueckgaengig();
    void KstSpaltenBreiten();
    // The pop-up menu's entries for the selected row; gewaehlt: the tree's node is this page's.
    void SetzeBefehle(bool schreibrecht, bool gewaehlt);

signals:
    // What the window offers may have changed (a row selected, edited, added or deleted).
    void befehleGeaendert();

private:
    void SetzeKstStatus(int row, const QString& status);
    void FokusSpaeter(QWidget* w);

    MabDatStore& m_store;
    QWidget* m_fenster;
    QWidget* m_fokusVorNeu;
    std::unique_ptr<GridBinding> m_kstBind;
    bool m_readOnly = false;
    bool m_aktiv = false;
    bool m_geaendert = false;
};
