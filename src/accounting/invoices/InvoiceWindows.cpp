// The invoice editor's preview and print: the rendering area's preview frame and print dialog.
#include "accounting/invoices/InvoicePreview.h"
#include "accounting/layout/PrinterRecDialog.h"
#include "accounting/layout/RecVisFrame.h"
#include "core/app/MainForm.h"
#include <QtWidgets/QVBoxLayout>

namespace {

class RecVisVorschau : public InvoicePreview {
public:
    explicit RecVisVorschau(QWidget* parent) : InvoicePreview(parent), m_frm(new TRecVisFrm(this))
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_frm);
    }
    void InitFrame() override { m_frm->InitFrame(); }
    void PrnRechnung(int ZapId) override
    {
        // The editor sets the template on this wrapper, not on the inner frame, so it is handed on
        // before drawing. A changed RechVorlage therefore shows with the next PrnRechnung.
        m_frm->RechVorlage = RechVorlage;
        m_frm->PrnRechnung(ZapId);
    }
    void ZeigePosition(int RecId) override { m_frm->ZeigePosition(RecId); }

private:
    TRecVisFrm* m_frm;
};

// The constructor does the registering. The single static object at the end of this namespace runs
// it during static initialization, so no other code has to call anything for the editor to find
// its preview and print dialog.
struct Anmeldung {
    Anmeldung()
    {
        InvoiceServices::SetPreview([](QWidget* parent) -> InvoicePreview* { return new RecVisVorschau(parent); });
        InvoiceServices::SetPrint([](QWidget* owner, int ZapId, const QString& RecNr, const QDateTime& RDatum) {
            TPrinterRecDlg dlg(owner);
            dlg.ZapId = ZapId;
            dlg.RecNr = RecNr;
            dlg.RDatum = RDatum;
            TMainForm::ExecModal(dlg);
        });
    }
};
const Anmeldung anmeldung;

} // namespace
