#include "core/data/ProfilDatei.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>

QString ProfilDatei(const QString& name)
{
    QString code;
    for (QChar c : AktPwPerNr.trimmed())
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_') code += c;
    const QDir basis(PfadDB);
    QString ordner = basis.filePath("Profiles");
    if (!QDir(ordner).exists())
        for (const QString& e : basis.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (e.compare("Profiles", Qt::CaseInsensitive) == 0) { ordner = basis.filePath(e); break; }
    const QDir dir(ordner);
    const QString voll = code + name;
    if (!QFile::exists(dir.filePath(voll)))
        for (const QString& e : dir.entryList(QDir::Files))
            if (e.compare(voll, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(voll);
}
