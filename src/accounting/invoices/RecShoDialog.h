#pragma once
// The invoice editor: the positions of one invoice (a numbered payment-plan entry), one tab per
// position, and the invoice's settings (template, title, billed period, display flags), which
// are written to the entry as soon as they change. The right half shows the invoice as stored,
// when the rendering area provides its preview. Opened modally by the payment plan, which reads
// back the invoice date and the sum of the positions.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtWidgets/QDialog>
#include <memory>
#include "platform/DateEdit.h"

namespace zdb { class DataSet; }
class InvoicePreview;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QTimer;
class QVBoxLayout;
class QToolBar;
class QWidget;
class RecordBinding;

class TRecShoDlg : public QDialog {
    Q_OBJECT
public:
    // Loads the positions of the entry AktZapId; a read-only editor changes nothing.
    explicit TRecShoDlg(QWidget* owner, bool nurLesen = false);
    ~TRecShoDlg() override;

    // Set by the payment plan before the editor is shown.
    int ProNr = 0;
    int ProId = 0;
    int ZapId = 0;
    QString RecNr;
    QDateTime RDatum;
    // Sum of the positions, set when the editor closes.
    Decimal SummBetrag{0, 2};
    // Read from the entry on activation: 0 single positions, 1 work progress.
    int ZapTyp = 0;

    // Every time the editor is shown (and after its dialogs): header, defaults, preview.
    void FormActivate();
    // The keys of the positions in display order.
    const QList<int>& Schluessel() const { return m_keys; }
    // The key of the current position (0 when none).
    int AktPosition() const;

    // Stores the current position when it has changes: asks X-10 first with Fragen (unless
    // AutoSichern); Auffrischen shows the list and the preview afresh. False when the save
    // failed (the edits stay).
    bool PositionSichern(bool Fragen, bool Auffrischen);
    // "Daten sichern" / "Position sichern".
    void DatenSichernClick();
    // One of the five insert commands.
    void PositionEinfuegen(int typ);
    void PositionLoeschenClick();
    // "Textbeschrieb einfügen" / "Positionen importieren": the description of another position.
    void TextImportClick();
    void SortierenClick(bool aufsteigend);
    void VorlageWaehlenClick();
    void VorlageEntfernenClick();
    void IstdatumClick();
    void DruckenClick();
    // The title as typed, written now (the timer's job).
    void TitelSichern();

    // Makes the tab of the key active and shows its position.
    void WaehlePosition(int recId);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    // The components; tests find them by their object names.
    // Toolbar and menus.
    QToolBar* ToolBar1 = nullptr;
    QAction *TBSichern = nullptr, *TBLoeschen = nullptr, *TBTextImport = nullptr, *TBIstdatum = nullptr,
            *TBAuswahl = nullptr, *TBDrucken = nullptr, *TBHilfe = nullptr;
    QAction *MnuPosSichern = nullptr, *MnuBeenden = nullptr, *MnuPosLoeschen = nullptr, *MnuImport = nullptr,
            *MnuAutosichern = nullptr, *MnuDrucken = nullptr;
    // The five insert commands by type (index 1..5), in the main menu and on the tabs.
    QAction* MnuEinfuegen[6] = {};
    QAction* PmEinfuegen[6] = {};
    QAction *PmReihenfolge = nullptr, *PmAufsteigend = nullptr, *PmAbsteigend = nullptr, *PmLoeschen = nullptr;
    QMenu* PMTabs = nullptr;
    QMenu* PMVorlage = nullptr;
    QAction* MnuVorlageEntfernen = nullptr;

    // Header.
    QLineEdit* EdVorlage = nullptr;
    QPushButton* BtnVorlage = nullptr;
    QComboBox* CBRechTyp = nullptr;
    QCheckBox *CBRahmen = nullptr, *CBPosAnz = nullptr;
    QLineEdit* EdTitel = nullptr;
    DateEdit *DTPVon = nullptr, *DTPBis = nullptr;
    QLabel *LblMontag = nullptr, *LblSonntag = nullptr;
    QTimer* Timer1 = nullptr;

    // Positions.
    QTabBar* TabPos = nullptr;
    QComboBox* CBTyp = nullptr;
    QLineEdit* EdPos = nullptr;
    QPlainTextEdit* MemText = nullptr;
    QLineEdit *EdAnzahl = nullptr, *EdPreis = nullptr, *EdBetrag = nullptr;
    QComboBox* CBEinheit = nullptr;
    QLabel *LblAnzahl = nullptr, *LblProzent = nullptr, *LblEinheit = nullptr, *LblPreis = nullptr, *LblBetrag = nullptr;

    QSplitter* Splitter1 = nullptr;
    InvoicePreview* RecVisFrm1 = nullptr;   // none until the rendering area provides it

    void Aufbauen();
    void AufbauenLeisten(QVBoxLayout* top);
    void AufbauenKopf(QWidget* links, QVBoxLayout* ll);
    void AufbauenPositionen(QWidget* links, QVBoxLayout* ll);
    void Verbinden();
    void ZeigePosition();
    void TabsAufbauen(int aktiv);
    void Neuzeichnen();
    void BetragRechnen();
    void Hinweise();
    void Freigaben();
    bool SchreibeKopf(const QString& spalte, const zdb::Value& neu);
    void PeriodeGeaendert(bool start);
    void FlagGeaendert(const QString& spalte, bool an);

    std::unique_ptr<zdb::DataSet> m_ds;
    std::unique_ptr<RecordBinding> m_bind;
    QList<int> m_keys;
    QHash<QString, zdb::Value> m_kopf;   // header columns as read or last written
    bool m_laden = true;
    bool m_nurLesen = false;
    bool m_wechsel = false;
    bool m_titelOffen = false;   // the title typed is not stored yet
    bool m_schliesst = false;
    int m_aktKey = 0;
};
