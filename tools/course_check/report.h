#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "tools/course_check/finding.h"

namespace course_check {

// Writes the findings, errors first and then warnings, one per line as
// "file:line: error: text" ("file: ..." for a file as a whole), then a summary line.
// Files are named as found in the directory, so that an editor can jump to them.
void WriteReport(std::ostream& out, const std::vector<Finding>& findings,
                 const std::filesystem::path& directory);
// The same, with the summary line naming what was checked: a file, where one alone was.
void WriteReport(std::ostream& out, const std::vector<Finding>& findings,
                 const std::filesystem::path& directory, const std::filesystem::path& checked);

bool HasErrors(const std::vector<Finding>& findings);

}  // namespace course_check
