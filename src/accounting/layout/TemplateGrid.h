#pragma once
// One grid file of an invoice layout template, read as text: the first line gives the number of
// columns and rows, further lines are column widths ("cw", a separator, column, width) or cells
// (column, row, the rest of the line as the cell's text). The files are written by the users
// outside the program, so nothing in them is trusted: a size beyond kMaxCols x kMaxRows, a line
// that is neither kind, or an unreadable file is collected as an error in German, never thrown.
//
// Text encoding: Windows-1252 unless the file begins with a UTF-8 byte-order mark.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TemplateGrid {
public:
    static constexpr int kMaxCols = 256;
    static constexpr int kMaxRows = 10000;
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    int colCount() const { return m_cols; }
    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_cols == 0 || m_rows == 0; }
    // The cell's text; empty outside the grid and where no line gave one.
    QString cell(int col, int row) const;

    // Reads the file; false (with the reason in errors) when nothing of it can be used. Broken
    // lines are collected in errors and skipped, the rest of the file is still read.
    bool load(const QString& path, QStringList& errors);
    // The same from the file's bytes; `name` is the file name the errors speak of.
    bool parse(const QByteArray& bytes, const QString& name, QStringList& errors);

    // Windows-1252 text, or UTF-8 after a byte-order mark.
    static QString decode(const QByteArray& bytes);

private:
    int m_cols = 0;
    int m_rows = 0;
    QHash<qint64, QString> m_cells;
};
