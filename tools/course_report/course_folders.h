#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace course_report {

// Where the course keeps a student's files when nothing else is set, relative to the home.
inline constexpr char kCourseFolderInHome[] = ".local/share/sat-course";

// A course folder named by its path, with the name to give its student when the folder's owner
// gives none (folders a teacher gathered); `exists` false for a home without a course folder.
struct CourseFolder {
  std::string path;
  std::string student;
  bool exists = true;
};

// What the command line asks for: a course folder, a pattern of home folders, the members of a
// Unix group, or a file of accounts and folders, one a line.
struct FolderRequest {
  enum class Kind { kFolder, kHomes, kGroup, kStudents } kind;
  std::string text;
};

// A student as found from the command line, before anything of the student's is opened.
struct StudentPlace {
  std::string path;       // the course folder
  std::string account;    // the student's account; empty when named by a folder (its owner's)
  std::string full_name;  // from the account database; empty where not set
  std::string fallback;   // the name when the folder's owner gives none: the folder's, the home's
  bool in_home = false;   // found under a home: no course folder there is no error
};

struct FolderSearch {
  std::vector<StudentPlace> students;
  std::vector<std::string> problems;  // one message for every request that found nothing
};

// Looks up every request in turn; a student found twice is kept once. A home is every folder
// the pattern matches, or an account's home; its course folder is kCourseFolderInHome under it.
FolderSearch FindStudents(const std::vector<FolderRequest>& requests);

// What the opening of a student's course folder found.
enum class FolderState {
  kOpen,             // opened: `folder_fd` and the answers file are there to read
  kNone,             // a home without a course folder
  kNotPermitted,     // the folder, or one above it, may not be entered by the user running this
  kLinkNotFollowed,  // the folder, or one above it, is a link a student could have made
  kNotAFolder,       // no folder of that name, or something else by that name
  kOtherOwner,       // a folder under a home that belongs to another user than the home's
};

// The answers file T1B of an open course folder, read once.
struct AnswersFile {
  int error = 0;  // the file-operation error number for T1B (53 none, 64 not a plain file or a
                  // link, 70 may not be read or of another owner ...); 0 when read
  std::string bytes;
  std::optional<std::time_t> time;  // when it was last written, from the file itself
};

// A student's course folder, opened without following any link a student could have made, and
// its answers file, opened relative to it.
struct OpenedStudent {
  std::string path;
  std::string account;    // the account, or the login name of the folder's owner
  std::string full_name;  // the account's full name (up to the first comma); empty where none
  FolderState state = FolderState::kNone;
  bool in_home = false;  // looked for under a home
  int folder_fd = -1;    // kOpen: the open folder, for reading other files relative to it, only
                         // while the visit lasts
  uid_t owner = 0;       // kOpen: the folder's owner, who alone may own the files read from it
  dev_t device = 0;      // kOpen: the folder as the file system knows it
  ino_t inode = 0;
  AnswersFile answers;
};

// Opens each student's folder in turn, reads its answers file and hands both to `visit`; the
// folder is closed when `visit` returns, so a class of any size holds one folder open at a time.
// Each place is let go once visited (pass the list with std::move where it is not needed after).
void VisitStudents(std::vector<StudentPlace> students,
                   const std::function<void(const OpenedStudent&)>& visit);

// Opens one course folder (a folder argument) and visits it, as VisitStudents does.
void VisitFolder(const std::string& path, const std::function<void(const OpenedStudent&)>& visit);

// The file `name` of an open course folder, read as the answers file is: never through a link,
// never waiting, a plain file of the folder's owner only, at most `max_bytes` read.
AnswersFile ReadFolderFile(int folder_fd, uid_t owner, const char* name, std::size_t max_bytes);

}  // namespace course_report
