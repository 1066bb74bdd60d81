/*
 * Shows one position without letting it be edited and lets the user pick a target project and,
 * depending on it, a target position. Each combo box has a vector of ids filled in the same order,
 * so the current index leads from the text to the id. A change of project refills the positions,
 * and after a change of either choice Pruefen decides whether the move button is enabled. The
 * dialog moves nothing itself: it ends accepted or rejected, and ZielProId and ZielPpoId give the
 * choice.
 */
#include "projects/orders/HwkSchDialog.h"
#include "core/data/DmProDb.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "projects/orders/ProDlkStore.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

THwkSchDlg::THwkSchDlg(QWidget* owner, ProDlkStore& store, const Anzeige& e) : QDialog(owner), m_store(store)
{
    setObjectName("HwkSchDlg");
    setWindowTitle("Hardwarepositionenn Verschieben");
    setWindowFlags(windowFlags() | Qt::Tool);
    auto* top = new QVBoxLayout(this);
    auto* gbPos = new QGroupBox("Position die Verschoben werden soll", this);
    auto* g = new QGridLayout(gbPos);
    // Labels are aligned to the top so that the one beside the taller description stands at its
    // first line.
    auto zeile = [&](int r, const QString& label, QWidget* w) {
        g->addWidget(new QLabel(label, gbPos), r, 0, Qt::AlignTop);
        g->addWidget(w, r, 1);
    };
    using WindowParts::shownText;
    auto* text = new QPlainTextEdit(e.text, gbPos);
    text->setReadOnly(true);
    text->setMaximumHeight(70);
    WindowParts::setCreme(text);
    QLineEdit* betrag = WindowParts::numberField(gbPos, "EdBetrag", WindowParts::NumberFormat::amount(" " + MFormat.currencySymbol()));
    // The text ends with the same blank and currency sign that the field's format was given.
    betrag->setText(e.betrag + " " + MFormat.currencySymbol());
    zeile(0, "Datum:", shownText(gbPos, "EdDatum", e.datum));
    zeile(1, "Beschrieb:", text);
    zeile(2, "Lieferant:", shownText(gbPos, "EdLieferant", e.lieferant));
    zeile(3, "Betrag:", betrag);
    zeile(4, "Status :", shownText(gbPos, "EdStatus", e.status));
    zeile(5, "Kontierung:", shownText(gbPos, "EdKontierung", e.kontierung));
    top->addWidget(gbPos);

    auto* gbZiel = new QGroupBox("Zielprojekt und Zielposition auswählen", this);
    auto* gz = new QGridLayout(gbZiel);
    CBProjekt = new QComboBox(gbZiel);
    CBProjekt->setObjectName("CBProjekt");
    CBPos = new QComboBox(gbZiel);
    CBPos->setObjectName("CBPos");
    gz->addWidget(new QLabel("Projekt;", gbZiel), 0, 0);
    gz->addWidget(CBProjekt, 0, 1);
    gz->addWidget(new QLabel("Kontierung:", gbZiel), 1, 0);
    gz->addWidget(CBPos, 1, 1);
    gz->setColumnStretch(1, 1);
    top->addWidget(gbZiel);

    auto* bl = new QHBoxLayout;
    bl->addStretch();
    BtnVerschieben = new QPushButton("Position verschieben", this);
    BtnVerschieben->setObjectName("BtnVerschieben");
    BtnVerschieben->setEnabled(false);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(BtnVerschieben);
    bl->addWidget(BtnAbbrechen);
    top->addLayout(bl);

    // One entry per open project with positions for external costs: customer, number, name.
    for (const auto& z : m_store.Zielprojekte()) {
        CBProjekt->addItem(" " + z.firma + "   " + TDBPro::ErstelleProNr(z.nummer) + "    " + z.bezeichnung);
        CBProID.push_back(z.proId);
    }
    // Connected after the filling: the first addItem already makes index 0 current and would call
    // ProjektGewaehlt before its id is in CBProID.
    connect(CBProjekt, &QComboBox::currentIndexChanged, this, [this](int) { ProjektGewaehlt(); });
    connect(CBPos, &QComboBox::currentIndexChanged, this, [this](int) { Pruefen(); });
    connect(BtnVerschieben, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    if (CBProjekt->count() > 0) CBProjekt->setCurrentIndex(0);
    // Called directly, because index 0 is usually current already and setting it again sends no
    // signal. Without projects it leaves the positions empty and the button disabled.
    ProjektGewaehlt();
    TFmBldDlg::InitFormFonts(this);
    // Sized after the fonts are set, as the height hint depends on them.
    resize(560, sizeHint().height());
}

void THwkSchDlg::ProjektGewaehlt()
{
    // Without the blocker, clearing and adding would run Pruefen while CBPos and CBPPoId are of
    // different length.
    const QSignalBlocker still(CBPos);
    CBPos->clear();
    CBPPoId.clear();
    const int i = CBProjekt->currentIndex();
    if (i >= 0 && i < int(CBProID.size()))
        for (const auto& p : m_store.Zielpositionen(CBProID[size_t(i)])) {
            CBPos->addItem(p.text);
            CBPPoId.push_back(p.id);
        }
    if (CBPos->count() > 0) CBPos->setCurrentIndex(0);
    // The blocker still holds back the signal of CBPos here, so the button is updated by hand.
    Pruefen();
}

// 0 stands for "nothing chosen" in both getters, so the move needs two positive ids.
void THwkSchDlg::Pruefen() { BtnVerschieben->setEnabled(ZielProId() > 0 && ZielPpoId() > 0); }

int THwkSchDlg::ZielProId() const
{
    const int i = CBProjekt->currentIndex();
    // Index 2 gives the third id; -1, the index of an empty box, gives 0.
    return i >= 0 && i < int(CBProID.size()) ? CBProID[size_t(i)] : 0;
}

int THwkSchDlg::ZielPpoId() const
{
    // Only an entry of the list counts: the box offers no typing.
    const int i = CBPos->currentIndex();
    return i >= 0 && i < int(CBPPoId.size()) ? CBPPoId[size_t(i)] : 0;
}
