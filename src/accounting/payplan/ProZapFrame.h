#pragma once
// "Zahlungsplan": the payment plan of a project on the project window. Each row is an entry
// (plan date, amount, comment); an entry given an invoice number is an invoice, whose positions
// the invoice editor edits. Under the grid: invoiced, planned, the project's value and the
// difference invoiced minus value. Entries are stored by their keys, only the cells the user
// changed: what another workstation wrote meanwhile (payment and reminder dates, another column
// of the same entry) stays, and a cell both changed is reported, never overwritten unseen.
#include "projects/window/ProFrame.h"
#include "platform/Decimal.h"
#include <memory>
#include <optional>

namespace zdb { class DataSet; }
class GridBinding;
class QAction;
class QLineEdit;
class QMenu;
class StringGrid;

class TProZapFrm : public TProFrame {
    Q_OBJECT
public:
    // dlg: the project window whose write right the page follows (none: a page of its own).
    explicit TProZapFrm(TProDatDlg* dlg, QWidget* parent = nullptr);
    ~TProZapFrm() override;

    // Columns of SgZap: 6 shows the number as stored, 7 the entry's key (empty: not stored
    // yet), 8 the invoice type to store with the entry.
    enum Spalte { CPDatum = 0, CIDatum = 1, CBetrag = 2, CZDatum = 3, CText = 4, CRechNr = 5, CRechNrAlt = 6,
                  CZapId = 7, CTyp = 8 };
    static constexpr int kErsteZeile = 2;

    StringGrid* SgZap = nullptr;
    QLineEdit *EdVE = nullptr, *EdVP = nullptr, *EdBE = nullptr, *EdDelta = nullptr;
    QMenu* PMZap = nullptr;
    QAction *MnuZeileEinfuegen = nullptr, *MnuLoeschen = nullptr;

    void InitFrame() override;
    void Laden(int ProNr, int ProId) override { LadeZapDaten(ProNr, ProId); }
    bool Sichern(bool Fragen, int ProNr, int ProId) override;
    void Leerzeilen() override;

    void LadeZapDaten(int ProNr, int ProId);
    // Stores the changed entries as one unit; ZapTyp 0 or 1 is stored as the type of the
    // entries written, -1 leaves it. False when nothing was stored (the message was shown, the
    // typed cells stay).
    bool ZapSichern(int ProNr, int ProId, int ZapTyp);
    // The four totals of the frame's project.
    void Summen();
    Decimal VE, VP, BE;

    void ZeileEinfuegenClick();
    void ZapLoeschenClick();
    // Double click on "Rechn. Nr.": a new invoice number for the entry, or its invoice editor.
    void SgZapDblClick(int col, int row);

    // The hint of the number column on a row with a plan date that is not stored yet.
    static QString RechNrHinweis();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SpaltenBreiten();
    void ZellenStil();
    bool NurLesen() const;
    int AktZeile() const;
    bool ZeileLeer(int row) const;
    void OeffneRechnung(int row);

    TProDatDlg* m_dlg;
    std::unique_ptr<zdb::DataSet> m_ds;
    std::unique_ptr<GridBinding> m_bind;
    int m_proNr = 0;
    int m_proId = 0;
    std::optional<int> m_zfrist;   // the payment term; none when the project has none
    bool m_imEditor = false;   // the save of an amount just typed: the grid stays as it is
};
