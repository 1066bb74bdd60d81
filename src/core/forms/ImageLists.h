#pragma once
// The shared image lists, by navigation number (Men / AktMenNr). The pictures come from the
// Breeze icon theme (the files below share/icons/breeze); a picture whose file is missing is
// drawn plainly, so every number always has an image.
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

// 16 x 16: window icon of the window of navigation number nr (0..60).
QIcon ILZeltoKlein(int nr);
// 32 x 32: large image by navigation number.
QIcon ILZelto(int nr);
// 60 x 46: image of the navigation bar and the rights grid by navigation number.
QIcon ILZeltiGr(int nr);
QPixmap ILZeltiGrPixmap(int nr);
// 32 x 32: the five groups of the navigation bar, index 0..4 = "G1".."G5"
// (Favoriten, Organisation / Definitionen, Auswertungen, Extras, Buchhaltung).
QIcon ILGroup(int index);

// 16 x 16: images of the menus and pop-up menus of the windows.
enum MenuImage {
    MiNeu, MiSpeichern, MiLoeschen, MiDrucken, MiVorschau, MiSchliessen, MiHilfe, MiSuchen,
    MiExport, MiAktualisieren, MiRueckgaengig, MiZeileEinfuegen, MiKopieren, MiBearbeiten,
    MiOeffnen, MiFilter, MiPositionen, MiInGebrauch, MiCount
};
QIcon ILMenus(int index);

// The theme icon name behind a navigation number (empty: none, the plain drawing is used).
QString NavIconName(int nr);
// The file of a theme icon at the given pixel size (empty when the theme has none).
QString ThemeIconFile(const QString& name, int size);
