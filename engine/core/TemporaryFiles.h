#pragma once

#include <time.h>

#include <string>

namespace engine {

// Temporary files made beside a file while it is replaced. Their names are
// short, so that a file whose name is as long as the folder allows still gets
// one, and say which file they belong to:
//   ".<16 hex digits from the file's name>.dvtmp-XXXXXX"
// An open temporary is locked, which tells a save in progress from a killed one.

// The 16 hex digits standing for a file name (its last component).
std::string FileNameHash(const std::string& name);

// Creates a new temporary beside file (mode 0600, opened for reading and
// writing, locked); returns its descriptor and sets name, or -1 with errno set.
int CreateTemporaryBeside(const std::string& file, std::string& name);

// Creates a new file (mode 0600, opened for reading and writing) for a copy of
// file's old content that must outlive a kill: beside file as
// ".<16 hex digits>.dvold-XXXXXX", or in $TMPDIR (or /tmp) when file's folder
// cannot be written. Returns its descriptor and sets name, or -1 with errno set.
int CreateKeptCopyFile(const std::string& file, std::string& name);

// Makes a new hard link to file under a temporary name beside it; returns
// that name, or an empty string with errno set.
std::string LinkTemporaryBeside(const std::string& file);

// Removes the temporaries of file that killed saves left behind: only regular
// files of our own (or spare links to file itself), last written before
// `before` and held by no live save.
void RemoveStaleTemporaries(const std::string& file, const timespec& before);

}  // namespace engine
