#pragma once
// Print of the users and groups: the rights of every group on the navigation items (two groups
// side by side per page) and the list of users with their group. Passwords are never printed.
//
// The navigation list is read from PrnLbDlg->SgDat, filled by the users window beforehand:
// one row per navigation group (column 0 its image index, 1 its caption, 2 empty) and per item
// (0 its navigation number as image, 1 caption, 2 navigation number); columns 3 and 4 take the
// rights of the left and right group of a page, row 0 their names.

// Draws into the preview component (or straight to the printer in its direct-print mode).
void DruckeBenutzerGruppen(bool Gruppen, bool Benutzer);
