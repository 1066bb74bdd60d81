/*
 * Supplies the program's icons by number, from the Breeze theme or as a drawn substitute. A public
 * function turns its number into a theme name, themeIcon collects the SVG files of that name
 * through themeFiles, and plainPixmap steps in when nothing can be rendered. Results stay in
 * static caches for the life of the program: the file lists per name and the finished icons per
 * list. The caches have no lock, and pixmaps belong to the GUI thread, so call these functions
 * from there.
 */
#include "core/forms/ImageLists.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStandardPaths>
#include <QtGui/QPainter>

namespace {
// Navigation number -> picture.
struct NavIcon { int nr; const char* name; };
// Searched from the top by NavIconName, so the order is free but a number should stand here once:
// the first hit wins.
const NavIcon kNavIcons[] = {
    {0, "window-close"},                 // Alle Fenster schliessen
    {1, "dialog-password"},              // login
    {2, "go-home"},                      // main window
    {3, "system-users"},                 // Benutzer / Gruppen
    {5, "preferences-system"},           // Systemeinstellungen
    {6, "user-identity"},                // Mitarbeiter / Kostenstellen
    {7, "x-office-address-book"},        // Adresskartei
    {9, "office-chart-pie"},             // Kundenumsätze
    {10, "folder-documents"},            // Kunden- / Projektdaten
    {12, "appointment-new"},             // Zeiterfassung
    {13, "view-financial-list"},         // Projektkostenübersicht
    {14, "view-calendar-month"},         // Mitarbeiterabsenzen
    {15, "view-bank"},                   // Debitorenliste
    {16, "office-chart-line"},           // Geschäftseckdaten
    {17, "chronometer"},                 // Überzeit abrechnen
    {18, "document-edit"},               // Offene Abrechnungen
    {19, "task-complete"},               // Prüfen der Zeiterfassung
    {20, "view-financial-budget"},       // Abgrenzung Dienstleistungen
    {21, "view-time-schedule-calculus"}, // Stunden verbuchen
    {22, "view-time-schedule"},          // Zentr. Zeiterfassung
    {23, "office-chart-bar"},            // Auslastungsstatistik
    {25, "view-calendar"},               // Feiertagskalender
    {27, "configure"},                   // Allgemeine Definitionen
    {29, "view-financial-account-savings"}, // Zahlungen erfassen
    {30, "edit-clear-history"},          // RDB Bereinigen
    {33, "x-office-spreadsheet"},        // Lohnbuchhaltung
    {40, "clock"},                       // Stundenabrechnung Teilzeit
    {41, "view-list-details"},           // Leistungsbezüge bei Lieferanten
    {43, "run-build"},                   // Tools öffnen
};
const char* kOtherNav = "application-x-executable";

const char* kGroups[5] = {"favorites", "configure", "office-chart-bar", "applications-utilities",
                          "accessories-calculator"};

// Indexed by MenuImage, so the order must follow that enum. A name too many does not compile; one
// too few leaves a null entry at the end, which ends in the plain drawing.
const char* kMenus[MiCount] = {"document-new", "document-save", "edit-delete", "document-print",
                               "document-print-preview", "window-close", "help-contents", "edit-find",
                               "document-export", "view-refresh", "edit-undo", "insert-table-row",
                               "edit-copy", "document-edit", "folder-open", "view-filter",
                               "view-list-details", "object-locked"};

const char* kCategories[] = {"actions", "apps", "places", "status", "mimetypes", "devices",
                             "categories", "preferences", "emblems"};

QStringList themeRoots()
{
    static QStringList roots;
    // The search runs once and is kept as soon as a theme directory was found; with none, each
    // call looks again. cleanPath makes differently written forms of one path equal, so a
    // directory is not listed twice.
    if (roots.isEmpty()) {
        QStringList bases = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons/breeze",
                                                      QStandardPaths::LocateDirectory);
        bases << QStringLiteral("/usr/share/icons/breeze");
        for (const QString& b : bases)
            if (QFileInfo(b).isDir() && !roots.contains(QDir::cleanPath(b))) roots << QDir::cleanPath(b);
    }
    return roots;
}

// All files of one icon: size directory -> file.
QList<QPair<int, QString>> themeFiles(const QString& name)
{
    // Names without any file are cached as well, which saves walking the directories again; an
    // icon installed while the program runs is therefore not noticed.
    static QHash<QString, QList<QPair<int, QString>>> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    QList<QPair<int, QString>> files;
    for (const QString& root : themeRoots()) {
        for (const char* cat : kCategories) {
            const QDir catDir(root + QLatin1Char('/') + QLatin1String(cat));
            if (!catDir.exists()) continue;
            const QStringList sizes = catDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString& s : sizes) {
                bool ok = false;
                const int px = s.toInt(&ok);  // "16@2x", "symbolic" are left out
                if (!ok) continue;
                const QString f = catDir.filePath(s + QLatin1Char('/') + name + QLatin1String(".svg"));
                if (QFileInfo::exists(f)) files << qMakePair(px, f);
            }
        }
        // The first root that has the icon supplies all its sizes; files of several roots are not
        // mixed. Within one root, all categories are collected.
        if (!files.isEmpty()) break;
    }
    cache.insert(name, files);
    return files;
}

// 47 and 360 have no common factor, so the keys 0 to 359 all get different hues: key 3 gives 141,
// key 10 gives 470 % 360 = 110.
QColor plainColour(int key)
{
    return QColor::fromHsv((key * 47) % 360, 110, 200);
}

// The plain drawing: a coloured rounded square with the number.
QPixmap plainPixmap(int key, const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side leave a margin for the outline: at 16 x 16 the square
    // is 14 wide, starts at (1, 1) and its number is 7 pixels high.
    const int side = qMin(size.width(), size.height()) - 2;
    const QRect r((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    p.setBrush(plainColour(key));
    p.setPen(plainColour(key).darker(140));
    p.drawRoundedRect(r, side / 5.0, side / 5.0);
    QFont f = p.font();
    f.setPixelSize(qMax(6, side / 2));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString::number(key));
    return pm;
}

// key matters only for the plain drawing, where it sets both colour and number.
QIcon themeIcon(const QString& name, int size, int key)
{
    QIcon icon;
    if (!name.isEmpty()) {
        const auto files = themeFiles(name);
        for (const auto& f : files) icon.addFile(f.second, QSize(f.first, f.first));
    }
    // a picture that cannot be drawn (missing file or no SVG support) gets the plain drawing
    if (icon.isNull() || icon.pixmap(size, size).isNull()) {
        // Starts over with an empty icon, so that the files that could not be rendered do not stay
        // in it beside the drawing.
        icon = QIcon();
        icon.addPixmap(plainPixmap(key, QSize(size, size)));
    }
    return icon;
}

// The cache is keyed by number alone, without name or size. Each image list must therefore pass a
// cache of its own; with a shared one, the 16 pixel icon of a number could come back where 32
// pixels are wanted.
QIcon cached(QHash<int, QIcon>& cache, int key, const QString& name, int size)
{
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    const QIcon icon = themeIcon(name, size, key);
    cache.insert(key, icon);
    return icon;
}
}

// A number from 0 to 60 without an entry, such as 4, gets the general program icon; outside that
// range, such as 61, the name is empty.
QString NavIconName(int nr)
{
    for (const NavIcon& n : kNavIcons)
        if (n.nr == nr) return QString::fromLatin1(n.name);
    return (nr >= 0 && nr <= 60) ? QString::fromLatin1(kOtherNav) : QString();
}

// Takes the size with the smallest difference: from 22 and 32, a request for 24 gets 22 (2 against
// 8). On a tie the file found first stays.
QString ThemeIconFile(const QString& name, int size)
{
    const auto files = themeFiles(name);
    QString best;
    int bestDiff = INT_MAX;
    for (const auto& f : files) {
        const int d = qAbs(f.first - size);
        if (d < bestDiff) { bestDiff = d; best = f.second; }
    }
    return best;
}

QIcon ILZeltoKlein(int nr)
{
    static QHash<int, QIcon> cache;
    return cached(cache, nr, NavIconName(nr), 16);
}

QIcon ILZelto(int nr)
{
    static QHash<int, QIcon> cache;
    return cached(cache, nr, NavIconName(nr), 32);
}

QIcon ILZeltiGr(int nr)
{
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(nr);
    if (it != cache.constEnd()) return *it;
    QIcon icon;
    icon.addPixmap(ILZeltiGrPixmap(nr));
    cache.insert(nr, icon);
    return icon;
}

// The 46 pixel picture is centred in the 60 pixel width: (60 - 46) / 2 = 7. Each call draws anew;
// ILZeltiGr keeps the result.
QPixmap ILZeltiGrPixmap(int nr)
{
    const QIcon src = themeIcon(NavIconName(nr), 46, nr);
    QPixmap pm(60, 46);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(7, 0, src.pixmap(46, 46));
    return pm;
}

QIcon ILGroup(int index)
{
    static QHash<int, QIcon> cache;
    // The range check guards the array access; an index outside it gives an empty name and so the
    // plain drawing.
    const QString name = (index >= 0 && index < 5) ? QString::fromLatin1(kGroups[index]) : QString();
    return cached(cache, index, name, 32);
}

QIcon ILMenus(int index)
{
    static QHash<int, QIcon> cache;
    const QString name = (index >= 0 && index < MiCount) ? QString::fromLatin1(kMenus[index]) : QString();
    return cached(cache, index, name, 16);
}
