#pragma once
// The business figures and the revenue per customer on paper: landscape, the letterhead with the
// window's caption, a shaded column head, ruled columns and one line per row that the window
// shows (a closed group gives its group row only); continued on further pages under the same
// head.
#include <QtCore/QString>

class StringGrid;

// The figures table (row code in column 1, caption in 2, months in 3..14, the year in 15, "f" in
// 16 on group, total and result rows; data from row 2).
void DruckeGeschaeftseckdaten(const QString& Titel, const StringGrid& Sg);
// The revenue table (customer, number, ten years, the sum; the "Summen" row last).
void DruckeKundenumsaetze(const QString& Titel, const StringGrid& Sg);
