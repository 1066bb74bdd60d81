#pragma once
// Print of the general definitions: the internal and external hourly rates with their rates, the
// order types, pricing kinds and billing modes with the number of projects that use each; every
// list ticked starts on a page of its own.

// Draws into the preview component (or straight to the printer in its direct-print mode).
void DruckeDefinitionen(bool Intern, bool Extern, bool Auftragsarten, bool Preisstellung, bool Zahlungsarten);
