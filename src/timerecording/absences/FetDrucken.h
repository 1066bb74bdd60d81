#pragma once
// The printed holiday list of one year: every holiday of the year and of every year, by date,
// with "Ja" for a whole paid day or "1/2", its name and its type, under a letterhead
// "Feiertagskalender"; the head with its column rules repeats on every page.
void DruckeFeiertage(int Jahr);
