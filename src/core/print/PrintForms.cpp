#include "core/print/PrintForms.h"
#include "core/print/LogoImg.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"

TPrnPrevDlg* PrnPrevDlg = nullptr;
TPrnLbDlg* PrnLbDlg = nullptr;
TLogoDlg* LogoDlg = nullptr;

void CreatePrintForms(QWidget* mainWindow)
{
    if (!PrnPrevDlg) {
        PrnPrevDlg = new TPrnPrevDlg(mainWindow);
        // freed with its owner when the main window goes first
        QObject::connect(PrnPrevDlg, &QObject::destroyed, [] { PrnPrevDlg = nullptr; });
    }
    if (!PrnLbDlg) PrnLbDlg = new TPrnLbDlg;
    if (!LogoDlg) LogoDlg = new TLogoDlg;
}

void FreePrintForms()
{
    delete PrnPrevDlg;   // the destroyed signal clears the pointer
    delete PrnLbDlg;
    PrnLbDlg = nullptr;
    delete LogoDlg;
    LogoDlg = nullptr;
}
