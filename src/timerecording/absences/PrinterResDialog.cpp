/*
 * Runs the shared printer dialog for the absence report, with its options group hidden.
 * PrintReport hands AktJa, AktMo, AnzRes and Titel to ResDrucken as they stand at that moment, so
 * they must be set before printing starts.
 */
#include "timerecording/absences/PrinterResDialog.h"
#include "core/app/MainForm.h"
#include "timerecording/absences/ResDrucken.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TPrinterResDlg::TPrinterResDlg(QWidget* owner) : TPrinterDlg("resDrucken", owner)
{
    setObjectName("PrinterResDlg");
    setWindowTitle("Absenzdaten drucken");
    GBOptionen->setTitle("Kopien");
    GBOptionen->hide();
    LKopien->setText("Anzahl Kopien:");
    SEKopien->setRange(1, 100);
    // Without a main window or an active child window the icon is left as it is.
    if (MainForm)
        if (QWidget* w = MainForm->ActiveMDIChild()) setWindowIcon(w->windowIcon());
}

int TPrinterResDlg::Ausfuehren()
{
    // Comes first, because the centring below takes half the dialog's size from rect().
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    return TMainForm::ExecModal(*this);
}

void TPrinterResDlg::PrintReport() { ResDrucken(AktJa, AktMo, AnzRes, Titel); }
