/*
 * Puts a backend in place of the real printers that answers from a map and logs what is applied to
 * it. The fixture installs this backend and the settings source before it creates the print forms,
 * and detaches both after the forms are freed. Tests alter the map, then read the call log, the
 * files below the temporary folder or the text log of the preview.
 */
#pragma once
// Common set-up of the print tests: the print forms, a settings map, a fake printer list and
// a temporary per-user data folder.
#include "core/data/Settings.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/MsgBox.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>
#include <map>

class FakePrinters : public PrinterSystem::Backend {
public:
    std::map<QString, QList<PrinterSystem::Bin>> printers;
    QString defaultName;
    QStringList brokenBins;              // printers whose bin names and numbers disagree
    QStringList calls;                   // what was applied, in order

    // Names come out in the key order of the map, whatever order they were added in.
    QStringList printerNames() const override
    {
        QStringList l;
        for (auto& p : printers) l << p.first;
        return l;
    }
    QString defaultPrinterName() const override { return defaultName; }
    // Fails only for a name in brokenBins, with the list emptied and the error text left
    // untouched. An unknown printer succeeds with an empty list, just like one without bins.
    bool bins(const QString& printer, QList<PrinterSystem::Bin>& out, QString*) const override
    {
        out.clear();
        if (brokenBins.contains(printer)) return false;
        auto it = printers.find(printer);
        if (it != printers.end()) out = it->second;
        return true;
    }
    void selectPrinter(QPrinter&, const QString& name) override { calls << "printer " + name; }
    void applyBin(QPrinter&, int n) override { calls << QString("A4 bin %1").arg(n); }
    void applyQuality(QPrinter&, PrinterSystem::Quality q) override { calls << QString("quality %1").arg(int(q)); }
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ResetVarGlobal();
        AktDataDir = tmp.path();
        ProgName = "ZeltoMain";
        VerNr = "10.3";
        Settings::setSource(&settings);
        printers.printers["Büro"] = {{"Automatisch", 1}, {"Fach 1", 2}, {"Fach 2", 7}};
        printers.printers["Etiketten"] = {};
        printers.defaultName = "Büro";
        PrinterSystem::setBackend(&printers);
        CreatePrintForms(nullptr);
        // Both corner points belong to the rectangle, so it is 2001 wide and 2861 high.
        pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2050, 2900)));
        pp().setDirectPrint(false);
        PrinterSystem::printer().setOutputFileName(QString());
        MsgBox::setScripted(true);
    }
    void TearDown() override
    {
        PrnPrevDlg->PP1->clear();
        FreePrintForms();
        // Backend and settings source were set to the addresses of members of this fixture, which
        // are destroyed after TearDown, so both are detached here.
        PrinterSystem::setBackend(nullptr);
        Settings::setSource(nullptr);
        PrinterSystem::printer().setOutputFileName(QString());
    }
    PrintPreview& pp() { return *PrnPrevDlg->PP1; }
    // Texts of the log on one page.
    QStringList texts(int page) { return pp().textsOnPage(page); }
    // Page 0 searches all pages. The first match in log order is returned, or null if there is
    // none; the text must match completely.
    const PrintPreview::DrawnText* find(const QString& text, int page = 0)
    {
        for (const auto& d : pp().textLog())
            if (d.text == text && (page == 0 || d.page == page)) return &d;
        return nullptr;
    }
    QString path(const QString& name) const { return tmp.filePath(name); }

    QTemporaryDir tmp;
    Settings::MapSource settings;
    FakePrinters printers;
};
