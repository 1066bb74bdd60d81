/*
 * Runs the payroll window: a tree of departments, employees and wage runs, beside a stack of pages
 * from which ZeigeKnoten picks by the kind of the selected node. Commands act on the current node.
 * Those that build on typed data call DatenSichern first; changes to runs go through LonDatStore
 * inside DM1->RunSave, and the tree is then patched or rebuilt to match. RunSave tells whether the
 * unit was stored, while the store's own result tells whether the run was still in the expected
 * state, so both have to be checked.
 */
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonDruck.h"
#include "accounting/payroll/LonAuszFrame.h"
#include "accounting/payroll/LonLaufFrame.h"
#include "accounting/payroll/LonLohnFrame.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/ProfilDatei.h"
#include "core/data/Settings.h"
#include "core/forms/ImageLists.h"
#include "core/forms/EditSet.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/WaitCursor.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "core/messages/MessMabText.h"
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QHash>
#include <set>

namespace {

constexpr int kMenNr = 33;

QString datumText(const QDateTime& d) { return d.isValid() ? ValueKind::date().display(d.date()) : QString(); }

// Label of a run in check. Completed runs carry their name alone, so a run that moves between the
// two folders needs its text set again.
QString laufText(const QDateTime& datum, const QString& name) { return datumText(datum) + " " + name; }

QString lonWeg(const QString& name)
{
    return QString("Die Lohndaten von <%1> wurden zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}
QString laufWeg(const QString& name)
{
    return QString("Der Lohnlauf <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}
QString laufGeaendert(const QString& name)
{
    return QString("Der Lohnlauf <%1> wurde zwischenzeitlich von einem andern Benutzer geändert (generiert, zurückgesetzt "
                   "oder abgeschlossen). Die Anzeige wurde aufgefrischt.")
        .arg(name.left(60));
}

// A run in check that another workstation made: named with the day and time it was made.
QString AndererLaufText(const LonDatStore::LaufStand& st)
{
    // The time part brings its own leading blank, so the sentence reads correctly with or without
    // it.
    const QString wann = st.datum.isValid() ? QString(" am %1 um %2 Uhr").arg(datumText(st.datum), st.datum.toString("HH:mm"))
                                            : QString();
    return QString("Ein anderer Arbeitsplatz hat%1 den Lohnlauf <%2> angelegt; er ist noch nicht generiert. Er wird "
                   "angezeigt; es wurde kein weiterer angelegt. Für einen weiteren Lohnlauf nochmals \"Neuer Lohnlauf\" "
                   "wählen.")
        .arg(wann, st.bezeichnung.left(60));
}

// Why a run was not generated: every member without birth date and every figure out of range.
QString NichtGeneriertText(const QString& lauf, const LonGeneriert& g)
{
    // The run name is filled in before names and figures are appended. Their percent signs, as in
    // "0 bis 100 %", are therefore never searched for placeholders.
    QString t = QString("Der Lohnlauf <%1> wurde nicht generiert.").arg(lauf.left(60));
    if (!g.OhneGeburtsdatum.isEmpty()) {
        QStringList namen;
        for (const QString& n : g.OhneGeburtsdatum) namen << n.left(60);
        t += "\n\nFür folgende Mitarbeiter ist kein Geburtsdatum erfasst, ohne das keine Abzüge berechnet werden "
             "können. Bitte das Geburtsdatum im Mitarbeiterfenster eintragen:\n" +
             namen.join("\n");
    }
    if (!g.Ausserhalb.isEmpty())
        t += "\n\nFolgende Lohndaten liegen ausserhalb des Erlaubten. Bitte auf der Seite \"Lohndaten\" "
             "berichtigen:\n" +
             g.Ausserhalb.join("\n");
    return t + "\n\nDanach nochmals generieren.";
}

} // namespace

TLonDatDlg::TLonDatDlg(QWidget* owner) : TTreeWindow("LonDatDlg", owner), m_store(std::make_unique<LonDatStore>(DM1->IB1))
{
    SetHilfeNr(54);
    PTreeFaktor = 0.3;
    BuildUi();
    SetCaption("Lohnbuchhaltung");
    setWindowIcon(ILZeltoKlein(kMenNr));
    // The wage rows the tree needs: written only by a user who may write.
    if (!ReadOnly()) DM1->RunSave([this] { m_store->ErgaenzeLohnzeilen(); });
    // The payslips (years of them) are read only when something asks for them: the window reads
    // a payslip by its key.
    for (zdb::DataSet* ds : {&DBMab->IBQLon, &DBMab->IBQLGN})
        if (!ds->isOpen()) ds->open();
    if (!DBMab->IBQLol.isOpen()) DBMab->IBQLol.openLazily();
    // The message for a vanished row is built when the save runs, not here, so it names the
    // employee or run shown at that moment.
    TsLohn->SetDataSet(&DBMab->IBQLon, [this](zdb::DataSet& ds) { return DM1->Save(ds, lonWeg(EdMabName->text())); });
    tsLolOffen->SetDataSet(&DBMab->IBQLGN, [this](zdb::DataSet& ds) { return DM1->Save(ds, laufWeg(tsLolOffen->Bezeichnung())); });
    PTreeFaktor = 0.3;
    // Ten years of payslips are most of the tree and of its reading: the window shows without
    // them and adds them once it is visible; a search for them adds them at once.
    BaueBaum(false);
    // Must follow the building of the tree, because it yields one of its nodes. The pointer is
    // used at the first activation, and until then the tree must not be rebuilt, as clearing it
    // deletes the node.
    m_gemerkt = RememberedNode();
    InitFonts();
    WindowParts::afterFirstPaint(TV1->viewport(), [this] { AuszahlungenEinfuegen(); });
}

TLonDatDlg::~TLonDatDlg() = default;

QString TLonDatDlg::ZustandsDatei() const { return ProfilDateiMitNummer("LOHN", ".ini"); }

// ---------------------------------------------------------------- building

void TLonDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();
    using WindowParts::action;
    WindowParts::editSet(BuildEditMenus(top, "Bearbeiten"), this, "Neuer Lohnlauf", MnuLoeschen, ToolBar1, BtnNeu, BtnSichern,
                         BtnLoeschen);
    MnuNeu->setText("&Neuer Lohnlauf");

    BtnHelp = action(ToolBar1, "BtnHelp", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    top->addWidget(ToolBar1);

    WindowParts::TreeSplitNames names;
    names.treePanel = "PTree";
    names.title = "TitelRechts";
    const WindowParts::TreeSplit split = BuildTreeSplit(top, "Übersicht", Settings::colorFromStored(TitelFarbe), names);
    TitelRechts = split.title;
    // Titles contain names typed by users; as plain text, a name with angle brackets is shown
    // literally and not read as markup.
    TitelRechts->setTextFormat(Qt::PlainText);

    TSLeer = new QWidget;
    TSLeer->setObjectName("TSLeer");
    // Builds a page with one labelled display field. The page is returned and the field is handed
    // out through ed, so one call sets both members.
    const auto namensSeite = [](const char* seite, const char* feld, const QString& label, QLineEdit*& ed) {
        auto* w = new QWidget;
        w->setObjectName(seite);
        auto* f = new QFormLayout(w);
        ed = WindowParts::shownText(w, feld);
        f->addRow(label, ed);
        return w;
    };
    TSGrp = namensSeite("TSGrp", "EdGrpName", "Abteilung:", EdGrpName);
    TSMab = namensSeite("TSMab", "EdMabName", "Mitarbeiter:", EdMabName);
    TsLohn = new TLonLohnFrm(ReadOnly());
    tsAuszahlen = new TLonAuszFrm;
    tsLolOffen = new TLonLaufFrm(ReadOnly());
    for (QWidget* w : {TSLeer, TSGrp, TSMab, static_cast<QWidget*>(TsLohn), static_cast<QWidget*>(tsLolOffen), static_cast<QWidget*>(tsAuszahlen)})
        PC1->addWidget(w);
    // Read once while the window is built; any text other than "1" counts as off.
    TsLohn->SpesenMoeglich(Settings::text(64).trimmed() == "1");
    connect(TsLohn, &TLonLohnFrm::SpesenBerechnen, this, &TLonDatDlg::SpesenClick);
    connect(tsLolOffen, &TLonLaufFrm::DatumGeklickt, this, &TLonDatDlg::DatumClick);
    connect(tsLolOffen, &TLonLaufFrm::GenerierenGeklickt, this, &TLonDatDlg::GenerierenClick);
    connect(tsLolOffen, &TLonLaufFrm::RuecksetzenGeklickt, this, &TLonDatDlg::RuecksetzenClick);
    connect(tsLolOffen, &TLonLaufFrm::MitgliedGeklickt, this, &TLonDatDlg::MitgliedGeklickt);

    PM1 = new QMenu(this);
    PM1->setObjectName("PM1");
    PmNeu = action(PM1, "PmNeu", "Neues Objekt");
    RsLohnlauf = action(PM1, "RsLohnlauf", "Erl. Lohnlauf zurücksetzen");
    PMAusschneiden = action(PM1, "PMAusschneiden", "Löschen");
    PmDrucken = action(PM1, "PmDrucken", "Drucken");

    for (QAction* a : {MnuNeu, BtnNeu, PmNeu}) connect(a, &QAction::triggered, this, &TLonDatDlg::NeuClick);
    for (QAction* a : {MnuSichern, BtnSichern})
        connect(a, &QAction::triggered, this, [this] {
            TV1->setFocus();
            DatenSichern(false);
        });
    for (QAction* a : {MnuLoeschen, BtnLoeschen, PMAusschneiden}) connect(a, &QAction::triggered, this, &TLonDatDlg::LoeschenClick);
    for (QAction* a : {MnuDrucken, BtnDrucken, PmDrucken}) connect(a, &QAction::triggered, this, &TLonDatDlg::DruckenClick);
    connect(BtnHelp, &QAction::triggered, this, &TLonDatDlg::HilfeClick);
    connect(RsLohnlauf, &QAction::triggered, this, &TLonDatDlg::ErledigtRuecksetzenClick);
    KeepTreeShare(Splitter1, split.treePanel, &PTreeFaktor);
    SetTree(TV1);
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Enabling and visibility are separate here: SetzeBefehle enables the entries for the
        // current node, and the reset entry is then hidden unless that node is a completed run.
        SetzeBefehle();
        RsLohnlauf->setVisible(NodeKind(TV1->currentItem()) == KLaufErledigt);
        PM1->popup(TV1->viewport()->mapToGlobal(p));
    });
    // Has to come after the pages are built and filled with their fields. The payout page is
    // missing here because it locks itself in its constructor.
    if (ReadOnly()) {
        SetFieldsReadOnly(TsLohn);
        SetFieldsReadOnly(tsLolOffen);
    }
}

QIcon TLonDatDlg::Bild(int kind) const
{
    // Each standard picture is made once: a tree of ten years of payslips has tens of thousands of nodes.
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    switch (kind) {
    case KRoot: p = QStyle::SP_DirHomeIcon; break;
    case KAbteilungen:
    case KLaeufe:
    case KPruefung:
    case KErledigt: p = QStyle::SP_DirIcon; break;
    case KAbteilung: p = QStyle::SP_DirClosedIcon; break;
    case KMitarbeiter: p = QStyle::SP_FileDialogInfoView; break;
    case KLohndaten: p = QStyle::SP_FileDialogDetailedView; break;
    case KAuszahlungen: p = QStyle::SP_DialogOpenButton; break;
    default: break;
    }
    return WindowParts::standardIcon(p);
}

QTreeWidgetItem* TLonDatDlg::LaufKnoten(QTreeWidgetItem* unter, int id, const QString& text, int kind, int index)
{
    return MakeNode(unter, text, kind, id, Bild(kind), index);
}

// ---------------------------------------------------------------- the tree

void TLonDatDlg::LadeBaum() { BaueBaum(true); }

// Rebuilds the whole tree from the store and marks the root. Every earlier node pointer is invalid
// afterwards, so callers look their nodes up again. With mitAuszahlungen false the payslips under
// the employees are left out and m_auszahlungenFehlen notes that they are still to be added.
void TLonDatDlg::BaueBaum(bool mitAuszahlungen)
{
    Silent still(this);
    const WaitCursor busy;
    TV1->setUpdatesEnabled(false);
    TV1->clear();
    QTreeWidgetItem* root = MakeNode(nullptr, "LOHNBUCHHALTUNG", KRoot, -1, Bild(KRoot));
    TV1->addTopLevelItem(root);
    QTreeWidgetItem* abt = MakeNode(root, "ABTEILUNGEN", KAbteilungen, -1, Bild(KAbteilungen));
    m_auszahlungenFehlen = !mitAuszahlungen;
    for (const LonAbteilung& a : m_store->Abteilungen(mitAuszahlungen)) {
        QTreeWidgetItem* g = MakeNode(abt, a.Name, KAbteilung, a.GrpId, Bild(KAbteilung));
        for (const LonAbteilung::Person& m : a.Mitarbeiter) {
            QTreeWidgetItem* mn = MakeNode(g, m.Name, KMitarbeiter, m.MabId, Bild(KMitarbeiter));
            // The employee node and its two children carry the same MAB_ID; the kind alone tells
            // them apart, both in searches and in the remembered line.
            MakeNode(mn, "Lohndaten", KLohndaten, m.MabId, Bild(KLohndaten));
            QTreeWidgetItem* aus = MakeNode(mn, "Auszahlungen", KAuszahlungen, m.MabId, Bild(KAuszahlungen));
            for (const auto& [lol, bez] : m.Auszahlungen) MakeNode(aus, bez, KLohnzettel, lol, Bild(KLohnzettel));
        }
    }
    QTreeWidgetItem* laeufe = MakeNode(root, "LOHNLÄUFE", KLaeufe, -1, Bild(KLaeufe));
    QTreeWidgetItem* pruefung = MakeNode(laeufe, "In Prüfung", KPruefung, -1, Bild(KPruefung));
    // Status 1 is a run in check, 2 a completed one. Payslips hang under the run only while it is
    // in check; those of a completed run are found under their employees.
    for (const LonLauf& l : m_store->Laeufe(1)) {
        QTreeWidgetItem* ln = LaufKnoten(pruefung, l.LgnId, laufText(l.Datum, l.Bezeichnung), KLaufOffen);
        for (const auto& [lol, name] : l.Lohnzettel) MakeNode(ln, name, KLohnzettel, lol, Bild(KLohnzettel));
    }
    QTreeWidgetItem* erledigt = MakeNode(laeufe, "Erledigt", KErledigt, -1, Bild(KErledigt));
    for (const LonLauf& l : m_store->Laeufe(2)) LaufKnoten(erledigt, l.LgnId, l.Bezeichnung, KLaufErledigt);
    for (QTreeWidgetItem* n : {root, abt, laeufe, pruefung, erledigt}) n->setExpanded(true);
    TV1->setUpdatesEnabled(true);
    MarkNode(root);
}

// Adds the payslips that BaueBaum left out. It maps each employee's folder by MAB_ID, gathers the
// new nodes per folder and attaches them folder by folder. It is const because BuildForFind, which
// calls it during a search, is const too.
void TLonDatDlg::AuszahlungenEinfuegen() const
{
    // Both the first paint and a search can get here. Whichever comes first does the work, and the
    // flag keeps the other from adding the payslips twice.
    if (!m_auszahlungenFehlen) return;
    // Read first: when the reading fails, the next search tries again.
    const std::vector<LonAuszahlung> auszahlungen = m_store->Auszahlungen();
    m_auszahlungenFehlen = false;
    QHash<int, QTreeWidgetItem*> ordner;   // MAB_ID -> its "Auszahlungen"
    QTreeWidgetItem* abt = FindChild(TV1->topLevelItem(0), KAbteilungen);
    for (int g = 0; abt && g < abt->childCount(); ++g)
        for (int m = 0; m < abt->child(g)->childCount(); ++m)
            if (QTreeWidgetItem* aus = FindChild(abt->child(g)->child(m), KAuszahlungen)) ordner.insert(NodeData(aus), aus);
    QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> neu;
    const QIcon bild = Bild(KLohnzettel);
    for (const LonAuszahlung& a : auszahlungen) {
        // A payslip whose employee has no folder in the tree is skipped, and no node is made for
        // it.
        const auto it = ordner.constFind(a.MabId);
        if (it != ordner.constEnd()) neu[it.value()] << MakeNode(nullptr, a.Bezeichnung, KLohnzettel, a.LolId, bild);
    }
    TV1->setUpdatesEnabled(false);
    // Attaching a folder's nodes in one call, with updates off, spares the tree a step for each
    // single payslip.
    for (auto it = neu.cbegin(); it != neu.cend(); ++it) it.key()->addChildren(it.value());
    TV1->setUpdatesEnabled(true);
}

void TLonDatDlg::BuildForFind(int kind, int) const
{
    // The folder itself exists from the start, but callers that look for it go on to read or
    // extend its children, so a search for it loads the payslips as well.
    if (kind == KAuszahlungen || kind == KLohnzettel) AuszahlungenEinfuegen();
}

// Turns a node into a line that LineNode can find again in a later tree. It holds the kind and the
// key but no label, so a renamed employee or run is still found.
QString TLonDatDlg::NodeLine(QTreeWidgetItem* n) const
{
    switch (NodeKind(n)) {
    case KRoot: return "0_ROOT";
    case KAbteilungen: return "10_GRPFOLD";
    case KAbteilung: return QString("11_GRPID=%1").arg(NodeData(n));
    case KMitarbeiter:
    case KLohndaten:
    // The leading number is the value of the node kind itself. LineNode expects 12, 13 and 14 for
    // these three, and 35 and 36 for the runs, so renumbering the kinds would break the lines
    // already stored.
    case KAuszahlungen: return QString("%1_MABID=%2").arg(NodeKind(n)).arg(NodeData(n));
    case KLaeufe: return "30_LOLFOLD";
    case KPruefung: return "31_PRUEFUNG";
    case KErledigt: return "32_ERLEDIGT";
    case KLaufOffen:
    case KLaufErledigt: return QString("%1_LGNID=%2").arg(NodeKind(n)).arg(NodeData(n));
    case KLohnzettel: return QString("40_LOLID=%1").arg(NodeData(n));
    default: return {};
    }
}

QTreeWidgetItem* TLonDatDlg::LineNode(const QString& line) const
{
    if (line.startsWith("0_")) return FindNode(KRoot);
    static const std::pair<const char*, int> ordner[] = {
        {"10_GRPFOLD", KAbteilungen}, {"30_LOLFOLD", KLaeufe}, {"31_PRUEFUNG", KPruefung}, {"32_ERLEDIGT", KErledigt}};
    for (const auto& [kopf, kind] : ordner)
        if (line.startsWith(kopf)) return FindNode(kind);
    static const std::pair<const char*, int> mitSchluessel[] = {
        {"11_GRPID=", KAbteilung}, {"12_MABID=", KMitarbeiter}, {"13_MABID=", KLohndaten}, {"14_MABID=", KAuszahlungen},
        {"35_LGNID=", KLaufOffen}, {"36_LGNID=", KLaufErledigt}, {"40_LOLID=", KLohnzettel}};
    for (const auto& [kopf, kind] : mitSchluessel) {
        if (!line.startsWith(kopf)) continue;
        bool ok = false;
        // Each prefix in the table is nine characters long, so the key starts at position 9:
        // "12_MABID=345" gives 345. A new prefix must keep that length. Text that is no number
        // finds no node.
        const int key = line.mid(9).trimmed().toInt(&ok);
        return ok ? FindNode(kind, key) : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- selection

bool TLonDatDlg::LeaveNode(QTreeWidgetItem*)
{
    if (TV1->isVisible()) TV1->setFocus();
    return DatenSichern(true);
}

// The empty page is more than a blank: SetzeBefehle takes it as the sign that the row behind the
// node was not found, and then blocks printing and resetting of a run.
void TLonDatDlg::ZeigeLeer(const QString& titel)
{
    PC1->setCurrentWidget(TSLeer);
    TitelRechts->setText(titel);
}

// Shows the page for a node and then sets the commands. Names, runs and payslips are read from the
// store at this point, so a row deleted elsewhere ends on the empty page even though its node
// still stands in the tree.
void TLonDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    const int kind = NodeKind(n);
    const int id = NodeData(n);
    // Just the employee branch sets this to true. Without the reset, the answer for one employee
    // would carry over to the next node.
    m_mabLoeschbar = false;
    QString druck;
    switch (kind) {
    case KRoot: ZeigeLeer("Rootverzeichnis ...."); break;
    case KAbteilungen: ZeigeLeer("Abteilungen ...."); break;
    case KAbteilung: {
        const std::optional<QString> name = m_store->AbteilungsName(id);
        if (!name) {
            ZeigeLeer("Abteilung ist unbekannt ...");
            break;
        }
        EdGrpName->setText(*name);
        PC1->setCurrentWidget(TSGrp);
        TitelRechts->setText(QString("Name der Abteilung \"%1\" bearbeiten ....").arg(*name));
        break;
    }
    case KMitarbeiter:
    case KLohndaten: {
        druck = kind == KMitarbeiter ? "Lohnabrechnung pro Mitarbeiter / pro Jahr" : QString();
        const std::optional<QString> gefunden = m_store->MitarbeiterName(id);
        if (!gefunden) {
            ZeigeLeer("Mitarbeiter ist unbekannt ...");
            break;
        }
        const QString name = *gefunden;
        EdMabName->setText(name);
        if (kind == KMitarbeiter) {
            PC1->setCurrentWidget(TSMab);
            TitelRechts->setText(QString("Mitarbeiterdaten \"%1\" bearbeiten ....").arg(name));
            // This answer is for enabling the command. It can be out of date by the time the user
            // deletes, so LoeschenClick has the test made again within the deletion.
            m_mabLoeschbar = !ReadOnly() && DM1->DelTest("MAB_DEL_TST", id);
        } else {
            ZeigeLohn(n);
        }
        break;
    }
    case KAuszahlungen:
        ZeigeLeer(QString("Lohnauszahlungen von \"%1\" sichten ....").arg(n->parent() ? n->parent()->text(0) : QString()));
        break;
    case KLaeufe:
        ZeigeLeer("Lohnläufe");
        druck = "AHV Auszug pro Jalederjahr";
        PmNeu->setText("Neuer Lohnlauf");
        break;
    case KPruefung: ZeigeLeer("Lohnläufe in Prüfung"); break;
    case KErledigt: ZeigeLeer("Abgeschlossene Lohnläufe"); break;
    case KLaufOffen:
    case KLaufErledigt:
        druck = kind == KLaufOffen ? "Lohnabrechnung alle Mitarbeiter" : "Lohnüberweisungsliste";
        ZeigeLauf(n, kind == KLaufOffen);
        break;
    case KLohnzettel:
        druck = "Lohnabrechnung alle Mitarbeiter";
        ZeigeLohnzettel(n);
        break;
    default: ZeigeLeer(QString()); break;
    }
    // Kinds without a text leave the previous caption in place; for all of them SetzeBefehle
    // disables printing.
    if (!druck.isEmpty()) {
        BtnDrucken->setToolTip(druck);
        PmDrucken->setText(druck);
    }
    MnuNeu->setText("&Neuer Lohnlauf");
    // The help topic follows the page really shown, not the node kind: a run that could not be
    // read shows the empty page and gets 54 instead of 55.
    const int page = PC1->currentWidget() == TsLohn ? 54 : PC1->currentWidget() == tsLolOffen ? 55
                                                      : PC1->currentWidget() == tsAuszahlen ? 56 : 54;
    SetHilfeNr(page);
    SetzeBefehle();
}

// Derives the state of all commands from the current node, the page shown and the write right. It
// must run after the page has been switched, because it compares the current page with the empty
// one.
void TLonDatDlg::SetzeBefehle()
{
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = NodeKind(n);
    const bool schreiben = !ReadOnly();
    const bool gefunden = PC1->currentWidget() != TSLeer;
    const bool neu = kind == KAuszahlungen || kind == KLaeufe;
    // A run in check can be deleted even when its page says unknown: LoeschenClick then finds the
    // row gone and removes the stale node. An employee must have been found.
    const bool loeschen = (kind == KLaufOffen) || (kind == KMitarbeiter && m_mabLoeschbar && gefunden);
    bool drucken = false;
    switch (kind) {
    case KMitarbeiter: drucken = true; break;   // also when the employee is unknown
    case KLaeufe: drucken = true; break;
    case KLaufOffen:
    case KLaufErledigt:
    case KLohnzettel: drucken = gefunden; break;
    default: break;
    }
    // Printing goes through a function that can be unset; while it is, the print commands stay
    // disabled on all nodes.
    drucken = drucken && static_cast<bool>(LonDruck::Dialog);
    for (QAction* a : {BtnNeu, MnuNeu, PmNeu}) a->setEnabled(schreiben && neu);
    for (QAction* a : {BtnLoeschen, MnuLoeschen, PMAusschneiden}) a->setEnabled(schreiben && loeschen);
    for (QAction* a : {BtnSichern, MnuSichern}) a->setEnabled(schreiben);
    for (QAction* a : {BtnDrucken, MnuDrucken, PmDrucken}) a->setEnabled(drucken);
    RsLohnlauf->setEnabled(schreiben && kind == KLaufErledigt && gefunden);
}

void TLonDatDlg::ZeigeLohn(QTreeWidgetItem* n)
{
    const int mabId = NodeData(n);
    // The page gets the rates of the last activation, or the text saying why there are none,
    // before it shows the row. The age is reckoned for today.
    TsLohn->SetzeSaetze(m_saetze, m_satzFehler);
    if (!TsLohn->Zeige(m_store->LonIdVon(mabId), EdMabName->text(),
                       Lohn::AlterAm(m_store->Geburtsdatum(mabId), LonDatStore::Jetzt().date()))) {
        ZeigeLeer("Mitarbeiter ist unbekannt ...");
        return;
    }
    PC1->setCurrentWidget(TsLohn);
    TitelRechts->setText(QString("Lohndaten von \"%1\" bearbeiten ....").arg(EdMabName->text()));
}

void TLonDatDlg::ZeigeLauf(QTreeWidgetItem* n, bool offen)
{
    if (!tsLolOffen->Zeige(NodeData(n), offen)) {
        ZeigeLeer("Unbekannt");
        return;
    }
    PC1->setCurrentWidget(tsLolOffen);
    TitelRechts->setText(QString(offen ? "Lohnlauf \"%1\" bearbeiten ...." : "Lohnlauf \"%1\" sichten").arg(n->text(0)));
    // The member list is read for the tree's current item and not for n, so this method has to be
    // called with the current node.
    LadeMitarbeiterListe();
}

void TLonDatDlg::LadeMitarbeiterListe() { tsLolOffen->ZeigeMitglieder(m_store->Mitglieder(NodeData(TV1->currentItem()))); }

// The tick has already changed when this runs. Where the change is not allowed or not stored, it
// is set back to the opposite of an, so the list never shows a membership that was not saved.
void TLonDatDlg::MitgliedGeklickt(int row, int mab, bool an)
{
    const int lgn = NodeData(TV1->currentItem());
    if (ReadOnly() || NodeKind(TV1->currentItem()) != KLaufOffen) {
        tsLolOffen->SetzeHaken(row, !an);
        return;
    }
    bool ok = false;
    // Two results count here: RunSave tells whether the unit was stored, ok whether the run still
    // accepted the change.
    if (DM1->RunSave([&] { ok = m_store->SetzeMitglied(lgn, mab, an); }) != TDM1::SaveResult::Saved) {
        tsLolOffen->SetzeHaken(row, !an);
        return;
    }
    if (!ok) {
        // Generated, completed or deleted elsewhere meanwhile: the page shows how it is now.
        MsgBox::error(laufGeaendert(tsLolOffen->Bezeichnung()), this);
        SelectSilently(TV1->currentItem());
    }
}

void TLonDatDlg::ZeigeLohnzettel(QTreeWidgetItem* n)
{
    // The row is read by the key of the payslip, so the same page serves payslips under a run and
    // under an employee.
    const LonDatStore::Zeile z = m_store->LohnzettelZeile(NodeData(n));
    if (!z.da) {
        ZeigeLeer("Unbekannt");
        return;
    }
    PC1->setCurrentWidget(tsAuszahlen);
    TitelRechts->setText(QString("Lohnlauf \"%1\" sichten").arg(n->text(0)));
    tsAuszahlen->Zeige(z);
}

// ---------------------------------------------------------------- saving

bool TLonDatDlg::DatenSichern(bool Fragen)
{
    // Taking the focus from a field ends its editing, so that what was typed last is seen by the
    // change tests below.
    if (TV1->isVisible()) TV1->setFocus();
    const bool lohnSeite = PC1->currentWidget() == TsLohn;
    // "Daten sichern" on an hourly page stores hours x rate as its monthly wage.
    if (!Fragen && lohnSeite) TsLohn->StundenlohnUebernehmen();
    // Asked of both pages, whichever is visible, and only after the hourly wage was taken over, so
    // that a monthly wage changed by that step is saved too.
    const bool lon = TsLohn->IstGeaendert(), lgn = tsLolOffen->IstGeaendert();
    if (!lon && !lgn) return true;
    // True means the caller may go on, not that something was stored: read-only users and a "No"
    // discard the changes and still get true. With Fragen false, or with automatic saving on, no
    // question appears. False comes back only when a page could not be saved.
    if (ReadOnly() || (Fragen && !AutoSichern &&
                       MsgBox::show(MsgBox::Kind::Confirmation, AlgMeldungText(10), MsgBox::Yes | MsgBox::No, this) !=
                           MsgBox::mrYes)) {
        // The pages show their rows as stored again, and ask nothing more until the user types.
        TsLohn->Verwerfen();
        tsLolOffen->Verwerfen();
        return true;
    }
    // The wage page is saved first, and a failure there leaves the run page untouched. When the
    // run page fails afterwards, the wage data stays stored.
    if (lon && !TsLohn->Sichern()) return false;
    if (lgn) {
        if (!tsLolOffen->Sichern()) return false;
        // The node of the run shows its date and name as stored now (another workstation may
        // have changed the one this one did not).
        const int id = tsLolOffen->Schluessel();
        const LonDatStore::LaufStand st = m_store->Stand(id);
        // The loop is a compact condition and runs at most once: the label is set when the run has
        // a node among those in check and its row still exists.
        for (QTreeWidgetItem* n = FindNode(KLaufOffen, id); n && st.da; n = nullptr) n->setText(0, laufText(st.datum, st.bezeichnung));
    }
    return true;
}

// ---------------------------------------------------------------- commands

void TLonDatDlg::NeuClick()
{
    const int kind = NodeKind(TV1->currentItem());
    if (ReadOnly() || (kind != KLaeufe && kind != KAuszahlungen)) return;
    if (!DatenSichern(true)) return;
    // The keys of the runs in check that this tree already shows. The store gets them so that it
    // can tell a run made meanwhile by another workstation from those the user knows.
    std::set<int> bekannt;
    if (QTreeWidgetItem* p = FindNode(KPruefung))
        for (int i = 0; i < p->childCount(); ++i) bekannt.insert(NodeData(p->child(i)));
    LonNeuerLauf neu;
    // Taken once, so that the date handed to the store and the date in the new node's label are
    // the same.
    const QDateTime jetzt = LonDatStore::Jetzt();
    TDM1::SaveResult r = TDM1::SaveResult::Failed;
    {
        const WaitCursor busy;
        r = DM1->RunSave([&] { neu = m_store->NeuerLaufEinmal(jetzt, bekannt); });
    }
    if (r != TDM1::SaveResult::Saved) return;
    // Three outcomes follow a stored unit: another workstation is creating a run right now and
    // none was made here, it has already made one that is shown instead, or the new run is ours.
    if (neu.AndererBeschaeftigt) {
        MsgBox::error("Ein anderer Arbeitsplatz legt eben einen neuen Lohnlauf an. Es wurde kein Lohnlauf angelegt; "
                      "bitte in einem Moment nachsehen, ob er unter \"In Prüfung\" steht.",
                      this);
        return;
    }
    if (neu.VonAnderem) {
        // The tree shows the runs as they are now, with the other workstation's new one selected.
        LadeBaum();
        // Looked up only after the rebuild, since that deleted every earlier node.
        QTreeWidgetItem* n = FindNode(KLaufOffen, neu.LgnId);
        MsgBox::info(AndererLaufText(m_store->Stand(neu.LgnId)), this);
        if (n) {
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
            SelectSilently(n);
        }
        return;
    }
    const int id = neu.LgnId;
    QTreeWidgetItem* pruefung = FindNode(KPruefung);
    // Without its folder the node has no place in the tree; the run itself is already stored at
    // this point.
    if (!pruefung) return;
    // The newest run stands first, as the tree lists runs by date, latest first.
    QTreeWidgetItem* n = LaufKnoten(pruefung, id, laufText(jetzt, "Monatslauf"), KLaufOffen, 0);
    pruefung->setExpanded(true);
    SelectSilently(n);
}

void TLonDatDlg::LoeschenClick()
{
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    const int id = NodeData(sel);
    if (ReadOnly() || !sel) return;
    if (kind == KLaufOffen) {
        const QString name = sel->text(0);
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(50, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
        // Drops what was typed for the run. Otherwise the page would still count as changed, and
        // the next DatenSichern would try to store a row that no longer exists.
        tsLolOffen->Verwerfen();
        bool ok = false;
        if (DM1->RunSave([&] { ok = m_store->LoescheLauf(id); }) != TDM1::SaveResult::Saved) return;
        // Not deleted means one of two things. If the run still exists in another state, the tree
        // is rebuilt and the run is selected in the folder of its present status, 2 being
        // completed. If it is gone, the code runs on as after a deletion and takes the node away.
        if (!ok) {
            const LonDatStore::LaufStand st = m_store->Stand(id);
            MsgBox::error(st.da ? laufGeaendert(name) : laufWeg(name), this);
            if (st.da) {
                LadeBaum();
                SelectSilently(FindNode(st.status == 2 ? KLaufErledigt : KLaufOffen, id));
                return;
            }
        }
        DBMab->IBQLGN.refresh();
        EntferneKnoten(sel);
        return;
    }
    if (kind == KMitarbeiter && m_mabLoeschbar) {
        const QString name = EdMabName->text();
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(11, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
        zdb::DataSet& ds = DBMab->IBQMab;
        const QString weg = QString("Der Mitarbeiter <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
        // Fetches the employee's row by key for the deletion that follows. When it is no longer
        // there, nothing is left to delete but the node.
        if (!ds.fetchRow(id)) {
            MsgBox::error(weg, this);
            EntferneKnoten(sel);
            return;
        }
        // The wage row goes with the employee (the schema cascades), in the same unit.
        const auto r = DM1->DeleteRow(ds, [id] { return DM1->DelTest("MAB_DEL_TST", id, &DM1->IB1); }, weg);
        // The node was shown as deletable, but the test inside the unit found the employee in use.
        // The flag is withdrawn so that the command is disabled until the node is shown anew.
        if (r == TDM1::DeleteResult::InUse) {
            MsgBox::error(AlgMeldungText(2), this);
            m_mabLoeschbar = false;
            SetzeBefehle();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
        DBMab->IBQAMab.open();
        // A refresh reads the rows again, so it is left out while wage changes are still waiting
        // to be saved.
        if (!DBMab->IBQLon.hasPendingUpdates()) DBMab->IBQLon.refresh();
        EntferneKnoten(sel);
    }
}

// Removes a node and shows its parent. The pointer passed in is dead afterwards, so callers must
// not use it again.
void TLonDatDlg::EntferneKnoten(QTreeWidgetItem* n)
{
    QTreeWidgetItem* parent = n->parent();
    {
        Silent still(this);
        delete n;
        if (parent) TV1->setCurrentItem(parent);
    }
    // The page is shown by this explicit call once the Silent block has ended, after the parent
    // has become the current node.
    ZeigeKnoten(parent);
}

void TLonDatDlg::DatumClick()
{
    if (ReadOnly() || NodeKind(TV1->currentItem()) != KLaufOffen) return;
    tsLolOffen->SetzeDatum(LonDatStore::Jetzt());
}

void TLonDatDlg::SpesenClick()
{
    if (ReadOnly() || PC1->currentWidget() != TsLohn || !TsLohn->HatZeile()) return;
    const int mabId = NodeData(TV1->currentItem());
    Decimal offen;
    {
        const WaitCursor busy;
        // The sum is worked out for the employee of the current node up to this moment; the wait
        // cursor ends with the block, before the page takes the amount.
        offen = m_store->OffeneSpesen(mabId, LonDatStore::Jetzt());
    }
    TsLohn->SetzeSpesen(offen);
}

void TLonDatDlg::GenerierenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufOffen) return;
    ToolBar1->setFocus();
    // The generation works from stored data, so typed changes must be saved first. If the user
    // answers "No", they are discarded and the run is generated from what was stored before.
    if (!DatenSichern(true)) return;
    QString fehler;
    // Read afresh instead of using m_saetze, which dates from the last activation: a rate changed
    // since then counts for this run. Without valid rates nothing is started.
    const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze(&fehler);
    if (!saetze) {
        MsgBox::error(fehler, this);
        return;
    }
    const int id = NodeData(lauf);
    const QString name = tsLolOffen->Bezeichnung();
    LonGeneriert g;
    TDM1::SaveResult r = TDM1::SaveResult::Failed;
    {
        const WaitCursor busy;
        // A stored unit does not yet mean a generated run. The fields of g tell what happened, and
        // the checks below go through them until just the successful case is left.
        r = DM1->RunSave([&] { g = m_store->Generiere(id, *saetze, LonDatStore::Jetzt()); });
    }
    if (r != TDM1::SaveResult::Saved) return;
    if (!g.OhneGeburtsdatum.isEmpty() || !g.Ausserhalb.isEmpty()) {
        // Nothing was generated: the run stays as it was.
        MsgBox::error(NichtGeneriertText(name, g), this);
        return;
    }
    // Here the other workstation is still at work, so there are no payslips to show yet. In the
    // next case it has finished, and its payslips are loaded.
    if (g.AndererGeneriert) {
        MsgBox::error(QString("Der Lohnlauf <%1> wird eben an einem anderen Arbeitsplatz generiert. Bitte den Lohnlauf "
                              "in einem Moment nochmals anwählen: dann zeigt er dessen Lohnabrechnungen.")
                          .arg(name.left(60)),
                      this);
        return;
    }
    if (g.LaufFehlt || g.SchonGeneriert) {
        const LonDatStore::LaufStand st = m_store->Stand(id);
        // The text depends on the state read back: row gone, still in check and generated by
        // someone else, or changed in another way, such as completed.
        MsgBox::error(g.LaufFehlt           ? laufWeg(name)
                      : st.da && st.status == 1 && st.generiert
                          ? QString("Der Lohnlauf <%1> wurde inzwischen an einem anderen Arbeitsplatz generiert. "
                                    "Seine Lohnabrechnungen werden angezeigt.")
                                .arg(name.left(60))
                          : laufGeaendert(name),
                      this);
        if (g.LaufFehlt) {
            DBMab->IBQLGN.refresh();
            EntferneKnoten(lauf);
            return;
        }
        // The payslip nodes are replaced by those the database holds now, as the other
        // workstation's payslips have keys this tree does not know.
        qDeleteAll(lauf->takeChildren());
        for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
        SelectSilently(lauf);
        return;
    }
    // Old payslip nodes go first, or they would stand beside the new ones. The current item is the
    // run itself, so deleting its children leaves the selection alone.
    qDeleteAll(lauf->takeChildren());
    for (const auto& [lol, mab] : g.Lohnzettel) MakeNode(lauf, mab, KLohnzettel, lol, Bild(KLohnzettel));
    lauf->setExpanded(true);
    SelectSilently(lauf);
    // Members listed here were passed over while the rest of the run was generated. A missing
    // birth date or a figure out of range, by contrast, stops the whole run further up.
    if (!g.Uebergangen.empty()) {
        QStringList zeilen;
        // Passing both values to one arg call fills them in a single pass, so a name that contains
        // "%2" stays as it is.
        for (const LonUebergangen& u : g.Uebergangen) zeilen << QString("%1: %2").arg(u.Name.left(60), u.Grund);
        MsgBox::info("Folgende Mitarbeiter des Lohnlaufs haben keine Lohnabrechnung erhalten:\n\n" + zeilen.join("\n"), this);
    }
}

void TLonDatDlg::RuecksetzenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufOffen) return;
    if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(51), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    // With false, typed changes are stored without a question, as the user has just confirmed the
    // reset.
    if (!DatenSichern(false)) return;
    const int id = NodeData(lauf);
    bool ok = false;
    if (DM1->RunSave([&] { ok = m_store->SetzeGenerierungZurueck(id); }) != TDM1::SaveResult::Saved) return;
    // A refused reset does not end the method: the payslip nodes are read from the database in
    // either case, so the tree matches the run whoever changed it.
    if (!ok) MsgBox::error(laufGeaendert(tsLolOffen->Bezeichnung()), this);
    qDeleteAll(lauf->takeChildren());
    for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
    SelectSilently(lauf);
}

void TLonDatDlg::ErledigtRuecksetzenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufErledigt) return;
    if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(52), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    if (!DatenSichern(true)) return;
    const int id = NodeData(lauf);
    bool ok = false;
    if (DM1->RunSave([&] { ok = m_store->SetzeErledigtZurueck(id); }) != TDM1::SaveResult::Saved) return;
    // Read after both outcomes: a refused reset needs the status, and a successful one needs the
    // date and name for the new label.
    const LonDatStore::LaufStand st = m_store->Stand(id);
    if (!ok) {
        MsgBox::error(st.da ? laufGeaendert(lauf->text(0)) : laufWeg(lauf->text(0)), this);
        if (!st.da) {
            EntferneKnoten(lauf);
            return;
        }
        // Still completed: the node stays where it is. With status 1 someone else has already
        // reset the run, and the tree is brought up to date just as if it had been done here.
        if (st.status != 1) return;
    }
    const std::vector<LonDatStore::Zettel> zettel = m_store->Lohnzettel(id);
    QTreeWidgetItem* pruefung = FindNode(KPruefung);
    {
        Silent still(this);
        // Takes each payslip out of its employee's "Auszahlungen", because it will hang under the
        // run again. The children are walked from the end, as deleting one moves the later ones
        // up.
        for (const LonDatStore::Zettel& z : zettel)
            for (QTreeWidgetItem* aus = FindNode(KAuszahlungen, z.MabId); aus; aus = nullptr)
                for (int i = aus->childCount() - 1; i >= 0; --i)
                    if (NodeData(aus->child(i)) == z.LolId) delete aus->child(i);
        if (!pruefung) return;
        // Removing a child detaches it without deleting it, so the same node can be hung into the
        // other folder and keeps its key.
        lauf->parent()->removeChild(lauf);
        pruefung->addChild(lauf);
        // From here on the node counts as a run in check: ZeigeKnoten opens it for editing and
        // SetzeBefehle offers deletion instead of the reset.
        lauf->setData(0, RoleKind, int(KLaufOffen));
        lauf->setText(0, laufText(st.datum, st.bezeichnung));
        for (const LonDatStore::Zettel& z : zettel) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
        pruefung->setExpanded(true);
    }
    DBMab->IBQLGN.refresh();
    SelectSilently(lauf);
}

void TLonDatDlg::DruckenClick()
{
    QTreeWidgetItem* n = TV1->currentItem();
    if (!n || !LonDruck::Dialog) return;
    ToolBar1->setFocus();
    // The print order carries only keys, so typed changes have to be in the database before it is
    // handed over.
    if (!DatenSichern(true)) return;
    LonDruckAuftrag a;
    a.Kind = NodeKind(n);
    switch (a.Kind) {
    case KMitarbeiter: a.MabId = NodeData(n); break;
    case KLaeufe: break;
    case KLaufOffen:
    case KLaufErledigt: a.LgnId = NodeData(n); break;
    case KLohnzettel:
        a.LolId = NodeData(n);
        // A payslip node knows just its own key. The run is looked up because the same payslip can
        // hang under an employee, where the parent node does not name it.
        a.LgnId = m_store->LaufVon(a.LolId);
        break;
    default: return;
    }
    LonDruck::Dialog(this, a);
    // Printing may have completed the run, so its status is read again; the node moves only when
    // it was in check before and is 2 now.
    if (a.Kind == KLaufOffen && m_store->Stand(a.LgnId).status == 2) LaufVerschiebenNachDruck(n);
}

// The whole run was printed and so completed: it moves under "Erledigt", its payslips under
// their employees' "Auszahlungen".
void TLonDatDlg::LaufVerschiebenNachDruck(QTreeWidgetItem* lauf)
{
    const int id = NodeData(lauf);
    const LonDatStore::LaufStand st = m_store->Stand(id);
    QTreeWidgetItem* erledigt = FindNode(KErledigt);
    {
        Silent still(this);
        for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) {
            QTreeWidgetItem* aus = FindNode(KAuszahlungen, z.MabId);
            // Under the employee a payslip is labelled with the run's name, since the employee is
            // clear from the folder. It goes to the top, and an employee without a folder in the
            // tree is passed over.
            if (aus) MakeNode(aus, st.bezeichnung, KLohnzettel, z.LolId, Bild(KLohnzettel), 0);
        }
        // A completed run shows no payslips below it, just as BaueBaum builds it.
        qDeleteAll(lauf->takeChildren());
        if (!erledigt) return;
        lauf->parent()->removeChild(lauf);
        erledigt->insertChild(0, lauf);
        lauf->setData(0, RoleKind, int(KLaufErledigt));
        lauf->setText(0, st.bezeichnung);
        erledigt->setExpanded(true);
    }
    // The run dataset was opened when the window was built and has not seen the new status. It is
    // refreshed before the selection makes the run page show its row again.
    DBMab->IBQLGN.refresh();
    SelectSilently(lauf);
}

void TLonDatDlg::HilfeClick()
{
    AktHilfeNr = HilfeNr();
    if (MainForm) MainForm->HilfethemenClick();
}

// ---------------------------------------------------------------- window

void TLonDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    // Read on each activation, as the settings may have been changed since. When they cannot be
    // read, m_saetze is empty and m_satzFehler holds the reason for the wage page.
    m_saetze = Lohn::LiesSaetze(&m_satzFehler);
    if (m_ersteAktivierung) {
        // The remembered node is used for the first activation only; without one the root is
        // selected. Its ancestors are opened first so that it can be scrolled into view.
        QTreeWidgetItem* n = m_gemerkt ? m_gemerkt : TV1->topLevelItem(0);
        if (n) {
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
            TV1->scrollToItem(n);
            SelectSilently(n);
        }
        m_ersteAktivierung = false;
    } else if (PC1->currentWidget() == TsLohn) {
        // A visible wage page is reckoned again with the new rates. On other pages nothing is
        // needed, because ZeigeLohn hands the rates over when a wage node is next selected.
        TsLohn->SetzeSaetze(m_saetze, m_satzFehler);
        TsLohn->BerechneLohn(false);
    }
    MnuAutoSichern->setChecked(AutoSichern);
}

// New personnel numbers get their week rows.
void TLonDatDlg::NachDemSchliessen()
{
    if (DBZef) DBZef->CheckZeitErfassTabellen(false, true);
}
