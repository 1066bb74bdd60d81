#include "platform/XlsxWriter.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <xlsxwriter.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace XlsxWriter {

bool Schreibe(const QString& datei, const std::function<bool(lxw_workbook*, QString* fehler)>& fuelle, QString* fehlerOut)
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
    lxw_workbook* wb = workbook_new(pfad.constData());
    if (!wb) {
        fehler = "Die Datei kann nicht angelegt werden.";
        return false;
    }
    QString grund;
    const bool gefuellt = fuelle(wb, &grund);
    const lxw_error e = workbook_close(wb);   // frees the workbook in every case
    if (!gefuellt) {
        fehler = grund.isEmpty() ? "Die Arbeitsmappe konnte nicht gefüllt werden." : grund;
        return false;
    }
    if (e != LXW_NO_ERROR) {
        fehler = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    if (std::rename(pfad.constData(), QFile::encodeName(ziel.absoluteFilePath()).constData()) != 0) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    weg.behalten = true;
    return true;
}

bool SchreibeText(const QString& datei, const QList<QStringList>& zeilen, const TextTabelle& art, QString* fehler)
{
    return Schreibe(datei, [&](lxw_workbook* wb, QString* grund) {
        const QByteArray blatt = art.blatt.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, art.blatt.isEmpty() ? nullptr : blatt.constData());
        if (!ws) {
            *grund = "Der Blattname <" + art.blatt + "> ist nicht zulässig.";
            return false;
        }
        lxw_format* rahmen = nullptr;
        lxw_format* kopf = nullptr;
        if (art.rahmen) {
            rahmen = workbook_add_format(wb);
            format_set_border(rahmen, LXW_BORDER_THIN);
        }
        if (art.kopfFett || art.rahmen) {
            kopf = workbook_add_format(wb);
            if (art.rahmen) format_set_border(kopf, LXW_BORDER_THIN);
            if (art.kopfFett) format_set_bold(kopf);
        }
        for (int r = 0; r < zeilen.size(); ++r)
            for (int c = 0; c < zeilen[r].size(); ++c) {
                const lxw_error e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), zeilen[r][c].toUtf8().constData(),
                                                           r == 0 ? kopf : rahmen);
                if (e != LXW_NO_ERROR) {
                    *grund = QString::fromUtf8(lxw_strerror(e));
                    return false;
                }
            }
        return true;
    }, fehler);
}

} // namespace XlsxWriter
