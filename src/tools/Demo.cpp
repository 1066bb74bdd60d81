// zelto-demo PATH [--shared DIR] [--today TT.MM.JJJJ]
// zelto-demo --workbook DIR [--today TT.MM.JJJJ]
// zelto-demo --help
// Completes the example firm of scripts/run.sh in the database at PATH (made by zelto-newdb and
// db/demo/Beispielfirma.sql) as of today (or the day given): a year of business up to that day
// (time tables, target hours, weeks of time lines handed in, approved and booked month by month,
// holidays and absences, payment plans with invoices and payments, an order, wage data and a
// payroll run of every month); with --shared, the cost workbooks of its years in DIR/GKDaten.
// With --workbook only the workbook of the day's year, when DIR/GKDaten holds none of it yet.
#include "demo/DemoFirm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "demo/DemoAccounting.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/db/DbError.h"
#include <exception>
#include "shared/VarGlobal.h"
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // No window is shown: the data modules only need the application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const char* const aufruf =
        "Aufruf: zelto-demo PFAD [--shared ORDNER] [--today TT.MM.JJJJ]\n"
        "        zelto-demo --workbook ORDNER [--today TT.MM.JJJJ]\n"
        "Ergänzt die Beispielfirma in der Datenbank PFAD (angelegt mit zelto-newdb und\n"
        "db/demo/Beispielfirma.sql) um ein Geschäftsjahr bis heute oder bis zum angegebenen Tag;\n"
        "mit --shared schreibt es die Gemeinkosten-Mappen in ORDNER/GKDaten. Mit --workbook nur\n"
        "die Gemeinkosten-Mappe des Jahres, wenn ORDNER/GKDaten noch keine enthält.\n";
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(aufruf, stdout);
        return 0;
    }
    QString shared, mappe;
    QDate heute = QDate::currentDate();
    QString klage;
    for (int i = 0; i + 1 < args.size();) {
        if (args[i] == "--shared") {
            shared = args[i + 1];
        } else if (args[i] == "--workbook") {
            mappe = args[i + 1];
        } else if (args[i] == "--today") {
            // Read as a user types a date; nothing or no date leaves it invalid.
            heute = ValueKind::parseDate(args[i + 1], &klage).value_or(QDate());
        } else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (args.size() != (mappe.isEmpty() ? 1 : 0) || !heute.isValid()) {
        if (!klage.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(klage));
        std::fputs(aufruf, stderr);
        return 2;
    }
    if (!mappe.isEmpty()) {
        QString fehler;
        if (DemoAccounting::Kostenmappe(mappe, heute, &fehler)) return 0;
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }
    // A message the modules would show goes to the terminal instead.
    MsgBox::setScripted(true);
    DBBez = args[0];
    try {
        DM1 = new TDM1();
        DBMab = new TDBMab(*DM1);
        DBPro = new TDBPro(*DM1);
        DBZef = new TDBZef(*DM1);
        if (!CompleteDemoFirm(*DM1, *DBMab, *DBPro, *DBZef, heute, shared))
            std::fprintf(stderr, "Die Datenbank enthält die Wochen des Beispiels schon; sie bleibt, wie sie ist.\n");
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "Die Beispielfirma konnte nicht angelegt werden: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Die Beispielfirma konnte nicht angelegt werden: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "Die Beispielfirma konnte nicht angelegt werden.\n");
        return 1;
    }
    // A message a store showed means that something was not written as it should.
    if (!MsgBox::shownTexts().isEmpty()) {
        std::fprintf(stderr, "Die Beispielfirma konnte nicht vollständig angelegt werden:\n");
        for (const QString& t : MsgBox::shownTexts()) std::fprintf(stderr, "%s\n", qPrintable(t));
        return 1;
    }
    return 0;
}
