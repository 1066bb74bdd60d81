#include "helpviewer/HelpViewerApp.h"

int main(int argc, char** argv)
{
    return RunHelpViewer(argc, argv);
}
