#pragma once
// The printers of the system and the program's one printer object.
// Printers come from Qt (QPrinterInfo); paper bins and print quality come from CUPS where Qt
// offers no access to them. Tests install a fake Backend with a printer list of their own.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QPrinter;

namespace PrinterSystem {

struct Bin {
    QString name;   // as the printer names the bin
    int number = 0; // the printer's own number of the bin (its place in the printer's list, from 1)
};

// Print quality as the printer-choice frame offers it.
enum class Quality { Entwurf = 0, Mittel = 1, Hoch = 2 };

class Backend {
public:
    virtual ~Backend() = default;
    // Names of the printers installed for the user (unsorted).
    virtual QStringList printerNames() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // The bins of a printer in its own order. False (with error text) when the printer's
    // bin names and bin numbers do not agree.
    virtual bool bins(const QString& printer, QList<Bin>& out, QString* error) const = 0;
    // Switch the printer object to the named printer.
    virtual void selectPrinter(QPrinter& printer, const QString& name) = 0;
    // Set paper size A4 and the bin with the given number for the printer's next jobs.
    virtual void applyBin(QPrinter& printer, int binNumber) = 0;
    virtual void applyQuality(QPrinter& printer, Quality q) = 0;
};

// The backend on the real print system (QPrinterInfo + CUPS).
Backend& systemBackend();
// Tests: install another backend (not owned); nullptr restores the system backend.
void setBackend(Backend* b);
Backend& backend();

// The program's one printer object: every print of the system goes to it; the printer-choice
// frame switches it. Created on first use on the default printer.
QPrinter& printer();
// The name of the printer currently selected in the program (at start the default printer).
QString currentPrinterName();
// Switches the program's printer; an unknown name selects the system's default printer.
void selectPrinter(const QString& name);
bool hasPrinters();

} // namespace PrinterSystem
