#pragma once
// What the pages of planned services and of external costs share: a list of the project's
// entries and an edit panel bound to the entry shown. An entry is saved only when its required
// fields are filled; a new entry the user never touched is dropped when the page is left; every
// command acts on the key of the selected list row, read fresh.
#include "platform/db/DbValue.h"
#include "projects/window/ProFrame.h"
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <memory>
#include <vector>

namespace zdb { class DataSet; }
class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class RecordBinding;
class StringGrid;

class EntryPage : public TProFrame {
    Q_OBJECT
public:
    ~EntryPage() override;

    int LokProId = 0;
    // Key of the entry shown, as text; empty while a new entry is being entered.
    QString AktId;

    StringGrid* List() const { return m_list; }
    RecordBinding& Binding() const { return *m_bind; }

    void Laden(int ProNr, int ProId) override;
    bool Sichern(bool Fragen, int ProNr, int ProId) override;
    bool DatenSichern(int ProNr, int ProId) override;
    void NeuerEintrag() override;

    // Fills the list of the project; RowNr: the list row of the entry AktId, or -1.
    void LadeListe(int& RowNr, int ProId);
    // Shows the entry of the selected list row.
    void ZeigeEintrag();
    // Saves the entry being edited (asking X-10 first with Abfrage). False when it was not
    // saved and the page keeps it: refused as incomplete, or the save failed. Verwerfen: an
    // incomplete entry may be discarded (the user is asked; the page is being left).
    bool Speichern(bool Abfrage, bool Verwerfen = false);
    // The labels of the required fields that are empty.
    QStringList Fehlend() const;
    // True when incomplete; tells X-11 with the missing fields, with Frage as the question whether
    // to discard the change (Antwort: its answer; 0 when complete).
    bool Pruefen(bool Frage, int& Antwort);
    // A new entry (the menu's "new"): the entry being edited is saved or dropped first.
    void NeuClick();
    void LoeschenClick();
    // The menu's items for the selected row.
    void MenuPopup();
    // The user selected another row of the list.
    void ListeGewaehlt(int row);
    // The entry is new and the user has not changed anything in it yet.
    bool Unberuehrt() const;

protected:
    EntryPage(TProDatDlg& dlg, zdb::DataSet& ds, const QString& objectName);
    // After a delete the focus goes here (the page's first field); none: the description.
    QWidget* m_fokusNachLoeschen = nullptr;
    // Called by the constructor of a page once its widgets exist.
    void Verbinde(StringGrid* list, int keyCol, QMenu* menu, QAction* neu, QAction* loeschen, QPlainTextEdit* text);
    // The list's look: the program's fonts, the standard grid with whole-row selection, the first
    // two columns (date and status) centred. A page adds its own.
    void InitFrame() override;

    // The small "..." button beside a field of the panel.
    static QPushButton* KnopfPunkte(QWidget* parent, const char* name, const QString& tip);
    // Today's date into a date field of the entry shown (its "..." button).
    void HeuteSetzen(const QString& column);
    // A pick list filled anew with entries that have a text and an id; what it showed is kept
    // by key, as the list changes under the field.
    template <class L>
    static void FuelleAuswahl(QComboBox* cb, const L& eintraege)
    {
        const QVariant vorher = cb->currentData();
        const QSignalBlocker still(cb);
        cb->clear();
        for (const auto& e : eintraege) cb->addItem(e.text, e.id);
        cb->setCurrentIndex(vorher.isValid() ? cb->findData(vorher) : -1);
    }

    struct Pflicht {
        QString column;
        QString label;
    };
    virtual std::vector<Pflicht> Pflichtfelder() const = 0;
    // The pick lists of the panel (positions of the project and so on).
    virtual void FuelleListen(int ProId) = 0;
    // The list rows of the project (the key in keyCol).
    virtual std::vector<QStringList> Zeilen(int ProId) = 0;
    virtual void NachLaden(const std::vector<QStringList>& zeilen) { (void)zeilen; }
    // Values set on a new entry; tree: the entry comes from the tree's "new" action.
    virtual void Vorbelegen(zdb::DataSet& ds, bool tree) = 0;
    // Columns computed just before the entry is written.
    virtual void VorSpeichern(zdb::DataSet& ds) { (void)ds; }
    virtual QString WegText(const QString& name) const = 0;
    // A click on another row while the entry shown holds a change: true asks (completeness and
    // X-10), false saves without a question.
    virtual bool FragtBeiWechsel() const = 0;
    virtual QString KeyColumn() const = 0;
    virtual QString ProjektColumn() const = 0;
    virtual QString TextColumn() const = 0;

    // Fixed widths of the list's columns; the description (column 2) takes the rest.
    std::vector<int> m_breiten;
    // The list's columns for its width now.
    void Spaltenbreiten();

    // Selects the row of a key in the list without the click handling; false when not listed.
    bool WaehleSchluessel(const QString& key);
    void NeuBeginnen(bool tree);
    void WaehleStill(int row);

    TProDatDlg& m_dlg;
    zdb::DataSet& m_ds;
    std::unique_ptr<RecordBinding> m_bind;
    StringGrid* m_list = nullptr;
    int m_keyCol = 0;
    QMenu* m_menu = nullptr;
    QAction *m_neu = nullptr, *m_loeschen = nullptr;
    QPlainTextEdit* m_text = nullptr;
    int m_zeile = -1;          // list row of the entry shown; -1 for a new entry
    bool m_beruehrt = false;   // the user changed the current entry
    bool m_laedt = false;
};
