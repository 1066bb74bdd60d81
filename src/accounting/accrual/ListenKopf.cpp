/*
 * Prints the letterhead and the label lines of an accrual list's page and works out the width of
 * its name columns.
 */
#include "accounting/accrual/ListenKopf.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnStandard.h"
#include "shared/VarGlobal.h"

int DruckeListenKopf(const QString& titel, int abstand, std::initializer_list<std::pair<QString, QString>> zeilen)
{
    int y = 0;
    PrnBriefkopf(titel, y);
    y += abstand;
    bool erste = true;
    for (const auto& [label, wert] : zeilen) {
        // The step precedes each line but the first, so y ends on the last line.
        if (!erste) y += 50;
        erste = false;
        PrnText(RandLinks, y, 10, fsNone, label, alLinks);
        PrnText(RandLinks + 200, y, 10, fsNone, wert, alLinks);
    }
    return y + 100;
}

int NamensSpalte() { return (RandRechts - RandLinks - 1200) / 2; }
