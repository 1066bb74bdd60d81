#pragma once
// The employment page of the employee window: entry and leaving dates, status, personnel number,
// type of time recording, internal rate, e-mail and telephone (fields of the employee row, bound
// by the window's employee binding), and the grid of employment periods, which the page loads,
// checks and saves itself. Saving periods makes the target hours of the years they touch.
#include <QtCore/QList>
#include <QtWidgets/QScrollArea>
#include <memory>

class DateEdit;
class GridBinding;
class MabDatStore;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class RecordBinding;
class StringGrid;

class TMabAnsFrm : public QScrollArea {
    Q_OBJECT
public:
    TMabAnsFrm(MabDatStore& store, QWidget* parent = nullptr);
    ~TMabAnsFrm() override;

    // ---- components
    DateEdit *EdEintritt = nullptr, *EdAustritt = nullptr, *EdStartZef = nullptr;
    QPushButton *BtnEintritt = nullptr, *BtnAustritt = nullptr, *BtnStartZef = nullptr;
    QCheckBox* CbAktiv = nullptr;
    QLineEdit *EdPerNr = nullptr, *EdAnstellung = nullptr, *EdEmail = nullptr, *EdTel = nullptr;
    QComboBox *CbZrf = nullptr, *CbSts = nullptr;
    StringGrid* SgAns = nullptr;
    QMenu* PmAns = nullptr;
    QAction *PmZeileEinfuegen = nullptr, *PmPosLoeschen = nullptr;

    // The page's fields of the employee row go into the employee binding; the date buttons
    // write into it.
    void BindeFelder(RecordBinding& mab);
    void SetReadOnly();

    // The periods of the employee (MAB_ID); the page edits them from now on.
    void LadeAnstellungen(int mabId);
    // Marks incomplete periods red; false when one is.
    bool PruefeAnstellungen();
    // The periods hold edits that are not stored.
    bool Geaendert() const;
    // Stores the edited periods and makes the target hours of the years they touch; false
    // (shown) when the save failed.
    bool SpeichereAnstellungen();
    void ZeileEinfuegenClick();
    void PositionLoeschenClick();

    // The date buttons: "today" only into an empty entry or leaving date.
    void DatumKnoepfe();
    // The e-mail field's double click, and its look: a link while it holds an address.
    void EmailOeffnen();
    void EmailAussehen();
    // The pop-up menu's entries for the selected period; mitarbeiter: the window shows one.
    void SetzeBefehle(bool mitarbeiter);

signals:
    // What the window offers may have changed (a period edited, a row selected).
    void befehleGeaendert();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* BaueFelder();
    void AnsSpaltenBreiten();
    QList<int> BetroffeneJahre(const QList<int>& rows) const;
    void GeneriereSollzeiten(const QList<int>& jahre);
    bool Schreibbar() const { return !m_readOnly && m_mabId > 0; }

    MabDatStore& m_store;
    RecordBinding* m_mab = nullptr;
    std::unique_ptr<GridBinding> m_ansBind;
    int m_mabId = -1;
    bool m_readOnly = false;
};
