// zelto-demo PATH
// Completes the example firm of scripts/run.sh in the database at PATH (made by zelto-newdb and
// db/demo/Beispielfirma.sql) as of today: time tables, target hours, three weeks of time lines,
// a booked and an approved week, holidays and absences.
#include "timerecording/app/DemoFirm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "platform/db/DbError.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // No window is shown: the data modules only need the application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zelto-demo PATH\n");
        return 2;
    }
    // A message the modules would show goes to the terminal instead.
    MsgBox::setScripted(true);
    DBBez = args[0];
    try {
        DM1 = new TDM1();
        DBMab = new TDBMab(*DM1);
        DBPro = new TDBPro(*DM1);
        DBZef = new TDBZef(*DM1);
        CompleteDemoFirm(*DM1, *DBPro, *DBZef, QDate::currentDate());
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
