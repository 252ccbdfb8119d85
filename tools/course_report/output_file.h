#pragma once

#include <string>
#include <vector>

namespace course_report {

// Writes `content` to the file at `path`, replacing what it held. Returns an empty text when the
// whole content reached the file, else why not.
std::string WriteOutputFile(const std::string& path, const std::string& content);

// True when the file at `path` would lie inside one of the folders (compared after resolving
// links), so that a report can never overwrite a student's file.
bool LiesInAny(const std::string& path, const std::vector<std::string>& folders);

}  // namespace course_report
