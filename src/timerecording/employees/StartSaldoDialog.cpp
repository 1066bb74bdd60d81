/*
 * Provides the frame for entering a start balance, and StartwertSetzen as the way in that runs it.
 * A derived dialog adds its rows with Zeile, then the buttons with Knoepfe, and calls Fertig last,
 * because that measures the finished content. The first show event triggers FormActivate; Zahl
 * turns an edit into a number, and Speichere passes it with m_stand to the store. StartwertSetzen
 * checks the right to write, asks if others are attached, and has the year recalculated after a
 * successful save.
 */
#include "timerecording/employees/StartSaldoDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/forms/ChildWindow.h"
#include "core/forms/FmBldDialog.h"
#include "core/messages/MessAlgText.h"
#include "timerecording/employees/FerSetDialog.h"
#include "timerecording/employees/GlzSetDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {
// The balance columns are NUMERIC(12,2).
constexpr int kStellen = 2;
constexpr int kZiffern = 12;
}

StartSaldoDialog::StartSaldoDialog(SaldoSetStore::Art art, QWidget* owner) : QDialog(owner), m_store(art)
{
    auto* v = new QVBoxLayout(this);
    m_zeilen = new QGridLayout;
    m_zeilen->setColumnMinimumWidth(1, 110);
    v->addLayout(m_zeilen);
    v->addSpacing(8);
}

// The label's object name swaps the first two characters of name for "L", so "EdAlt" would give
// "LAlt". Its text stays empty here; label hands it out for that purpose.
QLineEdit* StartSaldoDialog::Zeile(const QString& name, bool editierbar, QLabel** label)
{
    auto* l = new QLabel(this);
    l->setObjectName("L" + name.mid(2));
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setText(Text(Decimal()));
    if (!editierbar) {
        TChildWindow::SetFieldsReadOnly(e);   // shown as the windows show what cannot be typed into
        e->setFocusPolicy(Qt::NoFocus);
    }
    l->setBuddy(e);
    m_zeilen->addWidget(l, m_anzahl, 0);
    m_zeilen->addWidget(e, m_anzahl, 1);
    m_zeilen->addWidget(new QLabel("in Stunden", this), m_anzahl, 2);
    // Moved on only after label, edit and unit share the row; it is the next free grid row.
    ++m_anzahl;
    if (label) *label = l;
    return e;
}

// eigener may be null. Only "Abbrechen" is connected here; "Übernehmen" is left to the derived
// dialog, which knows the edit with the balance.
void StartSaldoDialog::Knoepfe(QPushButton* eigener)
{
    auto* h = new QHBoxLayout;
    if (eigener) h->addWidget(eigener);
    h->addStretch(1);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");
    BtnUebernehmen = new QPushButton("Übernehmen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    BtnUebernehmen->setDefault(true);
    h->addWidget(BtnAbbrechen);
    h->addWidget(BtnUebernehmen);
    // The cast holds because the constructor installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(h);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void StartSaldoDialog::Fertig()
{
    setWindowIcon(ILZeltoKlein(AktMenNr));
    // The fonts come before adjustSize, since they change the size needed, and the placing after
    // it uses the final width and height.
    TFmBldDlg::InitFormFonts(this);
    adjustSize();
    WindowParts::placeDialog(this, ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
                             ClientOben + (ClientUnten - ClientOben - height()) / 3);
}

QString StartSaldoDialog::Text(const Decimal& d) { return ValueKind::numberText(d, kStellen); }

// With melden false a wrong text gives nullopt silently; otherwise the reason is shown and the
// text selected for retyping.
std::optional<Decimal> StartSaldoDialog::Zahl(QLineEdit* e, bool melden)
{
    if (e->text().trimmed().isEmpty()) return Decimal();
    QString warum;
    const std::optional<Decimal> d = ValueKind::parseAmount(e->text(), kStellen, kZiffern, &warum);
    if (!d && melden) {
        MsgBox::error(warum, this);
        e->setFocus();
        e->selectAll();
    }
    return d;
}

void StartSaldoDialog::Speichere(const Decimal& wert)
{
    // On failure the dialog stays open with m_stand as the store left it, so pressing again saves
    // against the current state.
    if (m_store.Speichere(m_stand, PerNr, Jahr, wert)) accept();
}

void StartSaldoDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown; another activation would load the values
    // over what was typed. The constructor could not make this call, as FormActivate is pure
    // virtual.
    if (m_aktiviert) return;
    m_aktiviert = true;
    FormActivate();
}

bool StartwertSetzen(QWidget* owner, SaldoSetStore::Art art, const QString& perNr, int jahr)
{
    // The balances of a window opened without the write right stay as they are.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* fenster = qobject_cast<TChildWindow*>(w)) {
            // The nearest TChildWindow above the owner decides; without one the way is free.
            if (fenster->ReadOnly()) return false;
            break;
        }
    // One attached user is this program itself: 3 attached means 2 others.
    const int andere = int(DM1->AttachedUsers().size()) - 1;
    if (andere > 0 && MsgBox::show(MsgBox::Kind::Warning, AlgMeldungText(99, QString::number(andere)),
                                   MsgBox::Yes | MsgBox::No, owner) != MsgBox::mrYes)
        return false;
    std::unique_ptr<StartSaldoDialog> d;
    if (art == SaldoSetStore::Art::Ferien) d = std::make_unique<TFerSetDlg>(owner);
    else d = std::make_unique<TGlzSetDlg>(owner);
    d->PerNr = perNr;
    d->Jahr = jahr;
    if (TMainForm::ExecModal(*d) != QDialog::Accepted) return false;
    WaitCursor busy;
    // Must follow the save, because the year is recalculated from the balance just stored.
    DBZef->SollZeitGenerieren(jahr, perNr);
    busy.release();
    return true;
}
