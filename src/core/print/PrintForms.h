#pragma once
// The three print forms that serve every print of the program. They are created once at start,
// after the data modules, and live until the program ends.
class QWidget;
class TPrnPrevDlg;
class TPrnLbDlg;
class TLogoDlg;

extern TPrnPrevDlg* PrnPrevDlg;   // the preview window and its component PP1 (every print draws on it)
extern TPrnLbDlg* PrnLbDlg;       // scratch lists, grids and the word-wrap memo of the prints
extern TLogoDlg* LogoDlg;         // the company logo

// Creates the three forms (once; a second call does nothing). mainWindow owns the preview window.
void CreatePrintForms(QWidget* mainWindow);
// Frees them (end of program; tests).
void FreePrintForms();
