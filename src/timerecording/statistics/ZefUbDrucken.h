#pragma once
// Print of the hours statistics: the table, in landscape, continued on further pages under a
// repeated letterhead and table head when it does not fit on one; or the chart, filling the page
// below the letterhead.
#include <QtCore/QString>

class StringGrid;
class TZefStaDlg;

// The table as the statistics window lays it out (N overhead rows).
void DruckeStatistikTabelle(const QString& Titel, int AnzGkPos, const StringGrid& Sg);
// The window's chart, with larger texts and without its own title; the window's look comes back
// afterwards, also when the print fails.
void DruckeStatistikGraphik(TZefStaDlg& Statistik);
