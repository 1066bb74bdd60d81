/*
 * Hands the program's arguments to RunZeltoMain and returns its result as exit code.
 */
#include "core/app/StartUp.h"

int main(int argc, char** argv)
{
    return RunZeltoMain(argc, argv);
}
