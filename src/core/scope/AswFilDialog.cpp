/*
 * Lets the user limit a view to all employees, one group or one employee, and returns the choice
 * as a type number and a key. The dialog copies its fields into the TAswAuswahl box when it is
 * shown and reads them back on confirmation. The box fills its combo box from AswFilStore when the
 * type changes and keeps the key as item data behind the shown name. Uebernehmen has to run before
 * the key is read, because it turns the selected or typed text into that key.
 */
#include "core/scope/AswFilDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "shared/VarGlobal.h"
#include "core/scope/AswFilStore.h"
#include <QtCore/QHash>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The type the list was last filled for; 10 matches none of the three buttons and means "not
// filled". It is shared by all instances, so Zeige resets it before a box fills its own list.
int TAswAuswahl::GefuellterTyp = 10;

TAswAuswahl::TAswAuswahl(QWidget* parent) : QGroupBox("Mitarbeiter", parent)
{
    setObjectName("GroupBox1");
    auto radio = [this](const QString& name, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(name);
        return r;
    };
    RB10 = radio("RB10", "Alle Mitarbeiter");
    RB11 = radio("RB11", "Mitarbeiter einer bestimmten Gruppe");
    RB12 = radio("RB12", "Einzelner Mitarbeiter");
    LM = new QLabel(this);
    LM->setObjectName("LM");
    CB1 = new QComboBox(this);
    CB1->setObjectName("CB1");
    CB1->setEditable(true);
    // Typed text does not become an entry of the list; Uebernehmen looks up its key instead.
    CB1->setInsertPolicy(QComboBox::NoInsert);
    CB1->setMinimumWidth(240);
    CB1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    CB1->completer()->setCompletionMode(QCompleter::InlineCompletion);

    auto* gl = new QGridLayout(this);
    gl->addWidget(RB10, 0, 0, 1, 2);
    gl->addWidget(RB11, 1, 0, 1, 2);
    gl->addWidget(RB12, 2, 0, 1, 2);
    gl->addWidget(LM, 3, 0);
    gl->addWidget(CB1, 3, 1);
    gl->setColumnStretch(1, 1);
    LM->hide();
    CB1->hide();

    const QList<QRadioButton*> knoepfe{RB10, RB11, RB12};
    // The index doubles as the MaTyp value: 0 all, 1 group, 2 single employee. clicked fires for
    // the user but not for setChecked, so Zeige can set the buttons without starting RBClick.
    for (int i = 0; i < 3; ++i)
        connect(knoepfe[i], &QRadioButton::clicked, this, [this, i] { RBClick(i); });
}

void TAswAuswahl::Zeige()
{
    GefuellterTyp = 10;
    // Any other value checks none of the three.
    for (QRadioButton* r : {RB10, RB11, RB12}) r->setAutoExclusive(false);
    // Exclusivity is off here because an exclusive group refuses to uncheck its checked button.
    RB10->setChecked(MaTyp == 0);
    RB11->setChecked(MaTyp == 1);
    RB12->setChecked(MaTyp == 2);
    for (QRadioButton* r : {RB10, RB11, RB12}) r->setAutoExclusive(true);
    FuelleListe();
}

void TAswAuswahl::RBClick(int typ)
{
    MaTyp = typ;
    FuelleListe();
}

void TAswAuswahl::FuelleListe()
{
    // A second click on the same button keeps what was selected or typed and saves the query.
    if (MaTyp == GefuellterTyp) return;
    GefuellterTyp = MaTyp;
    if (MaTyp != 1 && MaTyp != 2) {
        CB1->hide();
        LM->hide();
        return;
    }
    AswFilStore store(DM1->IB1);
    CB1->clear();
    int auswahl = 0;
    if (MaTyp == 1) {
        for (const AswEintrag& e : store.Abteilungen()) CB1->addItem(e.Name, e.Schluessel);
        LM->setText("Gruppe :");
        // The remembered key is brought into the plain number form used by the item data. A
        // negative key, or a group no longer in the list, selects the first entry.
        const qint64 k = AswFilStore::AbteilungKey(MaTypId);
        const int i = k < 0 ? -1 : CB1->findData(QString::number(k));
        auswahl = i >= 0 ? i : 0;
    } else {
        const std::vector<AswEintrag> liste = store.Mitarbeiter(!MitEhemaligen);
        // Two employees of one name are told apart by their personnel number.
        QHash<QString, int> anzahl;
        // Counted in upper case, so names that differ only in case also count as equal. A name
        // shared by the numbers 17 and 23 is shown with "(17)" and "(23)", a former employee among
        // them with "(17, ehemalig)".
        for (const AswEintrag& e : liste) ++anzahl[e.Name.toUpper()];
        for (const AswEintrag& e : liste) {
            QStringList zusatz;
            if (anzahl.value(e.Name.toUpper()) > 1) zusatz << e.Schluessel;
            if (!e.Aktiv) zusatz << "ehemalig";
            CB1->addItem(zusatz.isEmpty() ? e.Name : e.Name + " (" + zusatz.join(", ") + ")", e.Schluessel);
        }
        LM->setText("Mitarbeiter :");
        auswahl = -1;
        for (int i = 0; i < CB1->count() && auswahl < 0; ++i)
            if (CB1->itemData(i).toString().compare(MaTypId, Qt::CaseInsensitive) == 0) auswahl = i;
        // An employee not offered (no longer active) stays unselected; an unknown number takes the
        // first. The list hands back the number as stored, whatever the case of the remembered one.
        if (auswahl < 0) {
            bool bekannt = false;
            for (const AswEintrag& e : store.Mitarbeiter(false))
                bekannt = bekannt || e.Schluessel.compare(MaTypId, Qt::CaseInsensitive) == 0;
            if (!bekannt) auswahl = 0;
        }
    }
    // An empty list has no index 0, so it stays at -1 like an employee who is not offered.
    CB1->setCurrentIndex(CB1->count() > 0 ? auswahl : -1);
    // Leaves no name in the edit field that Uebernehmen could take for the user's choice.
    if (CB1->currentIndex() < 0) CB1->setEditText(QString());
    LM->show();
    CB1->show();
}

void TAswAuswahl::Uebernehmen()
{
    // For all employees no key is needed, and MaTypId keeps its value.
    if (MaTyp != 1 && MaTyp != 2) return;
    const QString text = CB1->currentText().trimmed();
    const int i = CB1->currentIndex();
    // In an editable combo box the index can still point to the old entry while other text has
    // been typed, so both must agree. This check also keeps the right employee when several share
    // a name.
    if (i >= 0 && CB1->itemText(i) == CB1->currentText()) {
        MaTypId = CB1->itemData(i).toString();
        return;
    }
    // Typed by hand: the first entry of that name, else the first of that name among all.
    for (int k = 0; k < CB1->count(); ++k)
        if (CB1->itemText(k).compare(text, Qt::CaseInsensitive) == 0) {
            MaTypId = CB1->itemData(k).toString();
            return;
        }
    // "0" remains when the text is empty or matches nobody.
    MaTypId = "0";
    if (text.isEmpty()) return;
    AswFilStore store(DM1->IB1);
    // Searches the plain names, former employees included. This finds a name typed without the
    // "(17)" the list shows, and in that case the first one of that name wins.
    const std::vector<AswEintrag> alle = MaTyp == 1 ? store.Abteilungen() : store.Mitarbeiter(false);
    for (const AswEintrag& e : alle)
        if (e.Name.compare(text, Qt::CaseInsensitive) == 0) {
            MaTypId = e.Schluessel;
            return;
        }
}

// ---------------------------------------------------------------------------------------------

TAswFilDlg::TAswFilDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("AswFilDlg");
    setWindowTitle("Ansicht Geschäftseckzahlen");
    setWindowFlag(Qt::Tool, true);
    GroupBox1 = new TAswAuswahl(this);
    Button1 = new QPushButton("Übernehmen", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Abbrechen", this);
    Button2->setObjectName("Button2");
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(Button1);
    bl->addWidget(Button2);
    auto* vl = new QVBoxLayout(this);
    vl->addWidget(GroupBox1);
    vl->addStretch(1);
    vl->addLayout(bl);
    resize(400, 230);

    connect(Button1, &QPushButton::clicked, this, &TAswFilDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFonts(this);
}

void TAswFilDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TAswFilDlg::FormActivate()
{
    // The values are taken over when the window is shown, not in the constructor, because Waehle
    // sets them after construction.
    setWindowTitle(Titel);
    GroupBox1->MaTyp = MaTyp;
    GroupBox1->MaTypId = MaTypId;
    GroupBox1->Zeige();
}

void TAswFilDlg::Button1Click()
{
    GroupBox1->Uebernehmen();
    MaTyp = GroupBox1->MaTyp;
    MaTypId = GroupBox1->MaTypId;
    accept();
}

bool TAswFilDlg::Waehle(QWidget* owner, const QString& titel, AswFilter& filter)
{
    TAswFilDlg dlg(owner);
    dlg.MaTyp = filter.MaTyp;
    dlg.MaTypId = filter.MaTypId;
    dlg.Titel = titel;
    // Centred across the client area, with a third of the spare height above. In an area of 1200 x
    // 830 a dialog of 400 x 230 stands 400 from the left and 200 from the top.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    // On cancel the caller's filter stays exactly as it was; it is written only after acceptance.
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return false;
    filter.MaTyp = dlg.MaTyp;
    filter.MaTypId = dlg.MaTypId;
    return true;
}
