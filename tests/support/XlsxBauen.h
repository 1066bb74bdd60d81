#pragma once
// Builds .xlsx workbooks for tests from their parts, through minizip's zip functions: sheets
// with numbers, shared-string texts and formulas with or without a stored value, and damaged
// files (a part that claims a size it does not have, a file cut short).
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct ZipTeil {
    QString name;
    QByteArray inhalt;
    qint64 angeblicheGroesse = -1;   // >= 0: written as is, with this size in the zip's directory
    bool schonGepackt = false;       // with angeblicheGroesse: `inhalt` is a raw deflate stream
};

// Writes the parts as a zip; false when the file cannot be written.
bool ZipSchreiben(const QString& datei, const QList<ZipTeil>& teile);

class XlsxMappe {
public:
    // Adds a sheet and makes it the one the cells go to.
    XlsxMappe& blatt(const QString& name);
    XlsxMappe& zahl(const QString& zelle, const QString& wert);
    XlsxMappe& text(const QString& zelle, const QString& text);
    // A formula; with an empty `wert` it carries no stored result (as a program that does not
    // calculate writes it).
    XlsxMappe& formel(const QString& zelle, const QString& formel, const QString& wert = {});

    QList<ZipTeil> teile() const;
    bool schreibe(const QString& datei) const { return ZipSchreiben(datei, teile()); }

private:
    struct Blatt {
        QString name;
        QMap<QPair<int, int>, QByteArray> zellen;   // (row, column) -> <c> element
    };
    void setze(const QString& zelle, const QByteArray& xml);
    QList<Blatt> m_blaetter;
    QStringList m_texte;
};
