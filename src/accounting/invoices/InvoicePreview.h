#pragma once
// What the invoice editor needs of the invoice rendering: the preview frame on its right half
// and the invoice print dialog. The rendering area registers both here; until it has, the editor
// works without a preview and without printing.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <functional>

class InvoicePreview : public QWidget {
    Q_OBJECT
public:
    explicit InvoicePreview(QWidget* parent = nullptr) : QWidget(parent) {}
    // Once, when the editor is created.
    virtual void InitFrame() {}
    // The template as stored in ZAP_VORLAGE (relative to the template folder, or a full path);
    // empty: no template.
    QString RechVorlage;
    // Draws the whole invoice of the entry again from the stored data.
    virtual void PrnRechnung(int ZapId) = 0;
    // Turns to the page of the position and marks it.
    virtual void ZeigePosition(int RecId) = 0;
};

namespace InvoiceServices {
using PreviewFactory = std::function<InvoicePreview*(QWidget* parent)>;
void SetPreview(PreviewFactory f);   // set in accounting/invoices/InvoiceWindows.cpp
const PreviewFactory& Preview();

// The invoice print dialog of an entry, shown modally; it prints what is stored.
using PrintDialog = std::function<void(QWidget* owner, int ZapId, const QString& RecNr, const QDateTime& RDatum)>;
void SetPrint(PrintDialog f);   // set in accounting/invoices/InvoiceWindows.cpp
const PrintDialog& Print();
}
