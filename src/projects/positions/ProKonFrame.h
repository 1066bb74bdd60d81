#pragma once
// "Projektadressen": the project's ordered list of headings and companies of the address book
// (with the contact person where one is chosen). Lines are edited, inserted, removed and moved
// by dragging; a double click edits a heading or writes an e-mail to a company line's address.
// The lines are stored one by one by their keys when the page is left or saved and something
// was changed: a line another workstation saved meanwhile is never deleted or overwritten unseen.
#include "projects/window/ProFrame.h"
#include <memory>

namespace zdb { class DataSet; }
class GridBinding;
class QAction;
class QMenu;
class StringGrid;

class TProKonFrm : public TProFrame {
    Q_OBJECT
public:
    explicit TProKonFrm(TProDatDlg& dlg);
    ~TProKonFrm() override;

    // Columns of SgKon; 4: "0" for a heading, the company's key, empty for an empty line;
    // 6: the contact person's key of a company line; 7: the line's key.
    enum Spalte { CFirma = 0, CBearbeiter = 1, CTelefon = 2, CFax = 3, CAdrId = 4, CEmail = 5, CKopId = 6, CPadId = 7 };

    StringGrid* SgKon = nullptr;
    QMenu* PMAdr = nullptr;
    QAction *MnuTitel = nullptr, *MnuAdresse = nullptr, *MnuEinfuegen = nullptr, *MnuLoeschen = nullptr,
            *MnuEMail = nullptr;

    // The list was changed in a way that must be stored.
    bool KonModify = false;

    void InitFrame() override;
    void Laden(int ProNr, int ProId) override { LadeKonDaten(ProNr, ProId); }
    bool Sichern(bool Fragen, int ProNr, int ProId) override;

    void LadeKonDaten(int ProNr, int ProId);
    // Stores the changed lines of the project number, as one unit, and shows the list as stored
    // (with the lines of other workstations); false when it was not stored (the message was
    // shown; the typed lines stay, a line deleted meanwhile leaves the list).
    bool KonSichern(int ProNr, int ProId);

    // The popup opens on the current line.
    void PMAdrPopup();
    void UeberschriftEditierenClick();
    // A company (and person) from the address book into the current line, or before it when the
    // line is not empty.
    void AdresseEinfuegenClick();
    void ZeileEinfuegenClick();
    void ZeileLoeschenClick();
    void EMailSendenClick();
    void SgKonDblClick(int row);
    // Moves line von to the place nach and selects it (dragging with the mouse).
    void ZeileVerschieben(int von, int nach);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SpaltenBreiten();
    bool NurLesen() const;
    int AktZeile() const;

    TProDatDlg& m_dlg;
    std::unique_ptr<zdb::DataSet> m_ds;
    std::unique_ptr<GridBinding> m_bind;
    int m_proNr = 0;
    int m_ziehVon = -1;
};
