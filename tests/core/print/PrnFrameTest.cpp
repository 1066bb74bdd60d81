// The printer-choice frame: the job's file through its start cases, with a fake printer list.
#include "PrintFixture.h"
#include "core/print/PrnFrame.h"
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

namespace {

// A missing file and an empty one both give an empty list, and blank lines are dropped, so a
// comparison does not notice them.
QStringList readLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The folder is created first because the temporary folder starts out empty. A failed ASSERT
// leaves only this function, not the test that called it.
void writeLines(const QString& file, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write((lines.join("\n") + "\n").toUtf8());
}

} // namespace

class PrnFrameTest : public PrintTest {
protected:
    QString job(const QString& key) { return AktDataDir + "/User/" + key + ".cfg"; }
    // Built together with the fixture, thus before SetUp installs the fake printers; the tests
    // have it load its lists through InitFrame.
    TPrnAuswahl frame;
};

TEST_F(PrnFrameTest, StartCasesWriteAndReadTheJobFile)
{
    struct Case {
        const char* name;
        QStringList stored;      // empty: no file
        QString printer, bin;    // expected selection
        int quality;
        QStringList written;
    };
    // The file holds printer name, bin number and quality, one per line. "7" selects "Fach 2" by
    // its number, not its position; 99 is unknown to the printer, so its first bin, 1, is taken
    // and written back. A printer without bins gets -1. The stored quality survives even when the
    // printer is gone.
    const Case cases[] = {
        {"first print", {}, "Büro", "Automatisch", 1, {"Büro", "1", "1"}},
        {"stored printer and bin", {"Büro", "7", "2"}, "Büro", "Fach 2", 2, {"Büro", "7", "2"}},
        {"stored -1, printer now has bins", {"Büro", "-1", "0"}, "Büro", "Automatisch", 0, {"Büro", "1", "0"}},
        {"stored bin gone", {"Büro", "99", "1"}, "Büro", "Automatisch", 1, {"Büro", "1", "1"}},
        {"stored printer gone", {"Alter Drucker", "3", "0"}, "Büro", "Automatisch", 0, {"Büro", "1", "0"}},
        {"stored printer without bins", {"Etiketten", "4", "2"}, "Etiketten", "", 2, {"Etiketten", "-1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterSystem::setBackend(&printers);   // back to the default printer
        // All cases share one job key, so the file written by the case before has to go first.
        QFile::remove(job("DefDrucken"));
        if (!c.stored.isEmpty()) writeLines(job("DefDrucken"), c.stored);
        frame.InitFrame("DefDrucken");
        EXPECT_EQ(frame.CBPrn->currentText(), c.printer);
        EXPECT_EQ(frame.CBSchacht->currentText(), c.bin);
        EXPECT_EQ(frame.Qualitaet(), c.quality);
        EXPECT_EQ(PrinterSystem::currentPrinterName(), c.printer);
        EXPECT_EQ(readLines(job("DefDrucken")), c.written);
    }
}

TEST_F(PrnFrameTest, PrinterListIsSortedAndBinSetsA4)
{
    printers.printers["Archiv"] = {{"Oben", 3}};
    printers.calls.clear();
    frame.InitFrame("SegDrucken");
    QStringList items;
    for (int i = 0; i < frame.CBPrn->count(); ++i) items << frame.CBPrn->itemText(i);
    EXPECT_EQ(items, QStringList({"Archiv", "Büro", "Etiketten"}));
    EXPECT_FALSE(frame.CBPrn->isEditable());
    // The default printer stays selected, so the log shows a bin and a quality but no printer.
    EXPECT_EQ(printers.calls, QStringList({"A4 bin 1", "quality 1"}));

    printers.calls.clear();
    // Index 2 is the third bin, "Fach 2", whose number is 7; the number is what gets applied and
    // stored.
    frame.CBSchacht->setCurrentIndex(2);
    EXPECT_EQ(printers.calls, QStringList({"A4 bin 7"}));
    EXPECT_EQ(readLines(job("SegDrucken")), QStringList({"Büro", "7", "1"}));

    frame.RB2->click();
    EXPECT_EQ(printers.calls.last(), "quality 2");
    // Each change rewrites the whole file, so the bin chosen before is still there beside the new
    // quality.
    EXPECT_EQ(readLines(job("SegDrucken")), QStringList({"Büro", "7", "2"}));

    // another printer: its first bin, the quality buttons keep their state
    printers.calls.clear();
    frame.CBPrn->setCurrentIndex(frame.CBPrn->findText("Archiv"));
    // No quality is applied again here, yet the 2 chosen before is written with the new printer
    // and bin.
    EXPECT_EQ(printers.calls, QStringList({"printer Archiv", "A4 bin 3"}));
    EXPECT_EQ(readLines(job("SegDrucken")), QStringList({"Archiv", "3", "2"}));

    frame.CBPrn->setCurrentIndex(frame.CBPrn->findText("Etiketten"));
    EXPECT_EQ(frame.CBSchacht->count(), 0);
    EXPECT_EQ(readLines(job("SegDrucken")), QStringList({"Etiketten", "-1", "2"}));
}

TEST_F(PrnFrameTest, EmptyJobKeyNamesDotCfg)
{
    frame.InitFrame("");
    EXPECT_TRUE(QFile::exists(AktDataDir + "/User/.cfg"));
}

TEST_F(PrnFrameTest, NoPrintersWritesNothing)
{
    printers.printers.clear();
    printers.defaultName.clear();
    // Set again because SetUp installed the backend while "Büro" was still its default.
    PrinterSystem::setBackend(&printers);
    frame.InitFrame("ProGraph");
    EXPECT_EQ(frame.CBPrn->count(), 0);
    EXPECT_EQ(frame.CBSchacht->count(), 0);
    EXPECT_FALSE(QFile::exists(job("ProGraph")));
    EXPECT_TRUE(printers.calls.isEmpty());
}

TEST_F(PrnFrameTest, DisagreeingBinCountsShowErrorAndSkipTheRest)
{
    // bins() now fails for the default printer. InitFrame reports it and stops before applying a
    // bin or quality and before writing the file, which the checks below rely on.
    printers.brokenBins << "Büro";
    frame.InitFrame("PrnLieferanten");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList({"DeviceCapabilities reports different number of bins and bin names!"}));
    EXPECT_EQ(frame.CBSchacht->count(), 0);
    EXPECT_FALSE(QFile::exists(job("PrnLieferanten")));
    EXPECT_TRUE(printers.calls.isEmpty());
}

TEST_F(PrnFrameTest, UnwritableFileIsPassedOver)
{
    // "User" is a file, so the job's file cannot be written: no message, no crash
    QFile f(AktDataDir + "/User");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frame.InitFrame("DefDrucken");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // The failed write does not undo the selection: the printer list is filled and the default
    // chosen.
    EXPECT_EQ(frame.CBPrn->currentText(), "Büro");
}
