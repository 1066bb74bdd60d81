// The customer's and the project's own pages of the project window: their fields in groups,
// bound to the customer's and the project's row.
#include "projects/window/ProDatDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/WindowParts.h"
#include "platform/DateEdit.h"
#include "platform/RecordBinding.h"
#include "projects/window/ProDatStore.h"
#include "projects/window/ProFrame.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDateTime>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// The parent given here owns the field, so Qt deletes it with its group box. Placeholder and
// alignment are not set here but in the loop over the date fields in BuildProjektSeite; a further
// date field has to be added to that loop as well.
DateEdit* datumsFeld(QWidget* parent, const char* name)
{
    auto* e = new DateEdit(parent);
    e->setObjectName(name);
    return e;
}

}  // namespace

// Builds the widgets first, then the binding that takes their pointers, then the saver and the
// button connections. The page is returned without a parent, so the caller has to put it into a
// widget that takes ownership. The member pointers to the fields are set by this call, so code
// using them has to run after it.
QWidget* TProDatDlg::BuildKundenSeite()
{
    auto* seite = new QWidget;
    seite->setObjectName("tsKundenNr");
    auto* sl = new QVBoxLayout(seite);
    auto* gb = new QGroupBox("Allgemeine Kundendaten", seite);
    gb->setObjectName("GbKunde");
    auto* g = new QGridLayout(gb);
    // The customer number is read-only and missing from the bindings below, so the binding neither
    // fills nor saves it. Whoever shows a customer has to set this text separately.
    EdKnr = WindowParts::lineEdit(gb, "EdKnr");
    EdKnr->setReadOnly(true);
    WindowParts::setCreme(EdKnr);
    BtnKnr = new QPushButton("...", gb);
    BtnKnr->setObjectName("BtnKnr");
    BtnKnr->setFixedWidth(32);
    BtnKnr->setToolTip("Kundennummer auswählen");
    BtnKon = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), "", gb);
    BtnKon->setObjectName("BtnKon");
    BtnKon->setToolTip("Firma auswählen");
    auto* knr = new QHBoxLayout;
    knr->addWidget(EdKnr, 1);
    knr->addWidget(BtnKnr);
    knr->addWidget(BtnKon);
    EdKnrFirma = WindowParts::lineEdit(gb, "EdKnrFirma", 60);
    EdKnrZusatz = WindowParts::lineEdit(gb, "EdKnrZusatz", 60);
    EdKnrStrasse = WindowParts::lineEdit(gb, "EdKnrStrasse", 60);
    EdKnrPlz = WindowParts::lineEdit(gb, "EdKnrPlz", 10);
    EdKnrOrt = WindowParts::lineEdit(gb, "EdKnrOrt", 60);
    EdKnrTel = WindowParts::lineEdit(gb, "EdKnrTel", 30);
    EdKnrFax = WindowParts::lineEdit(gb, "EdKnrFax", 30);
    EdKnrMail = WindowParts::lineEdit(gb, "EdKnrMail", 100);
    EdKnrWeb = WindowParts::lineEdit(gb, "EdKnrWeb", 100);
    EdKnrInfo = new QPlainTextEdit(gb);
    EdKnrInfo->setObjectName("EdKnrInfo");
    auto* plzOrt = new QHBoxLayout;
    // The stretch factors give the postal code one fifth of the spare width and the town four
    // fifths.
    plzOrt->addWidget(EdKnrPlz, 1);
    plzOrt->addWidget(EdKnrOrt, 4);
    int r = 0;
    // Fills the left half of row r: the label in column 0, the layout or, without one, the widget
    // in column 1. It leaves r alone, because the right half of the same row is still to come.
    auto links = [&](const char* label, QLayout* l, QWidget* w) {
        g->addWidget(new QLabel(label, gb), r, 0);
        if (l) g->addLayout(l, r, 1);
        else g->addWidget(w, r, 1);
    };
    links("Kunden-Nr:", knr, nullptr);
    g->addWidget(new QLabel("Tel. Zentrale:", gb), r, 2);
    // r++ hands over the old row and then moves on. In the first row the number sits in columns 0
    // and 1 and the phone in 2 and 3, all with r = 0; the next call of links then works with r =
    // 1.
    g->addWidget(EdKnrTel, r++, 3);
    links("Firma:", nullptr, EdKnrFirma);
    g->addWidget(new QLabel("Fax. Zentrale:", gb), r, 2);
    g->addWidget(EdKnrFax, r++, 3);
    links("Zusatz:", nullptr, EdKnrZusatz);
    g->addWidget(new QLabel("E-Mail:", gb), r, 2);
    g->addWidget(EdKnrMail, r++, 3);
    links("Strasse:", nullptr, EdKnrStrasse);
    g->addWidget(new QLabel("WEB-Adresse:", gb), r, 2);
    g->addWidget(EdKnrWeb, r++, 3);
    links("PLZ/Ort:", plzOrt, nullptr);
    // The town row has no right half whose r++ would move on, so the step is made here; otherwise
    // the info label would land on top of the postal code label.
    ++r;
    g->addWidget(new QLabel("Zusatzinfo:", gb), r, 0, Qt::AlignTop);
    // One row high and three columns wide, so the memo also covers the two columns that hold the
    // right-hand fields further up.
    g->addWidget(EdKnrInfo, r, 1, 1, 3);
    ++r;
    DBImage1 = new QLabel(gb);
    DBImage1->setObjectName("DBImage1");
    DBImage1->setMinimumSize(160, 90);
    DBImage1->setAlignment(Qt::AlignCenter);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    BtnLogo = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), "", gb);
    BtnLogo->setObjectName("BtnLogo");
    BtnLogo->setToolTip("Firmenlogo Auswählen");
    auto* logo = new QHBoxLayout;
    logo->addWidget(DBImage1, 1);
    logo->addWidget(BtnLogo, 0, Qt::AlignTop);
    g->addWidget(new QLabel("Firmenlogo:", gb), r, 0, Qt::AlignTop);
    g->addLayout(logo, r, 1, 1, 3);
    // Only the two field columns stretch; the label columns 0 and 2 keep the width of their text
    // when the window grows.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    sl->addWidget(gb);

    auto* gr = new QGroupBox("Regie-Stundenansätze", seite);
    gr->setObjectName("GbRegie");
    auto* rg = new QGridLayout(gr);
    // No entries are added to the two rate combos here. They are bound by key below, so the
    // customer's row stores the id of the rate and not its text.
    CBKnrBeratung = WindowParts::comboBox(gr, "CBKnrBeratung");
    CBKnrAusfuehrung = WindowParts::comboBox(gr, "CBKnrAusfuehrung");
    rg->addWidget(new QLabel("Beratung :", gr), 0, 0);
    rg->addWidget(CBKnrBeratung, 0, 1);
    rg->addWidget(new QLabel("Ausführung :", gr), 0, 2);
    rg->addWidget(CBKnrAusfuehrung, 0, 3);
    rg->setColumnStretch(1, 1);
    rg->setColumnStretch(3, 1);
    sl->addWidget(gr);
    sl->addStretch();

    m_knrBind = std::make_unique<RecordBinding>();
    // Customers and projects are fetched by key when a node is selected: the opening reads none.
    m_knrBind->setDataSet(&DBPro->IBQKnr, false);
    const std::pair<QLineEdit*, const char*> texte[] = {
        {EdKnrFirma, "KNR_FIRMA"}, {EdKnrZusatz, "KNR_ZUSATZ"}, {EdKnrStrasse, "KNR_STRASSE"}, {EdKnrPlz, "KNR_PLZ"},
        {EdKnrOrt, "KNR_ORT"},     {EdKnrTel, "KNR_TEL"},       {EdKnrFax, "KNR_FAX"},         {EdKnrMail, "KNR_EMAIL"},
        {EdKnrWeb, "KNR_URL"}};
    // The limit is read back from the widget, so the length is stated once, where the field is
    // created. A changed limit there reaches the binding without a second edit.
    for (auto [e, spalte] : texte) m_knrBind->bindText(e, spalte, e->maxLength());
    m_knrBind->bindMemo(EdKnrInfo, "KNR_INFO");
    m_knrBind->bindKeyCombo(CBKnrBeratung, "KNR_ETSID1");
    m_knrBind->bindKeyCombo(CBKnrAusfuehrung, "KNR_ETSID2");
    // Saved with the change stamp and the window's own "deleted meanwhile" text.
    m_knrBind->setSaver([this](zdb::DataSet& ds) {
        // Both stamp fields are set before post(), so they belong to the same change of the row as
        // the user's edits and are written by the same applyUpdates().
        ds.setField("KNR_MODDAT", QDateTime::currentDateTime());
        ds.setField("KNR_MODNAME", AktPwLogin);
        ds.post();
        // The text for a customer deleted meanwhile is built before RunSave starts, since
        // arguments are evaluated first. The company name therefore comes from the row as it
        // stands before the write is tried.
        m_knrErgebnis = DM1->RunSave([&ds] { ds.applyUpdates(); }, KundeWegText(ds.field("KNR_FIRMA").toString()));
        // The binding learns only whether the row was saved. The exact result stays in
        // m_knrErgebnis, where the dialog can tell the other outcomes apart.
        return m_knrErgebnis == TDM1::SaveResult::Saved;
    });
    connect(BtnKnr, &QPushButton::clicked, this, &TProDatDlg::BtnKnrClick);
    connect(BtnKon, &QPushButton::clicked, this, &TProDatDlg::BtnKonClick);
    connect(BtnLogo, &QPushButton::clicked, this, &TProDatDlg::BtnLogoClick);
    return seite;
}

// Builds two groups, one for general and one for commercial data, and binds both to the one
// project row. The numbers in the widget names do not follow the layout: DBLookupComboBox5 is the
// project manager in the first group, DBLookupComboBox4 the price basis in the second. Check the
// column in the bindings below before moving or reusing a field.
QWidget* TProDatDlg::BuildProjektSeite()
{
    auto* seite = new QWidget;
    seite->setObjectName("tsAllgemein");
    auto* sl = new QVBoxLayout(seite);

    auto* ga = new QGroupBox("Allgemeine Daten", seite);
    ga->setObjectName("GbAllgemein");
    auto* a = new QGridLayout(ga);
    DBEdit1 = WindowParts::lineEdit(ga, "DBEdit1", 100);
    DBLookupComboBox5 = WindowParts::comboBox(ga, "DBLookupComboBox5");
    DBLookupComboBox2 = WindowParts::comboBox(ga, "DBLookupComboBox2");
    DBLookupComboBox1 = WindowParts::comboBox(ga, "DBLookupComboBox1");
    DBEdit2 = datumsFeld(ga, "DBEdit2");
    DBEdit3 = datumsFeld(ga, "DBEdit3");
    DBEdit4 = datumsFeld(ga, "DBEdit4");
    DBEdit5 = datumsFeld(ga, "DBEdit5");
    a->addWidget(new QLabel("Projektbez. :", ga), 0, 0);
    // The title spans columns 1 to 3, so row 0 has no right-hand pair. The rows below pair a combo
    // on the left with a date on the right.
    a->addWidget(DBEdit1, 0, 1, 1, 3);
    a->addWidget(new QLabel("Projektleiter :", ga), 1, 0);
    a->addWidget(DBLookupComboBox5, 1, 1);
    a->addWidget(new QLabel("Vertrag vom :", ga), 1, 2);
    a->addWidget(DBEdit2, 1, 3);
    a->addWidget(new QLabel("Auftragsart :", ga), 2, 0);
    a->addWidget(DBLookupComboBox2, 2, 1);
    a->addWidget(new QLabel("Start Bearbeitung:", ga), 2, 2);
    a->addWidget(DBEdit3, 2, 3);
    a->addWidget(new QLabel("Projektstatus:", ga), 3, 0);
    a->addWidget(DBLookupComboBox1, 3, 1);
    a->addWidget(new QLabel("Ende Bearbeitung:", ga), 3, 2);
    a->addWidget(DBEdit4, 3, 3);
    // Row 4 has only a right half; columns 0 and 1 stay empty because there are three combos but
    // four dates.
    a->addWidget(new QLabel("Projektende :", ga), 4, 2);
    a->addWidget(DBEdit5, 4, 3);
    // The commercial group uses the same 58 to 42 split, so the field columns of both groups share
    // the spare width in the same proportion.
    a->setColumnStretch(1, 58);
    a->setColumnStretch(3, 42);
    sl->addWidget(ga);

    auto* gk = new QGroupBox("Kommerzielle Eckdaten", seite);
    gk->setObjectName("GbKommerziell");
    auto* k = new QGridLayout(gk);
    DBLookupComboBox4 = WindowParts::comboBox(gk, "DBLookupComboBox4");
    DBLookupComboBox3 = WindowParts::comboBox(gk, "DBLookupComboBox3");
    DBEdit6 = WindowParts::lineEdit(gk, "DBEdit6", 200);
    DBAdvEdit1 = WindowParts::lineEdit(gk, "DBAdvEdit1", 16);
    DBAdvEdit1->setAlignment(Qt::AlignRight);
    LWar1 = new QLabel(gk);
    LWar1->setObjectName("LWar1");
    Memo1 = new QPlainTextEdit(gk);
    Memo1->setObjectName("Memo1");
    // The billing address is display text with no column of its own in the bindings. What the
    // project row stores are the two ids held by EdRecKon and EdRecKop, so a new address has to
    // change those fields too.
    Memo1->setReadOnly(true);
    WindowParts::setCreme(Memo1);
    SB3 = new QPushButton("...", gk);
    SB3->setObjectName("SB3");
    SB3->setFixedWidth(32);
    SB3->setToolTip("Rechnugsadresse auswählen");
    DBEdit8 = WindowParts::lineEdit(gk, "DBEdit8", 5);
    DBEdit8->setAlignment(Qt::AlignRight);
    DBEdit7 = datumsFeld(gk, "DBEdit7");
    // This loop has to stay behind the creation of DBEdit7, which belongs to the second group
    // while the other four dates belong to the first. Moved further up, it would use a pointer
    // that is not set yet.
    for (DateEdit* d : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit7}) {
        d->setPlaceholderText("[Datum]");
        d->setAlignment(Qt::AlignRight);
    }
    auto* dach = new QHBoxLayout;
    dach->addWidget(DBAdvEdit1, 1);
    dach->addWidget(LWar1);
    auto* rech = new QHBoxLayout;
    rech->addWidget(Memo1, 1);
    rech->addWidget(SB3, 0, Qt::AlignTop);
    auto* frist = new QHBoxLayout;
    frist->addWidget(DBEdit8, 1);
    frist->addWidget(new QLabel("Tage", gk));
    k->addWidget(new QLabel("Preisstellung :", gk), 0, 0);
    k->addWidget(DBLookupComboBox4, 0, 1);
    k->addWidget(new QLabel("Kostendach:", gk), 0, 2);
    k->addLayout(dach, 0, 3);
    k->addWidget(new QLabel("Abrechnungsart:", gk), 1, 0);
    k->addWidget(DBLookupComboBox3, 1, 1);
    k->addWidget(new QLabel("Zahlungsfrist:", gk), 1, 2);
    k->addLayout(frist, 1, 3);
    k->addWidget(new QLabel("Projekttitel:", gk), 2, 0);
    k->addWidget(DBEdit6, 2, 1);
    k->addWidget(new QLabel("Teuerung  ab :", gk), 2, 2);
    k->addWidget(DBEdit7, 2, 3);
    k->addWidget(new QLabel("Rechnungs- adresse:", gk), 3, 0, Qt::AlignTop);
    k->addLayout(rech, 3, 1);
    k->setColumnStretch(1, 58);
    k->setColumnStretch(3, 42);
    sl->addWidget(gk);
    sl->addStretch();

    // The two id fields exist so that the binding has a widget for PRO_RECKONID and PRO_RECKOPID.
    // They are children of the group but in no layout, and without hide() they would be drawn over
    // its corner once the page is shown.
    EdRecKon = new QLineEdit(gk);
    EdRecKon->setObjectName("EdRecKon");
    EdRecKon->hide();
    EdRecKop = new QLineEdit(gk);
    EdRecKop->setObjectName("EdRecKop");
    EdRecKop->hide();
    m_proBind = std::make_unique<RecordBinding>();
    m_proBind->setDataSet(&DBPro->IBQPro, false);
    m_proBind->bindText(DBEdit1, "PRO_BEZEICHNUNG", 100);
    m_proBind->bindText(DBEdit6, "PRO_RECTEXT", 200);
    m_proBind->bindDate(DBEdit2, "PRO_DATVERTRAG");
    m_proBind->bindDate(DBEdit3, "PRO_DATSTARTDL");
    m_proBind->bindDate(DBEdit4, "PRO_DATENDEDL");
    m_proBind->bindDate(DBEdit5, "PRO_DATPROENDE");
    m_proBind->bindDate(DBEdit7, "PRO_DATTEUERUNG");
    m_proBind->bindInteger(DBEdit8, "PRO_ZFRIST");
    m_proBind->bindDecimal(DBAdvEdit1, "PRO_KOSTENDACH", 2, 12);
    // The row keeps the id behind each choice, not the text. The combos need their id and text
    // entries before a stored id can be shown as a choice.
    m_proBind->bindKeyCombo(DBLookupComboBox5, "PRO_MABID");
    m_proBind->bindKeyCombo(DBLookupComboBox2, "PRO_APPID");
    m_proBind->bindKeyCombo(DBLookupComboBox1, "PRO_PSTID");
    m_proBind->bindKeyCombo(DBLookupComboBox4, "PRO_PRSID");
    m_proBind->bindKeyCombo(DBLookupComboBox3, "PRO_ZAMID");
    m_proBind->bindInteger(EdRecKon, "PRO_RECKONID");
    m_proBind->bindInteger(EdRecKop, "PRO_RECKOPID");
    // The project row and the release of its positions for a changed status are one unit.
    m_proBind->setSaver([this](zdb::DataSet& ds) {
        // Status and project id are copied into locals and captured by value, so the unit works
        // with the values valid at the start of the save, whatever happens to the members
        // meanwhile.
        const int status = m_freigabeStatus;
        const int id = ProId;
        m_proErgebnis = DM1->RunSave(
            [&ds, status, id] {
                // A status of 0 means that no release is due. The release hook may also be unset,
                // and then only the row is written. It runs before applyUpdates(), so an exception
                // from it keeps the project row from being written.
                if (status > 0 && ProFrames::Freigabe()) ProFrames::Freigabe()(id, status);
                ds.applyUpdates();
            },
            ProjektWegText(ds.field("PRO_BEZEICHNUNG").toString()));
        // As on the customer's page, the binding gets a plain yes or no and the exact result is
        // kept in a member, here m_proErgebnis.
        return m_proErgebnis == TDM1::SaveResult::Saved;
    });
    connect(m_proBind.get(), &RecordBinding::fieldEdited, this, [this](const QString& spalte) {
        // While m_fuellt is set, changes to the fields do not count as the user's choice. Without
        // this test, filling the page could trigger the follow-up steps for status and billing.
        if (m_fuellt) return;
        if (spalte == "PRO_PSTID") StatusGewaehlt();
        // Billing type and price basis share one handler, so a change of either runs the same
        // follow-up step.
        if (spalte == "PRO_ZAMID" || spalte == "PRO_PRSID") AbrechnungGewaehlt();
    });
    connect(SB3, &QPushButton::clicked, this, &TProDatDlg::SB3Click);
    return seite;
}
