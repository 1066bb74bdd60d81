#pragma once
// The page of external costs ("Externe Kosten"): what the project costs outside the firm's own
// work, each entry with supplier, date, amount, status and cost position, with the sum of all
// entries; an entry can move to a position of another open project.
#include "platform/Decimal.h"
#include "projects/orders/EntryPage.h"
#include "platform/DateEdit.h"

class ProDlkStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TProHwkFrm : public EntryPage {
    Q_OBJECT
public:
    explicit TProHwkFrm(TProDatDlg& dlg);
    ~TProHwkFrm() override;

    DateEdit* HwKEd3 = nullptr;
    QLineEdit *HwkEd2 = nullptr, *EdSumme = nullptr;
    QPushButton *BtnDatum = nullptr, *BtnHwkLieferant = nullptr;
    QPlainTextEdit* HwkMemo = nullptr;
    QComboBox *HwkEd1 = nullptr, *HwkCB0 = nullptr, *HWkCb1 = nullptr;
    QLabel *War1 = nullptr, *LSumme = nullptr;
    StringGrid* SgHw = nullptr;
    QMenu* PmHwk = nullptr;
    QAction *PmHwkNeu = nullptr, *PmHwkLoeschen = nullptr, *PmSchieben = nullptr;

    void InitFrame() override;
    void LadeHwkDaten(int& RowNr, int ProId) { LadeListe(RowNr, ProId); }
    void ZeigeHwkdaten() { ZeigeEintrag(); }
    bool HwkSpeichern(bool Abfrage) { return Speichern(Abfrage); }
    void BtnDatumClick();
    // "Lieferantenadresse auswählen": the company picker; the entry changes only on OK.
    void BtnHwkLieferantClick();
    // "Position in anderes Projekt verschieben".
    void PmSchiebenClick();
    void PmHwkPopup();

    // An amount of the list and its sum: currency with two decimals and two blanks.
    static QString Waehrung(const Decimal& d);

protected:
    std::vector<Pflicht> Pflichtfelder() const override;
    void FuelleListen(int ProId) override;
    std::vector<QStringList> Zeilen(int ProId) override;
    void NachLaden(const std::vector<QStringList>& zeilen) override;
    void Vorbelegen(zdb::DataSet& ds, bool tree) override;
    QString WegText(const QString& name) const override;
    bool FragtBeiWechsel() const override { return false; }
    QString KeyColumn() const override { return "HWK_ID"; }
    QString ProjektColumn() const override { return "HWK_PROID"; }
    QString TextColumn() const override { return "HWK_TEXT"; }

private:
    std::unique_ptr<ProDlkStore> m_store;
    Decimal m_summe;
};
