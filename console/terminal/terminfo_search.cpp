#include "console/terminal/terminfo_search.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace console::terminal {
namespace {

// Where Debian's ncurses keeps the database (`infocmp -D`), searched last, and the folder an
// empty part of TERMINFO_DIRS stands for.
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
constexpr const char* kSystemFolder = "/etc/terminfo";

constexpr std::size_t kLongestName = 255;

void Add(std::vector<std::string>& folders, std::string folder) {
  if (folder.empty()) return;
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
    folders.push_back(std::move(folder));
  }
}

// The file's bytes, where it is a regular file of at most the format's largest size.
std::optional<std::string> ReadEntryFile(const std::string& path) {
  // Non-blocking, so that a FIFO in an entry's place cannot hold the start up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size <= static_cast<off_t>(CompiledTerminfo::kLargest)) {
    // One byte more than the file's size tells a file that has grown since.
    std::string read(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t have = 0;
    while (have < read.size()) {
      const ssize_t got = ::read(fd, read.data() + have, read.size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      have += static_cast<std::size_t>(got);
    }
    if (have < read.size()) {
      read.resize(have);
      bytes = std::move(read);
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

TerminfoEnvironment ProcessTerminfoEnvironment() {
  if (::getauxval(AT_SECURE) != 0) return {};
  return {std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")};
}

std::vector<std::string> TerminfoFolders(const TerminfoEnvironment& environment) {
  std::vector<std::string> folders;
  if (environment.terminfo != nullptr) Add(folders, environment.terminfo);
  if (environment.home != nullptr) Add(folders, std::string(environment.home) + "/.terminfo");
  if (environment.terminfo_dirs != nullptr) {
    const std::string_view dirs = environment.terminfo_dirs;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::string_view folder = dirs.substr(start, end - start);
      Add(folders, folder.empty() ? kSystemFolder : std::string(folder));
      if (end == dirs.size()) break;
      start = end + 1;
    }
  }
  for (const char* folder : kSystemFolders) Add(folders, folder);
  return folders;
}

bool UsableTerminalName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestName && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

std::optional<CompiledTerminfo> FindTerminfo(std::string_view name,
                                             const std::vector<std::string>& folders) {
  if (!UsableTerminalName(name)) return std::nullopt;
  for (const std::string& folder : folders) {
    std::string path = folder;
    path += '/';
    path += name.front();
    path += '/';
    path += name;
    if (const std::optional<std::string> bytes = ReadEntryFile(path)) {
      if (std::optional<CompiledTerminfo> entry = CompiledTerminfo::Of(*bytes)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace console::terminal
