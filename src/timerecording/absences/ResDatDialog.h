#pragma once
// "Resourcenplanung": the absences of the active employees of one department (or of all) for one
// month in a month planner: one row per employee, the absences as bars in the colours of their
// types, background absences hatched, holidays as a coloured day background. With the write
// right absences are inserted, edited in the absence editor, dragged along their row and deleted.
#include "core/forms/ChildWindow.h"
#include "timerecording/absences/ResDatStore.h"
#include "timerecording/absences/ResDrucken.h"
#include <QtCore/QHash>
#include <array>
#include <vector>

class MonthPlanner;
class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class TAbsItemEditor;

class TResDatDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TResDatDlg(QWidget* owner = nullptr);
    ~TResDatDlg() override;

    // ---- components
    QMenuBar* MainMenu = nullptr;
    QAction *MnuBeenden = nullptr, *MnuFeiertag = nullptr, *MnuAutoSichern = nullptr, *MnuNavigation = nullptr,
            *MnuFarbInfo = nullptr, *MnuDatenDrucken = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QComboBox* CB0 = nullptr;        // departments
    QAction *BtnFarbe = nullptr, *BtnFeiertag = nullptr, *BtnDrucken = nullptr, *BtnHelp = nullptr;
    QAction *BtnLeft = nullptr, *BtnRight = nullptr;
    QComboBox* CBAnz2 = nullptr;     // months
    MonthPlanner* Planner1 = nullptr;
    QListWidget* LBFT = nullptr;     // holiday days of the month (hidden)
    QMenu *PmZelle = nullptr, *PmAbsenz = nullptr;
    QAction *MnuEinfuegen = nullptr, *MnuLoeschen = nullptr;
    TAbsItemEditor* AbsItemEditor = nullptr;
    QTimer* Timer1 = nullptr;

    int AktJahr = 0, AktMonat = 0, AnzTage = 0;
    std::vector<ResMitarbeiter> Positionen;
    std::array<QColor, 21> Farben{};

    // The employee rows of the chosen department.
    void LadeMitarbeiter();
    // The absences and holidays of the shown month.
    void LadeMonat();
    // Month box entry i: year 2016 + i / 12, month i % 12 + 1.
    void MonatWaehlen(int index);
    void BtnLeftClick();
    void BtnRightClick();

    // "Absenz einfügen" on the selected cell: the editor opens for a new absence of 08:00 to
    // 17:00 on that day; it is stored when the editor is confirmed.
    void AbsenzEinfuegen();
    void AbsenzLoeschen();
    void AbsenzBearbeiten(int id);
    void AbsenzVerschoben(int id, int tage);

    void FeiertagClick();
    void FarbeClick();
    void DruckenClick();
    void HelpClick();
    void FormActivate() override;

    // The department text of the print: "Abteilung " + name, or "* Alle Abteilungen".
    QString DruckTitel() const;
    // What the print shows: the rows, their bars and the day colours.
    ResPlan Plan() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ZeigeAbsenzen();
    void RechteAnwenden();
    void MonatsKnoepfe();
    QString MonatsText() const;
    void ZeigeMenu(const QPoint& global, int itemId);

    bool m_ersteAktivierung = true;
    QHash<int, int> m_position;     // MAB_ID -> row
};

// The open planner window (the resource-plan print reads it); none when closed.
extern TResDatDlg* ResDatDlg;
