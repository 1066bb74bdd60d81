/*
 * Returns 0 at once and looks at neither of its arguments.
 */
#include "core/StartUp.h"
int RunZeltoMain(int, char**) { return 0; }
