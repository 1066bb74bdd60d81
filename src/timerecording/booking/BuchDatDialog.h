#pragma once
// "Dienstleistungen verbuchen": the week status of every active employee who records time over
// six calendar weeks, the status menu of a week ("in Prüfung", "Geprüft"), the booking run of all
// approved weeks with its status panel and error lists, and the reset of a booked week by a
// double click. Without the write right of its navigation item it only shows.
#include "timerecording/booking/BuchDatStore.h"
#include <QtWidgets/QDialog>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StringGrid;

class TBuchDatDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBuchDatDlg(QWidget* owner = nullptr);
    ~TBuchDatDlg() override;

    // How the status menu is shown; tests pick an entry instead. Returns the chosen action.
    static std::function<QAction*(QMenu&, const QPoint&)> MenueZeigen;
    // Test hook: set up each booking run before it starts (its hooks).
    static std::function<void(BuchungsLauf&)> LaufEinrichten;

    StringGrid* Sg1 = nullptr;          // employees
    StringGrid* Sg2 = nullptr;          // weeks and status
    QToolButton *BtnLinks = nullptr, *BtnRechts = nullptr;
    QLabel* LblWoche = nullptr;
    QStackedWidget* Stapel = nullptr;
    QWidget* PnlStatus = nullptr;
    QLabel *LblBuchungen = nullptr, *LblPositionen = nullptr, *LblFehler1 = nullptr;
    QLabel *LblTabellen = nullptr, *LblProStatus = nullptr, *LblFehler2 = nullptr, *LblVerbucht = nullptr;
    QProgressBar *PB1 = nullptr, *PB2 = nullptr, *PB3 = nullptr;
    QPushButton *BtnFehler1 = nullptr, *BtnFehler2 = nullptr, *BtnZurueck = nullptr;
    QPushButton *BtnVerbuchen = nullptr, *BtnHilfe = nullptr, *BtnBeenden = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr;   // 'Status "In Prüfung setzen" ', 'Status "Geprüft setzen"'

    struct Slot {
        int jahr = 0, kw = 0;
    };
    const std::array<Slot, 6>& Slots() const { return m_slots; }
    bool Schreibrecht() const { return m_rw; }
    bool Laeuft() const { return m_laeuft; }
    QString ErrorFilBez() const { return m_errDatei; }

    void FormActivate();
    void BtnLinksClick();
    void BtnRechtsClick();
    // The status menu of a week cell: sets which entries are visible; false when none is.
    bool MenueFuer(int col, int row);
    void N1Click();
    void N2Click();
    void Sg2DblClick(int col, int row);
    void BtnVerbuchenClick();
    void BtnZurueckClick();
    void BtnFehlerClick();
    // Fills week column `col` (0..5) from its slot.
    void FuelleSpalte(int col);

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BaueStatus();
    // The six week columns share the width of the week list.
    void SpaltenBreiten();
    void FuelleMitarbeiter();
    void FuelleAlle();
    void Knoepfe(bool an);
    void Sg2ContextMenu(const QPoint& pos);
    // The employee of a data row (personnel number, name); false for no employee there.
    bool MitarbeiterVon(int row, QString& perNr, QString& name) const;
    static Slot Vorher(Slot s);
    static Slot Nachher(Slot s);

    std::unique_ptr<BuchDatStore> m_store;
    std::array<Slot, 6> m_slots{};
    std::array<QHash<QString, int>, 6> m_status;
    int m_gecachtesJahr = 0;
    int m_menueSpalte = -1, m_menueZeile = -1;
    bool m_rw = false;
    bool m_laeuft = false;
    bool m_gezeigt = false;
    QString m_errDatei;
};
