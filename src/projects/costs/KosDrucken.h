#pragma once
// Print of the project cost overview: the overview's lines, as the window built them, from
// PrnLbDlg->SgDat (nine columns, column 6 the line tag), block by block on portrait pages under a
// letterhead and four head lines; a block that runs over a page goes on under its title with
// " (Fortsetzung)" and its column heads.
#include <QtCore/QDate>
#include <QtCore/QString>

void PrnKosten(int ProId, int AnzTyp, int KosTyp, int MaTyp, const QString& MaTypId, const QDate& SDatum,
               const QDate& EDatum);
