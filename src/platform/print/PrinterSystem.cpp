#include "platform/print/PrinterSystem.h"
#include <QtCore/QVariant>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintEngine>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <memory>
#ifdef ZELTO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace PrinterSystem {

namespace {

// Qt's CUPS print engine takes job options as a flat list of name/value pairs under this key.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void setJobOption(QPrinter& printer, const QString& name, const QString& value)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.printEngine())
        return;
    QStringList opts = printer.printEngine()->property(kCupsOptions).toStringList();
    bool found = false;
    for (int i = 0; i + 1 < opts.size(); i += 2)
        if (opts[i] == name) { opts[i + 1] = value; found = true; }
    if (!found) opts << name << value;
    printer.printEngine()->setProperty(kCupsOptions, opts);
}

class QtCupsBackend : public Backend {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }

    bool bins(const QString& printer, QList<Bin>& out, QString* error) const override
    {
        out.clear();
        Q_UNUSED(error);
#ifdef ZELTO_HAVE_CUPS
        const QByteArray name = printer.toLocal8Bit();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest) return true;
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
                const int n = ippGetCount(attr);
                for (int i = 0; i < n; ++i) {
                    const char* key = ippGetString(attr, i, nullptr);
                    if (!key) continue;
                    const char* loc = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", key);
                    Bin b;
                    b.name = QString::fromUtf8(loc ? loc : key).left(24);
                    b.number = i + 1;
                    out << b;
                    m_keys[printer].insert(b.number, QString::fromUtf8(key));
                }
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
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
        const QString key = m_keys.value(p.printerName()).value(binNumber);
        if (!key.isEmpty()) setJobOption(p, "media-source", key);
    }

    void applyQuality(QPrinter& p, Quality q) override
    {
        // IPP print-quality: 3 draft, 4 normal, 5 high.
        const int ipp = q == Quality::Entwurf ? 3 : q == Quality::Hoch ? 5 : 4;
        setJobOption(p, "print-quality", QString::number(ipp));
    }

private:
    mutable QHash<QString, QHash<int, QString>> m_keys;  // printer -> bin number -> CUPS keyword
};

Backend* g_backend = nullptr;
std::unique_ptr<QPrinter> g_printer;
QString g_current;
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
        g_printer->setFullPage(true);
        g_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *g_printer;
}

QString currentPrinterName()
{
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
