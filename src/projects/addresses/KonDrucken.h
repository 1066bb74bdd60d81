#pragma once
// Prints of the address book: the address list (landscape or portrait, with or without the
// supplier status), the contact list, address labels, the status lists of the supplier
// assessment and the detailed assessment of one supplier. The entries come from
// PrnLbDlg->SgDat as the address book fills it: row 0 headings (column 2 "Status", 3 and above
// the list's columns); each further row column 0 KON_ID, 1 KOP_ID, 2 the status picture number,
// 3 and above the texts. Positions in 0.1 mm, font sizes in points.
#include <QtGui/QIcon>
#include <QtGui/QImage>

// The pictures of the address list: 1 in use, 20 company and person in use, 2 to 5 the
// assessment status 0 to 3.
QIcon KonBild(int nr);
QImage KonBildImage(int nr);

void KonAdressListe(bool quer, bool status, const QString& titel);
void KonKontaktListe(const QString& titel);
// Labels on sheets of `spalten` x `zeilen`; each address `kopien` times. The cells flagged in
// KleberBelegt are left free on the first sheet. Throws std::runtime_error (with the message
// for the user) when a label cannot fit even into an empty cell.
void KonKleber(int zeilen, int spalten, int kopien);
// 0: the handed-over entries, 1: all assessed suppliers, 2: expired assessments.
void KonStatusListe(int art);
void KonDetailBeurteilung(int konId);
