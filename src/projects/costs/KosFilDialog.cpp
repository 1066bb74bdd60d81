/*
 * Lets the user set what the cost overview shows, working on copies in public fields that the
 * caller fills before opening the dialog and reads back after it was accepted. The first show
 * moves these fields into the controls and loads the positions of AktProId through KosUbStore, so
 * that id must be set by then. "Übernehmen" moves the controls back into the fields. Positions run
 * inverted: a ticked box means shown, while LP collects the unticked ones.
 */
#include "projects/costs/KosFilDialog.h"
#include "platform/DateEdit.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "core/scope/AswFilStore.h"
#include "projects/costs/KosUbStore.h"
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TKosFilDlg::TKosFilDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KosFilDlg");
    setWindowTitle("Ansicht Projektkostenübersicht");
    // Qt keeps radio buttons exclusive among those with the same parent, so passing the group box
    // as p makes Ausgabe, Anzeige and Auswahl three independent choices.
    auto radio = [](QWidget* p, const QString& name, const QString& text) {
        auto* r = new QRadioButton(text, p);
        r->setObjectName(name);
        return r;
    };

    auto* gbDaten = new QGroupBox("Daten", this);
    Ed1 = new DateEdit(gbDaten);
    Ed1->setObjectName("Ed1");
    Ed2 = new DateEdit(gbDaten);
    Ed2->setObjectName("Ed2");
    // Both dates are checked by "Übernehmen", each bad one named there.
    Ed1->setTellsBadInput(false);
    Ed2->setTellsBadInput(false);
    auto* fl = new QFormLayout(gbDaten);
    fl->addRow("Startdatum :", Ed1);
    fl->addRow("Enddatum :", Ed2);

    auto* gbAusgabe = new QGroupBox("Ausgabe", this);
    RB1 = radio(gbAusgabe, "RB1", " Stunden und Kosten (Intern)");
    RB2 = radio(gbAusgabe, "RB2", " Stunden und Kosten (Verrechnung)");
    auto* al = new QVBoxLayout(gbAusgabe);
    al->addWidget(RB1);
    al->addWidget(RB2);

    auto* gbAnzeige = new QGroupBox("Anzeige", this);
    RB20 = radio(gbAnzeige, "RB20", " Stunden Kosten inkl. Spesen");
    RB21 = radio(gbAnzeige, "RB21", " Stunden und Kosten exkl. Spesen");
    RB22 = radio(gbAnzeige, "RB22", " Spesen");
    auto* anl = new QVBoxLayout(gbAnzeige);
    for (QRadioButton* r : {RB20, RB21, RB22}) anl->addWidget(r);

    auto* gbAuswahl = new QGroupBox("Auswahl Gruppe / Mitarbeiter", this);
    RB10 = radio(gbAuswahl, "RB10", " Alle Mitarbeiter");
    RB11 = radio(gbAuswahl, "RB11", " Mitarbeitergruppe:");
    RB12 = radio(gbAuswahl, "RB12", " Einzelner Mitarbeiter");
    CB1 = new QComboBox(gbAuswahl);
    CB1->setObjectName("CB1");
    CB1->setMinimumWidth(200);
    auto* gl = new QGridLayout(gbAuswahl);
    gl->addWidget(RB10, 0, 0);
    gl->addWidget(RB11, 1, 0);
    gl->addWidget(RB12, 2, 0);
    gl->setColumnStretch(1, 1);
    CB1->hide();

    auto* gbPos = new QGroupBox("Projektpositionen ein- / ausblenden", this);
    Sg1 = new StringGrid(4, 2, gbPos);
    Sg1->setObjectName("Sg1");
    Sg1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* an = new QAction("Alle anwählen", Sg1);
    auto* ab = new QAction("Alle abwählen", Sg1);
    Sg1->addAction(an);
    Sg1->addAction(ab);
    connect(an, &QAction::triggered, this, &TKosFilDlg::AlleAnwaehlen);
    connect(ab, &QAction::triggered, this, &TKosFilDlg::AlleAbwaehlen);
    auto* pl = new QVBoxLayout(gbPos);
    pl->addWidget(Sg1);

    BtnUebernehemen = new QPushButton("Übernehmen", this);
    BtnUebernehemen->setObjectName("BtnUebernehemen");
    BtnUebernehemen->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnUebernehemen);
    bl->addWidget(BtnAbbrechen);

    auto* links = new QVBoxLayout;
    links->addWidget(gbDaten);
    links->addWidget(gbAusgabe);
    links->addWidget(gbAnzeige);
    links->addWidget(gbAuswahl);
    links->addStretch(1);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links);
    oben->addWidget(gbPos, 1);
    auto* vl = new QVBoxLayout(this);
    vl->addLayout(oben, 1);
    vl->addLayout(bl);
    resize(760, 460);

    connect(BtnUebernehemen, &QPushButton::clicked, this, &TKosFilDlg::BtnUebernehemenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    const QList<QRadioButton*> scope{RB10, RB11, RB12};
    // The index doubles as MaTyp: RB10 gives 0, RB11 gives 1, RB12 gives 2. The signal clicked
    // comes from the user and not from setChecked, so FormActivate has to call ZeigeAuswahl
    // itself.
    for (int i = 0; i < 3; ++i)
        connect(scope[i], &QRadioButton::clicked, this, [this, i] {
            MaTyp = i;
            ZeigeAuswahl();
        });

    TFmBldDlg::InitFormFonts(this);
    if (DM1) DM1->InitGrid(*Sg1);
    Sg1->setCell(0, 0, "Anz.");
    Sg1->setCell(1, 0, "Pos-Nr.");
    Sg1->setCell(2, 0, " Positionstext");
    Spaltenbreiten();
}

// Column 3 holds the PPO_ID and gets width 0: unseen, but still readable for BtnUebernehemenClick.
// The text column takes what is left: a 400 pixel viewport gives 400 - 35 - 50 - 2 = 313. The
// floor of 200 serves the constructor's call, made before the layout has sized the grid.
void TKosFilDlg::Spaltenbreiten()
{
    const int W = qMax(200, Sg1->viewport()->width());
    Sg1->setColWidth(0, 35);
    Sg1->setColWidth(1, 50);
    Sg1->setColWidth(3, 0);
    Sg1->setColWidth(2, qMax(10, W - 35 - 50 - 2));
}

void TKosFilDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Just the first show fills the controls; showing the dialog again must not overwrite what the
    // user has entered.
    if (m_aktiviert) return;
    m_aktiviert = true;
    FormActivate();
}

void TKosFilDlg::FormActivate()
{
    Ed1->setDate(SDatum);
    Ed2->setDate(EDatum);
    RB1->setChecked(AnzTyp == 0);
    RB2->setChecked(AnzTyp == 1);
    (KosTyp == 1 ? RB21 : KosTyp == 2 ? RB22 : RB20)->setChecked(true);
    (MaTyp == 1 ? RB11 : MaTyp == 2 ? RB12 : RB10)->setChecked(true);
    // 10 matches no MaTyp, so ZeigeAuswahl cannot take its early return and builds the list for
    // the type passed in.
    m_listenTyp = 10;
    ZeigeAuswahl();
    KosUbStore store(DM1->IB1);
    RB2->setEnabled(store.NachAufwand(AktProId));
    LadePositionen();
    Spaltenbreiten();
}

void TKosFilDlg::ZeigeAuswahl()
{
    // A second click on the button already in force keeps the list and the entry chosen in it.
    if (MaTyp == m_listenTyp) return;
    auto* gl = static_cast<QGridLayout*>(CB1->parentWidget()->layout());
    KosUbStore store(DM1->IB1);
    CB1->clear();
    if (MaTyp == 0) {
        CB1->hide();
    } else {
        const QList<KosAuswahl> liste = MaTyp == 1 ? store.Gruppen() : store.AktiveMitarbeiter();
        for (const KosAuswahl& a : liste) CB1->addItem(a.Name, a.Id);
        // Kept by key: two groups or employees of one name stay apart.
        int i = CB1->findData(MaTypId);
        if (i < 0 && CB1->count() > 0) {
            // An employee who is no longer active stays unselected; an unknown key takes the first.
            const bool bekannt = MaTyp == 2 && !AswFilStore(DM1->IB1).Fehlt(2, MaTypId);
            i = bekannt ? -1 : 0;
        }
        CB1->setCurrentIndex(i);
        // The grid row equals MaTyp, which sets the box next to its radio button. addWidget first
        // takes the box out of the row it had before.
        gl->addWidget(CB1, MaTyp, 1);
        CB1->show();
    }
    m_listenTyp = MaTyp;
}

void TKosFilDlg::LadePositionen()
{
    KosUbStore store(DM1->IB1);
    const QList<KosPosition> pos = store.Positionen(AktProId);
    // Row 0 is the heading, and one row below it stays even without positions: 3 positions make 4
    // rows, none make 2. That spare row gets no check box here, so the loops over the rows ask
    // hasCheckBox first.
    Sg1->setRowCount(qMax(2, int(pos.size()) + 1));
    Sg1->clearNormalCells();
    for (int i = 0; i < pos.size(); ++i) {
        const int r = i + 1;
        // The box is ticked when the id is missing from LP. The lookup and column 3 both use
        // integerText, so the ids that BtnUebernehemenClick puts into LP have the form expected
        // here.
        Sg1->addCheckBox(0, r, !LP.contains(ValueKind::integerText(pos[i].PpoId)));
        Sg1->setCell(1, r, pos[i].Pos);
        Sg1->setCell(2, r, pos[i].Bezeichnung);
        Sg1->setCell(3, r, ValueKind::integerText(pos[i].PpoId));
    }
}

void TKosFilDlg::AlleAnwaehlen()
{
    for (int r = 1; r < Sg1->rowCount(); ++r)
        if (Sg1->hasCheckBox(0, r)) Sg1->setChecked(0, r, true);
}

void TKosFilDlg::AlleAbwaehlen()
{
    for (int r = 1; r < Sg1->rowCount(); ++r)
        if (Sg1->hasCheckBox(0, r)) Sg1->setChecked(0, r, false);
}

// A bad date does not end the method: the other date is still checked, so both messages can appear
// in one go, and the remaining fields are filled too, but the dialog stays open. The fields form a
// consistent set only after accept().
void TKosFilDlg::BtnUebernehemenClick()
{
    bool ok = true;
    const QDate s = Ed1->date();
    if (s.isValid()) SDatum = s;
    else {
        ok = false;
        MsgBox::error(AlgMeldungText(97, Ed1->text()), this);
    }
    const QDate e = Ed2->date();
    if (e.isValid()) EDatum = e;
    else {
        ok = false;
        MsgBox::error(AlgMeldungText(97, Ed2->text()), this);
    }
    // Without a chosen entry the key becomes "0", as for an inactive employee whom ZeigeAuswahl
    // left unselected. For all employees (MaTyp 0) the old key is left alone.
    if (MaTyp == 1 || MaTyp == 2) {
        const QVariant id = CB1->currentIndex() >= 0 ? CB1->currentData() : QVariant();
        MaTypId = id.isValid() ? id.toString() : QString("0");
    }
    AnzTyp = RB1->isChecked() ? 0 : 1;
    KosTyp = RB20->isChecked() ? 0 : RB21->isChecked() ? 1 : 2;
    LP.clear();
    for (int r = 1; r < Sg1->rowCount(); ++r)
        if (Sg1->hasCheckBox(0, r) && !Sg1->isChecked(0, r)) LP << Sg1->cell(3, r);
    if (ok) accept();
}
