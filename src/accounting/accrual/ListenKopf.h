#pragma once
// The page head of the two accrual lists on paper: the letterhead with the list's title, then the
// lines that say what the list holds (label at the left margin, its value beside it).
#include <QtCore/QString>
#include <initializer_list>
#include <utility>

// abstand: the room below the letterhead. Returns where the ruled list begins.
int DruckeListenKopf(const QString& titel, int abstand, std::initializer_list<std::pair<QString, QString>> zeilen);
// The width of each of the two name columns (customer, project name) of a landscape list.
int NamensSpalte();
