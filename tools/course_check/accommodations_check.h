#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/course_check/finding.h"

namespace course_check {

// Whether the system knows an account or a group of that name.
struct KnownNames {
  std::function<bool(const std::string&)> account;
  std::function<bool(const std::string&)> group;
};
// The system's user and group databases.
KnownNames SystemNames();

// Checks an accommodations file as VELKB reads it. A line VELKB cannot use is an error, a
// name the system does not know a warning. A file VELKB would not trust (one others than root
// may write, or a link) is an error where it is the installed file, and a warning for any
// other, such as a draft in an administrator's folder. The findings name the file by its
// name, its folder going to the report.
std::vector<Finding> CheckAccommodations(const std::filesystem::path& file,
                                         const KnownNames& known);

}  // namespace course_check
