#pragma once
// Memory that large reads left free inside the allocator goes back to the system: after a large
// window closes, after a run's own attachment to the database ends.
namespace Speicher {
void gibZurueck();
}
