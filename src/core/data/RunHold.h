#pragma once
// The rows of BULDATEN that runs hold while they work (db/35_booking.sql): a workstation writes
// the row's start in a transaction it keeps open, so that another workstation's run of the same
// kind finds the row held and waits or is refused. The row goes with the transaction, and with
// the attachment when a program dies.
#include <QtCore/QDateTime>

namespace zdb {
class Transaction;
}

namespace RunHold {

enum Row : int {
    BookingRun = 1,   // the booking run of the approved weeks, held for the whole run
    NewPayrollRun = 2,   // making a new payroll run ("Neuer Lohnlauf"), held until its unit is committed
};

// Takes the row in `tr`: its start := `start`, the row made when missing. Throws zdb::Error; a
// conflict or a key violation means another workstation holds it.
void take(zdb::Transaction& tr, Row row, const QDateTime& start);

}
