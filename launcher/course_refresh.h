#pragma once

#include <string>
#include <vector>

namespace launcher {

// The answers files: copied into a course folder only while they are missing there, so that a
// student's answers are never replaced by the course's fresh ones.
bool IsAnswersFile(const std::string& name);

struct RefreshResult {
  std::vector<std::string> copied;  // names of the files taken in, in name order
  std::string error;                // empty on success, else what went wrong
  bool course_unreadable = false;   // the error lies with the course, not the student's folder
};

// Brings the student's folder up to date with a course: every regular file of `course` (not its
// subfolders, nor names with a leading dot, which are no course files) that is missing from
// `folder` or differs from the copy there is copied in, except an answers file that exists.
// Each copy replaces the old file only once it is complete (an answers file: and on disk), and
// is the student's alone (mode 0600). Files that are only in `folder` stay.
RefreshResult RefreshCourseFolder(const std::string& course, const std::string& folder);

// Erases the student's answers files, so that the next refresh brings in fresh ones; first the
// diagnostic test's answers are kept in a record in results/, which no erase removes. Returns
// an empty text on success, else what went wrong (and then nothing is erased).
std::string EraseAnswers(const std::string& folder);

}  // namespace launcher
