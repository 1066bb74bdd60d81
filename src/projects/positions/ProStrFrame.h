#pragma once
// "Kostenstruktur": the positions of the project shown in the project window, with their origin
// (internal hours or external charges), internal rate and billing rate or surcharge. The page
// stores them when it is left or saved, and keeps the release of the project's positions for
// time recording (ZEPDATEN) in line with them and with the project's status.
#include "projects/window/ProFrame.h"
#include <memory>

namespace zdb { class DataSet; }
class GridBinding;
class QAction;
class QMenu;
class StringGrid;

class TProStrFrm : public TProFrame {
    Q_OBJECT
public:
    explicit TProStrFrm(TProDatDlg& dlg);
    ~TProStrFrm() override;

    // Columns of SgPos; from CDlPos on hidden: the stored origin and rates, the key, and whether
    // costs are booked on the position.
    enum Spalte { CText = 0, CPos = 1, CHerkunft = 2, CStdSatz = 3, CVerrechnung = 4, CDlPos = 5, CId = 6, CSts = 7,
                  CEts = 8, CHws = 9, CKosten = 10 };

    StringGrid* SgPos = nullptr;
    QMenu* PMPos = nullptr;
    QAction *MnuEinfuegen = nullptr, *MnuLoeschen = nullptr;

    void InitFrame() override;
    void Laden(int ProNr, int ProId) override { LadeKostenstruktur(ProNr, ProId); }
    bool Sichern(bool Fragen, int ProNr, int ProId) override;
    void Leerzeilen() override;

    // Fills the grid with the project's positions.
    void LadeKostenstruktur(int ProNr, int ProId);
    // Stores the grid as the project's positions and brings their release in line, as one unit;
    // false when nothing was stored (the message was shown).
    bool ProPosSichern(int ProNr, int ProId);
    // Brings the release of the project's positions in line with them and the stored status.
    bool SichereKontDaten(int ProId);
    // The same inside the caller's unit, for a status not stored yet (the project page saving it).
    static void SichereKontDaten(int ProId, int Status);

    // A double click on a cell (origin, internal rate, billing rate or surcharge).
    void SgPosDblClickCell(int col, int row);
    // The popup opens: "Zeile löschen" only on a row without costs.
    void PMPosPopup();
    void ZeileEinfuegenClick();
    void ZeileLoeschenClick();

    // The rows of data (from row 2), the last one that is used.
    int LetzteZeile() const;
    bool ZeigtSaetze() const { return m_zeigtSaetze; }

private:
    // The texts of origin and rates from the hidden columns of the row.
    void ZeigeHerkunft(int row);
    void SpaltenBreiten();
    bool NurLesen() const;
    void PosEditiert(int row);
    QString StsText(int id) const;
    QString EtsText(int id) const;

    TProDatDlg& m_dlg;
    std::unique_ptr<zdb::DataSet> m_ds;
    std::unique_ptr<GridBinding> m_bind;
    int m_proNr = 0;
    int m_proId = 0;
    bool m_zeigtSaetze = false;
    QString m_vorher;   // the number a cell held before it was edited
    std::vector<std::pair<int, QString>> m_sts, m_ets;   // key and rate text
};
