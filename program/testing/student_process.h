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

// Gives the path to the student, with the mode given, so that the child can reach and use it.
void HandToStudent(const std::string& path, mode_t mode);

}  // namespace program::test_support
