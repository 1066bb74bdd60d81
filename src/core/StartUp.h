/*
 * Declares one function that takes a command line and returns an int.
 */
#pragma once
int RunZeltoMain(int argc, char** argv);
