#pragma once
// Reads back what the program wrote to an .xlsx file: an entry of the zip, and the cells of the
// workbook's first sheet. (QuaZip cannot be used next to libxlsxwriter in one process: both
// export minizip's function names, and each copy ends up calling the other's file layer.)
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

// The uncompressed content of an entry; empty when the file or the entry is missing.
QByteArray ZipEintrag(const QString& datei, const QString& name);
// The cells of the first sheet, "A1" -> value (shared strings resolved), and the sheet's name.
QMap<QString, QString> XlsxZellen(const QString& datei, QString* blattName = nullptr);
