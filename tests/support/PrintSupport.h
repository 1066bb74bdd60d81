#pragma once
// Printing in window tests: one fake printer "Büro" with one bin, the print forms on it with a
// fixed printable area and the preview instead of the printer, and finding drawn texts in the
// preview's log. Construct it where the print forms are wanted, destroy it before the main form.
#include "core/app/MainForm.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include <QtGui/QAction>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDialog>
#include <functional>
#include <gtest/gtest.h>

class OnePrinter : public PrinterSystem::Backend {
public:
    QStringList printerNames() const override { return {"Büro"}; }
    QString defaultPrinterName() const override { return "Büro"; }
    bool bins(const QString&, QList<PrinterSystem::Bin>& out, QString*) const override
    {
        out = {{"Automatisch", 1}};
        return true;
    }
    void selectPrinter(QPrinter&, const QString&) override {}
    void applyBin(QPrinter&, int) override {}
    void applyQuality(QPrinter&, PrinterSystem::Quality) override {}
};

// The preview's log of drawn texts; fixtures inherit it to find what a print drew.
struct PreviewLog {
    static PrintPreview& pp() { return *PrnPrevDlg->PP1; }
    // The first drawn text equal to `text`, on `page` (0: any page).
    static const PrintPreview::DrawnText* find(const QString& text, int page = 0)
    {
        for (const auto& d : pp().textLog())
            if (d.text == text && (page == 0 || d.page == page)) return &d;
        return nullptr;
    }
    static int pageOf(const QString& text)
    {
        const PrintPreview::DrawnText* d = find(text);
        return d ? d->page : 0;
    }
};

class PrintForTests : public PreviewLog {
public:
    PrintForTests()
    {
        PrinterSystem::setBackend(&m_printer);
        CreatePrintForms(nullptr);
        pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2050, 2900)));
        pp().setDirectPrint(false);
    }
    ~PrintForTests()
    {
        pp().clear();
        FreePrintForms();
        PrinterSystem::setBackend(nullptr);
    }
    PrintForTests(const PrintForTests&) = delete;
    PrintForTests& operator=(const PrintForTests&) = delete;

private:
    OnePrinter m_printer;
};

// Triggers `action`, which opens a modal dialog of type D through TMainForm::ExecModal; the
// dialog is shown (its activation sets it up) and driven by `drive`. Fails the test when no such
// dialog came.
template <class D>
void DriveModalDialog(QAction* action, const std::function<void(D&)>& drive)
{
    bool shown = false;
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* p = qobject_cast<D*>(&dlg);
        EXPECT_NE(p, nullptr);
        if (!p) return 0;
        shown = true;
        p->show();
        drive(*p);
        return p->result();
    };
    action->trigger();
    EXPECT_TRUE(shown);
}
