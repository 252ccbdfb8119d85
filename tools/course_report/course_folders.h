#pragma once

#include <string>
#include <vector>

namespace course_report {

// Where the course keeps a student's files when nothing else is set, relative to the home.
inline constexpr char kCourseFolderInHome[] = ".local/share/sat-course";

// A student's course folder as found from the command line.
struct CourseFolder {
  std::string path;
  std::string student;  // the name the report gives the student
  bool exists = true;   // false for a home without a course folder
};

// What the command line asks for: a course folder, or a pattern of home folders.
struct FolderRequest {
  enum class Kind { kFolder, kHomes } kind;
  std::string text;
};

struct FolderSearch {
  std::vector<CourseFolder> folders;
  std::vector<std::string> problems;  // one message for every request that found nothing
};

// Looks up every request in turn. A home is every folder the pattern matches; its course folder
// is kCourseFolderInHome under it, and a home without one is kept with `exists` false.
FolderSearch FindCourseFolders(const std::vector<FolderRequest>& requests);

// The student's name: the login name of the folder's owner, unless the folder belongs to the
// user running the report or to the superuser (folders gathered by a teacher), or the owner has
// no name; then `fallback`.
std::string StudentName(const std::string& folder, const std::string& fallback);

}  // namespace course_report
