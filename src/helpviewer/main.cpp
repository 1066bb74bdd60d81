#include "helpviewer/HelpViewerApp.h"
#include "platform/InheritedFiles.h"

int main(int argc, char** argv)
{
    // The viewer uses no database: files the main program had open (its database among them)
    // must not stay open and locked here for as long as the viewer is shown.
    InheritedFiles::closeInherited();
    return RunHelpViewer(argc, argv);
}
