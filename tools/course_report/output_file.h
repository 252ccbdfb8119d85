#pragma once

#include <sys/types.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace course_report {

// Writes the report that `write` makes to the file at `path`, replacing what it held: each part
// goes to the file as it is made, so that the report is never held whole, and the file is
// replaced only once the whole report is written. Returns an empty text when the whole report
// reached the file, else why not.
std::string WriteOutputFile(const std::string& path,
                            const std::function<void(std::ostream&)>& write);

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
