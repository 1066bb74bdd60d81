#pragma once
// The embedded engine's page cache. The first attachment of the process to a database sets it,
// for as long as the process keeps the database open; a Firebird server keeps its own setting
// (scripts/server.sh sets it there, where one process serves every workstation and its memory
// counts once).
#include <QtCore/QString>

namespace zdb {

// Pages of the embedded engine's cache (8 KB each, 16 MB): the engine keeps a descriptor of
// about 0.6 KB for every page from the start on, and every page the start reads stays. Measured on
// a firm's data (ten years, 8,600 tables): the program's start holds 9 MB more with 16,384 pages
// than with these, 1.2 MB more with 4,096; the booking run of a month takes 1.1 s with these as
// with 16,384, and 1.6 s with 1,024. Only reads far larger than the cache gain from a bigger one
// (the billing pickers on a project of 800,000 cost rows: 2.3-2.6 s with these, 1.0-1.3 s with
// 16,384 pages), at the price of the start's memory.
constexpr int kEmbeddedPageBuffers = 2048;
// 0 leaves the engine's default (benchmarks compare sizes with it).
void setEmbeddedPageBuffers(int pages);
int embeddedPageBuffers();
// True when a connection string opens the embedded engine: a file path, not "host:path",
// "host/port:path" or "inet://...".
bool isEmbeddedConnection(const QString& connection);

}
