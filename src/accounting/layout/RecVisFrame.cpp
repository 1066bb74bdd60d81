/*
 * Shows an invoice as a page preview with paging, zoom and a list of template errors, and marks
 * the position selected elsewhere. PrnRechnung loads an invoice and Zeichne draws it, keeping the
 * data in m_letzte and the drawn places in m_z. After drawing, each page is saved unmarked where a
 * folder for it exists. ZeigePosition depends on that: it takes an old mark away by loading the
 * saved page, or by drawing everything again, before Markiere draws the new one. A request that
 * arrives during a running drawing is put off with a timer.
 */
#include "accounting/layout/RecVisFrame.h"
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/RecDruckStore.h"
#include "core/data/DM1.h"
#include "core/data/ProfilDatei.h"
#include "core/forms/FmBldDialog.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
QToolButton* knopf(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setAutoRaise(true);
    return b;
}
}

TRecVisFrm::TRecVisFrm(QWidget* parent) : QFrame(parent)
{
    setObjectName("RecVisFrm1");
    PPF = new PrintPreview(this);
    PPF->setObjectName("PPF");

    BtnSeiteMinus = knopf(this, "BtnSeiteMinus", "<");
    BtnSeiteMinus->setToolTip("Vorherige Seite");
    BtnSeitePlus = knopf(this, "BtnSeitePlus", ">");
    BtnSeitePlus->setToolTip("Nächste Seite");
    LSeite = new QLabel(this);
    LSeite->setObjectName("LSeite");
    LFehler = new QLabel(this);
    LFehler->setObjectName("LFehler");
    LFehler->setWordWrap(true);
    LFehler->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LFehler->setStyleSheet("QLabel { color: #a00000; background: #fff0f0; border: 1px solid #e0a0a0; padding: 3px; }");
    LFehler->hide();

    // The zoom panel floats over the top of the page.
    PZoom = new QFrame(PPF);
    PZoom->setObjectName("PZoom");
    PZoom->setFrameShape(QFrame::StyledPanel);
    PZoom->setAutoFillBackground(true);
    SB10 = knopf(PZoom, "SB10", "Ganzes Formular");
    SB11 = knopf(PZoom, "SB11", "Ganze Höhe");
    SB12 = knopf(PZoom, "SB12", "Ganze Breite");
    BtnZoomPlus = knopf(PZoom, "BtnZoomPlus", "Zoom +");
    BtnZpomMinus = knopf(PZoom, "BtnZpomMinus", "Zoom --");
    auto* zl = new QHBoxLayout(PZoom);
    zl->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {SB10, SB11, SB12, BtnZoomPlus, BtnZpomMinus}) zl->addWidget(b);
    PZoom->adjustSize();
    PZoom->hide();

    auto* kopf = new QHBoxLayout;
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->addStretch(1);
    kopf->addWidget(BtnSeiteMinus);
    kopf->addWidget(LSeite);
    kopf->addWidget(BtnSeitePlus);
    kopf->addStretch(1);
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(2);
    vl->addLayout(kopf);
    vl->addWidget(LFehler);
    vl->addWidget(PPF, 1);

    // Both page buttons stop at the ends of the document and refresh the label in either case.
    connect(BtnSeiteMinus, &QToolButton::clicked, this, [this] {
        if (PPF->currentPage() > 1) PPF->setCurrentPage(PPF->currentPage() - 1);
        ZeigeSeite();
    });
    connect(BtnSeitePlus, &QToolButton::clicked, this, [this] {
        if (PPF->currentPage() < PPF->totalPages()) PPF->setCurrentPage(PPF->currentPage() + 1);
        ZeigeSeite();
    });
    connect(SB10, &QToolButton::clicked, this, [this] { PPF->setZoomMode(PrintPreview::ZoomMode::WholePage); });
    connect(SB11, &QToolButton::clicked, this, [this] { PPF->setZoomMode(PrintPreview::ZoomMode::PageHeight); });
    connect(SB12, &QToolButton::clicked, this, [this] { PPF->setZoomMode(PrintPreview::ZoomMode::PageWidth); });
    connect(BtnZoomPlus, &QToolButton::clicked, this, [this] { PPF->zoomIn(); });
    connect(BtnZpomMinus, &QToolButton::clicked, this, [this] { PPF->zoomOut(); });
    connect(PPF, &PrintPreview::changed, this, [this] { if (PPF->currentPage() > 0) ZeigeSeite(); });

    // Resize and leave are watched on the preview itself, mouse moves on its viewport, so the
    // filter is installed on both.
    PPF->installEventFilter(this);
    // A page preview, not a list: the zoom panel shows when the mouse comes near it.
    PPF->viewport()->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and the zoom panel
    // would not appear on approach.
    PPF->viewport()->setMouseTracking(true);
}

void TRecVisFrm::InitFrame()
{
    TFmBldDlg::InitFormFonts(this);
    PPF->setAnnotations(true);
    PPF->setOrientation(QPageLayout::Portrait);
    PPF->setTitle("Rechnung drucken");
    PPF->setZoomMode(PrintPreview::ZoomMode::PageHeight);
    // An empty document gives the frame a page to show before the first invoice is drawn.
    PPF->beginDoc();
    PPF->endDoc();
    PPF->setCurrentPage(1);
    ZeigeSeite();
}

void TRecVisFrm::ZeigeSeite()
{
    LSeite->setText(QString("Seite %1 / %2").arg(PPF->currentPage()).arg(PPF->totalPages()));
}

// Lists six errors at most: with nine, the first six appear, followed by "… und 3 weitere.". An
// empty list hides the label again.
void TRecVisFrm::ZeigeFehler(const QStringList& fehler)
{
    if (fehler.isEmpty()) {
        LFehler->clear();
        LFehler->hide();
        return;
    }
    QStringList l = fehler.mid(0, 6);
    if (fehler.size() > 6) l << QString("… und %1 weitere.").arg(fehler.size() - 6);
    LFehler->setText("Die Druckvorlage ist nicht in Ordnung:\n" + l.join('\n'));
    LFehler->show();
}

// An empty result means that the page is not kept. The name holds only the page number besides the
// prefix, so each drawing overwrites the pages of the one before.
QString TRecVisFrm::SeitenDatei(int n)
{
    // Pages are kept only where the shared folder's "Profiles" exists (a missing one is no error).
    if (PfadDB.isEmpty()) return {};
    const QString f = ProfilDatei("PREC" + QString::number(n));
    return QFileInfo(f).dir().exists() ? f : QString();
}

void TRecVisFrm::PrnRechnung(int ZapId)
{
    if (RecZeichnungLaeuft()) {
        // One drawing at a time: this one follows when the running one has returned.
        const bool schonGeplant = m_wartet != 0 || m_wartetDaten;
        m_wartet = ZapId;
        m_wartetDaten = false;
        // The timer reads the fields when it fires and not when it is set: calls with ids 5 and 7
        // during one drawing lead to a single drawing, that of 7. Both fields are cleared before
        // the call so that it can plan itself again if a drawing is still running.
        if (!schonGeplant) QTimer::singleShot(0, this, [this] {
            const int id = m_wartet;
            const bool daten = m_wartetDaten;
            m_wartet = 0;
            m_wartetDaten = false;
            if (daten) Zeichne(m_letzte);
            else if (id) PrnRechnung(id);
        });
        return;
    }
    RecDaten d = RecDruckStore(DM1->IB1).Laden(ZapId);
    d.Kopf.ZapId = ZapId;
    // RechVorlage takes the place of the template name stored with the entry, so the preview can
    // differ from a print that goes by the stored name.
    d.Kopf.Vorlage = RechVorlage;
    Zeichne(d);
}

void TRecVisFrm::Zeichne(const RecDaten& daten)
{
    if (RecZeichnungLaeuft()) {
        m_letzte = daten;
        m_hatLetzte = true;
        const bool schonGeplant = m_wartet != 0 || m_wartetDaten;
        m_wartetDaten = true;
        if (!schonGeplant) QTimer::singleShot(0, this, [this] {
            m_wartet = 0;
            m_wartetDaten = false;
            Zeichne(m_letzte);
        });
        return;
    }
    // Remembered because the drawing starts a new document; the user is brought back to this page
    // afterwards.
    const int seite = PPF->currentPage();
    // The caller may pass m_letzte itself, as the timer and ZeigePosition do; then there is
    // nothing to copy.
    if (&daten != &m_letzte) m_letzte = daten;
    m_hatLetzte = true;
    // The new pages carry no mark, and -1 stands for that.
    m_hervorgehoben = -1;
    const InvoiceTemplate vorlage = InvoiceTemplate::load(m_letzte.Kopf.Vorlage);
    m_z = ZeichneRechnung(*PPF, m_letzte, vorlage, {});
    ZeigeFehler(m_z.Fehler);
    // The pages are saved before any mark is drawn on them; ZeigePosition needs these unmarked
    // copies to remove a mark.
    for (int n = 1; n <= PPF->totalPages(); ++n) {
        const QString f = SeitenDatei(n);
        if (!f.isEmpty()) PPF->savePage(n, f);   // a page that cannot be kept is drawn again instead
    }
    PPF->setCurrentPage(qMax(1, seite));
    ZeigeSeite();
}

void TRecVisFrm::ZeigePosition(int RecId)
{
    auto finde = [this](int id) -> const RecPositionsOrt* {
        for (const RecPositionsOrt& o : m_z.Orte)
            if (o.RecId == id) return &o;
        return nullptr;
    };
    const RecPositionsOrt* ort = finde(RecId);
    if (!ort) {
        m_hervorgehoben = RecId;
        return;
    }
    // The position is already marked, so its page is neither reloaded nor drawn on again.
    if (RecId == m_hervorgehoben) return;
    if (m_hervorgehoben != -1) {
        if (const RecPositionsOrt* alt = finde(m_hervorgehoben)) {
            const QString f = SeitenDatei(alt->Seite);
            if (f.isEmpty() || !PPF->loadPage(alt->Seite, f)) {
                // The kept page is gone: draw the invoice again, which removes every mark.
                if (m_hatLetzte) Zeichne(m_letzte);
                // Zeichne has replaced m_z and with it the list that ort pointed into, so the
                // place must be looked up again. The position may be gone from it.
                ort = finde(RecId);
                if (!ort) {
                    m_hervorgehoben = RecId;
                    return;
                }
            }
        }
    }
    PPF->setCurrentPage(ort->Seite);
    Markiere(*ort);
    m_hervorgehoben = RecId;
    ZeigeSeite();
}

// With a "Pos." column the mark is a box around the number: at L 200 and width 120 it runs from
// 210 to 310, and from 10 above to 60 below the line's Top. Without that column it is a small
// square of 40 x 40 left of the table. If the page cannot be opened for editing, no mark is drawn.
void TRecVisFrm::Markiere(const RecPositionsOrt& ort)
{
    if (!PPF->beginEdit(ort.Seite)) return;
    PPF->setPenColor(QColor(0, 0, 0xFF));   // $FF0000: blue
    const int y = ort.Top, L = m_z.Links;
    auto h = [this](int x1, int y0, int x2) { for (int i = 0; i < 2; ++i) PPF->drawLine(x1, y0 + i, x2, y0 + i); };
    auto v = [this](int x0, int y1, int y2) { for (int i = 0; i < 2; ++i) PPF->drawLine(x0 + i, y1, x0 + i, y2); };
    if (m_z.Spalten == 5) {
        const int x1 = L + 10, x2 = L + m_z.PosBreite - 10;
        v(x1, y - 10, y + 60);
        v(x2, y - 10, y + 60);
        h(x1, y - 10, x2);
        h(x1, y + 60, x2);
    } else {
        v(L - 60, y, y + 40);
        v(L - 20, y, y + 40);
        h(L - 60, y, L - 20);
        h(L - 60, y + 40, L - 20);
    }
    // Later drawing on this surface would otherwise start with a blue pen.
    PPF->setPenColor(Qt::black);
    PPF->endEdit();
}

void TRecVisFrm::ZoomPanelPlatzieren()
{
    PZoom->adjustSize();
    // Centred at the top; in a preview narrower than the panel it starts at the left edge instead
    // of outside it.
    PZoom->move(qMax(0, (PPF->width() - PZoom->width()) / 2), 4);
}

bool TRecVisFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == PPF && e->type() == QEvent::Resize) ZoomPanelPlatzieren();
    if (o == PPF->viewport() && e->type() == QEvent::MouseMove) {
        // The panel is a child of PPF, so the mouse position has to be converted from the viewport
        // to the coordinates of PPF before it is compared with the panel's geometry.
        const QPoint p = PPF->viewport()->mapTo(PPF, static_cast<QMouseEvent*>(e)->position().toPoint());
        // The 10 pixel margin makes the panel appear just before the mouse reaches it.
        const QRect bereich = PZoom->geometry().adjusted(-10, -10, 10, 10);
        if (bereich.contains(p) && !PZoom->isVisible()) {
            ZoomPanelPlatzieren();
            PZoom->show();
            PZoom->raise();
        }
    }
    if (o == PPF && e->type() == QEvent::Leave) {
        // Checked against the real cursor position, so that the panel stays while the mouse is
        // still within the preview, for example over the panel's own buttons.
        if (!PPF->rect().contains(PPF->mapFromGlobal(QCursor::pos()))) PZoom->hide();
    }
    // The filter only observes; every event goes on to its normal handling.
    return QFrame::eventFilter(o, e);
}
