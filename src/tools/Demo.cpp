// zelto-demo PATH [--shared DIR] [--today TT.MM.JJJJ]
// zelto-demo --workbook DIR [--today TT.MM.JJJJ]
// Completes the example firm of scripts/run.sh in the database at PATH (made by zelto-newdb and
// db/demo/Beispielfirma.sql) as of today (or the day given): time tables, target hours, weeks of
// time lines, booked and approved weeks, holidays and absences, payment plans with invoices, an
// order, wage data and payroll runs; with --shared, the cost workbook of the year in DIR/GKDaten.
// With --workbook only that workbook, when DIR/GKDaten holds none of the year yet.
#include "timerecording/app/DemoFirm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "accounting/demo/DemoAccounting.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "platform/db/DbError.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // No window is shown: the data modules only need the application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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
        std::fprintf(stderr, "usage: zelto-demo PATH [--shared DIR] [--today TT.MM.JJJJ]\n"
                             "       zelto-demo --workbook DIR [--today TT.MM.JJJJ]\n");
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
        CompleteDemoFirm(*DM1, *DBMab, *DBPro, *DBZef, heute, shared);
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (...) {
        std::fprintf(stderr, "zelto-demo: the example firm could not be completed\n");
        return 1;
    }
    for (const QString& t : MsgBox::shownTexts()) std::fprintf(stderr, "%s\n", qPrintable(t));
    return MsgBox::shownTexts().isEmpty() ? 0 : 1;
}
