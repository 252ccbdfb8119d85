#include "program/testing/student_process.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace program::test_support {

Student StudentUser() {
  if (::geteuid() != 0) return {::geteuid(), ::getegid()};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("no user nobody to run as a student");
  return {nobody->pw_uid, nobody->pw_gid};
}

int RunAsStudent(const std::function<int()>& body) {
  const Student student = StudentUser();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(student.gid, student.gid, student.gid) != 0 ||
         ::setresuid(student.uid, student.uid, student.uid) != 0)) {
      ::_exit(254);
    }
    int result = 255;
    try {
      result = body();
    } catch (...) {
    }
    ::_exit(result & 0xff);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HandToStudent(const std::string& path, mode_t mode) {
  const Student student = StudentUser();
  if (::lchown(path.c_str(), student.uid, student.gid) != 0 || ::chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error("cannot hand " + path + " to the student");
  }
}

}  // namespace program::test_support
