/*
 * Shows a period as two date texts and reads it back through the same date ValueKind. The owner
 * fills the fields with Zeige and later collects the edited dates with Uebernehmen, which reports
 * bad input itself.
 */
#include "timerecording/scope/PeriodBox.h"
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
    Ed1 = new QLineEdit(this);
    Ed1->setObjectName("Ed1");
    Ed2 = new QLineEdit(this);
    Ed2->setObjectName("Ed2");
    for (QLineEdit* e : {Ed1, Ed2}) {
        e->setMaxLength(20);
        e->setMinimumWidth(110);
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
    const ValueKind datum = ValueKind::date();
    Ed1->setText(datum.display(zdb::Value(von)));
    Ed2->setText(datum.display(zdb::Value(bis)));
}

// Both fields are tried even when the first fails, so two bad dates bring two messages. A refused
// field leaves its target as it was while the other is still stored: after false the caller can
// hold one new and one old date.
bool PeriodBox::Uebernehmen(QDate& von, QDate& bis)
{
    const ValueKind datum = ValueKind::date();
    bool gut = true;
    for (auto [ed, ziel] : {std::pair{Ed1, &von}, std::pair{Ed2, &bis}}) {
        bool ok = false;
        const zdb::Value v = datum.parse(ed->text(), &ok);
        // Null is refused like unreadable text, so no empty date is handed out as a success.
        if (!ok || v.isNull()) {
            MsgBox::error(AlgMeldungText(97, ed->text()), window());
            gut = false;
            continue;
        }
        *ziel = v.toDate();
    }
    return gut;
}
