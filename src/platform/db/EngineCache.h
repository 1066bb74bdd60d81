#pragma once
// The embedded engine's page cache. The first attachment of the process to a database sets it,
// for as long as the process keeps the database open; a Firebird server keeps its own setting
// (scripts/server.sh sets it there). The engine's default of 2,048 pages (16 MB at 8 KB pages)
// sends the reads of firm-scale tables to disk again and again.
#include <QtCore/QString>

namespace zdb {

// Pages of the embedded engine's cache (8 KB each): 128 MB at most, taken as pages are read.
// Measured on a firm's data: the billing pickers on a project of 800,000 cost rows took 2.9 and
// 4.9 s with the engine's 2,048 pages, 3.6 and 3.0 s with 8,192, 1.5 and 1.2 s with these. The
// program's start (main window painted) holds 5 MB more with 8,192 pages than with 2,048, 9 MB
// more with these and about 30 MB more with 32,768 (the engine keeps a descriptor per page, and
// the start's reads stay).
constexpr int kEmbeddedPageBuffers = 16384;
// 0 leaves the engine's default (benchmarks compare sizes with it).
void setEmbeddedPageBuffers(int pages);
int embeddedPageBuffers();
// True when a connection string opens the embedded engine: a file path, not "host:path",
// "host/port:path" or "inet://...".
bool isEmbeddedConnection(const QString& connection);

}
