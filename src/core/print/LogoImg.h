#pragma once
// The company logo: loaded from the file of setting 90 before a letterhead draws it.
#include <QtGui/QImage>
#include <QtCore/QString>

// The image component Im1: holds one picture at its own size.
class TLogoImage {
public:
    void Clear() { Picture = QImage(); }
    // Loads a picture file; false (and an empty picture) when it cannot be read.
    bool LoadFromFile(const QString& fileName);
    bool IsEmpty() const { return Picture.isNull(); }
    int Width() const { return Picture.width(); }
    int Height() const { return Picture.height(); }
    QImage Picture;
};

class TLogoDlg {
public:
    TLogoImage Im1;
    // Loads the logo named by setting 90 into Im1; false when none is set or it cannot be read.
    bool LadeFirmenLogo();
};
