#pragma once
// The login dialog " Anmelden .....": login by name and password, or change of the own password.
// It reports only through AktBenId, AktSegId and AktPwPerNr (AktBenId stays -1 without a login).
#include <QtWidgets/QDialog>
#include <memory>

namespace zdb { class DataSet; }
class QLabel;
class QLineEdit;
class QPushButton;

class TPassWortDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPassWortDlg(QWidget* owner = nullptr);
    ~TPassWortDlg() override;

    QLineEdit* EdLogin;
    QLineEdit* EdPasswort;
    QLineEdit* EdPasswortneu;
    QLineEdit* EdBestaetigen;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnKennwort;
    QPushButton* BtnAbbrechen;

    // The change mode is on ("&Kennwort ändern" was pressed).
    bool ChangeMode() const { return m_changeMode; }

    // The handlers of the buttons and of a released key.
    void BtnUebernehmenClick();
    void BtnKennwortClick();
    void BtnAbbrechenClick();
    void UpdateButtons();

    // The reserved-name test of "&Kennwort ändern": false for the name "Sysadmin" in any case.
    static bool NameErlaubt(const QString& login);
    // AktDataDir + "/Login.Sav".
    static QString LoginSavFile();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    // Closing in any way: the typed name goes to "Login.Sav", the users dataset is closed.
    void FormClose();
    void SetCompactHeight();
    // Looks for the user by name ignoring case whose stored hash verifies the password; the row
    // number in the users dataset, -1 when there is none.
    int FindeBenutzer(const QString& login, const QString& password);
    void UebernehmeBenutzer(int row);

    QLabel* LKennwort;
    QLabel* LNeu;
    QLabel* LBestaetigen;
    QWidget* m_title;
    bool m_changeMode = false;
    bool m_closed = false;
    // The users as the dialog reads and writes them: a dataset of its own, so that a login never
    // closes or reopens the users dataset that the users window may be editing.
    std::unique_ptr<zdb::DataSet> m_ben;
};
