#include "tools/course_report/course_folders.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>

#include "program/descriptor.h"
#include "program/file_kind.h"
#include "program/plain_file_reader.h"
#include "program/program_error.h"
#include "tools/course_report/accounts.h"

namespace course_report {

using program::Descriptor;
namespace {

namespace fs = std::filesystem;

// No Linux path resolution follows more links than this.
constexpr int kMostLinks = 40;

// The last name of the path, with "." and a trailing slash resolved ("class/ann/" is "ann").
std::string FolderName(const std::string& path) {
  // The path alone names the folder unless it ends in a way up ("..", "."): only then is the
  // working folder asked, which a class of thousands would ask once a student.
  fs::path full = fs::path(path).lexically_normal();
  if (!full.has_filename()) full = full.parent_path();
  if (full.empty() || full.filename() == "." || full.filename() == "..") {
    std::error_code error;
    full = fs::absolute(path, error).lexically_normal();
    if (error) full = fs::path(path).lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
  }
  const std::string name = full.filename().string();
  return name.empty() ? path : name;
}

void PushComponents(const std::string& path, std::deque<std::string>& components) {
  std::deque<std::string> parts;
  std::istringstream in(path);
  for (std::string part; std::getline(in, part, '/');) {
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  components.insert(components.begin(), parts.begin(), parts.end());
}

struct Walked {
  Descriptor folder;
  FolderState state = FolderState::kOpen;
  bool missing = false;             // kNotAFolder because nothing has the name
  std::optional<struct stat> info;  // the open folder's, where the walk saw it
};

// Walks from the open folder `start` down `path`, opening each folder without following it when
// it is a link. A link is followed only when root or the user running this made it (the link
// /home -> /srv/home of a host, a teacher's folder of links to the class); a link of any other
// user could lead anywhere the superuser may read, and is refused.
Walked Walk(int start, const std::string& path) {
  static const uid_t self = ::geteuid();
  Walked walked;
  std::deque<std::string> components;
  PushComponents(path, components);
  const bool absolute = !path.empty() && path[0] == '/';
  // The folder walked from is only borrowed until the first step down from it.
  int current = start;
  if (absolute || start < 0) {
    walked.folder.Reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    current = walked.folder.get();
  }
  int links = 0;
  const auto fail = [&](FolderState state, bool missing = false) {
    walked.folder.Reset(-1);
    walked.state = state;
    walked.missing = missing;
    return std::move(walked);
  };
  if (current < 0) return fail(FolderState::kNotPermitted);
  while (!components.empty()) {
    const std::string name = components.front();
    components.pop_front();
    Descriptor next(::openat(current, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      if (errno == EACCES || errno == EPERM) return fail(FolderState::kNotPermitted);
      return fail(FolderState::kNotAFolder, errno == ENOENT);
    }
    struct stat info;
    if (::fstat(next.get(), &info) != 0) return fail(FolderState::kNotAFolder);
    if (S_ISLNK(info.st_mode)) {
      if ((info.st_uid != 0 && info.st_uid != self) || ++links > kMostLinks)
        return fail(FolderState::kLinkNotFollowed);
      char target[4096];
      const ssize_t length = ::readlinkat(next.get(), "", target, sizeof target);
      if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return fail(FolderState::kNotAFolder);
      const std::string text(target, static_cast<std::size_t>(length));
      PushComponents(text, components);
      if (text[0] == '/') {
        walked.folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        current = walked.folder.get();
        if (current < 0) return fail(FolderState::kNotPermitted);
      }
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return fail(FolderState::kNotAFolder);
    walked.folder = std::move(next);
    walked.info = info;
    current = walked.folder.get();
  }
  // Nothing to walk: the folder walked from, as a descriptor of its own.
  if (walked.folder.get() < 0) walked.folder.Reset(::fcntl(current, F_DUPFD_CLOEXEC, 0));
  if (walked.folder.get() < 0) return fail(FolderState::kNotPermitted);
  struct stat info;
  if (!walked.info && ::fstat(walked.folder.get(), &info) == 0) walked.info = info;
  if (!walked.info) return fail(FolderState::kNotAFolder);
  return walked;
}

// The open folders that the students' folders lie in, kept while students of the same folder
// follow one another, so that the way down to it is walked once.
class ParentFolders {
 public:
  // Opens `path`, walking from the folder it lies in.
  Walked Open(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return Walk(-1, path);
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    if (parent != parent_path_ || parent_.folder.get() < 0) {
      parent_ = Walk(-1, parent);
      parent_path_ = parent;
    }
    if (parent_.folder.get() < 0) {
      Walked failed;
      failed.state = parent_.state;
      failed.missing = parent_.missing;
      return failed;
    }
    return Walk(parent_.folder.get(), path.substr(slash + 1));
  }

 private:
  std::string parent_path_;
  Walked parent_;
};

std::vector<std::string> MatchingHomes(const std::string& pattern) {
  glob_t matches{};
  std::vector<std::string> homes;
  if (::glob(pattern.c_str(), GLOB_ONLYDIR, nullptr, &matches) == 0) {
    for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
      struct stat info;
      if (::stat(matches.gl_pathv[i], &info) == 0 && S_ISDIR(info.st_mode))
        homes.emplace_back(matches.gl_pathv[i]);
    }
  }
  ::globfree(&matches);
  return homes;
}

StudentPlace HomeOf(const Account& account) {
  return {(fs::path(account.home) / kCourseFolderInHome).string(), account.name, account.full_name,
          account.name, true};
}

// The file of students: one account or course folder a line (a folder has a slash in it);
// blank lines and lines that begin with "#" are passed over.
void AddStudentsFile(const std::string& file, Accounts& accounts, FolderSearch& search) {
  // Read whole and bounded, and only a plain file: a named pipe or a device named by mistake
  // (or laid where the list was) must neither hang the report nor fill its memory.
  constexpr std::size_t kMostBytes = 4 << 20;
  std::string bytes;
  if (const int error = program::ReadPlainFile(file, kMostBytes, bytes); error != 0) {
    search.problems.push_back(file + ": cannot be read (" +
                              (error == EFBIG    ? "larger than 4 MiB"
                               : error == EINVAL ? "not a plain file"
                                                 : std::strerror(error)) +
                              ")");
    return;
  }
  std::istringstream in(bytes);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    if (line.find('/') != std::string::npos) {
      search.students.push_back({line, "", "", FolderName(line), false});
    } else if (const std::optional<Account> account = accounts.ByName(line)) {
      search.students.push_back(HomeOf(*account));
    } else {
      search.problems.push_back(file + ":" + std::to_string(number) + ": no account " + line);
    }
  }
}

void AddGroup(const std::string& name, Accounts& accounts, FolderSearch& search) {
  const std::optional<std::vector<Account>> members = accounts.GroupMembers(name);
  if (!members) {
    search.problems.push_back("no group " + name);
  } else if (members->empty()) {
    search.problems.push_back("group " + name + " has no members");
  } else {
    for (const Account& member : *members) search.students.push_back(HomeOf(member));
  }
}

}  // namespace

FolderSearch FindStudents(const std::vector<FolderRequest>& requests) {
  FolderSearch search;
  Accounts& accounts = Accounts::Shared();
  for (const FolderRequest& request : requests) {
    switch (request.kind) {
      case FolderRequest::Kind::kFolder:
        search.students.push_back({request.text, "", "", FolderName(request.text), false});
        break;
      case FolderRequest::Kind::kHomes: {
        const std::vector<std::string> homes = MatchingHomes(request.text);
        if (homes.empty())
          search.problems.push_back("no home folder matches '" + request.text + "'");
        for (const std::string& home : homes) {
          search.students.push_back(
              {(fs::path(home) / kCourseFolderInHome).string(), "", "", FolderName(home), true});
        }
        break;
      }
      case FolderRequest::Kind::kGroup:
        AddGroup(request.text, accounts, search);
        break;
      case FolderRequest::Kind::kStudents:
        AddStudentsFile(request.text, accounts, search);
        break;
    }
  }
  // A student named twice (a folder given and found under the homes, a member of two groups
  // asked for) is reported once.
  // Told apart by a hash of each normal path, sorted, so that a class of thousands needs no
  // second copy of its paths.
  std::vector<StudentPlace>& places = search.students;
  std::error_code no_folder;
  const fs::path working = fs::current_path(no_folder);
  const auto normal = [&](std::size_t i) {
    const fs::path given(places[i].path);
    fs::path path = (given.is_absolute() ? given : working / given).lexically_normal();
    return path.has_filename() ? path : path.parent_path();
  };
  std::vector<std::pair<std::size_t, std::size_t>> keys;  // hash, then place
  keys.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i)
    keys.emplace_back(std::hash<std::string>{}(normal(i).string()), i);
  std::sort(keys.begin(), keys.end());
  std::vector<bool> repeated(places.size());
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t end = first + 1;
    while (end < keys.size() && keys[end].first == keys[first].first) ++end;
    for (std::size_t k = first + 1; k < end; ++k) {
      for (std::size_t j = first; j < k && !repeated[keys[k].second]; ++j) {
        if (!repeated[keys[j].second] && normal(keys[j].second) == normal(keys[k].second))
          repeated[keys[k].second] = true;
      }
    }
    first = end;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) places[kept] = std::move(places[i]);
    ++kept;
  }
  places.erase(places.begin() + static_cast<std::ptrdiff_t>(kept), places.end());
  // The list grew by doubling; it is held while the class is read.
  places.shrink_to_fit();
  return search;
}

AnswersFile ReadFolderFile(int folder_fd, uid_t owner, const char* name, std::size_t max_bytes) {
  AnswersFile file;
  struct stat info;
  const int fd = program::OpenOwnedPlainFileAt(folder_fd, name, owner, info);
  if (fd < 0) {
    file.error = program::error::FromErrno(errno);
    return file;
  }
  file.time = info.st_mtime;
  // One read of the size the file has, and one more byte to see its end; a file that grows
  // meanwhile is read on to its end or the bound.
  std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, max_bytes);
  for (;;) {
    const std::size_t had = file.bytes.size();
    file.bytes.resize(had + want);
    const ssize_t n = ::read(fd, file.bytes.data() + had, want);
    if (n < 0 && errno == EINTR) {
      file.bytes.resize(had);
      continue;
    }
    if (n < 0) {
      file.error = program::error::FromErrno(errno);
      file.bytes.clear();
      break;
    }
    file.bytes.resize(had + static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < want || file.bytes.size() >= max_bytes) break;
    want = std::min<std::size_t>(16 * 1024, max_bytes - file.bytes.size());
  }
  ::close(fd);
  return file;
}

namespace {

// The most bytes of T1B the report can use: the analysis reads 100 items, each of at most a
// line's bound; what lies beyond can change no score.
constexpr std::size_t kMostAnswersBytes = 100 * (64 * 1024 + 1);

// `student`: who alone (or root) may own the course folder found under a home; nothing where
// the folder's owner names the student.
OpenedStudent OpenStudent(const StudentPlace& place, Walked& walked, std::optional<uid_t> student) {
  static const uid_t self = ::geteuid();
  OpenedStudent opened;
  opened.path = place.path;
  opened.account = place.account;
  opened.full_name = place.full_name;
  opened.state = walked.state;
  opened.in_home = place.in_home;
  if (walked.state == FolderState::kNotAFolder && place.in_home && walked.missing)
    opened.state = FolderState::kNone;
  if (opened.state != FolderState::kOpen) {
    if (opened.account.empty()) opened.account = place.fallback;
    return opened;
  }
  // The launcher refuses a course folder of another user, which only a home's loose modes let
  // someone lay there; scored, its answers would stand as the student's.
  if (student && walked.info->st_uid != *student && walked.info->st_uid != 0) {
    opened.state = FolderState::kOtherOwner;
    if (opened.account.empty()) opened.account = place.fallback;
    return opened;
  }
  opened.owner = walked.info->st_uid;
  opened.device = walked.info->st_dev;
  opened.inode = walked.info->st_ino;
  opened.folder_fd = walked.folder.get();
  if (opened.account.empty()) {
    // Folders a teacher gathered belong to the teacher or to root: then the folder names the
    // student.
    const std::optional<Account> account = opened.owner == self || opened.owner == 0
                                               ? std::nullopt
                                               : Accounts::Shared().ByUid(opened.owner);
    opened.account = account ? account->name : place.fallback;
    if (account) opened.full_name = account->full_name;
  }
  opened.answers = ReadFolderFile(opened.folder_fd, opened.owner, "T1B", kMostAnswersBytes);
  if (opened.answers.error == program::error::kNotPermitted) {
    // The folder itself may be closed to this user, which the walk down to it could not see:
    // a folder is only entered to look a name up in it.
    const Descriptor self(::openat(opened.folder_fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (self.get() < 0 && errno == EACCES) {
      opened.state = FolderState::kNotPermitted;
      opened.folder_fd = -1;
      opened.answers = {};
    }
  }
  return opened;
}

}  // namespace

void VisitStudents(std::vector<StudentPlace> students,
                   const std::function<void(const OpenedStudent&)>& visit) {
  ParentFolders parents;
  for (StudentPlace& place : students) {
    Walked walked;
    std::optional<uid_t> student;
    if (place.in_home) {
      // The home is a base the teacher named; the way down from it is the student's.
      const std::string home = fs::path(place.path).parent_path().parent_path().parent_path();
      walked = parents.Open(home);
      // The student is the account named, else the home's owner (unless root owns the homes).
      if (!place.account.empty()) {
        if (const std::optional<Account> account = Accounts::Shared().ByName(place.account))
          student = account->uid;
      } else if (walked.info && walked.info->st_uid != 0) {
        student = walked.info->st_uid;
      }
      if (walked.folder.get() >= 0) walked = Walk(walked.folder.get(), kCourseFolderInHome);
    } else {
      walked = parents.Open(place.path);
    }
    visit(OpenStudent(place, walked, student));
    place = {};  // a class of thousands holds each path once: in the visit's record
  }
}

void VisitFolder(const std::string& path, const std::function<void(const OpenedStudent&)>& visit) {
  VisitStudents({{path, "", "", FolderName(path), false}}, visit);
}

}  // namespace course_report
