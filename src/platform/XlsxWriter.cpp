#include "platform/XlsxWriter.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace XlsxWriter {

namespace {

QMutex g_modulSperre;
QStringList g_ordner;                 // set by tests; empty: the usual places
ModulEintritt g_eintritt = nullptr;

QStringList modulOrdner()
{
    if (!g_ordner.isEmpty()) return g_ordner;
    QStringList o;
    if (QCoreApplication::instance()) o << QCoreApplication::applicationDirPath();
#ifdef ZELTO_MODULE_DIR
    // Programs of the build started from elsewhere (the tests) find the module where it is built.
    o << QStringLiteral(ZELTO_MODULE_DIR);
#endif
    o.removeDuplicates();
    return o;
}

// The module's entry, loaded on first use; nullptr with the reason in `fehler`.
ModulEintritt modul(QString& fehler)
{
    QMutexLocker lock(&g_modulSperre);
    if (g_eintritt) return g_eintritt;
    QString grund;
    for (const QString& ordner : modulOrdner()) {
        const QString pfad = QDir(ordner).filePath(kModulDatei);
        if (!QFileInfo::exists(pfad)) continue;
        QLibrary lib(pfad);   // stays loaded: QLibrary's destructor does not unload
        if (!lib.load()) {
            grund = lib.errorString();
            continue;
        }
        if (auto e = reinterpret_cast<ModulEintritt>(lib.resolve(kModulEintritt))) {
            g_eintritt = e;
            return e;
        }
        grund = "Die Datei passt nicht zu dieser Programmversion.";
        lib.unload();
    }
    fehler = QString("Das Programmteil für Excel-Dateien \"%1\" fehlt neben dem Programm oder kann nicht "
                     "geladen werden.")
                 .arg(kModulDatei);
    if (!grund.isEmpty()) fehler += "\n" + grund;
    return nullptr;
}

} // namespace

void setModulOrdner(const QStringList& ordner)
{
    QMutexLocker lock(&g_modulSperre);
    g_ordner = ordner;
    g_eintritt = nullptr;
}

bool Schreibe(const QString& datei, const Fuelle& fuelle, QString* fehlerOut)
{
    QString lokal;
    QString& fehler = fehlerOut ? *fehlerOut : lokal;
    fehler.clear();
    const QFileInfo ziel(datei);
    if (ziel.fileName().isEmpty() || ziel.isDir()) {
        fehler = "Kein gültiger Dateiname.";
        return false;
    }
    if (!ziel.absoluteDir().exists()) {
        fehler = "Den Ordner <" + QDir::toNativeSeparators(ziel.absolutePath()) + "> gibt es nicht.";
        return false;
    }
    const ModulEintritt schreibe = modul(fehler);
    if (!schreibe) return false;
    // A name of our own beside the target, so that the rename stays on one file system.
    QString tmpName;
    {
        QTemporaryFile t(ziel.absolutePath() + "/." + ziel.completeBaseName().left(40) + "-XXXXXX.tmp");
        t.setAutoRemove(false);
        if (!t.open()) {
            fehler = "Im Ordner <" + QDir::toNativeSeparators(ziel.absolutePath()) + "> kann nicht geschrieben werden.";
            return false;
        }
        tmpName = t.fileName();
    }
    struct Weg {
        QString name;
        bool behalten = false;
        ~Weg() { if (!behalten) QFile::remove(name); }
    } weg{tmpName};

    const QByteArray pfad = QFile::encodeName(tmpName);
    if (!schreibe(pfad.constData(), fuelle, &fehler)) return false;
    // The temporary file is its owner's alone; the workbook gets the mode of every other file the
    // program writes: a replaced file keeps its own, a new one the umask's, so that colleagues
    // on the shared folder open it as they open the rest.
    const QByteArray zielPfad = QFile::encodeName(ziel.absoluteFilePath());
    struct stat alt {};
    mode_t modus = 0;
    if (::stat(zielPfad.constData(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    ::chmod(pfad.constData(), modus);
    if (std::rename(pfad.constData(), zielPfad.constData()) != 0) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    weg.behalten = true;
    return true;
}

bool SchreibeText(const QString& datei, const QList<QStringList>& zeilen, const TextTabelle& art, QString* fehler)
{
    return Schreibe(datei, [&](Mappe& m, QString* grund) {
        Blatt* b = m.blatt(art.blatt);
        if (!b) {
            *grund = m.fehler();
            return false;
        }
        Format zelle;
        zelle.rahmen = art.rahmen;
        Format kopf = zelle;
        kopf.fett = art.kopfFett;
        const int zellFormat = art.rahmen ? m.format(zelle) : -1;
        const int kopfFormat = art.kopfFett || art.rahmen ? m.format(kopf) : -1;
        for (int r = 0; r < zeilen.size(); ++r)
            for (int c = 0; c < zeilen[r].size(); ++c)
                if (!b->text(r, c, zeilen[r][c], r == 0 ? kopfFormat : zellFormat)) {
                    *grund = m.fehler();
                    return false;
                }
        return true;
    }, fehler);
}

} // namespace XlsxWriter
