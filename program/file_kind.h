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

// Opens the file `name` of an open folder for reading as a privileged reader must: never through
// a link (O_NOFOLLOW), never waiting (O_NONBLOCK: a named pipe put in the file's place is opened
// at once and refused), and kept only when the descriptor itself is a plain file owned by
// `owner`, so nothing that changes the name between a check and the open can get another file
// read. Returns the descriptor (O_NONBLOCK left set, which a plain file ignores) with its
// `info`, or -1 with errno set: ELOOP
// for a link, EISDIR or EINVAL for anything that is not a plain file, EPERM for a file of
// another owner.
int OpenOwnedPlainFileAt(int folder_fd, const char* name, uid_t owner, struct stat& info);

}  // namespace program
