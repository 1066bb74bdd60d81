#include "core/data/ProfilDatei.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {
// The personnel number reduced to safe characters.
QString nummerCode()
{
    QString code;
    for (QChar c : AktPwPerNr.trimmed())
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_') code += c;
    return code;
}

// The file of that name in the profile folder; an existing one is found whatever its case.
QString imOrdner(const QString& voll)
{
    const QDir basis(PfadDB);
    QString ordner = basis.filePath("Profiles");
    if (!QDir(ordner).exists())
        for (const QString& e : basis.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (e.compare("Profiles", Qt::CaseInsensitive) == 0) { ordner = basis.filePath(e); break; }
    const QDir dir(ordner);
    if (!QFile::exists(dir.filePath(voll)))
        for (const QString& e : dir.entryList(QDir::Files))
            if (e.compare(voll, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(voll);
}
}

QString ProfilDatei(const QString& name) { return imOrdner(nummerCode() + name); }

QString ProfilDateiMitNummer(const QString& prefix, const QString& suffix)
{
    const QString code = nummerCode();
    return imOrdner(prefix + (code.isEmpty() ? QString("000") : code) + suffix);
}
