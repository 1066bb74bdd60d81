/*
 * Edits one invoice: its head fields on top, its positions as one tab each below, and an optional
 * preview beside them. Head fields are written one by one through SchreibeKopf against the last
 * known values in m_kopf. Edits of a position stay in m_ds and m_bind until PositionSichern stores
 * them, which inserting, sorting, importing and printing do first. m_aktKey, the REC_ID of the
 * active tab, ties tab, record and preview together. While m_laden or m_wechsel is set, the
 * program is filling the widgets and the change handlers hold back.
 */
#include "accounting/invoices/RecShoDialog.h"
#include "platform/DateEdit.h"
#include "accounting/invoices/BebAusDialog.h"
#include "accounting/invoices/BebIstDialog.h"
#include "accounting/invoices/InvoicePreview.h"
#include "accounting/invoices/RecImpDialog.h"
#include "accounting/invoices/RecShoStore.h"
#include "accounting/invoices/ZapAusDialog.h"
#include "accounting/invoices/ZapKorDialog.h"
#include "core/app/MainForm.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kHell(0xFF, 0xFB, 0xF0);   // $F0FBFF
const QColor kGrau(0x80, 0x80, 0x80);
// The index is the position type as stored in REC_POSTYP and passed to PositionEinfuegen, so entry
// 0 is unused.
const char* const kTypText[] = {"", "Titel Position einfügen", "Textposition einfügen", "Verrechnungsposition einfügen",
                                "Nebenkostenposition einfügen", "Bisherige Verrechnung einfügen"};

QString positionWeg()
{
    return QStringLiteral("Die Position wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
}
QString eintragWeg()
{
    return QStringLiteral("Der Zahlungsplaneintrag wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
}

// Null counts as zero in both helpers, which spares the callers a check. Where an empty field must
// be told from a stored 0, as for the defaults in FormActivate, isNull is asked instead.
Decimal dez(const zdb::Value& v, int scale = 2) { return v.isNull() ? Decimal(0, scale) : v.toDecimal(scale); }
int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

void hell(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kHell);
    w->setPalette(p);
}
void labelFarbe(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}

TRecShoDlg::TRecShoDlg(QWidget* owner, bool nurLesen) : QDialog(owner), m_nurLesen(nurLesen)
{
    setObjectName("RecShoDlg");
    ZapId = AktZapId;
    Aufbauen();
    TFmBldDlg::InitFormFonts(this);
    // An unregistered factory is an empty std::function and tests as false, and a registered one
    // may still return null. Each later use of RecVisFrm1 therefore checks the pointer first.
    if (InvoiceServices::Preview()) {
        RecVisFrm1 = InvoiceServices::Preview()(Splitter1);
        if (RecVisFrm1) {
            RecVisFrm1->setObjectName("RecVisFrm1");
            Splitter1->addWidget(RecVisFrm1);
            RecVisFrm1->InitFrame();
        }
    }
    EdBetrag->setToolTip(MFormat.currencySymbol());
    for (QWidget* w : {static_cast<QWidget*>(EdBetrag), static_cast<QWidget*>(EdVorlage), static_cast<QWidget*>(CBTyp),
                       static_cast<QWidget*>(CBRechTyp)})
        hell(w);

    RecShoStore store(DM1->IB1);
    for (const auto& [id, text] : store.Typen()) CBTyp->addItem(ILZeltoKlein(id), text, id);

    m_ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQRec");
    store.RichteEin(*m_ds, AktZapId);
    m_ds->open();
    m_bind = std::make_unique<RecordBinding>(this);
    m_bind->setDataSet(m_ds.get());
    m_bind->bindKeyCombo(CBTyp, "REC_POSTYP");
    m_bind->bindInteger(EdPos, "REC_POS");
    m_bind->bindMemo(MemText, "REC_TEXT");
    // The digits given here are the same as those BetragRechnen uses to parse quantity and price.
    // Changed in one place alone, the amount would be computed from other limits than those of the
    // stored fields.
    m_bind->bindDecimal(EdAnzahl, "REC_ANZAHL", 2, 13);
    m_bind->bindTextCombo(CBEinheit, "REC_EINHEIT");
    m_bind->bindDecimal(EdPreis, "REC_EPREIS", 2, 12);
    m_bind->bindDecimal(EdBetrag, "REC_BETRAG", 2, 12);
    m_bind->setSaver([](zdb::DataSet& ds) { return DM1->Save(ds, positionWeg()); });
    // A new type changes which editors apply, so ZeigePosition works that out again. The values
    // ZeigePosition sets itself come while m_wechsel is true and do not lead back in here.
    connect(m_bind.get(), &RecordBinding::fieldEdited, this, [this](const QString& spalte) {
        if (m_wechsel) return;
        if (spalte == "REC_POSTYP") {
            // The tab's picture follows the type; the factor stays as it was made.
            if (TabPos->currentIndex() >= 0) TabPos->setTabIcon(TabPos->currentIndex(), ILZeltoKlein(zahl(m_bind->value(spalte))));
            ZeigePosition();
        }
    });

    // A new invoice starts with its title line.
    if (m_ds->isEmpty() && !m_nurLesen && ZapId > 0 && store.LeseKopf(ZapId).gefunden) {
        // This happens just for a writable invoice whose entry is still in the database, so that
        // no position is made for a deleted entry. The title has number 0, and PositionEinfuegen
        // counts on from the highest number, so the next position gets 1.
        m_ds->append();
        m_ds->setField("REC_POSTYP", 1);
        m_ds->setField("REC_POS", 0);
        m_ds->setField("REC_REI", 1);
        m_ds->setField("REC_FAKTOR", Decimal::fromInt(1, 4));
        m_ds->post();
        DM1->Save(*m_ds, positionWeg());
    }
    // Starts on the first row. The key 0 stands for no position, and ZeigePosition then leaves
    // without showing anything.
    TabsAufbauen(m_ds->isEmpty() ? 0 : zahl(m_ds->value(0, "REC_ID")));
    AktHilfeNr = 46;
}

// The title field loses its focus while the window's widgets are taken down: nothing of the window
// may run by then (closing has written the title).
TRecShoDlg::~TRecShoDlg()
{
    if (EdTitel) EdTitel->disconnect(this);
}

void TRecShoDlg::Aufbauen()
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1200, 820);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    AufbauenLeisten(top);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    top->addWidget(Splitter1, 1);
    auto* links = new QWidget(Splitter1);
    links->setObjectName("PnlLinks");
    Splitter1->addWidget(links);
    auto* ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);

    AufbauenKopf(links, ll);
    AufbauenPositionen(links, ll);
    Verbinden();
}

// The menu bar and the tool bar.
void TRecShoDlg::AufbauenLeisten(QVBoxLayout* top)
{
    auto* mb = new QMenuBar(this);
    QMenu* datei = mb->addMenu("&Datei");
    MnuPosSichern = datei->addAction("Position sichern");
    MnuBeenden = datei->addAction("Beenden");
    QMenu* bearbeiten = mb->addMenu("&Bearbeiten");
    // The loop variable is captured by value, so each action keeps its own type. The menu of the
    // tabs is built the same way, and Freigaben switches both arrays together.
    for (int t = 1; t <= 5; ++t) {
        MnuEinfuegen[t] = bearbeiten->addAction(kTypText[t]);
        MnuEinfuegen[t]->setObjectName(QString("MnuEinfuegen%1").arg(t));
        connect(MnuEinfuegen[t], &QAction::triggered, this, [this, t] { PositionEinfuegen(t); });
    }
    bearbeiten->addSeparator();
    MnuPosLoeschen = bearbeiten->addAction("Position löschen");
    QMenu* extras = mb->addMenu("Extras");
    MnuImport = extras->addAction("Positionen importieren");
    MnuAutosichern = extras->addAction("Autosichern");
    MnuAutosichern->setCheckable(true);
    QMenu* drucken = mb->addMenu("Drucken");
    MnuDrucken = drucken->addAction("Rechnung drucken");
    top->setMenuBar(mb);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBSichern = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Daten sichern");
    TBLoeschen = ToolBar1->addAction(style()->standardIcon(QStyle::SP_TrashIcon), "Daten löschen");
    TBTextImport = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), "Textbeschrieb einfügen");
    TBIstdatum = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Istdatum korrigieren");
    TBAuswahl = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogYesButton), "Positionsauswahl aktivieren");
    TBAuswahl->setCheckable(true);
    TBDrucken = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), "Daten drucken");
    TBHilfe = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema");
    for (auto [a, n] : {std::pair{TBSichern, "TBSichern"}, {TBLoeschen, "TBLoeschen"}, {TBTextImport, "TBTextImport"},
                        {TBIstdatum, "TBIstdatum"}, {TBAuswahl, "TBAuswahl"}, {TBDrucken, "TBDrucken"}, {TBHilfe, "TBHilfe"},
                        {MnuPosSichern, "MnuPosSichern"}, {MnuBeenden, "MnuBeenden"}, {MnuPosLoeschen, "MnuPosLoeschen"},
                        {MnuImport, "MnuImport"}, {MnuAutosichern, "MnuAutosichern"}, {MnuDrucken, "MnuDrucken"}})
        a->setObjectName(n);
    top->addWidget(ToolBar1);

}

// The invoice's head: template, type and flags, title and billed period.
void TRecShoDlg::AufbauenKopf(QWidget* links, QVBoxLayout* ll)
{
    // Group 1: template, type, flags.
    auto* g1 = new QGroupBox(links);
    auto* gl1 = new QGridLayout(g1);
    EdVorlage = new QLineEdit(g1);
    EdVorlage->setObjectName("EdVorlage");
    EdVorlage->setReadOnly(true);
    EdVorlage->setContextMenuPolicy(Qt::CustomContextMenu);
    BtnVorlage = new QPushButton("...", g1);
    BtnVorlage->setObjectName("BtnVorlage");
    BtnVorlage->setToolTip("Rechnungsvorlage auswählen");
    PMVorlage = new QMenu(this);
    MnuVorlageEntfernen = PMVorlage->addAction("Vorlage entfernen");
    MnuVorlageEntfernen->setObjectName("MnuVorlageEntfernen");
    CBRechTyp = new QComboBox(g1);
    CBRechTyp->setObjectName("CBRechTyp");
    CBRechTyp->addItems({"Abrechnung einzelner Positionen", "Abrechnung nach Arbeitsfortschritt"});
    // For display: FormActivate sets the entry from ZapTyp, and a choice made here would not be
    // written anywhere.
    CBRechTyp->setEnabled(false);
    CBRahmen = new QCheckBox("Rahmenanzeige: ", g1);
    CBRahmen->setObjectName("CBRahmen");
    CBRahmen->setLayoutDirection(Qt::RightToLeft);
    CBPosAnz = new QCheckBox("Positionsanzeige:", g1);
    CBPosAnz->setObjectName("CBPosAnz");
    CBPosAnz->setLayoutDirection(Qt::RightToLeft);
    gl1->addWidget(new QLabel("Rechnungsvorlage:", g1), 0, 0);
    gl1->addWidget(EdVorlage, 0, 1, 1, 2);
    gl1->addWidget(BtnVorlage, 0, 3);
    gl1->addWidget(new QLabel("Rechnungstyp:", g1), 1, 0);
    gl1->addWidget(CBRechTyp, 1, 1, 1, 3);
    gl1->addWidget(CBRahmen, 2, 0, 1, 2, Qt::AlignLeft);
    gl1->addWidget(CBPosAnz, 2, 2, 1, 2, Qt::AlignLeft);
    gl1->setColumnStretch(1, 1);
    ll->addWidget(g1);

    // Group 2: title and billed period.
    auto* g2 = new QGroupBox(links);
    auto* gl2 = new QGridLayout(g2);
    EdTitel = new QLineEdit(g2);
    EdTitel->setObjectName("EdTitel");
    EdTitel->setMaxLength(60);
    auto datumFeld = [g2](const char* name) {
        auto* d = new DateEdit(g2);
        d->setObjectName(name);
        return d;
    };
    DTPVon = datumFeld("DTPVon");
    DTPBis = datumFeld("DTPBis");
    LblMontag = new QLabel("Datum muss ein Montag  sein!", g2);
    LblMontag->setObjectName("LblMontag");
    LblSonntag = new QLabel("Datum muss ein Sonntag  sein!", g2);
    LblSonntag->setObjectName("LblSonntag");
    for (QLabel* l : {LblMontag, LblSonntag}) labelFarbe(l, QColor(255, 0, 0));
    gl2->addWidget(new QLabel("Rechnungstitel:", g2), 0, 0);
    gl2->addWidget(EdTitel, 0, 1, 1, 3);
    gl2->addWidget(new QLabel("Verrechnung von:", g2), 1, 0);
    gl2->addWidget(DTPVon, 1, 1);
    gl2->addWidget(LblMontag, 1, 2, 1, 2);
    gl2->addWidget(new QLabel("bis:", g2), 2, 0);
    gl2->addWidget(DTPBis, 2, 1);
    gl2->addWidget(LblSonntag, 2, 2, 1, 2);
    gl2->setColumnStretch(3, 1);
    ll->addWidget(g2);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);

}

// The positions: one tab each, the position's editors below, and the tabs' pop-up menu.
void TRecShoDlg::AufbauenPositionen(QWidget* links, QVBoxLayout* ll)
{
    // Group 3: one tab per position and the position's editors below it.
    auto* g3 = new QGroupBox(links);
    auto* gl3 = new QVBoxLayout(g3);
    TabPos = new QTabBar(g3);
    TabPos->setObjectName("TabPos");
    TabPos->setExpanding(false);
    TabPos->setUsesScrollButtons(true);
    TabPos->setContextMenuPolicy(Qt::CustomContextMenu);
    gl3->addWidget(TabPos);
    auto* pg = new QGridLayout;
    CBTyp = new QComboBox(g3);
    CBTyp->setObjectName("CBTyp");
    EdPos = new QLineEdit(g3);
    EdPos->setObjectName("EdPos");
    MemText = new QPlainTextEdit(g3);
    MemText->setObjectName("MemText");
    EdAnzahl = new QLineEdit(g3);
    EdAnzahl->setObjectName("EdAnzahl");
    CBEinheit = new QComboBox(g3);
    CBEinheit->setObjectName("CBEinheit");
    CBEinheit->setEditable(true);
    CBEinheit->addItems({"Stk.", "Std.", "%"});
    EdPreis = new QLineEdit(g3);
    EdPreis->setObjectName("EdPreis");
    EdBetrag = new QLineEdit(g3);
    EdBetrag->setObjectName("EdBetrag");
    // The amount is computed, not typed. BetragRechnen, ZeigePosition and PositionEinfuegen write
    // REC_BETRAG, and the field shows it.
    EdBetrag->setReadOnly(true);
    EdBetrag->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {EdAnzahl, EdPreis, EdBetrag}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblAnzahl = new QLabel("Menge:", g3);
    LblProzent = new QLabel("%", g3);
    LblEinheit = new QLabel("Einheit:", g3);
    LblPreis = new QLabel("Einh.Preis:", g3);
    LblBetrag = new QLabel("Betrag:", g3);
    LblAnzahl->setObjectName("LblAnzahl");
    LblProzent->setObjectName("LblProzent");
    LblPreis->setObjectName("LblPreis");
    auto* waehrung = new QLabel(MFormat.currencySymbol(), g3);
    pg->addWidget(new QLabel("Positionstyp:", g3), 0, 0);
    pg->addWidget(CBTyp, 0, 1, 1, 2);
    pg->addWidget(new QLabel("Positions-Nr.:", g3), 1, 0);
    pg->addWidget(EdPos, 1, 1);
    pg->addWidget(new QLabel("Beschrieb:", g3), 2, 0, Qt::AlignTop);
    pg->addWidget(MemText, 2, 1, 1, 3);
    pg->addWidget(LblAnzahl, 3, 0);
    pg->addWidget(EdAnzahl, 3, 1);
    pg->addWidget(LblProzent, 3, 2);
    pg->addWidget(LblEinheit, 4, 0);
    pg->addWidget(CBEinheit, 4, 1);
    pg->addWidget(LblPreis, 5, 0);
    pg->addWidget(EdPreis, 5, 1);
    pg->addWidget(LblBetrag, 6, 0);
    pg->addWidget(EdBetrag, 6, 1);
    pg->addWidget(waehrung, 6, 2);
    pg->setColumnStretch(3, 1);
    pg->setRowStretch(2, 1);
    gl3->addLayout(pg, 1);
    ll->addWidget(g3, 1);

    PMTabs = new QMenu(this);
    PMTabs->setObjectName("PMTabs");
    for (int t = 1; t <= 5; ++t) {
        PmEinfuegen[t] = PMTabs->addAction(t == 5 ? "Bestehende Verrechnug einfügen" : kTypText[t]);
        connect(PmEinfuegen[t], &QAction::triggered, this, [this, t] { PositionEinfuegen(t); });
    }
    PMTabs->addSeparator();
    PmReihenfolge = PMTabs->addAction("Positionsreihenfolge ändern");
    PmReihenfolge->setEnabled(false);
    PmAufsteigend = PMTabs->addAction("Positionen aufsteigend sortieren");
    PmAbsteigend = PMTabs->addAction("Positionen absteigend sortieren");
    PMTabs->addSeparator();
    PmLoeschen = PMTabs->addAction("Position löschen");

}

// Runs last in Aufbauen because it needs the finished widgets. m_ds and m_bind do not exist yet at
// this point but are used by many of these handlers, so nothing between here and their creation in
// the constructor may set one off.
void TRecShoDlg::Verbinden()
{
    connect(TBSichern, &QAction::triggered, this, &TRecShoDlg::DatenSichernClick);
    connect(MnuPosSichern, &QAction::triggered, this, &TRecShoDlg::DatenSichernClick);
    connect(MnuBeenden, &QAction::triggered, this, &QDialog::accept);
    for (QAction* a : {TBLoeschen, MnuPosLoeschen, PmLoeschen})
        connect(a, &QAction::triggered, this, &TRecShoDlg::PositionLoeschenClick);
    connect(PmAufsteigend, &QAction::triggered, this, [this] { SortierenClick(true); });
    connect(PmAbsteigend, &QAction::triggered, this, [this] { SortierenClick(false); });
    connect(TBIstdatum, &QAction::triggered, this, &TRecShoDlg::IstdatumClick);
    connect(TBDrucken, &QAction::triggered, this, &TRecShoDlg::DruckenClick);
    connect(MnuDrucken, &QAction::triggered, this, &TRecShoDlg::DruckenClick);
    connect(MnuAutosichern, &QAction::toggled, this, [](bool an) { AutoSichern = an; });
    connect(TBHilfe, &QAction::triggered, this, [] {
        AktHilfeNr = 46;
        if (MainForm) MainForm->HilfethemenClick();
    });
    connect(BtnVorlage, &QPushButton::clicked, this, &TRecShoDlg::VorlageWaehlenClick);
    connect(MnuVorlageEntfernen, &QAction::triggered, this, &TRecShoDlg::VorlageEntfernenClick);
    connect(EdVorlage, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        MnuVorlageEntfernen->setEnabled(!m_nurLesen && !EdVorlage->text().isEmpty());
        PMVorlage->exec(EdVorlage->mapToGlobal(p));
    });
    connect(TabPos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PMTabs->exec(TabPos->mapToGlobal(p)); });
    // The tab bar has already switched when this is called, while m_aktKey still names the
    // position being edited. That position is stored first, and if this fails the tab is set back
    // to m_aktKey with signals blocked, so that the handler does not start again.
    connect(TabPos, &QTabBar::currentChanged, this, [this](int i) {
        if (m_wechsel || i < 0) return;
        const int neu = TabPos->tabData(i).toInt();
        if (neu == m_aktKey) return;
        if (!PositionSichern(true, false)) {
            // Not stored: the tab of the edited position stays active.
            const QSignalBlocker b(TabPos);
            for (int k = 0; k < TabPos->count(); ++k)
                if (TabPos->tabData(k).toInt() == m_aktKey) TabPos->setCurrentIndex(k);
            return;
        }
        WaehlePosition(neu);
    });
    connect(EdTitel, &QLineEdit::textChanged, this, [this] {
        if (m_laden || m_nurLesen) return;
        m_titelOffen = true;
        Timer1->start(Clock::interval(800));
    });
    // The title is written 800 ms after the last key; leaving the field, "Daten sichern" and
    // closing write what that could not (the database was away then).
    connect(Timer1, &QTimer::timeout, this, [this] {
        // No user action came before this save: a connection that went meanwhile is found and
        // attached again first.
        ZeltoApplication::checkConnection();
        TitelSichern();
    });
    connect(EdTitel, &QLineEdit::editingFinished, this, [this] {
        if (m_titelOffen && !m_schliesst) TitelSichern();
    });
    connect(DTPVon, &DateEdit::dateChanged, this, [this] { PeriodeGeaendert(true); });
    connect(DTPBis, &DateEdit::dateChanged, this, [this] { PeriodeGeaendert(false); });
    // clicked comes from the user but not from setChecked, so showing the stored flags in
    // FormActivate writes nothing.
    connect(CBRahmen, &QCheckBox::clicked, this, [this](bool an) { FlagGeaendert("ZAP_ANZRAHMEN", an); });
    connect(CBPosAnz, &QCheckBox::clicked, this, [this](bool an) { FlagGeaendert("ZAP_ANZPOS", an); });
    // Every key typed into quantity or price gives the amount at once.
    connect(EdAnzahl, &QLineEdit::textEdited, this, &TRecShoDlg::BetragRechnen);
    // textEdited, unlike textChanged, is not sent when the program sets the text. Loading a
    // position therefore does not recalculate its amount or mark it as changed.
    connect(EdPreis, &QLineEdit::textEdited, this, &TRecShoDlg::BetragRechnen);
    connect(TBTextImport, &QAction::triggered, this, &TRecShoDlg::TextImportClick);
    connect(MnuImport, &QAction::triggered, this, &TRecShoDlg::TextImportClick);
}

// ---------------------------------------------------------------- activation

void TRecShoDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs each time the window is shown. It reads the head, fills empty fields with defaults, shows
// everything and then rebuilds tabs and preview. m_laden is set throughout, because setting title
// and dates here would otherwise be taken for user input and be written back.
void TRecShoDlg::FormActivate()
{
    m_laden = true;
    setWindowIcon(ILZeltoKlein(AktMenNr));
    {
        const QSignalBlocker b(MnuAutosichern);
        MnuAutosichern->setChecked(AutoSichern);
    }
    // The preview gets a fixed 700 pixels and the editors the rest: a width of 1200 gives 500 and
    // 700. Without a preview the splitter has one part and nothing is divided.
    if (width() > 800 && Splitter1->count() > 1) Splitter1->setSizes({width() - 700, 700});
    setWindowTitle("Rechnung Nummer " + RecNr + " bearbeiten" + (m_nurLesen ? " (RO)" : ""));
    RecShoStore store(DM1->IB1);
    const RecShoStore::Kopf k = store.LeseKopf(ZapId);
    if (k.gefunden) {
        // Has to come before the first SchreibeKopf below, which takes the old value of a column
        // from m_kopf.
        m_kopf = k.werte;
        ZapTyp = zahl(k["ZAP_TYP"]);
        // The choice exists for ZapTyp 0. With ZapTyp 1 PositionEinfuegen takes billing positions
        // from the project whatever this button says.
        TBAuswahl->setEnabled(ZapTyp == 0 && !m_nurLesen);
        TBAuswahl->setChecked(ZapTyp == 0 && store.AbrechnungsArt(ProId) == 5);
        // A first opening fills what is empty, each value written at once.
        const bool schreiben = !m_nurLesen;
        // The setting is copied into the invoice while its field is null. A later change of the
        // setting therefore leaves an invoice that has already been opened for editing as it is.
        if (schreiben && k["ZAP_MWSTSATZ"].isNull() && Settings::rowExists(24) && !Settings::isEmpty(24))
            SchreibeKopf("ZAP_MWSTSATZ", Settings::toDecimal(24, Decimal(0, 2)).rescaled(2));
        if (schreiben && k["ZAP_VORLAGE"].isNull() && Settings::rowExists(55))
            SchreibeKopf("ZAP_VORLAGE", Settings::text(55));
        // Shown from m_kopf, not from k: a default just stored by SchreibeKopf stands in m_kopf,
        // while k still holds the null read at the beginning. The dates and flags below follow the
        // same rule.
        EdVorlage->setText(m_kopf.value("ZAP_VORLAGE").toString());
        if (schreiben && k["ZAP_AVERDATUM"].isNull())
            SchreibeKopf("ZAP_AVERDATUM", store.PeriodenStart(ProId, ZapId, ZapTyp));
        if (schreiben && k["ZAP_LVERDATUM"].isNull())
            SchreibeKopf("ZAP_LVERDATUM", RecShoStore::PeriodenEnde(QDate::currentDate()));
        DTPVon->setDate(m_kopf.value("ZAP_AVERDATUM").toDate());
        DTPBis->setDate(m_kopf.value("ZAP_LVERDATUM").toDate());
        if (!k["ZAP_RECBEZEICHNUNG"].isNull()) {
            EdTitel->setText(k["ZAP_RECBEZEICHNUNG"].toString());
        } else {
            EdTitel->setText("Rechnung Nr. " + k["ZAP_RECHNR"].toString());
            if (schreiben) {
                // The handler of textChanged returns while m_laden is set, so the proposed title
                // is marked as not stored and the timer is started here by hand. A read-only
                // window shows the proposal without writing it.
                m_titelOffen = true;
                Timer1->start(Clock::interval(800));
            }
        }
        for (auto [spalte, cb] : {std::pair{QStringLiteral("ZAP_ANZRAHMEN"), CBRahmen}, {QStringLiteral("ZAP_ANZPOS"), CBPosAnz}}) {
            if (schreiben && k[spalte].isNull()) SchreibeKopf(spalte, 1);
            // Null is shown as checked in a read-only window, matching the 1 that a writable
            // window stores for it. A stored 0 is shown unchecked in both.
            cb->setChecked(zahl(m_kopf.value(spalte)) == 1 || (m_kopf.value(spalte).isNull() && !schreiben));
        }
        if (schreiben && k["ZAP_TYP"].isNull()) SchreibeKopf("ZAP_TYP", 0);
        CBRechTyp->setCurrentIndex(ZapTyp == 1 ? 1 : 0);
    }
    if (RecVisFrm1) RecVisFrm1->RechVorlage = EdVorlage->text();
    // Passing m_aktKey keeps the active position when the window is shown again. The constructor
    // has set it for the first time.
    TabsAufbauen(m_aktKey);
    Neuzeichnen();
    ZeigePosition();
    m_laden = false;
    Hinweise();
    if (m_nurLesen) {
        // The binding covers the editors of the position. Title, dates, flags and template button
        // are not bound to it and are disabled one by one.
        m_bind->setReadOnly(true);
        for (QWidget* w : {static_cast<QWidget*>(EdTitel), static_cast<QWidget*>(DTPVon), static_cast<QWidget*>(DTPBis),
                           static_cast<QWidget*>(CBRahmen), static_cast<QWidget*>(CBPosAnz), static_cast<QWidget*>(BtnVorlage)})
            w->setEnabled(false);
    }
    Freigaben();
}

// Writes one column of the head and gives the store the last known value together with the new
// one. Only a result of Saved puts the new value into m_kopf and returns true. Suppose m_kopf
// holds A and another workstation has written B: the attempt to write C returns false and leaves B
// in m_kopf, and the next attempt starts from B. Callers that show the value or pass it on should
// do so after true.
bool TRecShoDlg::SchreibeKopf(const QString& spalte, const zdb::Value& neu)
{
    if (m_nurLesen) return false;
    RecShoStore store(DM1->IB1);
    const zdb::Value alt = m_kopf.value(spalte);
    const TDM1::SaveResult e = DM1->RunSave([&] { store.SchreibeKopf(ZapId, spalte, alt, neu); }, eintragWeg());
    if (e == TDM1::SaveResult::Saved) {
        m_kopf.insert(spalte, neu);
        return true;
    }
    // Changed by another workstation: what it wrote becomes the old value, so that the next
    // change here writes knowingly.
    const RecShoStore::Kopf k = store.LeseKopf(ZapId);
    if (k.gefunden) m_kopf.insert(spalte, k[spalte]);
    return false;
}

// dayOfWeek counts from 1 for Monday to 7 for Sunday and gives 0 for an invalid date, so an
// emptied field shows its warning too. The labels inform the user and block nothing.
void TRecShoDlg::Hinweise()
{
    const bool montag = DTPVon->date().dayOfWeek() == 1;
    const bool sonntag = DTPBis->date().dayOfWeek() == 7;
    LblMontag->setVisible(!montag);
    LblSonntag->setVisible(!sonntag);
    DTPBis->setStyleSheet(sonntag ? QString() : QStringLiteral("QLineEdit { color: #ff0000; }"));
}

// Depends on m_keys, on the binding having a record and on the read-only flag, so it has to run
// again after any of them changed. Deleting needs at least two positions, which keeps an invoice
// from losing its last one. Printing needs a registered dialog and a position, but is also allowed
// in a read-only window.
void TRecShoDlg::Freigaben()
{
    const bool schreiben = !m_nurLesen;
    for (QAction* a : {TBLoeschen, MnuPosLoeschen, PmLoeschen}) a->setEnabled(schreiben && m_keys.size() > 1);
    const bool druck = bool(InvoiceServices::Print()) && !m_keys.isEmpty();
    for (QAction* a : {TBDrucken, MnuDrucken}) a->setEnabled(druck);
    for (QAction* a : {TBSichern, MnuPosSichern, PmAufsteigend, PmAbsteigend, TBIstdatum}) a->setEnabled(schreiben);
    for (QAction* a : {TBTextImport, MnuImport}) a->setEnabled(schreiben && m_bind->hasRecord());
    for (int t = 1; t <= 5; ++t) {
        MnuEinfuegen[t]->setEnabled(schreiben);
        PmEinfuegen[t]->setEnabled(schreiben);
    }
}

// ---------------------------------------------------------------- tabs and the current position

int TRecShoDlg::AktPosition() const { return m_aktKey; }

// Rebuilds tabs and m_keys in the row order of m_ds and sets m_aktKey. If the wanted key is gone,
// the first tab becomes active; without rows m_aktKey is 0. Signals are blocked because removing a
// tab changes the current one, and the handler would then store and switch positions in the middle
// of the rebuild. The record itself is not loaded here, so ZeigePosition or WaehlePosition has to
// follow.
void TRecShoDlg::TabsAufbauen(int aktiv)
{
    m_keys.clear();
    const QSignalBlocker b(TabPos);
    while (TabPos->count() > 0) TabPos->removeTab(TabPos->count() - 1);
    int index = 0;
    for (int r = 0; r < m_ds->rowCount(); ++r) {
        const int key = zahl(m_ds->value(r, "REC_ID"));
        m_keys << key;
        const int i = TabPos->addTab(ILZeltoKlein(zahl(m_ds->value(r, "REC_POSTYP"))),
                                     "Pos: " + m_ds->value(r, "REC_POS").toString());
        TabPos->setTabData(i, key);
        if (key == aktiv) index = i;
    }
    if (TabPos->count() > 0) TabPos->setCurrentIndex(index);
    m_aktKey = TabPos->count() > 0 ? TabPos->tabData(index).toInt() : 0;
}

// Makes a position current from the program. The blocked signals keep the tab handler out, which
// would first try to store the previous position; callers have dealt with that before.
void TRecShoDlg::WaehlePosition(int recId)
{
    {
        const QSignalBlocker b(TabPos);
        for (int i = 0; i < TabPos->count(); ++i)
            if (TabPos->tabData(i).toInt() == recId) TabPos->setCurrentIndex(i);
    }
    m_aktKey = recId;
    ZeigePosition();
}

void TRecShoDlg::Neuzeichnen()
{
    if (RecVisFrm1) RecVisFrm1->PrnRechnung(ZapId);
}

// Brings editors, labels and preview in line with m_aktKey. The record is loaded again unless it
// is already this position with unsaved edits, so calling this in the middle of editing loses
// nothing. Which editors are enabled follows from the type, from ZapTyp and from the read-only
// flag.
void TRecShoDlg::ZeigePosition()
{
    // Set while the editors are filled, so that fieldEdited and BetragRechnen ignore these
    // changes. It has to be cleared on each way out, otherwise tab changes and calculations would
    // stay switched off.
    m_wechsel = true;
    // locate also makes the row current in m_ds, which BetragRechnen relies on when it reads
    // REC_FAKTOR from there.
    const bool da = m_aktKey > 0 && m_ds->locate("REC_ID", m_aktKey);
    if (!da) {
        m_wechsel = false;
        return;
    }
    // The record shown is the one of the tab; its unsaved edits stay as they are.
    if (!m_bind->hasRecord() || m_bind->key().toInt() != m_aktKey || !m_bind->isModified()) m_bind->load();
    const int typ = zahl(m_bind->value("REC_POSTYP"));
    const bool fortschritt = ZapTyp == 1;
    // Types 1 and 2 carry text without an amount. From type 3 on, quantity, unit and price apply.
    const bool rechnen = typ >= 3 && !m_nurLesen;
    for (QWidget* w : {static_cast<QWidget*>(EdAnzahl), static_cast<QWidget*>(CBEinheit), static_cast<QWidget*>(EdPreis)})
        w->setEnabled(rechnen);
    EdBetrag->setEnabled(typ >= 3);
    for (QLabel* l : {LblAnzahl, LblEinheit, LblPreis, LblBetrag, LblProzent}) labelFarbe(l, typ >= 3 ? Qt::black : kGrau);
    LblAnzahl->setText(fortschritt ? "Erledigt:" : "Menge:");
    LblPreis->setText(fortschritt ? "Pos. Betrag:" : "Einh.Preis:");
    LblProzent->setVisible(fortschritt);
    // For type 4 the quantity is a percentage and the price is the sum it applies to, hence the
    // other labels and the fixed unit.
    if (typ == 4) {
        LblAnzahl->setText("Ansatz:");
        LblPreis->setText("Summ.Verr.:");
        LblProzent->setVisible(true);
        CBEinheit->setEnabled(false);
        if (!m_nurLesen) {
            // The incidental costs apply to what the billing positions sum up to now.
            RecShoStore store(DM1->IB1);
            const Decimal s = store.Summe(ZapId, 3);
            // Asks when the stored base differs from the present sum of the type 3 positions. With
            // a rate of 3.00 and a new sum of 5000.00, Betrag is called with 3.00, 5000.00 and the
            // factor 0.01 that turns percent into a share. The result is an unsaved change of the
            // position until PositionSichern runs. If the user declines, the old base stays and
            // the question comes again the next time the position is shown.
            if (s != dez(m_bind->value("REC_EPREIS")) && MsgBox::confirm(ProMeldungText(120), this)) {
                m_bind->setValue("REC_EPREIS", s);
                m_bind->setValue("REC_BETRAG", RecShoStore::Betrag(dez(m_bind->value("REC_ANZAHL")), s, Decimal::parse("0.01")));
            }
        }
    }
    // PositionEinfuegen puts the id of the earlier invoice into REC_TAG. Its amount was taken over
    // as it stood, so quantity, unit and price are locked.
    if (typ == 5 && zahl(m_bind->value("REC_TAG")) > 1)
        for (QWidget* w : {static_cast<QWidget*>(EdAnzahl), static_cast<QWidget*>(CBEinheit), static_cast<QWidget*>(EdPreis)})
            w->setEnabled(false);
    m_wechsel = false;
    if (RecVisFrm1) RecVisFrm1->ZeigePosition(m_aktKey);
}

// Reads the texts of the two fields directly, so each key counts at once. Empty or unreadable
// input counts as 0.00 and makes no message while the user is still typing.
void TRecShoDlg::BetragRechnen()
{
    if (m_wechsel || !m_bind->hasRecord()) return;
    const Decimal anzahl = ValueKind::parseAmount(EdAnzahl->text(), 2, 13).value_or(Decimal(0, 2));
    const Decimal preis = ValueKind::parseAmount(EdPreis->text(), 2, 12).value_or(Decimal(0, 2));
    const zdb::Value f = m_ds->field("REC_FAKTOR");
    // The factor was fixed when the position was made and is used even if the type has been
    // changed since. Just a row without a factor gets the one that belongs to its present type and
    // ZapTyp.
    const Decimal faktor = f.isNull() ? RecShoStore::FaktorBeiAnlage(zahl(m_bind->value("REC_POSTYP")), ZapTyp) : f.toDecimal(4);
    m_bind->setValue("REC_BETRAG", RecShoStore::Betrag(anzahl, preis, faktor));
}

// ---------------------------------------------------------------- storing

bool TRecShoDlg::PositionSichern(bool Fragen, bool Auffrischen)
{
    // True means that the caller may go on: nothing was changed, the change was stored, or the
    // user declined and the change was dropped. False means that the save failed, and the callers
    // that switch, insert, sort, import or print then stop. Fragen asks before storing unless
    // AutoSichern is on. Auffrischen updates tab and preview after a save and is left out where
    // the caller shows something else right away.
    bool ok = true;
    if (!m_nurLesen && m_bind->hasRecord() && m_bind->isModified()) {
        if (Fragen && !AutoSichern && !MsgBox::confirm(AlgMeldungText(10), this)) {
            m_bind->cancel();
        } else {
            // An emptied position number is stored as 0, not as null.
            if (m_bind->value("REC_POS").isNull()) m_bind->setValue("REC_POS", 0);
            ok = m_bind->save();
            if (!ok && !m_ds->locate("REC_ID", m_aktKey)) {
                // Deleted by another workstation (the message was shown): its tab goes.
                const int idx = m_keys.indexOf(m_aktKey);
                // The neighbour on the left takes over. With the keys 11, 12, 13 and 12 deleted,
                // idx is 1 and the remaining 11, 13 give 11. If 11 was deleted, idx - 1 is raised
                // to 0 and gives 12. If nothing remains, value returns 0 for no position.
                m_keys.removeAll(m_aktKey);
                TabsAufbauen(m_keys.value(std::max(0, idx - 1)));
                if (m_aktKey > 0 && m_ds->locate("REC_ID", m_aktKey)) m_bind->load();
                Neuzeichnen();
                ZeigePosition();
            }
            if (ok && Auffrischen) {
                // A save changes neither the keys nor their order: only the tab of the position
                // follows its number and type.
                const int i = TabPos->currentIndex();
                // Normally the active tab belongs to the stored position and changing its text and
                // picture is enough. If it does not, all tabs are rebuilt.
                if (i >= 0 && TabPos->tabData(i).toInt() == m_aktKey) {
                    TabPos->setTabText(i, "Pos: " + m_bind->value("REC_POS").toString());
                    TabPos->setTabIcon(i, ILZeltoKlein(zahl(m_bind->value("REC_POSTYP"))));
                } else {
                    TabsAufbauen(m_aktKey);
                }
                Neuzeichnen();
                WaehlePosition(m_aktKey);
            }
        }
    }
    Freigaben();
    return ok;
}

void TRecShoDlg::DatenSichernClick()
{
    // A pending edit reaches the fields before they are read.
    ToolBar1->setFocus();
    // Moving the focus may already have stored the title through editingFinished. m_titelOffen is
    // then false and no second write follows.
    if (m_titelOffen) TitelSichern();
    PositionSichern(false, true);
}

// Writes the title if it is marked as not stored. The timer is stopped first, so that a save from
// elsewhere is not followed by a second one. The mark is removed only if the write succeeded and
// the field still holds the text that was written; anything typed meanwhile stays marked. An empty
// title is stored as null, and FormActivate then proposes "Rechnung Nr." with the number at the
// next opening.
void TRecShoDlg::TitelSichern()
{
    Timer1->stop();
    if (m_laden || m_nurLesen || !m_titelOffen) return;
    const QString t = EdTitel->text();
    // A lost connection throws out of here with the title still marked as not stored.
    if (SchreibeKopf("ZAP_RECBEZEICHNUNG", t.isEmpty() ? zdb::Value() : zdb::Value(t)) && EdTitel->text() == t)
        m_titelOffen = false;
    Neuzeichnen();
}

void TRecShoDlg::PeriodeGeaendert(bool start)
{
    if (m_laden) return;
    Hinweise();
    if (m_nurLesen) return;
    DateEdit* feld = start ? DTPVon : DTPBis;
    const QString spalte = start ? "ZAP_AVERDATUM" : "ZAP_LVERDATUM";
    // The period has both ends: an emptied field shows the stored date again.
    if (!feld->date().isValid()) {
        // Setting the date back must not start this handler again. As the handler is kept out, the
        // warnings are brought up to date by hand afterwards.
        const QSignalBlocker b(feld);
        feld->setDate(m_kopf.value(spalte).toDate());
        Hinweise();
        return;
    }
    // Stored as chosen; a start that is no Monday or an end that is no Sunday is only warned of.
    SchreibeKopf(spalte, feld->date());
}

// The preview draws from stored data, so the flag is written before the redraw. ZeigePosition then
// marks the current position in the new drawing.
void TRecShoDlg::FlagGeaendert(const QString& spalte, bool an)
{
    if (m_laden || m_nurLesen) return;
    SchreibeKopf(spalte, an ? 1 : 0);
    Neuzeichnen();
    ZeigePosition();
}

// QDialog sends both accept and reject through here, so the menu and the window's close button
// store in the same way. The title comes first because it can still keep the window open. The
// position follows with its question.
void TRecShoDlg::done(int r)
{
    // The title typed just before closing, or while the database was away. Refused (X-3 was
    // shown): the editor stays open with it, and the next "Beenden" writes it knowingly.
    if (m_titelOffen && !m_nurLesen && !m_laden) {
        TitelSichern();
        if (m_titelOffen) return;
    }
    PositionSichern(true, false);
    // Hiding the window takes the focus from the title field, which sends editingFinished. The
    // flag keeps that from writing once more.
    m_schliesst = true;
    RecShoStore store(DM1->IB1);
    // Read after storing, so that the total includes the position just saved.
    SummBetrag = store.Summe(ZapId);
    QDialog::done(r);
}

// ---------------------------------------------------------------- commands

void TRecShoDlg::PositionEinfuegen(int typ)
{
    // Works in stages: store the current position, gather the values of the new one, then append,
    // save and show it. Until the append nothing in m_ds has changed, so each return before it
    // leaves the invoice as it was.
    if (m_nurLesen || typ < 1 || typ > 5) return;
    ToolBar1->setFocus();
    if (!PositionSichern(true, true)) return;
    RecShoStore store(DM1->IB1);
    const bool fortschritt = ZapTyp == 1;

    // What the new position is made of, before it exists: a picker that is cancelled or finds
    // nothing makes none.
    zdb::Value tag, text, anzahl, preis, betrag, einheit;
    // Goes into REC_FAKTOR of the new row, from where BetragRechnen takes it for later changes of
    // quantity or price.
    const Decimal faktor = RecShoStore::FaktorBeiAnlage(typ, ZapTyp);
    if (fortschritt) einheit = "%";
    const int aktTyp = m_bind->hasRecord() ? zahl(m_bind->value("REC_POSTYP")) : 0;
    // Offers to copy the current position if the new one has the same type. With position 4 of
    // type 3 active, inserting another type 3 asks about number 4. REC_TAG is not copied, so the
    // copy has no link to a project position. Without the copy the values stay null and the fields
    // are left unset.
    if (typ != 5 && typ == aktTyp && ZapTyp == 0 && !TBAuswahl->isChecked() && m_bind->hasRecord() &&
        MsgBox::confirm(ProMeldungText(90, m_bind->value("REC_POS").toString()), this)) {
        text = m_bind->value("REC_TEXT");
        betrag = m_bind->value("REC_BETRAG");
        preis = m_bind->value("REC_EPREIS");
        anzahl = m_bind->value("REC_ANZAHL");
        einheit = m_bind->value("REC_EINHEIT");
    }
    // Comes after the copying, so that type 4 has the percent sign in any case. ZeigePosition does
    // not let the user change it.
    if (typ == 4) einheit = "%";
    zdb::Value pos;
    if (typ == 3 && (fortschritt || (ZapTyp == 0 && TBAuswahl->isChecked()))) {
        // A billing position taken from the project: by work progress, or by the effort booked
        // in the billed period. A project position is billed once on an invoice.
        QSet<int> schon;
        // Collects the project positions already on this invoice. For type 3 REC_TAG holds the
        // PpoId of the picker, and a row without it was entered by hand or copied. The set goes
        // into the search for candidates.
        for (int r = 0; r < m_ds->rowCount(); ++r)
            if (zahl(m_ds->value(r, "REC_POSTYP")) == 3 && !m_ds->value(r, "REC_TAG").isNull())
                schon.insert(zahl(m_ds->value(r, "REC_TAG")));
        const QString proNr = QString::number(ProNr);
        DBPro->CheckProKosten(proNr);
        BebAusStore bs(DM1->IB1);
        const QList<int> kandidaten = fortschritt ? bs.FortschrittKandidaten(ProId, schon)
                                                  : bs.AufwandKandidaten(ProNr, ProId, DTPVon->date(), DTPBis->date(), schon);
        if (kandidaten.isEmpty()) {
            MsgBox::info("Es ist keine Abrechnungspositionen zur Verrechnung vorhanden!!!!", this);
            return;
        }
        if (fortschritt) {
            TBebAusDlg d(this);
            d.Kandidaten = kandidaten;
            // The dialog gets a pointer to the store on this stack frame, which is enough because
            // ExecModal returns before the frame ends.
            d.Store = &bs;
            d.ProNr = proNr;
            d.ProId = ProId;
            d.Datum = DTPBis->date();
            if (TMainForm::ExecModal(d) != QDialog::Accepted || d.PpoId <= 0) return;
            tag = d.PpoId;
            pos = d.PpoPos;
            // With work progress the percentage done is the quantity and BebMax the price, which
            // fits the labels "Erledigt:" and "Pos. Betrag:" in ZeigePosition.
            anzahl = Decimal::fromInt(d.BebProz, 2);
            preis = d.BebMax;
            text = d.Text;
        } else {
            TBebIstDlg d(this);
            d.Kandidaten = kandidaten;
            d.Store = &bs;
            d.ProNr = proNr;
            d.ProId = ProId;
            d.VonDatum = DTPVon->date();
            d.BisDatum = DTPBis->date();
            if (TMainForm::ExecModal(d) != QDialog::Accepted || d.PpoId <= 0) return;
            tag = d.PpoId;
            pos = d.PpoPos;
            anzahl = d.Anzahl;
            preis = d.EPreis;
            if (d.DlPos) einheit = "Std.";
            text = d.Text;
        }
        // Computed here because BetragRechnen reacts to typing in the fields and would not run for
        // values set by the program.
        betrag = RecShoStore::Betrag(anzahl.toDecimal(4), preis.toDecimal(2), faktor);
    }
    if (typ == 5) {
        anzahl = Decimal::fromInt(1, 2);
        const RecShoStore::Kopf k = store.LeseKopf(ZapId);
        // Earlier invoices are looked up against the ZAP_IDATUM of this one, or against today
        // while it has none.
        const QDate vor = k.gefunden && !k["ZAP_IDATUM"].isNull() ? k["ZAP_IDATUM"].toDate() : QDate::currentDate();
        // For type 5 REC_TAG holds the ZAP_ID of the invoice taken over. Those already listed here
        // go into the search, as with the project positions above.
        QSet<int> schon;
        for (int r = 0; r < m_ds->rowCount(); ++r)
            if (zahl(m_ds->value(r, "REC_POSTYP")) == 5 && !m_ds->value(r, "REC_TAG").isNull())
                schon.insert(zahl(m_ds->value(r, "REC_TAG")));
        const auto kandidaten = store.FruehereRechnungen(ProId, ZapId, vor, schon);
        if (kandidaten.empty()) {
            MsgBox::info("Es ist keine bestehende verfügbare Abrechnung vorhanden!!!!", this);
            return;
        }
        TZapAusDlg d(this);
        for (const auto& c : kandidaten) d.Kandidaten << c.zapId;
        if (TMainForm::ExecModal(d) != QDialog::Accepted || d.ZapId <= 0) return;
        const RecShoStore::Rechnung r = store.LeseRechnung(d.ZapId);
        // The chosen invoice is read again after the picker has closed, since it may have been
        // deleted in the meantime. A zapId of 0 means that it was not found.
        if (r.zapId == 0) {
            MsgBox::error(eintragWeg(), this);
            return;
        }
        tag = r.zapId;
        preis = r.betrag;
        text = "Abzug: Akontozahlung " + r.bezeichnung() + " vom " + ValueKind::dateText(r.datum);
        betrag = RecShoStore::Betrag(Decimal::fromInt(1, 2), r.betrag, faktor);
    }

    // The invoice deleted by another workstation while a picker was open: said as such.
    if (!store.LeseKopf(ZapId).gefunden) {
        MsgBox::error(eintragWeg(), this);
        return;
    }
    // A number brought along from the project is kept; otherwise the highest one plus 1 is used,
    // so 7 gives 8. REC_REI is counted on in any case. Both are read after the pickers have
    // closed, so that positions added while one was open are counted.
    if (pos.isNull()) pos = store.MaxPos(ZapId) + 1;
    const int rei = store.MaxRei(ZapId) + 1;
    m_ds->append();
    m_ds->setField("REC_POS", pos);
    m_ds->setField("REC_REI", rei);
    m_ds->setField("REC_POSTYP", typ);
    m_ds->setField("REC_FAKTOR", faktor);
    for (auto [spalte, v] : {std::pair{"REC_TAG", tag}, {"REC_TEXT", text}, {"REC_ANZAHL", anzahl}, {"REC_EPREIS", preis},
                             {"REC_BETRAG", betrag}, {"REC_EINHEIT", einheit}})
        if (!v.isNull()) m_ds->setField(spalte, v);
    // Taken while the appended row is the current one. Tabs and selection need the key afterwards
    // to show the new position.
    const int key = zahl(m_ds->field("REC_ID"));
    m_ds->post();
    if (!DM1->Save(*m_ds, positionWeg())) {
        // Removes the appended row again. Otherwise it would get a tab and could go along with the
        // next save. The position that was active before is shown again.
        m_ds->cancelUpdates();
        TabsAufbauen(m_aktKey);
        ZeigePosition();
        return;
    }
    TabsAufbauen(key);
    Neuzeichnen();
    m_bind->load();
    WaehlePosition(key);
    Freigaben();
    EdPos->setFocus();
}

void TRecShoDlg::TextImportClick()
{
    if (m_nurLesen) return;
    ToolBar1->setFocus();
    // With the earlier edits stored, the imported text is the one open change. Declining to store
    // it later drops just that text.
    if (!PositionSichern(true, true) || !m_bind->hasRecord()) return;
    TRecImpDlg d(this);
    // Must be set before the dialog is shown, because it selects the project and loads its
    // invoices at that moment.
    d.AktProId = ProId;
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    if (!MemText->toPlainText().isEmpty() && !MsgBox::confirm(ProMeldungText(121), this)) return;
    // Stays a change of the position until it is stored.
    m_bind->setValue("REC_TEXT", d.RecText);
}

void TRecShoDlg::PositionLoeschenClick()
{
    if (m_nurLesen || m_keys.size() <= 1 || m_aktKey <= 0) return;
    const QString nr = m_bind->value("REC_POS").toString();
    if (MsgBox::show(MsgBox::Kind::Warning, ProMeldungText(20, nr), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    const int idx = m_keys.indexOf(m_aktKey);
    // Chosen before the row disappears. With the keys 11, 12, 13, deleting 11 leads to 12 and
    // deleting 13 leads to 12 as well: the left neighbour, or the right one for the first tab.
    const int danach = idx == 0 ? m_keys.value(1) : m_keys.value(idx - 1);
    // Unsaved edits of a position about to be deleted are dropped, so that they are not stored or
    // asked about afterwards.
    m_bind->cancel();
    if (!m_ds->locate("REC_ID", m_aktKey)) return;
    m_ds->markDeleted();
    if (!DM1->Save(*m_ds, positionWeg())) {
        // Takes back the deletion mark and reads the rows again, so that the tabs built next show
        // what the database holds.
        m_ds->cancelUpdates();
        m_ds->refresh();
    }
    TabsAufbauen(danach);
    Neuzeichnen();
    m_bind->load();
    // m_aktKey, not danach: if that position is no longer there, TabsAufbauen has fallen back to
    // the first tab.
    WaehlePosition(m_aktKey);
    Freigaben();
}

// The sorting works on the database, past m_ds. Open edits are therefore stored before it, and
// m_ds is refreshed after it so that the tabs follow the new order. The key is remembered to keep
// the same position active wherever it ends up.
void TRecShoDlg::SortierenClick(bool aufsteigend)
{
    if (m_nurLesen || !PositionSichern(true, false)) return;
    RecShoStore store(DM1->IB1);
    const int key = m_aktKey;
    if (DM1->RunSave([&] { store.Sortiere(ZapId, aufsteigend); }) != TDM1::SaveResult::Saved) return;
    m_ds->refresh();
    TabsAufbauen(key);
    Neuzeichnen();
    m_bind->load();
    WaehlePosition(m_aktKey);
}

void TRecShoDlg::VorlageWaehlenClick()
{
    if (m_nurLesen) return;
    const QString ordner = PfadDB + "/Vorlagen";
    const QString datei = MsgBox::getOpenFileName(this, "Rechnungsvorlage auswählen", ordner, "Rechnungsvorlagen (*.vrl)");
    if (datei.isEmpty()) return;
    // The closing slash keeps a folder such as "Vorlagen2" from counting as the template folder. A
    // file "Vorlagen/a/b.vrl" below PfadDB is stored as "a/b.vrl", while one from elsewhere keeps
    // its full path.
    const QString basis = QDir::cleanPath(ordner) + "/";
    const QString pfad = QDir::cleanPath(datei);
    // Inside the template folder the name is kept relative to it, so that the folder may move.
    const QString name = pfad.startsWith(basis, Qt::CaseInsensitive) ? pfad.mid(basis.size()) : pfad;
    // Field and preview take the new name after it has been stored, so a refused write leaves both
    // on the old template.
    if (!SchreibeKopf("ZAP_VORLAGE", name)) return;
    EdVorlage->setText(name);
    if (RecVisFrm1) RecVisFrm1->RechVorlage = name;
    Neuzeichnen();
}

// Removing stores null. FormActivate fills a null template from setting 55, if that row exists,
// the next time the invoice is opened for editing.
void TRecShoDlg::VorlageEntfernenClick()
{
    if (m_nurLesen || !SchreibeKopf("ZAP_VORLAGE", zdb::Value())) return;
    EdVorlage->clear();
    if (RecVisFrm1) RecVisFrm1->RechVorlage.clear();
    Neuzeichnen();
}

void TRecShoDlg::IstdatumClick()
{
    if (m_nurLesen) return;
    RecShoStore store(DM1->IB1);
    const RecShoStore::Kopf k = store.LeseKopf(ZapId);
    if (!k.gefunden) {
        MsgBox::error(eintragWeg(), this);
        return;
    }
    // The date has just been read afresh and is what the dialog shows. As the old value in m_kopf
    // it makes SchreibeKopf compare with what the user saw, not with the state at opening.
    m_kopf.insert("ZAP_IDATUM", k["ZAP_IDATUM"]);
    TZapKorDlg d(this);
    d.Datum = k["ZAP_IDATUM"].toDate();
    d.move(x() + (width() - d.width()) / 4, y() + (height() - d.height()) / 5);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    if (!SchreibeKopf("ZAP_IDATUM", d.Datum)) return;
    // RDatum is handed to the print dialog, so it has to follow the new date. The time is set to
    // midnight.
    RDatum = QDateTime(d.Datum, QTime(0, 0));
    Neuzeichnen();
}

void TRecShoDlg::DruckenClick()
{
    if (!InvoiceServices::Print()) return;
    // Takes the focus out of the field being edited, so that a pending entry is seen by the check
    // that follows. If the user declines to store, the changes are dropped and printing goes on
    // with the stored position.
    EdPos->setFocus();
    // The print shows what is stored: a changed position is stored first (after the question).
    if (!PositionSichern(true, true)) return;
    InvoiceServices::Print()(this, ZapId, RecNr, RDatum);
    Neuzeichnen();
    ZeigePosition();
}
