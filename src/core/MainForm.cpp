/*
 * Sets up the main window: its MDI area, the program-wide start values, the data and document
 * folders, the start counter and the table of dialog names. The constructor builds the area and
 * then calls FormCreate, which does the rest. The folders are made before the counter file in them
 * is read and written. The global MainForm is not set here, only cleared by the destructor.
 */
#include "core/MainForm.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtWidgets/QMdiArea>

TMainForm* MainForm = nullptr;

namespace {
const char* const kFolder = "/Kastrel/Zelto ZU103";

QStringList readLines(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*ok) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString& l : lines) if (l.endsWith('\r')) l.chop(1);
    // A closing line break yields one empty last piece: "a\nb\n" splits into three, and two are
    // kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void writeLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    QTextStream out(&f);
    for (const QString& l : lines) out << l << "\n";
}
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Zelto Professional ZI102");
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("MdiArea");
    setCentralWidget(m_mdi);
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The end of another TMainForm leaves the global pointer alone.
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    HilfeGestartet = false;
    FormScaled = false;
    AktBenId = 1;
    WpFontName = "Calibri";
    WpFontSize = 11;
    ZefModus = -1;
    TitelFarbe = 15780518;
    GridLook = 8;
    const QString ver = ZeltoVersion();
    VerNr = ver.left(ver.lastIndexOf('.'));
    AktPrgDir = QDir::currentPath();

    AktDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + kFolder;
    AktDokuDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + kFolder;
    QDir().mkpath(AktDataDir + "/User");
    for (const char* sub : {"/Temp", "/Graphic", "/Daten", "/Daten/Export"}) QDir().mkpath(AktDokuDir + sub);
    if (!PfadDB.isEmpty()) {
        QDir().mkpath(PfadDB + "/Profiles");
        QDir().mkpath(PfadDB + "/Vorlagen");
    }

    LoginAnzahl = ZaehleStart(AktDataDir + "/User/Config.Ini");
    QCoreApplication::processEvents();
    AktPwLogin.clear();
    InitMenTabelle();
}

// Adds one to the stored count and writes it back: "AnzLogin=4" returns 5. With no such line, as
// on the first start, it writes and returns 0, and the next start gives 1. If several lines match,
// the last one counts. The file is rewritten with this one line, so other content is not kept.
int TMainForm::ZaehleStart(const QString& configFile)
{
    bool ok = false;
    const QStringList lines = readLines(configFile, &ok);
    if (!ok) writeLines(configFile, {});
    int count = 0;
    for (const QString& l : lines) {
        if (!l.startsWith("AnzLogin=")) continue;
        bool num = false;
        const int v = l.mid(9).trimmed().toInt(&num);
        // A value that is not a whole number starts the counter again.
        count = (num ? v : 0) + 1;
    }
    writeLines(configFile, {"AnzLogin=" + QString::number(count)});
    return count;
}

void TMainForm::InitMenTabelle()
{
    static const std::pair<int, const char*> names[] = {
        {1, "PassWortDlg"}, {2, "MainForm"}, {3, "SegDatDlg"}, {5, "ZeltoSysDlg"}, {6, "MabDatDlg"},
        {7, "KonDatDlg"}, {9, "FirUmsDlg"}, {10, "ProDatDlg"}, {12, "ZeitErfDlg"}, {14, "ResDatDlg"},
        {15, "DebDatDlg"}, {16, "UmsDatDlg"}, {17, "UZeitBezDlg"}, {18, "WiaDatDlg"}, {19, "ZeitErfDlg"},
        {20, "AbgDatDlg"}, {21, "BuchDatDlg"}, {22, "ZeitErfDlg"}, {23, "ZefStaDlg"}, {27, "DefDatDlg"},
        {33, "LonDatDlg"}, {41, "LifUbDlg"}};
    for (int i = 1; i <= MaxMen; ++i) {
        Men[size_t(i)].DlgName.clear();
        Men[size_t(i)].DlgDDat = QDateTime();
        Men[size_t(i)].DlgCDat = QDateTime();
    }
    // Men is indexed by these numbers directly, so none may lie beyond its end. Several may share
    // a name, as 12, 19 and 22 do; numbers not listed keep the empty name from the loop above.
    for (auto [nr, name] : names) Men[size_t(nr)].DlgName = name;
}
