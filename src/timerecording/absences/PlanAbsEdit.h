#pragma once
// The editor of one absence of the planner: its type, start and end (date and time of day) and
// notes, with a warning strip when the absence begins in the past. TAbsItemEditor is what the
// planner window holds; for each edit it makes a TAbsPlannerItemEditForm, shows it modally and
// frees it again. The form only shows and reads the values; the window stores them.
#include "timerecording/absences/ResDatStore.h"
#include <QtWidgets/QDialog>
#include <functional>
#include "platform/DateEdit.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

enum class TEditState { esEdit, esNew };

class TAbsPlannerItemEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TAbsPlannerItemEditForm(QWidget* owner = nullptr);

    QLabel* WarningPanel = nullptr;
    QComboBox* CBAbsTyp = nullptr;
    DateEdit *StartDate = nullptr, *EndDate = nullptr;
    QTimeEdit *StartTime = nullptr, *EndTime = nullptr;
    QPlainTextEdit* Notes = nullptr;
    QPushButton *BtnOk = nullptr, *BtnAbbrechen = nullptr;
    TEditState FEditState = TEditState::esEdit;

    // The types offered (key and text), in order.
    void SetzeTypen(const std::vector<std::pair<int, QString>>& typen);

    // Shows an absence; all inputs disabled when it is read-only.
    virtual void ItemToForm(const Absenz& a, bool readOnly);
    // The shown values into an absence: type and its text as title, start, end, notes.
    virtual void FormToItem(Absenz& a) const;
    virtual void UpdatePastWarning();
    virtual void ApplyEditState(TEditState s);
    // Shows the form modally for an absence; true (and the values in a) when confirmed.
    virtual bool EditItem(Absenz& a, bool readOnly);
    virtual bool EditModal(Absenz& a, bool readOnly);

    // Asked when OK is pressed: false keeps the form open (the values were refused and the
    // user was told why). Without it OK closes the form.
    std::function<bool(const Absenz&)> BeiOk;
    // The absence being edited (its key, employee and anything the form does not show).
    Absenz Item;

    // The clock of the warning; tests set it.
    static std::function<QDateTime()> Jetzt;

private:
    void OkClick();
    bool m_readOnly = false;
};

class TAbsItemEditor : public QObject {
    Q_OBJECT
public:
    explicit TAbsItemEditor(QObject* owner = nullptr);

    bool CenterOnScreen = true;
    int FormLeft = 0, FormTop = 0;
    QString TypKeyField = "Abt_Id", TypListField = "Abt_Bezeichnung";
    QString AbsTitelField = "Abs_Titel", AbsTypField = "Abs_Typ";
    QString Caption;
    int ModalResult = 0;

    // The planner's edit of one absence: the form is made, filled, shown through the main
    // window's seam for modal dialogs and freed. `speichern` stores confirmed values (false:
    // refused, the form stays open). Returns true when the absence was confirmed and stored.
    bool Bearbeiten(QWidget* owner, Absenz& a, bool readOnly, TEditState state,
                    const std::function<bool(const Absenz&)>& speichern);

    // The form of the running edit (none between edits).
    TAbsPlannerItemEditForm* Form() const { return m_form; }

protected:
    virtual bool QueryEdit() { return true; }
    virtual void CreateEditor(QWidget* owner);
    virtual void DestroyEditor();
    virtual int Execute();
    virtual void PlannerItemToEdit(const Absenz& a, bool readOnly);
    virtual void EditToPlannerItem(Absenz& a);

private:
    TAbsPlannerItemEditForm* m_form = nullptr;
};
