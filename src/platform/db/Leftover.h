#pragma once
// A transaction or statement that lives on after its attachment (or a statement after its
// transaction) is a fault in the program's order of ending: its destructor would free into a
// database that is gone. The layer keeps a registry of the live ones per attachment; the one that
// goes first releases what is left over, detaches it (it then refuses to run) and reports it here.
#include <QtCore/QString>
#include <functional>

namespace zdb {

// Called with a message naming the leftover (its statement, the attachment). The default stops a
// debug build at once (qFatal) and writes the message as a critical log line otherwise; the test
// suite makes it a failure of the running test.
using LeftoverHandler = std::function<void(const QString& message)>;
// Installs a handler (an empty one restores the default) and gives back the one before.
LeftoverHandler setLeftoverHandler(LeftoverHandler handler);

}
