#pragma once
// The program block of ZeltoHelpViewer: one copy per user, the help window, the message loop.
int RunHelpViewer(int argc, char** argv);
