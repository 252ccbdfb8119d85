#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace course_report {

// Writes `content` to the file at `path`, replacing what it held. Returns an empty text when the
// whole content reached the file, else why not.
std::string WriteOutputFile(const std::string& path, const std::string& content);

// A folder as the file system knows it, whichever path or link leads to it.
struct FolderIdentity {
  dev_t device;
  ino_t inode;
  auto operator<=>(const FolderIdentity&) const = default;
};

// True when the file at `path` would lie inside one of the folders (`folders` sorted): the
// folder it would be written in, or one above that, is one of them, so that a report can never
// overwrite a student's file. Only the way up from the file is looked at, never the folders.
bool LiesInAny(const std::string& path, const std::vector<FolderIdentity>& folders);

}  // namespace course_report
