#pragma once
// The wage page of the payroll window ("Lohndaten"): one employee's wage row, edited through its
// binding, with what a payslip made from it would hold worked out as the user types. Text that a
// field refuses never reaches the figures: they keep those of the last value it took. A stored
// figure out of range is named in the page's red line.
#include "accounting/payroll/LonLohnSeite.h"
#include "platform/ValueKind.h"
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>

class RecordBinding;
namespace zdb { class DataSet; }

class TLonLohnFrm : public LonLohnSeite {
    Q_OBJECT
public:
    TLonLohnFrm(bool readOnly, QWidget* parent = nullptr);
    ~TLonLohnFrm() override;

    // The wage rows and their save (the data module's, with the message for a row gone).
    void SetDataSet(zdb::DataSet* ds, std::function<bool(zdb::DataSet&)> saver);
    // Shows the wage row with that key of the employee `name`, with today's age rule (none: no
    // birth date); false when the row is gone.
    bool Zeige(int lonId, const QString& name, std::optional<Lohn::Alter> alter);
    bool HatZeile() const;
    // The rates of the installation, or why there are none.
    void SetzeSaetze(const std::optional<Lohn::Saetze>& s, const QString& fehler);
    // Recomputes the page; `eingabe`: after a change of the user, when the base amounts and the
    // hourly wage go into the row.
    void BerechneLohn(bool eingabe = false);
    bool IstGeaendert() const;
    // Saves the changes; false when the save failed (the edits stay).
    bool Sichern();
    // Drops the changes: the page shows the row as stored and asks nothing until the user types.
    void Verwerfen();
    // Paid by the hour: the row's monthly wage becomes hours x rate where it holds another.
    void StundenlohnUebernehmen();
    // The individual expenses from the expense calculation, as a change of the user.
    void SetzeSpesen(const Decimal& d);
    void SpesenMoeglich(bool an);

signals:
    // "Nicht ausbezahlte Spesen berechnen".
    void SpesenBerechnen();

private:
    // A number field's value where its text is valid.
    std::optional<Decimal> Gueltig(const char* spalte, int stellen) const;
    // The valid values of the fields become the ones that refused text falls back to.
    void Festhalten();
    // The wage data as the page computes it: each field's valid value, or for text it refuses
    // the value held before; nullopt while a field the calculation uses has none.
    std::optional<Lohn::Eingabe> AngenommeneEingabe() const;
    // The stored figures of the row that are out of range.
    QStringList GespeichertAusserhalb() const;
    void ZeigeGespeichert();

    bool m_readOnly;
    std::unique_ptr<RecordBinding> m_bind;
    QLineEdit* m_lohnGespeichert = nullptr;   // bound to LON_MONATSLOHN; the shown field follows it
    bool m_lohnFolgt = false;
    bool m_rechnet = false;
    QString m_name;
    std::optional<Lohn::Alter> m_alter;
    std::optional<Lohn::Saetze> m_saetze;
    QString m_satzFehler;
    std::map<QString, ValueKind> m_arten;     // the kind of each number field
    std::map<QString, Decimal> m_angenommen;  // each number field's value before its entry
};
