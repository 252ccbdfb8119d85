#include "tools/course_check/accommodations_check.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "velkb/accommodations_file.h"

namespace course_check {
namespace {

// Asks a database with a buffer that grows until the entry fits.
template <class Entry, class Lookup>
bool Exists(const std::string& name, Lookup lookup) {
  std::vector<char> buffer(16 * 1024);
  Entry entry;
  Entry* found = nullptr;
  while (lookup(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 22)) {
    buffer.resize(buffer.size() * 2);
  }
  return found != nullptr;
}

}  // namespace

KnownNames SystemNames() {
  return {[](const std::string& name) { return Exists<struct passwd>(name, ::getpwnam_r); },
          [](const std::string& name) { return Exists<struct group>(name, ::getgrnam_r); }};
}

std::vector<Finding> CheckAccommodations(const std::filesystem::path& file,
                                         const KnownNames& known) {
  std::vector<Finding> all;
  FileFindings findings(all, file.filename().string());
  const velkb::AccommodationsSource installed = velkb::InstalledAccommodations();
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  const bool is_installed = path == installed.path;
  const velkb::AccommodationsRead read =
      velkb::ReadAccommodations({path, installed.owner, installed.checked_from});

  if (!read.ignored_because.empty()) {
    const std::string why = "the file " + read.ignored_because;
    if (is_installed) {
      findings.Error(0, why +
                            ", so VELKB ignores it and nobody has extended time. Let root own "
                            "it and its folders, and nobody else write them (chown root, "
                            "chmod go-w).");
    } else {
      findings.Warning(0, why + ", so VELKB would ignore it in place of " + installed.path +
                              ". Let root own it there, and nobody else write it.");
    }
  }
  if (!read.accommodations) {
    if (read.ignored_because.empty()) {
      findings.Error(0, "there is no such file; where " + installed.path +
                            " is missing, nobody has extended time.");
    }
    return all;
  }
  for (const velkb::AccommodationProblem& problem : read.accommodations->problems) {
    findings.Error(problem.line, problem.text + "; the line counts for nothing.");
  }
  for (const velkb::AccommodationLine& line : read.accommodations->lines) {
    if (line.group && !known.group(line.name)) {
      findings.Warning(line.line,
                       "there is no group \"" + line.name + "\" on this system; check its name.");
    } else if (!line.group && !known.account(line.name)) {
      findings.Warning(line.line, "there is no account \"" + line.name +
                                      "\" on this system; check its name, and write a group "
                                      "with \"@\" before it.");
    }
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return all;
}

}  // namespace course_check
