#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace program::test_support {

// Who a student is to a test: a user who is not root. When the tests run as root (as they do in
// CI), that is "nobody"; otherwise the user running them.
struct Student {
  uid_t uid;
  gid_t gid;
};
Student StudentUser();

// Runs `body` in a child process with the student's user and group ids only, and gives back
// what it returned (0 to 255), or -1 when the child did not end by itself. Root's rights are
// dropped for good in the child, so a permission denied there is denied to any student.
int RunAsStudent(const std::function<int()>& body);

// A copy of a program, with the programs beside it (a launcher finds the course's programs
// there), in a folder of its own that any user may enter and run programs from, for running the
// program as the student; removed with this object.
class ProgramCopyForStudent {
 public:
  explicit ProgramCopyForStudent(const std::string& program);
  ~ProgramCopyForStudent();
  ProgramCopyForStudent(const ProgramCopyForStudent&) = delete;
  ProgramCopyForStudent& operator=(const ProgramCopyForStudent&) = delete;
  // The copy's path; empty when there is no place the student may run it from.
  const std::string& path() const { return path_; }
  // When there is no copy, why not.
  const std::string& why_not() const { return why_not_; }

 private:
  std::string folder_;
  std::string path_;
  std::string why_not_;
};

// Gives the path to the student, with the mode given, so that the child can reach and use it.
void HandToStudent(const std::string& path, mode_t mode);

}  // namespace program::test_support
