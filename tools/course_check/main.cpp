// course-check [DIR]: checks the course files in DIR (the current directory by default)
// against what the programs read and what their screens show.
// course-check --accommodations [FILE]: checks the installation's accommodations file (or
// FILE) as the diagnostic test reads it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>

#include "program/visible_text.h"
#include "tools/course_check/accommodations_check.h"
#include "tools/course_check/course_check.h"
#include "tools/course_check/course_programs.h"
#include "tools/course_check/report.h"
#include "velkb/accommodations_file.h"

namespace {

constexpr int kClean = 0;
constexpr int kErrorsFound = 1;
constexpr int kBadUsage = 2;
constexpr int kNotPermitted = 3;

void WriteUsage(std::ostream& out) {
  out << "usage: course-check [DIR]\n"
         "       course-check --accommodations [FILE]\n"
         "Checks the question bank, explanation and answers files in DIR (default: the current\n"
         "directory) and prints each finding as FILE:LINE: error|warning: what to change.\n"
         "With --accommodations, checks the accommodations file (default: the installation's)\n"
         "as the diagnostic test reads it.\n"
         "Exit status: 0 no errors (warnings allowed), 1 errors found, 2 bad usage (DIR is no\n"
         "folder), 3 DIR may not be read by this user.\n";
}

int CheckAccommodationsFile(const std::filesystem::path& file) {
  const auto findings = course_check::CheckAccommodations(file, course_check::SystemNames());
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  course_check::WriteReport(std::cout, findings, folder, file);
  return course_check::HasErrors(findings) ? kErrorsFound : kClean;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--accommodations") {
    if (argc > 3) {
      WriteUsage(std::cerr);
      return kBadUsage;
    }
    return CheckAccommodationsFile(argc == 3 ? argv[2] : velkb::InstalledAccommodations().path);
  }
  if (argc > 2) {
    std::cerr << "course-check: one folder at most\n";
    WriteUsage(std::cerr);
    return kBadUsage;
  }
  const std::string argument = argc == 2 ? argv[1] : ".";
  if (argument == "-h" || argument == "--help") {
    WriteUsage(std::cout);
    return kClean;
  }
  const std::string shown = program::VisibleText(argument);
  // "./-x" names a folder whose name starts with a dash.
  if (argument.size() > 1 && argument[0] == '-') {
    std::cerr << "course-check: unknown option " << shown << "\n";
    WriteUsage(std::cerr);
    return kBadUsage;
  }
  struct stat info;
  const int stat_error = ::stat(argument.c_str(), &info) == 0 ? 0 : errno;
  if (stat_error != 0 && stat_error != EACCES) {
    std::cerr << "course-check: " << shown << ": no such folder\n";
    WriteUsage(std::cerr);
    return kBadUsage;
  }
  // A folder that exists but is closed to this user is told as such, not as missing files.
  if (stat_error == EACCES ||
      (S_ISDIR(info.st_mode) &&
       ::faccessat(AT_FDCWD, argument.c_str(), R_OK | X_OK, AT_EACCESS) != 0)) {
    std::cerr << "course-check: " << shown << ": permission denied. "
              << course_check::RunAsOwnerHint(argument) << "\n";
    return kNotPermitted;
  }
  if (!S_ISDIR(info.st_mode)) {
    std::cerr << "course-check: " << shown << ": not a folder\n";
    WriteUsage(std::cerr);
    return kBadUsage;
  }
  const auto findings = course_check::CheckCourse(argument, course_check::CoursePrograms());
  course_check::WriteReport(std::cout, findings, argument);
  return course_check::HasErrors(findings) ? kErrorsFound : kClean;
}
