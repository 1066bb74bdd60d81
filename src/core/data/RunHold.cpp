/*
 * Stamps the row first and inserts it only when the update touched none, so it need not exist
 * beforehand.
 */
#include "core/data/RunHold.h"
#include "platform/db/Database.h"

namespace RunHold {

void take(zdb::Transaction& tr, Row row, const QDateTime& start)
{
    if (zdb::execute(tr, "UPDATE BULDATEN SET BUL_START = ? WHERE BUL_ID = ?", {start, int(row)}) == 0)
        zdb::execute(tr, "INSERT INTO BULDATEN (BUL_ID, BUL_START) VALUES (?, ?)", {int(row), start});
}

}
