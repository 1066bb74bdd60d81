#pragma once
// The main window: the multi-document parent of all child windows.
#include <QtWidgets/QMainWindow>

class QMdiArea;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* Mdi() const { return m_mdi; }

    // Fills the form names of the navigation table and clears its dates.
    static void InitMenTabelle();
    // The start counter in AktDataDir + "/User/Config.Ini": reads, adds 1, writes back.
    static int ZaehleStart(const QString& configFile);

private:
    void FormCreate();
    QMdiArea* m_mdi = nullptr;
};

extern TMainForm* MainForm;
