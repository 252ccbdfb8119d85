#pragma once

#include <sys/stat.h>

#include <string>

namespace program {

// What a name in a folder stands for. The programs read and write plain files only: anything
// else could block an open or a read for ever (a named pipe, a terminal) or never end (a
// device such as /dev/zero).
enum class FileKind {
  kMissing,
  kRegular,
  kFolder,
  kNamedPipe,
  kCharacterDevice,
  kBlockDevice,
  kSocket,
  kUnknown,
};

FileKind KindOf(const struct stat& info);
// The kind of what the path names, links followed; kMissing where nothing can be found.
FileKind KindOfPath(const std::string& path);
// "a folder", "a named pipe (FIFO)", ... for a person to read.
std::string KindName(FileKind kind);

// Opens a plain file for reading without ever blocking: the name is checked before the open,
// and what was opened is checked again. Returns the descriptor, in blocking mode, or -1 with
// errno set (EINVAL for anything that is not a plain file).
int OpenPlainFileForReading(const std::string& path);

}  // namespace program
