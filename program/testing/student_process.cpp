/*
 * Lets tests act as a user without root's rights. StudentUser picks the ids, and RunAsStudent
 * forks a child that takes them on and passes the body's result back as its exit status.
 * ProgramCopyForStudent uses such a child to try out each copy before keeping it. When the tests
 * do not run as root, the ids are the process's own and no rights are dropped.
 */
#include "program/testing/student_process.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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
    // Groups before the user id: once root is given up, they can no longer be changed.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(student.gid, student.gid, student.gid) != 0 ||
         ::setresuid(student.uid, student.uid, student.uid) != 0)) {
      ::_exit(254);
    }
    // Stays 255 when the body throws. The child leaves by _exit, so it neither unwinds into the
    // test's code nor runs the parent's exit handlers.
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

namespace {

// Every program in the folder of `program` into `folder`: a hard link where the file system
// allows one (the build's programs are large), else a copy.
void CopyProgramsBeside(const std::string& program, const std::string& folder,
                        std::error_code& failed) {
  namespace fs = std::filesystem;
  // A bare name such as "prog" has no parent path and is looked for in the current folder.
  const fs::path source =
      fs::path(program).parent_path().empty() ? fs::path(".") : fs::path(program).parent_path();
  for (const fs::directory_entry& entry : fs::directory_iterator(source, failed)) {
    std::error_code not_a_program;
    if (!entry.is_regular_file(not_a_program) ||
        (entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none) {
      continue;
    }
    const fs::path copy = fs::path(folder) / entry.path().filename();
    // Linking fails across file systems, for one. A copy that succeeds clears `failed`, so only
    // the failure of both ends the loop.
    fs::create_hard_link(entry.path(), copy, failed);
    if (failed) fs::copy_file(entry.path(), copy, failed);
    if (failed) return;
  }
}

}  // namespace

ProgramCopyForStudent::ProgramCopyForStudent(const std::string& program) {
  // Folders any user may enter; one may be mounted without the right to run programs from it.
  for (const char* place : {"/tmp", "/var/tmp", "/dev/shm"}) {
    // mkdtemp writes the chosen name over the X's and makes the folder 0700, hence the chmod to
    // 0755 below.
    std::string folder = std::string(place) + "/course-program-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) continue;
    const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
    std::error_code failed;
    CopyProgramsBeside(program, folder, failed);
    // The trial runs as the student because root's own check would not show whether the student
    // can reach the copy; a place mounted without the right to run programs fails here too.
    if (!failed && ::chmod(folder.c_str(), 0755) == 0 && ::chmod(copy.c_str(), 0755) == 0 &&
        RunAsStudent([&] { return ::access(copy.c_str(), X_OK) == 0 ? 0 : 1; }) == 0) {
      // Set only after the trial has succeeded: the destructor removes a folder only when this is
      // filled.
      folder_ = folder;
      path_ = copy;
      return;
    }
    std::filesystem::remove_all(folder, failed);
  }
  why_not_ =
      "the student may run a copy of " + program + " from none of /tmp, /var/tmp and /dev/shm";
}

ProgramCopyForStudent::~ProgramCopyForStudent() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void HandToStudent(const std::string& path, mode_t mode) {
  const Student student = StudentUser();
  // The owner is changed first, since that may clear set-id bits that the mode asks for.
  if (::lchown(path.c_str(), student.uid, student.gid) != 0 || ::chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error("cannot hand " + path + " to the student");
  }
}

}  // namespace program::test_support
