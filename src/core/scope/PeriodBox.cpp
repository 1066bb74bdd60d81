/*
 * Lays out two labelled date fields and carries a period into and out of them. The fields' own
 * complaint about bad input is switched off, so `Uebernehmen` is the place where a bad date is
 * reported. It judges each field by itself and does not compare the start with the end.
 */
#include "core/scope/PeriodBox.h"
#include "platform/DateEdit.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

PeriodBox::PeriodBox(QWidget* parent) : QGroupBox("Daten", parent)
{
    setObjectName("GBDaten");
    LStart = new QLabel("Startdatum :", this);
    LEnde = new QLabel("Enddatum :", this);
    Ed1 = new DateEdit(this);
    Ed1->setObjectName("Ed1");
    Ed2 = new DateEdit(this);
    Ed2->setObjectName("Ed2");
    // The dates are checked when the dialog takes them, each bad one named there.
    for (DateEdit* e : {Ed1, Ed2}) {
        e->setMaxLength(20);
        e->setTellsBadInput(false);
    }
    auto* gl = new QGridLayout(this);
    gl->addWidget(LStart, 0, 0);
    gl->addWidget(Ed1, 0, 1);
    gl->addWidget(LEnde, 1, 0);
    gl->addWidget(Ed2, 1, 1);
    gl->setColumnStretch(2, 1);
}

void PeriodBox::Zeige(const QDate& von, const QDate& bis)
{
    Ed1->setDate(von);
    Ed2->setDate(bis);
}

bool PeriodBox::Uebernehmen(QDate& von, QDate& bis)
{
    bool gut = true;
    for (auto [ed, ziel] : {std::pair{Ed1, &von}, std::pair{Ed2, &bis}}) {
        if (!ed->hasDate()) {
            MsgBox::error(AlgMeldungText(97, ed->text()), window());
            gut = false;
            // Going on lets both fields be reported in one attempt. A valid end is stored even
            // when the start was bad, so after false the two dates may not belong together.
            continue;
        }
        *ziel = ed->date();
    }
    return gut;
}
