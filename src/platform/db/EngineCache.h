#pragma once
// The embedded engine's page cache. The first attachment of the process to a database sets it,
// for as long as the process keeps the database open; a Firebird server keeps its own setting
// (scripts/server.sh sets it there). The engine's default of 2,048 pages (16 MB at 8 KB pages)
// sends the reads of firm-scale tables to disk again and again.
#include <QtCore/QString>

namespace zdb {

// Pages of the embedded engine's cache (8 KB each): 256 MB at most, taken only as pages are
// read, so that a start stays small while the cost rows of a large project (800,000 rows, the
// billing pickers) stay in memory: the pickers took 2.9 and 4.9 s with the engine's 2,048 pages,
// 2.3 and 1.7 s with these.
constexpr int kEmbeddedPageBuffers = 32768;
// 0 leaves the engine's default (benchmarks compare sizes with it).
void setEmbeddedPageBuffers(int pages);
int embeddedPageBuffers();
// True when a connection string opens the embedded engine: a file path, not "host:path",
// "host/port:path" or "inet://...".
bool isEmbeddedConnection(const QString& connection);

}
