/*
 * Puts number texts together without keeping any state; customer numbers get a run of zeros fixed
 * by the band, project numbers are padded one by one.
 */
#include "core/data/Nummern.h"

namespace Nummern {

int BandLaenge(const QString& erste, const QString& letzte)
{
    return qMax(1, int(qMax(erste.size(), letzte.size())));
}

QString KnrVorangestellt(const QString& prefix, const QString& stellen, int bandLaenge)
{
    bool ok = false;
    const int n = stellen.trimmed().toInt(&ok);
    // Band length 4 and 6 digits asked for turn "K" into "K00".
    return ok && n > bandLaenge ? prefix + QString(n - bandLaenge, QChar('0')) : prefix;
}

QString KnrNrText(qint64 nummer, const QString& vorangestellt, const QString& nachgestellt)
{
    return vorangestellt + QString::number(nummer) + nachgestellt;
}

QString ProNrText(qint64 nummer, int laenge, const QString& vorangestellt, const QString& nachgestellt)
{
    const bool negativ = nummer < 0;
    // The sign is taken off first so that it stands before the zeros: -7 with length 4 gives
    // "-0007".
    QString ziffern = QString::number(negativ ? -nummer : nummer).rightJustified(qMax(0, laenge), QChar('0'));
    return vorangestellt + (negativ ? "-" : "") + ziffern + nachgestellt;
}

} // namespace Nummern
