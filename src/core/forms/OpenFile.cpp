/*
 * Sorts a target by its form, a scheme address or a path, and hands it to the desktop as a QUrl.
 * OpenFile passes the name to openTarget, which answers 0 or a shell result; ShellErrorText turns
 * that number into the text of the message box. Both kinds of target end in openUrl, where a
 * handler set by SetOpenUrlHandler takes the place of the desktop's opener.
 */
#include "core/forms/OpenFile.h"
#include "platform/MsgBox.h"
#include "platform/TerminationSignals.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {
// Empty by default; openUrl tests it on each call, so a handler set later takes effect at once.
OpenUrlFn g_open;

bool openUrl(const QUrl& url)
{
    if (g_open) return g_open(url);
    const TerminationSignals::ForChildren signalsAsUsual;   // the viewer ends on them as usual
    return QDesktopServices::openUrl(url);
}

// A web or mail address: the scheme is checked and written by us, the rest stays data.
bool buildUrl(const QString& target, const QString& scheme, QUrl* out)
{
    QUrl url(target, QUrl::TolerantMode);
    // The scheme is compared again on the parsed URL, because the pattern in openTarget saw just
    // the raw text.
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0) return false;
    url.setScheme(scheme);
    if (scheme == QLatin1String("mailto")) {
        // A mail address has no host, its recipient is the path: "mailto:" alone is refused here,
        // as "http:" without a host is below.
        if (url.path().isEmpty()) return false;
    } else if (url.host().isEmpty()) {
        return false;
    }
    *out = url;
    return true;
}

// 0: opened; otherwise the shell result to report.
int openTarget(const QString& name)
{
    // The pattern needs two characters before the colon, so "C:\Daten" does not match and goes on
    // as a path.
    static const QRegularExpression schemeRe(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = schemeRe.match(name);
    if (m.hasMatch()) {  // (a one-letter prefix is a drive, not a scheme)
        const QString scheme = m.captured(1).toLower();
        QUrl url;
        if ((scheme == QLatin1String("mailto") || scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
            buildUrl(name, scheme, &url))
            return openUrl(url) ? 0 : SeNoAssociation;
        // A name with a scheme ends here and is not tried as a file: "ftp:" or "file:" gives 31.
        return SeNoAssociation;
    }
    QString path = name;
    // Must come before the tests below: the check for a trailing "/" would miss "Daten\".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo fi(path);
    if (fi.exists()) return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())) ? 0 : SeNoAssociation;
    // Missing: a folder that is not there, or a file in a folder that is not there, is a missing
    // path; a missing file in an existing folder is a missing file.
    if (path.endsWith(QLatin1Char('/')) || !fi.absoluteDir().exists()) return SePathNotFound;
    // With C:\Daten present, "C:\Daten\a.pdf" missing gives 2; "C:\Fehlt\a.pdf" or "C:\Fehlt\"
    // gives 3.
    return SeFileNotFound;
}
}

QString ShellErrorText(int result)
{
    // SeNoAssociation (31) has no case of its own, so its text ends in "(31)".
    switch (result) {
    case 0: return QStringLiteral("Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte waren ungültig");
    case 2: return QStringLiteral("Datei wurde nicht gefunden.");
    case 3: return QStringLiteral("Verzeichnis wurde nicht gefunden.");
    case 5: return QStringLiteral("Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine gesperrte Datei im Netz.");
    case 6: return QStringLiteral("Bibliothek forderte separate Datensegmente für jede Task an.");
    case 8: return QStringLiteral("Zuwenig Speicher, um die Anwendung zu starten.");
    case 10: return QStringLiteral("Falsche Windows-Version.");
    case 11: return QStringLiteral("Ungültige ausführbare Datei. Entweder keine Windows-Anwendung oder Fehler in der EXE-Datei.");
    case 12: return QStringLiteral("Anwendung für ein anderes Betriebssystem.");
    case 13: return QStringLiteral("Anwendung für MS-DOS 4.0.");
    case 14: return QStringLiteral("Typ der ausführbaren Datei unbekannt.");
    case 15: return QStringLiteral("Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) zu laden.");
    case 16: return QStringLiteral("Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren Datensegmenten die nicht als nur lesbar gekennzeichnet waren, zu laden.");
    case 19: return QStringLiteral("Versuch, eine komprimierte ausführbare Datei zu laden.\rDie Datei muß dekomprimiert werden, bevor sie geladen werden kann.");
    case 20: return QStringLiteral("Ungültige dynamische Linkbibliothek (DLL).\rEine der DLLs, die benötigt wurde, um die Anwendung auszuführen, war beschädigt.");
    default: return QStringLiteral("Ein Unbekannter Fehler ist aufgetreten. (") + QString::number(result) + QLatin1Char(')');
    }
}

void SetOpenUrlHandler(OpenUrlFn fn) { g_open = std::move(fn); }

void OpenFile(const QString& FileName)
{
    // An empty name is no error: nothing opens and no message appears.
    if (FileName.isEmpty()) return;
    const int result = openTarget(FileName);
    if (result != 0) MsgBox::plain(ShellErrorText(result));
}
