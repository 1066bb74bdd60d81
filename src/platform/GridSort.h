#pragma once
// The order a StringGrid sorts its rows in, for rows not yet in a grid: a long list put in order
// before it is filled saves sorting the filled grid, which moves every cell of every row.
#include "platform/StringGrid.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <functional>
#include <vector>

// For rows 0..rows-1 whose key texts are text(row, key): the row numbers in the order
// StringGrid::sortRows gives them (keys: type and ascending; Auto counts as Text).
std::vector<int> GridSortOrder(int rows, const QList<QPair<StringGrid::SortType, bool>>& keys,
                               const std::function<QString(int row, int key)>& text);
