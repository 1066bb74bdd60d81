/*
 * Edits one company together with one of its contact persons and its supplier rating. Three record
 * bindings, one per data set, carry values between the rows and the input fields; AktKonId and
 * AktKopId say which rows are meant, and the rating shares the company's key. The first show picks
 * a contact and loads all three groups. Saving goes through DatenSichern() and Posten(), group by
 * group, and stops at the first refusal. Creating a company or a contact saves the current edits
 * first, because the fields are then loaded with the new row.
 */
#include "projects/addresses/EdiKonDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/ValueKind.h"
#include "platform/DateEdit.h"
#include "platform/db/Columns.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/OpenFile.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "projects/addresses/EdiKonStore.h"
#include "projects/addresses/KatFilDialog.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

// Runs the category dialog. It is a replaceable function, so KategorieClick() can also work with
// one that fills the dialog without a modal loop.
std::function<int(TKatFilDlg&)> TEdiKonDlg::KategorienAusfuehren = [](TKatFilDlg& d) { return d.exec(); };

namespace {

} // namespace

// Builds the window without loading a company; that waits for the first show. DBKon must exist
// already, because the rating lists are read and the fields are bound here.
TEdiKonDlg::TEdiKonDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("EdiKonDlg");
    setWindowTitle("Firmen / Sachbearbeiterdaten bearbeiten");
    AktHilfeNr = 31;
    BuildUi();
    TFmBldDlg::InitFormFonts(this);
    m_firmaHoehe = GBFirma->sizeHint().height();
}

TEdiKonDlg::~TEdiKonDlg() = default;

// Builds a selection box from a lookup table whose columns start with code: "LFT" reads LFT_TEXT
// for display and LFT_ID as the value. The first entry is blank and has an invalid value, so that
// a criterion can be left unrated. A table without rows leaves just this entry.
QComboBox* TEdiKonDlg::kriterium(zdb::DataSet& liste, const QString& code)
{
    auto* cb = new QComboBox(this);
    cb->addItem(QString(), QVariant());
    for (int r = 0; r < liste.rowCount(); ++r)
        cb->addItem(liste.value(r, code + "_TEXT").toString(), int(liste.value(r, code + "_ID").toInt()));
    return cb;
}

// Both pages must be built before BindeFelder(), which hands their widgets to the bindings, and
// before the connections below.
void TEdiKonDlg::BuildUi()
{
    auto* vl = new QVBoxLayout(this);
    BaueLeisten(vl);
    PC1 = new QTabWidget(this);
    PC1->setObjectName("PC1");
    vl->addWidget(PC1, 1);
    BaueAdressen();
    BaueBeurteilung();
    BindeFelder();

    // The event filter catches double clicks that open the link; the text signal restyles the
    // field while the user types.
    for (QLineEdit* e : {EdEmail, EdKopEmail, EdUrl}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) { LinkLook(e, e == EdUrl ? IstWeb(t) : IstEmail(t)); });
    }
    connect(BtnKopAuswahl, &QToolButton::clicked, this, &TEdiKonDlg::KopAuswahlClick);
    connect(CbKopAuswahl, &QComboBox::activated, this, &TEdiKonDlg::KopGewaehlt);
    connect(BtnKategorie, &QPushButton::clicked, this, &TEdiKonDlg::KategorieClick);
    // New companies and contacts can be started from the address page only, where their fields
    // are.
    connect(PC1, &QTabWidget::currentChanged, this, [this](int i) {
        for (QAction* a : {BtnNeueFirma, BtnNeuerSachbearbeiter, MnuNeueFirma, MnuNeuerSachbearbeiter}) a->setEnabled(i == 0);
    });
}

// The menu bar and the tool bar.
void TEdiKonDlg::BaueLeisten(QVBoxLayout* vl)
{
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would move it to a global menu bar.
    menu->setNativeMenuBar(false);
    QMenu* datei = menu->addMenu("&Datei");
    MnuSichern = datei->addAction("Daten &Sichern", this, [this] { DatenSichern(); });
    MnuNeueFirma = datei->addAction("&Neue Firma");
    MnuNeuerSachbearbeiter = datei->addAction("Neuer &Sachbearbeiter");
    MnuDrucken = datei->addAction("Daten drucken");
    MnuDrucken->setEnabled(false);
    MnuBeenden = datei->addAction("&Beenden", this, &TEdiKonDlg::SchliessenClick);
    QMenu* hilfe = menu->addMenu("&Hilfe");
    vl->setMenuBar(menu);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFocusPolicy(Qt::StrongFocus);
    BtnSchliessen = ToolBar1->addAction("Speichern und schliessen", this, &TEdiKonDlg::SchliessenClick);
    BtnSchliessen->setObjectName("BtnSchliessen");
    BtnSchliessen->setToolTip("Speichrn und zurück");
    BtnNeueFirma = ToolBar1->addAction("Speichern und neue Firma", this, &TEdiKonDlg::NeueFirmaClick);
    BtnNeueFirma->setObjectName("BtnNeueFirma");
    BtnNeuerSachbearbeiter = ToolBar1->addAction("Speichern und neuer Sachbearbeiter", this, &TEdiKonDlg::NeuerSachbearbeiterClick);
    BtnNeuerSachbearbeiter->setObjectName("BtnNeuerSachbearbeiter");
    // The help topic follows the open page: 35 for the addresses, 37 for the rating.
    BtnHilfe = ToolBar1->addAction("Hilfe zum Thema", this, [this] {
        AktHilfeNr = PC1->currentIndex() == 0 ? 35 : 37;
        if (MainForm) MainForm->HilfethemenClick();
    });
    // The menu entry triggers the tool bar action, so both run the same code.
    hilfe->addAction("zum Thema", BtnHilfe, &QAction::trigger);
    vl->addWidget(ToolBar1);
}

// The page "Adressdaten": the company and its contact person.
void TEdiKonDlg::BaueAdressen()
{
    auto* adr = new QWidget(PC1);
    auto* al = new QVBoxLayout(adr);
    GBFirma = new QGroupBox("Firmendaten", adr);
    GBFirma->setObjectName("GBFirma");
    auto* ff = new QFormLayout(GBFirma);
    EdFirma = WindowParts::lineEdit(GBFirma, "EdFirma");
    EdZusatz = WindowParts::lineEdit(GBFirma, "EdZusatz");
    EdStrasse = WindowParts::lineEdit(GBFirma, "EdStrasse");
    EdPlz = WindowParts::lineEdit(GBFirma, "EdPlz");
    EdPlz->setMaximumWidth(70);
    EdOrt = WindowParts::lineEdit(GBFirma, "EdOrt");
    EdKnr = WindowParts::lineEdit(GBFirma, "EdKnr");
    EdTel = WindowParts::lineEdit(GBFirma, "EdTel");
    EdFax = WindowParts::lineEdit(GBFirma, "EdFax");
    EdEmail = WindowParts::lineEdit(GBFirma, "EdEmail");
    EdUrl = WindowParts::lineEdit(GBFirma, "EdUrl");
    MeInfo = new QPlainTextEdit(GBFirma);
    MeInfo->setObjectName("MeInfo");
    MeInfo->setMaximumHeight(70);
    auto* plz = new QHBoxLayout;
    plz->addWidget(EdPlz);
    plz->addWidget(EdOrt, 1);
    ff->addRow("Firma:", EdFirma);
    ff->addRow("Firmenzusatz:", EdZusatz);
    ff->addRow("Strasse:", EdStrasse);
    ff->addRow("PLZ / Ort:", plz);
    ff->addRow("Kunden-Nr.:", EdKnr);
    ff->addRow("Tel. Zentrale:", EdTel);
    ff->addRow("Fax Zentrale:", EdFax);
    ff->addRow("E-Mail:", EdEmail);
    ff->addRow("URL:", EdUrl);
    ff->addRow("Info.:", MeInfo);
    al->addWidget(GBFirma);

    GBPerson = new QGroupBox("Sachbearbeiter", adr);
    GBPerson->setObjectName("GBPerson");
    auto* pf = new QFormLayout(GBPerson);
    EdKopName = WindowParts::lineEdit(GBPerson, "EdKopName");
    BtnKopAuswahl = new QToolButton(GBPerson);
    BtnKopAuswahl->setObjectName("BtnKopAuswahl");
    BtnKopAuswahl->setText("...");
    BtnKopAuswahl->setToolTip("Anderer Sachbearbeiter auswählen");
    CbKopAuswahl = new QComboBox(GBPerson);
    CbKopAuswahl->setObjectName("CbKopAuswahl");
    // Shares its row with the name field and stays hidden until KopAuswahlClick() fills it;
    // KopGewaehlt() hides it again.
    CbKopAuswahl->hide();
    auto* name = new QHBoxLayout;
    name->addWidget(EdKopName, 1);
    name->addWidget(CbKopAuswahl, 1);
    name->addWidget(BtnKopAuswahl);
    EdAbteilung = WindowParts::lineEdit(GBPerson, "EdAbteilung");
    EdKopTel = WindowParts::lineEdit(GBPerson, "EdKopTel");
    EdKopFax = WindowParts::lineEdit(GBPerson, "EdKopFax");
    EdKopEmail = WindowParts::lineEdit(GBPerson, "EdKopEmail");
    EdNatel = WindowParts::lineEdit(GBPerson, "EdNatel");
    EdKategorie = WindowParts::lineEdit(GBPerson, "EdKategorie");
    // Not bound to a column: KategorieTextZeigen() fills it, and changes go through the category
    // dialog.
    EdKategorie->setReadOnly(true);
    BtnKategorie = new QPushButton("Auswahl ...", GBPerson);
    BtnKategorie->setObjectName("BtnKategorie");
    BtnKategorie->setToolTip("Kategorien zurodnen");
    auto* kat = new QHBoxLayout;
    kat->addWidget(EdKategorie, 1);
    kat->addWidget(BtnKategorie);
    pf->addRow("Name:", name);
    pf->addRow("Abteilung:", EdAbteilung);
    pf->addRow("Tel. direkt:", EdKopTel);
    pf->addRow("Fax direkt:", EdKopFax);
    pf->addRow("E-Mail:", EdKopEmail);
    pf->addRow("Natel:", EdNatel);
    pf->addRow("Kategorien :", kat);
    al->addWidget(GBPerson);
    al->addStretch(1);
    PC1->addTab(adr, "Adressdaten");
}

// The page "Beurteilung": the supplier's rating.
void TEdiKonDlg::BaueBeurteilung()
{
    auto* beu = new QWidget(PC1);
    auto* bl = new QVBoxLayout(beu);
    auto* gAllg = new QGroupBox("Allgemeine Daten", beu);
    gAllg->setObjectName("GBAllgemein");
    auto* gf = new QFormLayout(gAllg);
    CbStatus = kriterium(DBKon->IBQLfs, "LFS");
    CbStatus->setObjectName("CbStatus");
    EdDatum = new DateEdit(gAllg);
    EdDatum->setObjectName("EdDatum");
    EdNDatum = new DateEdit(gAllg);
    EdNDatum->setObjectName("EdNDatum");
    // A bad date is named once, when the page is saved.
    EdDatum->setTellsBadInput(false);
    EdNDatum->setTellsBadInput(false);
    gf->addRow("Beurteilungsstatus:", CbStatus);
    gf->addRow("Beurteilungsdatum:", EdDatum);
    gf->addRow("Nächste Beurteilung:", EdNDatum);
    bl->addWidget(gAllg);
    // One row per criterion. cb points to the member pointer, because the boxes do not exist yet
    // when the table is set up; the loop below creates them and stores them there.
    struct K { QComboBox** cb; const char* spalte; const char* text; zdb::DataSet* liste; const char* code; };
    auto* g1 = new QGroupBox("Liefergewohnheiten", beu);
    auto* g2 = new QGroupBox("Qualität", beu);
    auto* g3 = new QGroupBox("Umweltgedanke", beu);
    auto* f1 = new QFormLayout(g1);
    auto* f2 = new QFormLayout(g2);
    auto* f3 = new QFormLayout(g3);
    const K kriterien[] = {
        {&CbB11, "LFB_B11", "Termineinhaltung:", &DBKon->IBQLft, "LFT"},
        {&CbB12, "LFB_B12", "Lieferfristen:", &DBKon->IBQLft, "LFT"},
        {&CbB13, "LFB_B13", "Einhalt. Kostenrahmen:", &DBKon->IBQLfk, "LFK"},
        {&CbB21, "LFB_B21", "Arbeitsausführung:", &DBKon->IBQLfq, "LFQ"},
        {&CbB22, "LFB_B22", "Arbeitsorganisation:", &DBKon->IBQLfq, "LFQ"},
        {&CbB23, "LFB_B23", "Funktionstüchtigkeit:", &DBKon->IBQLfq, "LFQ"},
        {&CbB24, "LFB_B24", "Dokumentation:", &DBKon->IBQLfq, "LFQ"},
        {&CbB25, "LFB_B25", "Zertifikat ISO9001:", &DBKon->IBQLfi, "LFI"},
        {&CbB31, "LFB_B31", "Umweltverträglichkeit:", &DBKon->IBQLfu, "LFU"},
        {&CbB32, "LFB_B32", "Zertifikat ISO 14001:", &DBKon->IBQLfi, "LFI"},
        {&CbB33, "LFB_B33", "Energie:", &DBKon->IBQLfe, "LFE"},
        {&CbB34, "LFB_B34", "Rohstoffe:", &DBKon->IBQLfr, "LFR"},
    };
    // The object name comes from the column: "LFB_B11" without its first four characters gives
    // "CbB11". BindeFelder() turns this name back into the column, so the two must stay in step.
    for (const K& k : kriterien) {
        *k.cb = kriterium(*k.liste, k.code);
        (*k.cb)->setObjectName(QString("Cb") + QString(k.spalte).mid(4));
        // Plain string comparison sorts the criteria into the three boxes: "LFB_B13" lies before
        // "LFB_B2" and goes to the first, "LFB_B25" lies before "LFB_B3" and goes to the second,
        // "LFB_B31" goes to the third.
        const QString sp(k.spalte);
        (sp < "LFB_B2" ? f1 : sp < "LFB_B3" ? f2 : f3)->addRow(k.text, *k.cb);
    }
    bl->addWidget(g1);
    bl->addWidget(g2);
    bl->addWidget(g3);
    auto* gb = new QGroupBox("Bemerkung", beu);
    auto* gbl = new QVBoxLayout(gb);
    MeBemerkung = new QPlainTextEdit(gb);
    MeBemerkung->setObjectName("MeBemerkung");
    MeBemerkung->setMaximumHeight(60);
    gbl->addWidget(MeBemerkung);
    bl->addWidget(gb);
    PC1->addTab(beu, "Beurteilung");
}

// The fields bound to the company, the contact person and the rating.
void TEdiKonDlg::BindeFelder()
{
    zdb::DataSet* kon = &DBKon->IBQKon;
    zdb::DataSet* kop = &DBKon->IBQKop;
    zdb::DataSet* lfb = &DBKon->IBQLfb;
    m_kon = std::make_unique<RecordBinding>(this);
    m_kop = std::make_unique<RecordBinding>(this);
    m_lfb = std::make_unique<RecordBinding>(this);
    for (auto& [b, ds] : {std::pair{m_kon.get(), kon}, std::pair{m_kop.get(), kop}, std::pair{m_lfb.get(), lfb}}) {
        b->setDataSet(ds);
        // A post is saved at once by the address module; a save that met another workstation's
        // change left the edits cached, and the next save writes them the same way, knowingly.
        b->setSaver([](zdb::DataSet& d) { return d.afterPost ? d.afterPost(d) : true; });
    }
    // No field takes more than its column holds: a save is never refused for a text too long.
    const auto laenge = [](zdb::DataSet* ds, const char* spalte) {
        // Asks the database for the column's length; a negative answer becomes 0, which memo below
        // takes as no limit.
        return std::max(0, int(zdb::charLength(ds->transaction(), ds->updateTable(), spalte)));
    };
    // A QPlainTextEdit has no maximum length of its own, so the limit is kept by cutting the text
    // after each change.
    const auto memo = [this, &laenge](RecordBinding& b, QPlainTextEdit* m, zdb::DataSet* ds, const char* spalte) {
        b.bindMemo(m, spalte);
        const int n = laenge(ds, spalte);
        if (n <= 0) return;
        // Setting the shortened text fires this signal again. With a limit of 10, a text of 12
        // characters is cut to 10; the nested call finds 10 and returns, which ends the recursion.
        // The cursor is put at the end because setPlainText() moves it to the start.
        connect(m, &QPlainTextEdit::textChanged, this, [m, n] {
            const QString t = m->toPlainText();
            if (t.size() <= n) return;
            m->setPlainText(t.left(n));
            m->moveCursor(QTextCursor::End);
        });
    };
    const std::pair<QLineEdit*, const char*> konFelder[] = {
        {EdFirma, "KON_FIRMA"}, {EdZusatz, "KON_ZUSATZ"}, {EdStrasse, "KON_STRASSE"}, {EdPlz, "KON_PLZ"},
        {EdOrt, "KON_ORT"}, {EdKnr, "KON_KNR"}, {EdTel, "KON_TEL"}, {EdFax, "KON_FAX"},
        {EdEmail, "KON_EMAIL"}, {EdUrl, "KON_URL"}};
    for (const auto& [w, s] : konFelder) m_kon->bindText(w, s, laenge(kon, s));
    memo(*m_kon, MeInfo, kon, "KON_INFO");
    const std::pair<QLineEdit*, const char*> kopFelder[] = {
        {EdKopName, "KOP_NAME"}, {EdAbteilung, "KOP_ABTEILUNG"}, {EdKopTel, "KOP_TEL"},
        {EdKopFax, "KOP_FAX"}, {EdKopEmail, "KOP_EMAIL"}, {EdNatel, "KOP_NATEL"}};
    for (const auto& [w, s] : kopFelder) m_kop->bindText(w, s, laenge(kop, s));
    m_lfb->bindKeyCombo(CbStatus, "LFB_STATUS");
    m_lfb->bindDate(EdDatum, "LFB_DATUM");
    m_lfb->bindDate(EdNDatum, "LFB_NDATUM");
    // "CbB11" without "Cb" gives the column LFB_B11.
    for (QComboBox* cb : {CbB11, CbB12, CbB13, CbB21, CbB22, CbB23, CbB24, CbB25, CbB31, CbB32, CbB33, CbB34})
        m_lfb->bindKeyCombo(cb, "LFB_" + cb->objectName().mid(2));
    memo(*m_lfb, MeBemerkung, lfb, "LFB_BEMERKUNG");
}

// A rough test that decides on link look and opening: the first @ must have something after it.
// "a@" fails, "@b" passes, and an empty text fails because indexOf() gives -1.
bool TEdiKonDlg::IstEmail(const QString& t)
{
    const int at = t.indexOf('@');
    return at >= 0 && at < t.size() - 1;
}

// Case does not matter. This decides the link look alone; LinkOeffnen() also accepts addresses
// without the prefix.
bool TEdiKonDlg::IstWeb(const QString& t) { return t.toUpper().startsWith("WWW."); }

// Sets font, colour and cursor in both cases, so a field that stops being a link returns to its
// plain look.
void TEdiKonDlg::LinkLook(QLineEdit* ed, bool link)
{
    QFont f = ed->font();
    f.setUnderline(link);
    ed->setFont(f);
    QPalette p = ed->palette();
    p.setColor(QPalette::Text, link ? QColor(0, 0, 0xFF) : Qt::black);
    ed->setPalette(p);
    ed->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TEdiKonDlg::LinksZeigen()
{
    // The fields are filled without their change signals: the link look follows the shown text.
    for (QLineEdit* e : {EdEmail, EdKopEmail, EdUrl}) LinkLook(e, e == EdUrl ? IstWeb(e->text()) : IstEmail(e->text()));
}

// Opens the field's text as a web target or as a mail, depending on the field and not on the text.
// Empty or unusable input is dropped without a message.
void TEdiKonDlg::LinkOeffnen(QLineEdit* ed)
{
    const QString t = ed->text().trimmed();
    QUrl url;
    if (ed == EdUrl) {
        if (t.isEmpty()) return;
        // The scheme is ours: whatever was typed stays the address part of an http target.
        url = QUrl("http://" + t, QUrl::StrictMode);
        // Checked after parsing: strict mode makes malformed input invalid, and without a host
        // there is nothing to open.
        if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty()) return;
    } else {
        // Needed before the URL is built, since a mailto path would take nearly any text.
        if (!IstEmail(t)) return;
        url.setScheme("mailto");
        url.setPath(t);
        if (!url.isValid()) return;
    }
    WaitCursor busy;
    // Fully encoded, so that blanks and special characters are passed on as percent escapes.
    OpenFile(url.toString(QUrl::FullyEncoded));
}

// The filter is installed on the three link fields only, so the sender needs no further check.
// Returning true swallows the double click, even when nothing was opened, and the usual selection
// of a word does not happen.
bool TEdiKonDlg::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto* ed = qobject_cast<QLineEdit*>(o)) {
            LinkOeffnen(ed);
            return true;
        }
    return QDialog::eventFilter(o, e);
}

// The result speaks for the company alone; a missing contact or rating row is no failure. The
// rating is found by the company's key, since NeueFirmaClick() gives both rows the same number.
bool TEdiKonDlg::Positionieren()
{
    bool ok = DBKon->IBQKon.locate("KON_ID", AktKonId);
    if (AktKopId > 0) DBKon->IBQKop.locate("KOP_ID", AktKopId);
    DBKon->IBQLfb.locate("LFB_ID", AktKonId);
    return ok;
}

// Positions the data set on the key and fills the group from that row. A key below 1 or a row that
// is not found empties the group, so no values of the previous record stay visible.
void TEdiKonDlg::LadeGruppe(RecordBinding& b, int key)
{
    zdb::DataSet& ds = *b.dataSet();
    if (key > 0 && ds.locate(ds.keyColumn(), key)) b.load();
    else b.loadNone();
    LinksZeigen();
}

void TEdiKonDlg::Laden()
{
    Positionieren();
    LadeGruppe(*m_kon, AktKonId);
    LadeGruppe(*m_kop, AktKopId);
    LadeGruppe(*m_lfb, AktKonId);
    KategorieTextZeigen();
}

// Reads the text afresh from the database, because the category dialog works outside the bindings.
// Without a contact the field is cleared.
void TEdiKonDlg::KategorieTextZeigen()
{
    QString t;
    if (AktKopId > 0) t = EdiKonStore(DM1->IB1).KategorieText(AktKopId);
    EdKategorie->setText(t);
}

// Changes the display only; whether the contact group counts when saving depends on AktKopId.
void TEdiKonDlg::PersonGruppeZeigen(bool an)
{
    GBPerson->setVisible(an);
}

void TEdiKonDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aktiviert) return;
    // Set before loading, so that showing the window again does not load over edits, and a failed
    // first load is not repeated.
    m_aktiviert = true;
    try {
        Anzeigen();
    } catch (const zdb::Error&) {
        // The company could not be read (the connection is gone): no empty editor stays open.
        QTimer::singleShot(0, this, &QDialog::reject);
        throw;
    }
}

// AktKopId has three cases here: above 0 it names the contact to show, 0 means the company's first
// contact, and a negative value means none.
void TEdiKonDlg::Anzeigen()
{
    if (AktKopId == 0) {
        const QList<EdiKonStore::Person> personen = EdiKonStore(DM1->IB1).Personen(AktKonId);
        if (!personen.isEmpty()) {
            const int id = personen.first().id;
            // The list of persons is queried separately, so the data set may not hold the row yet.
            // It is read again unless edits are still cached in it. If the row is still missing,
            // AktKopId stays 0 and the contact box is hidden.
            if (!DBKon->IBQKop.locate("KOP_ID", id) && !DBKon->IBQKop.hasPendingUpdates()) DBKon->IBQKop.refresh();
            if (DBKon->IBQKop.locate("KOP_ID", id)) AktKopId = id;
        }
    }
    if (AktKopId < 1) PersonGruppeZeigen(false);
    Laden();
    // The cursor goes to the first name still missing, company before contact. With both present
    // no input field gets the focus.
    if (EdFirma->text().isEmpty()) EdFirma->setFocus();
    else if (GBPerson->isVisible() && EdKopName->text().isEmpty()) EdKopName->setFocus();
    else GBFirma->setFocus();
    BtnKategorie->setFixedHeight(EdKategorie->sizeHint().height());
}

// Without a contact there is no row to save to, so the contact group then counts as unchanged
// whatever its binding reports.
bool TEdiKonDlg::GruppeGeaendert(const RecordBinding& b) const
{
    if (&b == m_kop.get() && AktKopId < 1) return false;
    return b.isModified();
}

bool TEdiKonDlg::Geaendert() const
{
    return GruppeGeaendert(*m_kon) || GruppeGeaendert(*m_kop) || GruppeGeaendert(*m_lfb);
}

// Returns true when the group was written. False has two meanings, told apart by ok: unchanged
// groups leave it alone, a refused save sets it to false. It is not set to true here, so the
// caller has to start with true.
bool TEdiKonDlg::Posten(RecordBinding& b, bool& ok)
{
    if (!GruppeGeaendert(b)) return false;
    // A bad assessment date is named on its page.
    if (&b == m_lfb.get() && (!EdDatum->isAcceptable() || !EdNDatum->isAcceptable())) PC1->setCurrentIndex(1);
    // The address module's datasets save each post at once (X-3, "deleted meanwhile").
    if (!b.save()) {
        ok = false;
        return false;
    }
    return true;
}

// Saves company, contact and rating in this order. If the contact is refused, the company is
// already written and stays so, and the rating is not tried. KonMod and KopMod are set only after
// a real write.
bool TEdiKonDlg::DatenSichern()
{
    // Takes the focus off the field being edited, so that it can finish its input before the
    // groups are tested for changes.
    ToolBar1->setFocus();
    bool ok = true;
    RecordBinding* gruppen[] = {m_kon.get(), m_kop.get(), m_lfb.get()};
    for (int i = 0; i < 3; ++i) {
        if (Posten(*gruppen[i], ok)) {
            if (i == 0) KonMod = true;
            if (i == 1) KopMod = true;
        }
        if (ok) continue;
        // One message for the editor: the later groups the user changed are read afresh now, so
        // that a change made there meanwhile is known and the next save writes all knowingly.
        for (int j = i + 1; j < 3; ++j) {
            RecordBinding& b = *gruppen[j];
            zdb::DataSet* ds = b.dataSet();
            // The rating row has the company's number as its key, so only the contact needs a key
            // of its own.
            const int key = &b == m_kop.get() ? AktKopId : AktKonId;
            // The order counts: no key or no change means nothing to do, and a data set that is
            // closed or holds cached edits is left alone. The group is reloaded only if its row
            // could be fetched.
            if (key > 0 && GruppeGeaendert(b) && ds->isOpen() && !ds->hasPendingUpdates() && ds->fetchRow(key)) b.reload();
        }
        return false;
    }
    return true;
}

void TEdiKonDlg::SchliessenClick()
{
    ToolBar1->setFocus();
    // Must be taken before saving, because afterwards the groups may no longer count as changed.
    // KatMod is included since categories are not part of any group.
    const bool etwas = Geaendert() || KatMod;
    if (!DatenSichern()) return;
    // Tells reject() that the edits have been dealt with, so it does not ask again.
    m_schliessen = true;
    done(etwas ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and closing the window come through here. The conditions are tested in turn: without
// edits there is no question; No closes and drops the edits; Yes saves and closes if the save
// succeeds.
void TEdiKonDlg::reject()
{
    if (!m_schliessen && Geaendert() &&
        DM1->MessageDlgPro(AlgMeldungText(10), int(MsgBox::Kind::Warning), MsgBox::Yes | MsgBox::No, this) == MsgBox::mrYes &&
        !DatenSichern())
        return;   // the save was refused: the editor stays with the edits
    QDialog::reject();
}

// Creates the company row at once, so that its number is known and the fields have a row to bind
// to. The current record is saved first; if that is refused, nothing is created.
void TEdiKonDlg::NeueFirmaClick()
{
    if (!DatenSichern()) return;
    zdb::DataSet& kon = DBKon->IBQKon;
    kon.append();
    // If the row is refused, the data set is opened again and the editor keeps showing the present
    // company.
    if (!kon.post()) {
        kon.open();
        return;
    }
    const int neu = int(kon.field("KON_ID").toInt());
    zdb::DataSet& lfb = DBKon->IBQLfb;
    lfb.append();
    // Both columns get the company's number; loading looks for LFB_ID equal to AktKonId and would
    // otherwise find no rating.
    lfb.setField("LFB_ID", neu);
    lfb.setField("LFB_KONID", neu);
    lfb.setField("LFB_STATUS", 0);
    // A refused rating row does not undo the company: the editor goes on, and the rating group
    // stays empty if no row is found.
    if (!lfb.post()) lfb.open();
    KonMod = KonNeu = true;
    AktKonId = neu;
    // A new company has no contact; -1 keeps the contact group out of loading and saving until one
    // is created or chosen.
    AktKopId = -1;
    PersonGruppeZeigen(false);
    Laden();
    EdFirma->setFocus();
}

// Creates a contact row linked to the present company through KOP_KONID. Only the contact group is
// loaded again; company and rating keep what they show.
void TEdiKonDlg::NeuerSachbearbeiterClick()
{
    if (!DatenSichern()) return;
    zdb::DataSet& kop = DBKon->IBQKop;
    kop.append();
    kop.setField("KOP_KONID", AktKonId);
    if (!kop.post()) {
        kop.open();
        return;
    }
    KopMod = KopNeu = true;
    AktKopId = int(kop.field("KOP_ID").toInt());
    // The box may still be hidden from a company without contacts. It is shown, and the address
    // page brought to the front, before the name field gets the focus.
    PersonGruppeZeigen(true);
    LadeGruppe(*m_kop, AktKopId);
    KategorieTextZeigen();
    PC1->setCurrentIndex(0);
    EdKopName->setFocus();
}

// Saves the contact group alone, because choosing another person will replace its fields; edits to
// company and rating stay pending. If the save is refused, no list is offered.
void TEdiKonDlg::KopAuswahlClick()
{
    GBPerson->setFocus();
    bool ok = true;
    if (Posten(*m_kop, ok)) KopMod = true;
    if (!ok) return;
    CbKopAuswahl->clear();
    for (const EdiKonStore::Person& p : EdiKonStore(DM1->IB1).Personen(AktKonId)) CbKopAuswahl->addItem(p.name, p.id);
    // Without a current contact findData() gives -1 and nothing is preselected. Setting the index
    // from code does not emit activated, so KopGewaehlt() waits for the user's choice.
    CbKopAuswahl->setCurrentIndex(CbKopAuswahl->findData(AktKopId));
    CbKopAuswahl->show();
    // In a scripted run no list is popped up, since nobody would be there to close it.
    if (!MsgBox::isScripted()) CbKopAuswahl->showPopup();
}

// An invalid index has no data and converts to 0, which ends the call with the present contact
// unchanged.
void TEdiKonDlg::KopGewaehlt(int index)
{
    CbKopAuswahl->hide();
    const int id = CbKopAuswahl->itemData(index).toInt();
    if (id <= 0) return;
    // The list came from a separate query and may know persons the data set does not hold yet. One
    // fresh read is tried, unless edits are cached; AktKopId changes only once the row is found.
    if (!DBKon->IBQKop.locate("KOP_ID", id)) {
        if (!DBKon->IBQKop.hasPendingUpdates()) DBKon->IBQKop.refresh();
        if (!DBKon->IBQKop.locate("KOP_ID", id)) return;
    }
    AktKopId = id;
    LadeGruppe(*m_kop, AktKopId);
    KategorieTextZeigen();
}

// Needs an existing contact. The dialog reports through KatMod whether anything changed; it is
// remembered here for SchliessenClick(), and the text is read again.
void TEdiKonDlg::KategorieClick()
{
    if (AktKopId < 1) return;
    TKatFilDlg dlg(this);
    dlg.AktKopId = AktKopId;
    KategorienAusfuehren(dlg);
    if (dlg.KatMod) {
        KatMod = true;
        KategorieTextZeigen();
    }
}
