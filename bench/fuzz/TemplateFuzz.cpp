// libFuzzer target for the reader of invoice layout templates: the input is split at lines "@@"
// into the three files of a set, written into a "Vorlagen" folder and read as a template; the
// first part is also read as a grid from memory. Built and run by run-template-fuzz.sh.
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/TemplateGrid.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir* ordner()
{
    static QTemporaryDir* d = [] {
        auto* t = new QTemporaryDir;
        QDir().mkpath(t->filePath("Vorlagen"));
        return t;
    }();
    return d;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray alles(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> teile = alles.split('@');
    TemplateGrid g;
    QStringList fehler;
    g.parse(teile.value(0), "x.vrl", fehler);
    (void)g.cell(13, 1);

    const QString v = ordner()->filePath("Vorlagen/");
    const char* endungen[3] = {"F.vrl", "F.vr2", "F.vr5"};
    for (int i = 0; i < 3; ++i) {
        QFile f(v + endungen[i]);
        if (i < teile.size() && f.open(QIODevice::WriteOnly)) f.write(teile[i]);
        else QFile::remove(v + endungen[i]);
    }
    const InvoiceTemplate t = InvoiceTemplate::load("F.vrl", ordner()->path());
    (void)t.errors.size();
    return 0;
}
