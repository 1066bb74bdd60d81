/*
 * Builds the preview window around PP1 and carries out what the user does with the finished pages.
 * ShowPreview stores the caller's callback and opens the window; showEvent, or ShowPreview itself
 * in scripted runs, calls FormActivate, which resets caption, zoom and page range. The toolbar
 * slots then act on PP1, and its changed signal keeps the page label current. Printing and PDF
 * export both end in done, which empties PP1 and drops the callback, so whatever needs the pages
 * has to run before it.
 */
#include "core/print/PrnPrevDialog.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrintThumbnails.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QFileInfo>
#include <algorithm>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The text is set in every case and the icon only when the desktop theme has one of that name, so
// a button without a theme icon still shows its label.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& hint, const QString& text,
                         const char* theme = nullptr)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(text);
    b->setAutoRaise(true);
    if (theme && QIcon::hasThemeIcon(theme)) {
        b->setIcon(QIcon::fromTheme(theme));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return b;
}

// A whole number typed into a page edit, or the fallback.
int pageNumber(const QLineEdit* e, int fallback)
{
    bool ok = false;
    // toInt reports failure for empty, non-numeric and overflowing text, which then gives the
    // fallback. Numbers such as 0 or -3 parse and are returned as they are.
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

TPrnPrevDlg::TPrnPrevDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("PrnPrevDlg");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);

    auto* bar = new QWidget(this);
    bar->setObjectName("ToolBar");
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0x87, 0xCE, 0xEB));
    bar->setPalette(pal);
    auto* hl = new QHBoxLayout(bar);
    hl->setContentsMargins(6, 3, 6, 3);

    RB1 = new QRadioButton("Drucken alles", bar);
    RB1->setObjectName("RB1");
    // Works as a lone on/off switch: EdKeyUp turns it off as soon as a page number is typed.
    RB1->setAutoExclusive(false);
    Ed1 = new QLineEdit(bar);
    Ed1->setObjectName("Ed1");
    Ed1->setMaximumWidth(50);
    ED2 = new QLineEdit(bar);
    ED2->setObjectName("ED2");
    ED2->setMaximumWidth(50);
    SB1 = speedButton(bar, "SB1", "Drucken", "Drucken", "document-print");
    SB2 = speedButton(bar, "SB2", "als PDF Drucken", "PDF", "application-pdf");
    SB10 = speedButton(bar, "SB10", "Ganzes Formular", "Seite", "zoom-fit-best");
    SB11 = speedButton(bar, "SB11", "Ganze Höhe", "Höhe", "zoom-fit-height");
    SB12 = speedButton(bar, "SB12", "Ganze Breite", "Breite", "zoom-fit-width");
    SB13 = speedButton(bar, "SB13", "Zoom +", "+", "zoom-in");
    SB14 = speedButton(bar, "SB14", "Zoom --", "-", "zoom-out");

    PSeite = new QWidget(bar);
    PSeite->setObjectName("PSeite");
    auto* pl = new QHBoxLayout(PSeite);
    pl->setContentsMargins(0, 0, 0, 0);
    SBZurueck = speedButton(PSeite, "SBZurueck", "Vorherige Seite", "<", "go-previous");
    LSeite = new QLabel(PSeite);
    LSeite->setObjectName("LSeite");
    LSeite->setMinimumWidth(110);
    LSeite->setAlignment(Qt::AlignCenter);
    SBVor = speedButton(PSeite, "SBVor", "Nächste Seite", ">", "go-next");
    pl->addWidget(SBZurueck);
    pl->addWidget(LSeite);
    pl->addWidget(SBVor);

    hl->addWidget(RB1);
    hl->addSpacing(8);
    hl->addWidget(new QLabel("Startseite", bar));
    hl->addWidget(Ed1);
    hl->addWidget(new QLabel("Letzte Seite", bar));
    hl->addWidget(ED2);
    hl->addSpacing(8);
    hl->addWidget(SB1);
    hl->addWidget(SB2);
    hl->addSpacing(12);
    hl->addWidget(new QLabel("Zoom:", bar));
    for (QToolButton* b : {SB10, SB11, SB12, SB13, SB14}) hl->addWidget(b);
    hl->addSpacing(12);
    hl->addWidget(PSeite);
    hl->addStretch(1);

    PP1 = new PrintPreview(this);
    // Passed as a function, so the printer is looked up when PP1 asks for it and not while the
    // window is being built.
    PP1->setPrinterSource([] { return &PrinterSystem::printer(); });
    ThumbnailPreview1 = new PrintThumbnails(PP1, this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("Splitter1");
    split->addWidget(ThumbnailPreview1);
    split->addWidget(PP1);
    // Index 1 is the preview: it takes the extra width when the window grows, while the thumbnails
    // stay near their 137 pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({137, 800});

    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    vl->addWidget(bar);
    vl->addWidget(split, 1);

    connect(SB1, &QToolButton::clicked, this, &TPrnPrevDlg::SB1Click);
    connect(SB2, &QToolButton::clicked, this, &TPrnPrevDlg::SB2Click);
    connect(SB10, &QToolButton::clicked, this, &TPrnPrevDlg::SB10Click);
    connect(SB11, &QToolButton::clicked, this, &TPrnPrevDlg::SB11Click);
    connect(SB12, &QToolButton::clicked, this, &TPrnPrevDlg::SB12Click);
    connect(SB13, &QToolButton::clicked, this, &TPrnPrevDlg::SB13Click);
    connect(SB14, &QToolButton::clicked, this, &TPrnPrevDlg::SB14Click);
    connect(SBZurueck, &QToolButton::clicked, this, &TPrnPrevDlg::SBZurueckClick);
    connect(SBVor, &QToolButton::clicked, this, &TPrnPrevDlg::SBVorClick);
    // textChanged also fires for pasted text and for the clear() calls in FormActivate, so RB1
    // follows the edits however they change.
    connect(Ed1, &QLineEdit::textChanged, this, &TPrnPrevDlg::EdKeyUp);
    connect(ED2, &QLineEdit::textChanged, this, &TPrnPrevDlg::EdKeyUp);
    connect(PP1, &PrintPreview::changed, this, &TPrnPrevDlg::ZeigeSeite);
    TFmBldDlg::InitFormFonts(this);
}

void TPrnPrevDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TPrnPrevDlg::FormActivate()
{
    // The size is worked out on the first activation only, so later previews keep the size the
    // user gave the window. A margin of 20 is left on every side: a client area 1200 wide gives w
    // = 1160. An area too small for a useful window, or not set yet, falls back to 1000 x 760.
    if (m_firstActivation) {
        m_firstActivation = false;
        const int w = ClientRechts - ClientLinks - 40;
        const int h = ClientUnten - ClientOben - 40;
        if (w > 200 && h > 150)
            setGeometry(ClientLinks + 20, ClientOben + 20, w, h);
        else
            resize(1000, 760);
    }
    setWindowTitle(QString("Druckvorschau %1").arg(Titel));
    PP1->setAnnotations(true);
    SB1->setEnabled(PrinterSystem::hasPrinters());
    SB2->setEnabled(true);   // a PDF needs no printer
    PP1->setZoomMode(PrintPreview::ZoomMode::WholePage);
    RB1->setChecked(true);
    // With text left in both edits, clearing Ed1 makes EdKeyUp uncheck RB1 for a moment, because
    // ED2 is still filled. Clearing ED2 checks it again, so the window opens with the whole
    // document chosen.
    Ed1->clear();
    ED2->clear();
    PP1->setFocus();
    // A preview waits for the user: no busy cursor of the action that made it stays over it.
    WaitCursor::clearAll();
    ZeigeSeite();
}

int TPrnPrevDlg::ShowPreview(std::function<void(int von, int bis)> nachDemDruck)
{
    // Stored before the window appears, since SB1Click may need it while exec() is still running.
    m_nachDemDruck = std::move(nachDemDruck);
    if (MsgBox::isScripted()) {
        FormActivate();
        // The caption recorded here is the one FormActivate has just set from Titel, so the
        // activation has to come first.
        MsgBox::record({MsgBox::Kind::Custom, windowTitle(), 0, "preview"});
        return MsgBox::takeAnswer(MsgBox::Ok);
    }
    return exec();
}

void TPrnPrevDlg::ZeigeSeite()
{
    // A current page below 1 means there is no page to show, and the label is emptied instead of
    // reading "Seite 0 / 0".
    if (PP1->currentPage() >= 1)
        LSeite->setText(QString::asprintf("Seite %d / %d", PP1->currentPage(), PP1->totalPages()));
    else
        LSeite->clear();
}

void TPrnPrevDlg::SBZurueckClick()
{
    // On the first page the button changes nothing; SBVorClick stops at the last page in the same
    // way.
    if (PP1->currentPage() > 1) PP1->setCurrentPage(PP1->currentPage() - 1);
    ZeigeSeite();
}

void TPrnPrevDlg::SBVorClick()
{
    if (PP1->currentPage() < PP1->totalPages()) PP1->setCurrentPage(PP1->currentPage() + 1);
    ZeigeSeite();
}

void TPrnPrevDlg::EdKeyUp()
{
    // Typing in either edit leaves "print all"; emptying both returns to it.
    RB1->setChecked(Ed1->text().isEmpty() && ED2->text().isEmpty());
}

TPrnPrevDlg::Range TPrnPrevDlg::SeitenBereich() const
{
    // RB1 wins over the edits. Otherwise each empty edit stands for its end of the document: with
    // 10 pages, "3" and an empty ED2 give {3, 10}. The numbers are neither clamped nor swapped
    // here.
    if (RB1->isChecked()) return {1, PP1->totalPages()};
    return {pageNumber(Ed1, 1), pageNumber(ED2, PP1->totalPages())};
}

void TPrnPrevDlg::SB1Click()
{
    // With no pages, or while PP1 is busy, nothing is sent and the window just closes.
    if (PP1->totalPages() > 0 && !PP1->busy()) {
        WaitCursor busy;
        const Range r = SeitenBereich();
        // The result is negative when the printer could not be started, otherwise the number of
        // pages sent; 0 brings neither a message nor the callback.
        const int sent = PP1->print(PrinterSystem::printer(), r.from, r.to);
        // Released early so that the busy cursor does not lie over the error message or anything
        // the callback opens.
        busy.release();
        if (sent < 0) MsgBox::error("Der Drucker konnte nicht gestartet werden. Es wurde nichts gedruckt.", this);
        // Before done(): the caller may still look at the pages that went out.
        else if (sent > 0 && m_nachDemDruck) {
            // The callback gets real page numbers, although the typed start may lie below 1. From
            // 0 to 3 with 3 pages sent gives von = 1 and bis = 1 + 3 - 1 = 3.
            const int von = std::max(1, r.from);
            m_nachDemDruck(von, von + sent - 1);
        }
    }
    done(QDialog::Accepted);
}

void TPrnPrevDlg::SB2Click()
{
    if (PP1->totalPages() > 0 && !PP1->busy()) {
        QString name = MsgBox::getSaveFileNameUnconfirmed(this, "Als PDF speichern", AktDokuDir,
                                               "PDF-Dateien (*.pdf);;Alle Dateien (*.*)");
        // The ending is added before the existence check, so the question concerns the file that
        // will be written: "Liste" becomes "Liste.pdf", while "Liste.txt" keeps its own ending.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".pdf";
        // An empty name means "do not save" from here on. Cancelling the file dialog and refusing
        // to replace a file both lead to it, and the steps below are skipped.
        if (!name.isEmpty() && QFileInfo::exists(name)
            && !MsgBox::confirm(QString("Die Datei \"%1\" existiert bereits.\nSoll sie ersetzt werden?").arg(name), this))
            name.clear();
        if (!name.isEmpty() && !PP1->saveAsPdf(name))
            MsgBox::error(QString("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(name), this);
    }
    done(QDialog::Accepted);
}

void TPrnPrevDlg::SB10Click() { PP1->setZoomMode(PrintPreview::ZoomMode::WholePage); }
void TPrnPrevDlg::SB11Click() { PP1->setZoomMode(PrintPreview::ZoomMode::PageHeight); }
void TPrnPrevDlg::SB12Click() { PP1->setZoomMode(PrintPreview::ZoomMode::PageWidth); }
void TPrnPrevDlg::SB13Click() { PP1->zoomIn(); }
void TPrnPrevDlg::SB14Click() { PP1->zoomOut(); }

// The common exit of the window: the slots call it directly, and closing or Escape arrives here
// through reject().
void TPrnPrevDlg::done(int r)
{
    // Every preview starts empty: no pages stay behind, nor what its printing was to set off.
    PP1->clear();
    // Dropping the function also frees what the caller captured in it, and keeps it from firing
    // for a later document.
    m_nachDemDruck = nullptr;
    QDialog::done(r);
}
