#pragma once
// Open files and programs started from this one. The embedded database engine opens the database
// and its lock files without close-on-exec and locks the database file for its process; a program
// started from ours would otherwise hold those files (and the lock) until it ends, so that the
// database stays "in use" after ZeltoMain has ended while, say, the help viewer is still open.

namespace InheritedFiles {

// Marks every open file of this process above standard error close-on-exec, so that no program
// started afterwards gets them. The files stay open here.
void keepFromChildren();

// Closes every file on disk above standard error that this process got from the program that
// started it. For the very start of a program that needs none of them (before it opens any).
void closeInherited();

} // namespace InheritedFiles
