// zelto-fill-firm PATH [--parts LIST] [--new] [--SIZE N ...]
// Fills a database to the scale of a real firm (see FirmFiller.h), for benchmarks and for trying
// the windows by hand on such data. With --new the database is first created from db/, with the
// operating-system account as user 1 who logs in without a password, and without forced writes
// (a database to try things on).
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "platform/MsgBox.h"
#include "platform/db/DbError.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <map>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: zelto-fill-firm PATH [--new] [--parts %s|all] [--staff N] [--departments N] [--years N]\n"
                 "       [--companies N] [--customers N] [--projects N] [--cost-rows N] [--invoices N]\n"
                 "       [--year-cost-rows N] [--effort-cost-rows N]\n",
                 qPrintable(firm::FirmFiller::partNames().join(',')));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBox::setScripted(true);
    ResetVarGlobal();

    firm::FirmScale scale;
    std::map<QString, int*> sizes{{"--staff", &scale.staff},       {"--departments", &scale.departments},
                                  {"--years", &scale.years},       {"--companies", &scale.companies},
                                  {"--customers", &scale.customers}, {"--projects", &scale.projects},
                                  {"--cost-rows", &scale.costRows}, {"--invoices", &scale.invoices},
                                  {"--year-cost-rows", &scale.yearCostRows},
                                  {"--effort-cost-rows", &scale.effortCostRows}};
    unsigned parts = firm::All;
    bool neu = false;
    QStringList pos;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--new") {
            neu = true;
        } else if (a == "--parts" && i + 1 < args.size()) {
            if (!firm::FirmFiller::parseParts(args[++i], &parts)) {
                usage();
                return 2;
            }
        } else if (sizes.count(a) && i + 1 < args.size()) {
            bool ok = false;
            *sizes[a] = args[++i].toInt(&ok);
            if (!ok || *sizes[a] < 0) {
                usage();
                return 2;
            }
        } else {
            pos << a;
        }
    }
    if (pos.size() != 1) {
        usage();
        return 2;
    }
    try {
        if (neu) {
            if (!pos[0].contains(':') && QFileInfo::exists(pos[0])) {
                std::fprintf(stderr, "%s exists already\n", qPrintable(pos[0]));
                return 1;
            }
            zdb::NewDatabaseOptions o;
            o.connection = pos[0];
            o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
            o.systemLogin = true;
            o.forcedWrites = false;   // a database to try things on: filling it need not wait for the disk
            zdb::createNewDatabase(o);
        }
        QElapsedTimer t;
        t.start();
        firm::FirmFiller f(pos[0], scale);
        f.fill(parts);
        for (const QString& l : f.reportLines()) std::printf("%s\n", qPrintable(l));
        std::printf("filled in %lld ms\n", static_cast<long long>(t.elapsed()));
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
