/*
 * Builds the form for one absence and runs it from creation to release. Bearbeiten makes the form,
 * gives it the save callback, fills it, shows it modally, copies the values back and frees it.
 * Storing happens while the form is still open: OK passes a filled copy to BeiOk, and only a true
 * result closes the form. CreateEditor has to run first, because the fill, run and copy steps use
 * m_form without testing it.
 */
#include "timerecording/absences/PlanAbsEdit.h"
#include "platform/DateEdit.h"
#include "core/app/MainForm.h"
#include "core/forms/FmBldDialog.h"
#include <QtCore/QDateTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

std::function<QDateTime()> TAbsPlannerItemEditForm::Jetzt = [] { return QDateTime::currentDateTime(); };

TAbsPlannerItemEditForm::TAbsPlannerItemEditForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("AbsPlannerItemEditForm");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(500, 298);

    WarningPanel = new QLabel(QString(37, ' ') + "Warnung: Ereignis liegt in der Vergangenheit", this);
    WarningPanel->setObjectName("WarningPanel");
    // A label does not fill its background by default; without this the Window colour set below
    // would not show.
    WarningPanel->setAutoFillBackground(true);
    QPalette pal = WarningPanel->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pal.setColor(QPalette::WindowText, Qt::black);
    WarningPanel->setPalette(pal);
    WarningPanel->setMinimumHeight(22);
    // Stays hidden until UpdatePastWarning decides, which ItemToForm and the change signals call.
    WarningPanel->hide();

    CBAbsTyp = new QComboBox(this);
    CBAbsTyp->setObjectName("CBAbsTyp");
    auto datum = [this](const char* name) {
        auto* d = new DateEdit(this);
        d->setObjectName(name);
        return d;
    };
    auto zeit = [this](const char* name) {
        auto* t = new QTimeEdit(this);
        t->setObjectName(name);
        t->setDisplayFormat("HH:mm");
        return t;
    };
    StartDate = datum("StartDate");
    StartTime = zeit("StartTime");
    EndDate = datum("EndDate");
    EndTime = zeit("EndTime");
    Notes = new QPlainTextEdit(this);
    Notes->setObjectName("Notes");
    BtnOk = new QPushButton("&OK", this);
    BtnOk->setObjectName("BtnOk");
    BtnOk->setDefault(true);
    BtnAbbrechen = new QPushButton("Abbrechen", this);
    BtnAbbrechen->setObjectName("BtnAbbrechen");

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* g = new QGridLayout;
    g->addWidget(label("&Absenztyp:", CBAbsTyp), 0, 0);
    g->addWidget(CBAbsTyp, 0, 1, 1, 2);
    g->addWidget(label("&Startzeit", StartDate), 1, 0);
    g->addWidget(StartDate, 1, 1);
    g->addWidget(StartTime, 1, 2);
    g->addWidget(label("En&dzeit", EndDate), 2, 0);
    g->addWidget(EndDate, 2, 1);
    g->addWidget(EndTime, 2, 2);
    g->addWidget(label("&Notizen", Notes), 3, 0, Qt::AlignTop);
    g->addWidget(Notes, 3, 1, 1, 2);
    g->setColumnStretch(1, 1);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BtnOk);
    bl->addWidget(BtnAbbrechen);
    auto* vl = new QVBoxLayout(this);
    // No side margins here, so that the warning strip spans the full width; the inner layout gives
    // the inputs their 10 pixels.
    vl->setContentsMargins(0, 0, 0, 8);
    vl->addWidget(WarningPanel);
    auto* innen = new QVBoxLayout;
    innen->setContentsMargins(10, 6, 10, 0);
    innen->addLayout(g, 1);
    innen->addLayout(bl);
    vl->addLayout(innen, 1);

    connect(BtnOk, &QPushButton::clicked, this, &TAbsPlannerItemEditForm::OkClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // A start after the end pulls the end date along: with the end on 10 May, choosing 12 May as
    // start sets the end to 12 May as well. Changing the end does not move the start.
    connect(StartDate, &DateEdit::dateChanged, this, [this](const QDate& d) {
        UpdatePastWarning();
        if (d.isValid() && EndDate->date().isValid() && d > EndDate->date()) EndDate->setDate(d);
    });
    connect(StartTime, &QTimeEdit::timeChanged, this, [this] { UpdatePastWarning(); });
    connect(EndDate, &DateEdit::dateChanged, this, [this] { UpdatePastWarning(); });
    TFmBldDlg::InitFormFonts(this);
}

void TAbsPlannerItemEditForm::SetzeTypen(const std::vector<std::pair<int, QString>>& typen)
{
    // The key is kept as the item's data: ItemToForm finds the entry by it and FormToItem reads it
    // back, so the order and the texts are free to change.
    CBAbsTyp->clear();
    for (const auto& [id, text] : typen) CBAbsTyp->addItem(text, id);
}

void TAbsPlannerItemEditForm::ItemToForm(const Absenz& a, bool readOnly)
{
    // The whole absence is kept, so that OkClick can pass on the fields that have no input here.
    Item = a;
    m_readOnly = readOnly;
    int i = CBAbsTyp->findData(a.typ);
    if (i < 0 && a.typ >= 0) {
        // A type the list does not offer (a background absence) stays shown as it is.
        CBAbsTyp->addItem(a.titel.isEmpty() ? QString::number(a.typ) : a.titel, a.typ);
        i = CBAbsTyp->count() - 1;
    }
    // A negative type that is not in the list leaves i at -1 and so nothing selected; FormToItem
    // then keeps the type and title of its target.
    CBAbsTyp->setCurrentIndex(i);
    // The start goes first. Its handler may move the end date still shown from before, and the end
    // set afterwards replaces that with the absence's own.
    StartDate->setDate(a.start.date());
    StartTime->setTime(a.start.time());
    EndDate->setDate(a.ende.date());
    EndTime->setTime(a.ende.time());
    Notes->setPlainText(a.text);
    for (QWidget* w : std::initializer_list<QWidget*>{CBAbsTyp, StartDate, StartTime, EndDate, EndTime, Notes})
        w->setEnabled(!readOnly);
    // Called directly, because a time equal to the one already shown sends no change signal.
    UpdatePastWarning();
}

void TAbsPlannerItemEditForm::FormToItem(Absenz& a) const
{
    // Only the shown values are written, so the target must already hold the key and the other
    // fields.
    a.start = QDateTime(StartDate->date(), StartTime->time());
    a.ende = QDateTime(EndDate->date(), EndTime->time());
    if (CBAbsTyp->currentIndex() >= 0) {
        a.typ = CBAbsTyp->currentData().toInt();
        a.titel = CBAbsTyp->currentText();
    }
    a.text = Notes->toPlainText();
}

void TAbsPlannerItemEditForm::UpdatePastWarning()
{
    const QDateTime jetzt = Jetzt();
    const QDate d = StartDate->date();
    // Only the start counts, so an absence still running warns too. At 10:30 a start today at
    // 10:00 shows the strip and one at 11:00 does not.
    WarningPanel->setVisible(d < jetzt.date() || (d == jetzt.date() && jetzt.time() > StartTime->time()));
}

void TAbsPlannerItemEditForm::ApplyEditState(TEditState s)
{
    if (s == FEditState) return;
    FEditState = s;
    setWindowTitle(s == TEditState::esNew ? " Neue Absenz bearbeiten" : " Absenz bearbeiten");
}

bool TAbsPlannerItemEditForm::EditItem(Absenz& a, bool readOnly)
{
    ItemToForm(a, readOnly);
    if (TMainForm::ExecModal(*this) != QDialog::Accepted) return false;
    FormToItem(a);
    return true;
}

bool TAbsPlannerItemEditForm::EditModal(Absenz& a, bool readOnly)
{
    ApplyEditState(TEditState::esEdit);
    return EditItem(a, readOnly);
}

void TAbsPlannerItemEditForm::OkClick()
{
    // Without the write right OK only closes: nothing is stored.
    if (!m_readOnly && BeiOk) {
        // An absence has a start and an end day: no date or a bad one keeps the form open.
        for (DateEdit* d : {StartDate, EndDate})
            if (!d->checkDate()) return;
        // Filling a copy leaves Item as it was when BeiOk refuses, and the next OK starts again
        // from the same absence.
        Absenz a = Item;
        FormToItem(a);
        if (!BeiOk(a)) return;
    }
    accept();
}

TAbsItemEditor::TAbsItemEditor(QObject* owner) : QObject(owner) {}

void TAbsItemEditor::CreateEditor(QWidget* owner)
{
    m_form = new TAbsPlannerItemEditForm(owner);
    m_form->move(FormLeft, FormTop);
    m_form->SetzeTypen(ResDatStore::Typen());
    // Centring overrides FormLeft and FormTop, which count only when it is off or there is no
    // primary screen. On a free area of 1920 by 1040 at 0,0 the form of 500 by 298 goes to
    // 709,370.
    if (CenterOnScreen)
        if (QScreen* s = QGuiApplication::primaryScreen())
            m_form->move(s->availableGeometry().center() - QPoint(m_form->width() / 2, m_form->height() / 2));
    m_form->setWindowTitle(Caption);
}

void TAbsItemEditor::DestroyEditor()
{
    if (!m_form) return;
    // The result has to be read before the form is deleted. Setting the pointer to null makes
    // Form() report no running edit and a second call do nothing.
    ModalResult = m_form->result();
    delete m_form;
    m_form = nullptr;
}

int TAbsItemEditor::Execute() { return TMainForm::ExecModal(*m_form); }

void TAbsItemEditor::PlannerItemToEdit(const Absenz& a, bool readOnly) { m_form->ItemToForm(a, readOnly); }

void TAbsItemEditor::EditToPlannerItem(Absenz& a) { m_form->FormToItem(a); }

bool TAbsItemEditor::Bearbeiten(QWidget* owner, Absenz& a, bool readOnly, TEditState state,
                                const std::function<bool(const Absenz&)>& speichern)
{
    // A derived class can refuse the edit here, before any form exists.
    if (!QueryEdit()) return false;
    CreateEditor(owner);
    bool ok = false;
    try {
        // Set directly and not through ApplyEditState, so the window title stays the Caption from
        // CreateEditor.
        m_form->FEditState = state;
        m_form->BeiOk = speichern;
        PlannerItemToEdit(a, readOnly);
        // OK also accepts a read-only form, but nothing was stored then, so this counts as not
        // confirmed and a stays unchanged.
        ok = Execute() == QDialog::Accepted && !readOnly;
        if (ok) EditToPlannerItem(a);
    } catch (...) {
        // Without this an exception while filling or running the form would leave it alive and
        // m_form set.
        DestroyEditor();
        throw;
    }
    DestroyEditor();
    return ok;
}
