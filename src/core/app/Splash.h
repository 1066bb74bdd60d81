#pragma once
// The start window: reads the database path file, test-connects to the database and shows the
// numbered progress lines of the start.
#include "platform/db/Database.h"
#include <QtWidgets/QWidget>
#include <exception>
#include <thread>

class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);  // runs FormCreate: read, and start the test
    ~TSplash() override;
    // Waits for the test connection FormCreate started and takes its result: DBOk, and on a
    // failure its message box (X-12, or what the database lacks).
    void PruefungAbwarten();

    QString DBBez;
    bool DBOk = false;
    // The attachment the database was tested with, open when DBOk: the data module takes it over.
    zdb::Database Datenbank;

    // Sets the progress line and lets it paint.
    void SetTitel(const QString& text);
    QString Titel() const { return m_titel; }
    const QStringList& TitelHistory() const { return m_history; }

    // The path of the database path file: current directory + "/User/" + file name.
    static QString PfadDatei(const QString& currentDir, const QString& config);
    // Reads line 1 (database name) and line 2 (shared data folder; empty when it begins with a blank).
    static void LesePfadDatei(const QString& path, QString* dbBez, QString* pfadDb);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void FormCreate();
    QString m_titel;
    QStringList m_history;
    std::thread m_pruefung;
    std::exception_ptr m_fehler;   // what the test connection failed with
    bool m_erreicht = false;       // the database was reached (the test's query failed, if any)
};
