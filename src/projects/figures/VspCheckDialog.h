#pragma once
// "Projektkostenberechnung": the small window that records the monthly cost snapshot of the
// projects when the program starts. Created by the main window before the login; it finds out on
// creation whether anything is due (DatVor) and, shown, records the month and closes itself,
// telling which project it is working on.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

namespace zdb { class Transaction; }
class QLabel;
class QTimer;

class TVspCheckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVspCheckDlg(QWidget* owner = nullptr);

    // True when nothing has to be recorded.
    bool DatVor = true;

    QWidget* Panel1 = nullptr;
    QLabel* LZ = nullptr;
    QTimer* Timer1 = nullptr;

    // The pause at each project and the most the pauses of one run take together.
    static constexpr int kPauseMs = 500;
    static constexpr int kPausenHoechstMs = 5000;
    // After the pauses, the least time between two texts of the status line.
    static constexpr int kZeileMs = 40;
    // The pauses this run took so far (milliseconds as the program asked for them).
    int GewartetMs = 0;
    // The projects the run could not record yet (another workstation holds their row).
    QStringList NichtErfasst;

    void FormActivate();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool DatenVorhanden();
    void ErstelleMonatswerte();
    void ErstelleMonatswerte(zdb::Transaction& tr);
    bool m_aktiviert = false;
};
