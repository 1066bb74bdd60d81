/*
 * Keeps one lazily created printer object and the name of the chosen printer, and sends
 * printer-specific work through a replaceable backend. The built-in backend lists printers through
 * Qt and, in a build with CUPS, reads paper bins from libcups, which is loaded at run time. Bins
 * and quality reach the print job as name/value options on the print engine. bins() also records
 * the CUPS keyword of each bin, and applyBin() looks it up later, so a printer's bins must have
 * been read before one can be applied.
 */
#include "platform/print/PrinterSystem.h"
#include <QtCore/QVariant>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintEngine>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <memory>
#include <type_traits>
#ifdef ZELTO_HAVE_CUPS
#include <QtCore/QLibrary>
#include <cups/cups.h>
#endif

namespace PrinterSystem {

namespace {

// Qt's CUPS print engine takes job options as a flat list of name/value pairs under this key.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Replaces the value if the option is already in the list, otherwise appends the pair, so setting
// a bin twice leaves one entry. With print-quality, 4 in the list, a call with 5 turns the 4 into
// 5 and the length stays 2.
void setJobOption(QPrinter& printer, const QString& name, const QString& value)
{
    // CUPS options have a meaning for native output alone; when the printer object writes a PDF
    // file the call does nothing.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.printEngine())
        return;
    QStringList opts = printer.printEngine()->property(kCupsOptions).toStringList();
    bool found = false;
    for (int i = 0; i + 1 < opts.size(); i += 2)
        if (opts[i] == name) { opts[i + 1] = value; found = true; }
    if (!found) opts << name << value;
    printer.printEngine()->setProperty(kCupsOptions, opts);
}

#ifdef ZELTO_HAVE_CUPS
// The few functions of libcups the paper bins need. The library (and the TLS and Unicode
// libraries it brings along) is loaded when a printer's bins are first asked for, not at every
// start; where it cannot be loaded no printer offers bins, as in a build without CUPS.
struct CupsCalls {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&cupsLocalizeDestValue) localizeDestValue = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    bool loaded = false;
};

const CupsCalls& cups()
{
    // The static local runs the loader once; a failed load is remembered too and is not tried
    // again until the program restarts.
    static const CupsCalls calls = [] {
        CupsCalls c;
        QLibrary lib("cups", 2);   // stays loaded: QLibrary's destructor does not unload
        if (!lib.load()) return c;
        auto get = [&lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
            return fn != nullptr;
        };
        // The chain stops at the first function not found, so loaded is true when all eight
        // pointers are set. Callers must test it before using a pointer.
        c.loaded = get(c.getNamedDest, "cupsGetNamedDest") && get(c.copyDestInfo, "cupsCopyDestInfo")
                   && get(c.findDestSupported, "cupsFindDestSupported") && get(c.getCount, "ippGetCount")
                   && get(c.getString, "ippGetString") && get(c.localizeDestValue, "cupsLocalizeDestValue")
                   && get(c.freeDestInfo, "cupsFreeDestInfo") && get(c.freeDests, "cupsFreeDests");
        return c;
    }();
    return calls;
}
#endif

class QtCupsBackend : public Backend {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }

    // A printer without bins, an unknown printer and a missing library all give true with an empty
    // list; this backend does not set the error text.
    bool bins(const QString& printer, QList<Bin>& out, QString* error) const override
    {
        out.clear();
        Q_UNUSED(error);
#ifdef ZELTO_HAVE_CUPS
        const CupsCalls& c = cups();
        if (!c.loaded) return true;
        const QByteArray name = printer.toLocal8Bit();
        cups_dest_t* dest = c.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest) return true;
        if (cups_dinfo_t* info = c.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t* attr = c.findDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
                const int n = c.getCount(attr);
                for (int i = 0; i < n; ++i) {
                    // A null entry is skipped but keeps its place: if the second of three is null,
                    // the bins are numbered 1 and 3.
                    const char* key = c.getString(attr, i, nullptr);
                    if (!key) continue;
                    // The localized text belongs to info, so it is copied into a QString before
                    // info is freed. Without a translation the keyword itself serves as the name,
                    // cut to 24 characters.
                    const char* loc = c.localizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", key);
                    Bin b;
                    b.name = QString::fromUtf8(loc ? loc : key).left(24);
                    b.number = i + 1;
                    out << b;
                    m_keys[printer].insert(b.number, QString::fromUtf8(key));
                }
            }
            c.freeDestInfo(info);
        }
        c.freeDests(1, dest);
#else
        Q_UNUSED(printer);
#endif
        return true;
    }

    void selectPrinter(QPrinter& p, const QString& name) override
    {
        p.setPrinterName(name);
    }

    void applyBin(QPrinter& p, int binNumber) override
    {
        p.setPageSize(QPageSize(QPageSize::A4));
        // An unknown printer or bin number gives an empty key; the paper size is then still set,
        // but no bin option.
        const QString key = m_keys.value(p.printerName()).value(binNumber);
        if (!key.isEmpty()) setJobOption(p, "media-source", key);
    }

    void applyQuality(QPrinter& p, Quality q) override
    {
        // IPP print-quality: 3 draft, 4 normal, 5 high.
        const int ipp = q == Quality::Entwurf ? 3 : q == Quality::Hoch ? 5 : 4;
        // Mittel takes the last branch and becomes 4.
        setJobOption(p, "print-quality", QString::number(ipp));
    }

private:
    mutable QHash<QString, QHash<int, QString>> m_keys;  // printer -> bin number -> CUPS keyword
};

Backend* g_backend = nullptr;
std::unique_ptr<QPrinter> g_printer;
QString g_current;
// Tells "not asked yet" from "asked, but there is no printer", since g_current is empty in both
// cases.
bool g_currentSet = false;

} // namespace

Backend& systemBackend()
{
    static QtCupsBackend b;
    return b;
}

void setBackend(Backend* b)
{
    g_backend = b;
    g_currentSet = false;
    g_current.clear();
}

Backend& backend() { return g_backend ? *g_backend : systemBackend(); }

QPrinter& printer()
{
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Full page puts the origin at the corner of the paper instead of the corner of the
        // printable area, so drawing code has to allow for the margins itself.
        g_printer->setFullPage(true);
        g_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *g_printer;
}

QString currentPrinterName()
{
    // The default is looked up once and kept, even when it is empty; setBackend() and
    // selectPrinter() change the remembered name.
    if (!g_currentSet) {
        g_current = backend().defaultPrinterName();
        if (g_current.isEmpty() && !backend().printerNames().isEmpty())
            g_current = backend().printerNames().first();
        g_currentSet = true;
    }
    return g_current;
}

void selectPrinter(const QString& name)
{
    // The system default is checked against the list as well. With printers A and B, asking for X
    // selects the default B; with no usable default it selects A. With an empty list the name
    // becomes empty and the printer object stays as it is.
    const QStringList names = backend().printerNames();
    QString target = name;
    if (!names.contains(target)) target = backend().defaultPrinterName();
    if (!names.contains(target)) target = names.isEmpty() ? QString() : names.first();
    g_current = target;
    g_currentSet = true;
    if (!target.isEmpty()) backend().selectPrinter(printer(), target);
}

bool hasPrinters() { return !backend().printerNames().isEmpty(); }

} // namespace PrinterSystem
