#pragma once
// The run page of the payroll window: a run's name and date (editable while it is in check),
// when it was generated, its members with their boxes, and the sums of its payslips. The
// commands that change the run (generation, its reset, ticking a member) are the window's.
#include "accounting/payroll/LonDatStore.h"
#include <QtWidgets/QScrollArea>
#include <functional>
#include <memory>
#include <vector>

class DateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordBinding;
class StringGrid;
namespace zdb { class DataSet; }

class TLonLaufFrm : public QScrollArea {
    Q_OBJECT
public:
    TLonLaufFrm(bool readOnly, QWidget* parent = nullptr);
    ~TLonLaufFrm() override;

    // The runs and their save (the data module's, with the message for a run gone).
    void SetDataSet(zdb::DataSet* ds, std::function<bool(zdb::DataSet&)> saver);
    // Shows the run with that key, editable when `offen` (in check) and the user may write;
    // false when it is gone.
    bool Zeige(int lgnId, bool offen);
    // The members as the run page lists them.
    void ZeigeMitglieder(const std::vector<LonMitglied>& l);
    // Puts a member's box back as it was (the change was refused).
    void SetzeHaken(int row, bool an);

    QString Bezeichnung() const;
    bool Generiert() const;
    int Schluessel() const;
    bool IstGeaendert() const;
    bool Sichern();
    void Verwerfen();
    // "Aktualles Datum setzen": the date and time now, as a change of the user.
    void SetzeDatum(const QDateTime& jetzt);

signals:
    void GenerierenGeklickt();
    void RuecksetzenGeklickt();
    void DatumGeklickt();
    // The box of a member (row of the grid) was ticked or cleared by the user.
    void MitgliedGeklickt(int row, int mabId, bool an);

private:
    void ZeigeSummen();

    bool m_readOnly;
    bool m_offen = false;
    std::unique_ptr<RecordBinding> m_bind;
    QLineEdit *EdLgnBezeichnung = nullptr, *EdLgnGDatum = nullptr;
    DateEdit* EdLgnDatum = nullptr;   // "Ausführung am:"
    QToolButton* BtnDatum = nullptr;
    QPushButton *BtnRuecksetzen = nullptr, *BtnGenerieren = nullptr;
    StringGrid* SgMab = nullptr;
    std::vector<std::pair<QString, QLineEdit*>> Summen;   // column -> field
};
