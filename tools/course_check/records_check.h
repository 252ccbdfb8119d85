#pragma once

#include <filesystem>
#include <vector>

#include "tools/course_check/finding.h"

namespace course_check {

// Checks the records of the test runs in results/ of a student's course folder with the
// course's one reader of records: a results/ that the programs cannot use, and every file there
// that is not a whole record. A folder without results/ has nothing to check.
void CheckSittingRecords(const std::filesystem::path& directory, std::vector<Finding>& all);

}  // namespace course_check
