#pragma once
// What the position picker of the week sheet reads: the positions released for time recording
// with their projects and customers, the projects to choose from, and the logged-in user's list
// of hidden projects ("ProPassiv" in the shared Profiles folder, one PRO_ID a line).
#include <QtCore/QSet>
#include <QtCore/QString>
#include <optional>
#include <vector>

class QWidget;
namespace zdb { class Transaction; }

struct FreigabePosition {
    int ppoId = 0;
    int proId = 0;
    QString proNummer, proBezeichnung, ppoPos, ppoBezeichnung, kunde;
};

struct PickerProjekt {
    int proId = 0;
    QString nummer, bezeichnung, kunde;
};

namespace ProPosStore {
// Released positions ordered by project number and position.
std::vector<FreigabePosition> Freigegeben(zdb::Transaction& tr);
// The internal project (PRO_ID 0), when there is one.
std::optional<PickerProjekt> InternesProjekt(zdb::Transaction& tr);
// Customer projects with at least one released position, by project number descending.
std::vector<PickerProjekt> Projekte(zdb::Transaction& tr);
// Setting 5: customer projects are offered.
bool Projektmodus();

QString VersteckteDatei();
// The hidden projects. A missing file is created empty; a file that cannot be read is left as it
// is, said so, and hides nothing.
QSet<int> LeseVersteckte(QWidget* parent = nullptr);
// Writes the list; false (and said so) when the file cannot be written.
bool SchreibeVersteckte(const QSet<int>& ids, QWidget* parent = nullptr);
}
