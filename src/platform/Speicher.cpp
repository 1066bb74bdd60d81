/*
 * Returns free heap memory to the system under glibc; elsewhere does nothing.
 */
#include "platform/Speicher.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

void Speicher::gibZurueck()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
