/*
 * Hands the command line to RunZeltoMain and returns its result as exit code.
 */
#include "core/StartUp.h"

int main(int argc, char** argv)
{
    return RunZeltoMain(argc, argv);
}
