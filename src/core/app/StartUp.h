#pragma once
// The start of ZeltoMain: single-instance guard, splash with path file and test connection,
// then the main window, the utility form, the data modules and the print forms in fixed order.
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TSplash;

class TStartUp {
public:
    enum class Result { Started, ErrorEnd };

    TStartUp();
    ~TStartUp();   // frees what the start created (the program ends after the message loop)

    // Steps 3 to 10: config name from the arguments (args[0] is the program), splash, creation.
    Result Start(const QStringList& args);
    const QStringList& ProgressLines() const { return m_lines; }
    const QStringList& CreationOrder() const { return m_created; }

private:
    QStringList m_lines;
    QStringList m_created;
    void Progress(TSplash& s, const QString& text);
    void ErrorEnd(TSplash& s, const QString& text);
    // The reads that the time-table check, the main window's first showing and the windows'
    // first openings will do, as steps for the splash's wait after the database is open; a step
    // that fails is left.
    static std::vector<std::function<void()>> VorLesen();
};

int RunZeltoMain(int argc, char** argv);
