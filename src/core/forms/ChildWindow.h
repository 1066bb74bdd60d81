#pragma once
// Base of the child windows that the navigation bar opens inside the main window. At creation it
// takes its navigation number from AktMenNr, its window icon by that number and its write right
// from Men[number].MenRw: without the right the caption ends in " (RO)" and the window makes its
// data fields read-only. The main window asks FormCloseQuery before it closes the window.
#include <QtWidgets/QWidget>
#include <functional>

class TChildWindow : public QWidget {
    Q_OBJECT
public:
    // formName: the name LadeForm finds the open window by (Men[n].DlgName).
    explicit TChildWindow(const QString& formName, QWidget* parent = nullptr);

    int MenNr() const { return m_menNr; }
    // The logged-in group may change data in this window.
    bool Schreibrecht() const { return m_schreibrecht; }
    bool ReadOnly() const { return !m_schreibrecht; }

    // The caption; " (RO)" is appended without the write right.
    void SetCaption(const QString& caption);
    QString Caption() const { return m_caption; }

    // Help page of this window: AktHilfeNr on activation and for the help button.
    int HilfeNr() const { return m_hilfeNr; }
    void SetHilfeNr(int nr) { m_hilfeNr = nr; }

    // The close query: clear CanClose to refuse closing (for example after a save question).
    virtual void FormCloseQuery(bool& CanClose);
    // Before a re-login: the window's save question with "Ja", "Nein" and "Abbrechen" when it
    // holds unsaved edits ("Ja" saves, "Nein" drops them). False when the user cancelled or the
    // save failed; the edits then stay in the window.
    virtual bool SichernVorAnmeldung();
    // Activation inside the main window: AktHilfeNr := HilfeNr.
    virtual void FormActivate();
    // The program's font on every component (call at the end of the derived window's creation).
    void InitFonts();
    // Closes the window without asking FormCloseQuery again (the caller asked it already).
    bool CloseApproved();
    // Closes the window through its frame inside the main window (itself when it has none), with
    // the close query; false when the query refused.
    bool CloseFrame();

    // The main window's "Navigationsmenü" item, for the windows' own items of that name: whether
    // it is ticked, and a click on it. The main window sets both; unset, the item shows unticked.
    static std::function<bool()> NavigationShown;
    static std::function<void()> NavigationClick;

    // Read-only data fields: edits, spin boxes and text fields become read-only, choice fields
    // and check boxes disabled; all are painted cream. Recurses into the children of w.
    static void SetFieldsReadOnly(QWidget* w);
    // The colour of read-only fields.
    static QColor ReadOnlyColor();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int m_menNr;
    bool m_schreibrecht;
    int m_hilfeNr = 0;
    bool m_approved = false;
    bool m_geschlossen = false;   // the close was accepted
    QString m_caption;
};
