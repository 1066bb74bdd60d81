/*
 * Keeps the two registered callbacks in function-local statics. Each is created on first use, so
 * registration works even while other source files' statics are still being initialized.
 */
#include "accounting/invoices/InvoicePreview.h"

namespace {
InvoiceServices::PreviewFactory& vorschau()
{
    static InvoiceServices::PreviewFactory f;
    return f;
}
InvoiceServices::PrintDialog& druck()
{
    static InvoiceServices::PrintDialog f;
    return f;
}
}

namespace InvoiceServices {
void SetPreview(PreviewFactory f) { vorschau() = std::move(f); }
const PreviewFactory& Preview() { return vorschau(); }
void SetPrint(PrintDialog f) { druck() = std::move(f); }
const PrintDialog& Print() { return druck(); }
}
