/*
 * Reads the company logo from the configured file into memory; each load clears the old picture
 * first, so a failure leaves none.
 */
#include "core/print/LogoImg.h"
#include "core/data/Settings.h"
#include <QtGui/QImageReader>

bool TLogoImage::LoadFromFile(const QString& fileName)
{
    Clear();
    if (fileName.isEmpty()) return false;
    QImageReader r(fileName);
    r.setAutoTransform(true);
    Picture = r.read();
    return !Picture.isNull();
}

bool TLogoDlg::LadeFirmenLogo()
{
    Im1.Clear();
    const QString path = Settings::text(90);
    return !path.isEmpty() && Im1.LoadFromFile(path);
}
