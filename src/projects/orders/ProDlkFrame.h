#pragma once
// The page of planned internal services ("Restkosten Dienstl."): the project's services still to
// be done, with description, period, employee, planned hours, status and cost position; their
// cost is the hours at the internal hourly rate.
#include "projects/orders/EntryPage.h"
#include "platform/DateEdit.h"

class ProDlkStore;
class QComboBox;
class QLineEdit;
class QPushButton;

class TProDlkFrm : public EntryPage {
    Q_OBJECT
public:
    explicit TProDlkFrm(TProDatDlg& dlg);
    ~TProDlkFrm() override;

    DateEdit *DlkEd1 = nullptr, *DlkEd2 = nullptr;
    QLineEdit* DlkEd4 = nullptr;
    QPushButton *BtnStartdatum = nullptr, *BtnEndDatum = nullptr;
    QPlainTextEdit* DlkMemo = nullptr;
    QComboBox *DlkEd3 = nullptr, *DlkCB0 = nullptr, *DlkCB1 = nullptr;
    StringGrid* SgDl = nullptr;
    QMenu* PmDlk = nullptr;
    QAction *PmDlkNeu = nullptr, *PmDlkLoeschen = nullptr;

    void InitFrame() override;
    // The names of the system for what the shared page does.
    void LadeDlkDaten(int& RowNr, int ProId) { LadeListe(RowNr, ProId); }
    void ZeigeDlkDaten() { ZeigeEintrag(); }
    bool DlkSpeichern(bool Abfrage) { return Speichern(Abfrage); }
    void BtnStartdatumClick();
    void BtnEndDatumClick();

protected:
    std::vector<Pflicht> Pflichtfelder() const override;
    void FuelleListen(int ProId) override;
    std::vector<QStringList> Zeilen(int ProId) override;
    void NachLaden(const std::vector<QStringList>& zeilen) override;
    void Vorbelegen(zdb::DataSet& ds, bool tree) override;
    void VorSpeichern(zdb::DataSet& ds) override;
    QString WegText(const QString& name) const override;
    bool FragtBeiWechsel() const override { return true; }
    QString KeyColumn() const override { return "DLK_ID"; }
    QString ProjektColumn() const override { return "DLK_PROID"; }
    QString TextColumn() const override { return "DLK_TEXT"; }

private:
    std::unique_ptr<ProDlkStore> m_store;
};
