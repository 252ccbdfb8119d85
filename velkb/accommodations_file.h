#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "engine/test_time.h"
#include "velkb/accommodations.h"

namespace velkb {

// Where the installation keeps its accommodations file, and who alone may write it. Only the
// build chooses these: nothing a student can set when the programs run (an option, the
// environment, a file of their own) moves or replaces the file.
struct AccommodationsSource {
  std::string path;  // absolute
  uid_t owner = 0;   // besides root, the one who may own the file and its folders
  // The folders from this one down to the file's must be as safe as the file: owned by root
  // (or the owner) and writable by nobody else. "/" checks every folder on the way.
  std::string checked_from = "/";
};

// The file the installed programs read: /etc/sat-course/accommodations unless the build names
// another, owned by root.
AccommodationsSource InstalledAccommodations();

struct AccommodationsRead {
  // As read, trusted or not; none when the file is missing (no student has extended time) or
  // cannot be read.
  std::optional<Accommodations> accommodations;
  // Why a file that is there counts for nothing, for the administrator: "may be written by
  // others than root". Empty when trusted or missing.
  std::string ignored_because;

  // What VELKB goes by: the accommodations of a file that is there and trusted.
  const Accommodations* trusted() const {
    return ignored_because.empty() && accommodations ? &*accommodations : nullptr;
  }
};

// Reads the file if it is a plain file of at most kMaxAccommodationsBytes with no link on the
// way to it. It is trusted when nobody but root (or the source's owner) can write it or any
// folder checked on the way.
AccommodationsRead ReadAccommodations(const AccommodationsSource& source);
constexpr std::size_t kMaxAccommodationsBytes = 64 * 1024;

// The account the program runs for (the real user) and all its groups, as the system's user
// and group databases give them; none for a user id with no account.
std::optional<AccountGroups> RunningAccount();

// The time of the student at the keyboard, and one line for the administrator when the file
// is ignored or has lines that count for nothing (empty otherwise).
struct TimeOfThisStudent {
  engine::TestTime time;
  std::string note;
};
TimeOfThisStudent TimeForRunningStudent(const AccommodationsSource& source);

// The note of a file read with problems, or of one ignored; empty for a clean or missing file.
std::string AccommodationsNote(const std::string& path, const AccommodationsRead& read);

}  // namespace velkb
