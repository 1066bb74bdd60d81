#pragma once
// "Firmen / Sachbearbeiterdaten bearbeiten": one company, one of its contact persons and the
// company's supplier assessment, on the address data module's datasets. The address book
// positions the datasets, sets AktKonId / AktKopId, shows the editor and reads the flags back.
#include <QtWidgets/QDialog>
#include <memory>
#include "platform/DateEdit.h"

namespace zdb { class DataSet; }
class QVBoxLayout;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class RecordBinding;

class TEdiKonDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEdiKonDlg(QWidget* owner);
    ~TEdiKonDlg() override;

    int AktKonId = 0;
    int AktKopId = 0;
    bool KatMod = false;
    bool KonMod = false;
    bool KopMod = false;
    bool KopNeu = false;
    bool KonNeu = false;

    QToolBar* ToolBar1;
    QAction *BtnSchliessen, *BtnNeueFirma, *BtnNeuerSachbearbeiter, *BtnHilfe;
    QAction *MnuSichern, *MnuBeenden, *MnuNeueFirma, *MnuNeuerSachbearbeiter, *MnuDrucken;
    QTabWidget* PC1;
    QGroupBox *GBFirma, *GBPerson;
    QLineEdit *EdFirma, *EdZusatz, *EdStrasse, *EdPlz, *EdOrt, *EdKnr, *EdTel, *EdFax, *EdEmail, *EdUrl;
    QPlainTextEdit* MeInfo;
    QLineEdit *EdKopName, *EdAbteilung, *EdKopTel, *EdKopFax, *EdKopEmail, *EdNatel, *EdKategorie;
    QToolButton* BtnKopAuswahl;
    QComboBox* CbKopAuswahl;
    QPushButton* BtnKategorie;
    QComboBox* CbStatus;
    DateEdit *EdDatum, *EdNDatum;
    QComboBox *CbB11, *CbB12, *CbB13, *CbB21, *CbB22, *CbB23, *CbB24, *CbB25, *CbB31, *CbB32, *CbB33, *CbB34;
    QPlainTextEdit* MeBemerkung;

    // "Speichern und schliessen".
    void SchliessenClick();
    // "Daten Sichern": the posts without closing; false when one was refused.
    bool DatenSichern();
    void NeueFirmaClick();
    void NeuerSachbearbeiterClick();
    // The speed button beside the name, then choosing entry `index` of the list.
    void KopAuswahlClick();
    void KopGewaehlt(int index);
    void KategorieClick();
    // A double click on one of the link fields.
    void LinkOeffnen(QLineEdit* ed);
    // Whether a text looks like an e-mail address / web address (link look).
    static bool IstEmail(const QString& t);
    static bool IstWeb(const QString& t);
    // Whether one of the three datasets holds a change typed here.
    bool Geaendert() const;

    // The category dialog run: tests replace it.
    static std::function<int(class TKatFilDlg&)> KategorienAusfuehren;

protected:
    void showEvent(QShowEvent* e) override;
    // Closing and Escape alike ask X-10 before typed changes are dropped.
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Anzeigen();   // the first showing: the person to show, the fields, the focus
    void BuildUi();
    void BaueLeisten(QVBoxLayout* vl);
    void BaueAdressen();
    void BaueBeurteilung();
    void BindeFelder();
    QComboBox* kriterium(zdb::DataSet& liste, const QString& code);
    void Laden();
    // Shows the record of the key in the binding, or no record (empty, not editable).
    void LadeGruppe(RecordBinding& b, int key);
    bool GruppeGeaendert(const RecordBinding& b) const;
    // The group's changes into its dataset, saved by the address module; false when nothing
    // was changed. ok false when the save was refused (the binding keeps the typed values).
    bool Posten(RecordBinding& b, bool& ok);
    void PersonGruppeZeigen(bool an);
    void KategorieTextZeigen();
    bool Positionieren();
    void LinkLook(QLineEdit* ed, bool link);
    void LinksZeigen();

    // The company, its person and its assessment, each on its dataset's current row.
    std::unique_ptr<RecordBinding> m_kon, m_kop, m_lfb;
    int m_firmaHoehe = 0;
    bool m_aktiviert = false;
    bool m_schliessen = false;
};
