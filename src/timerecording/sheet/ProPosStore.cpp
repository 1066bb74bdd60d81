/*
 * Supplies the position picker from two sources: queries for released positions and projects, and
 * a per-user text file for the hidden projects. The queries return plain records that need no open
 * query afterwards. The file functions report their own failures, so callers only have to act on
 * the result.
 */
#include "timerecording/sheet/ProPosStore.h"
#include "core/data/ProfilDatei.h"
#include "core/data/Settings.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>

namespace ProPosStore {

std::vector<FreigabePosition> Freigegeben(zdb::Transaction& tr)
{
    std::vector<FreigabePosition> l;
    // A row in ZEPDATEN is what releases a position. The left join keeps positions whose project
    // has no customer record; their customer text stays empty.
    zdb::Query q(tr, "SELECT P.PPO_ID, R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG, P.PPO_POS, P.PPO_BEZEICHNUNG, K.KNR_FIRMA "
                     "FROM ZEPDATEN Z JOIN PPODATEN P ON Z.ZEP_PPOID = P.PPO_ID JOIN PRODATEN R ON P.PPO_PROID = R.PRO_ID "
                     "LEFT JOIN KNRDATEN K ON R.PRO_KNRID = K.KNR_ID ORDER BY R.PRO_NUMMER, P.PPO_POS, P.PPO_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), int(q.field(1).toInt()), q.field(2).toString(), q.field(3).toString(),
                     q.field(4).toString(), q.field(5).toString(), q.field(6).toString()});
    return l;
}

std::optional<PickerProjekt> InternesProjekt(zdb::Transaction& tr)
{
    zdb::Query q(tr, "SELECT PRO_NUMMER, PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = 0");
    // The query can give one row at most, so the result of open already tells whether the project
    // exists.
    if (!q.open()) return std::nullopt;
    return PickerProjekt{0, q.field(0).toString(), q.field(1).toString(), "Intern"};
}

std::vector<PickerProjekt> Projekte(zdb::Transaction& tr)
{
    std::vector<PickerProjekt> l;
    // EXISTS lists a project once however many of its positions are released. Unlike in
    // Freigegeben, the join here requires a customer record.
    zdb::Query q(tr, "SELECT R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN R "
                     "JOIN KNRDATEN K ON R.PRO_KNRID = K.KNR_ID WHERE R.PRO_ID <> 0 AND EXISTS (SELECT 1 FROM ZEPDATEN Z "
                     "JOIN PPODATEN P ON Z.ZEP_PPOID = P.PPO_ID WHERE P.PPO_PROID = R.PRO_ID) "
                     "ORDER BY R.PRO_NUMMER DESC, R.PRO_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), q.field(1).toString(), q.field(2).toString(), q.field(3).toString()});
    return l;
}

bool Projektmodus() { return Settings::text(5).trimmed() == "1"; }

QString VersteckteDatei() { return ProfilDatei("ProPassiv"); }

// A first use and a failed read both give the empty set, which hides nothing; only the failed read
// is reported.
QSet<int> LeseVersteckte(QWidget* parent)
{
    QSet<int> ids;
    const QString datei = VersteckteDatei();
    if (!QFileInfo::exists(datei)) {
        // Only a file that is not there is made; one that cannot be read stays as it is.
        QDir().mkpath(QFileInfo(datei).absolutePath());
        LineFile::write(datei, {});
        return ids;
    }
    bool ok = false;
    const QStringList zeilen = LineFile::read(datei, &ok);
    if (!ok) {
        MsgBox::error("Die Liste der ausgeblendeten Projekte <" + MsgBox::shorten(datei, 120) +
                      "> kann nicht gelesen werden. Es werden alle Projekte angezeigt.", parent);
        return ids;
    }
    for (const QString& z : zeilen) {
        bool zahl = false;
        const int id = z.trimmed().toInt(&zahl);
        // The flag is needed because 0 is a valid id, that of the internal project, and also what
        // toInt returns for a bad line. " 12 " counts as 12; blank or other text is skipped.
        if (zahl) ids.insert(id);
    }
    return ids;
}

// Replaces the whole list, so the caller has to pass the complete set, not just the changes.
bool SchreibeVersteckte(const QSet<int>& ids, QWidget* parent)
{
    QList<int> sortiert(ids.begin(), ids.end());
    // A QSet has no fixed order; sorted, the same ids give the same file.
    std::sort(sortiert.begin(), sortiert.end());
    QStringList zeilen;
    for (int id : sortiert) zeilen << QString::number(id);
    const QString datei = VersteckteDatei();
    QDir().mkpath(QFileInfo(datei).absolutePath());
    if (LineFile::write(datei, zeilen)) return true;
    MsgBox::error("Die Liste der ausgeblendeten Projekte <" + MsgBox::shorten(datei, 120) +
                  "> kann nicht geschrieben werden.", parent);
    return false;
}

}  // namespace ProPosStore
