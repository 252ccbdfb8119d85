#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/test_time.h"

namespace velkb {

// The installation's accommodations file: which accounts and Unix groups the school grants
// more time on the diagnostic test. One line each, a name and a time, blanks between:
//
//   # text from "#" to the end of a line is a comment
//   jsmith     1.5        an account: time and a half
//   @support   2          a Unix group: double time
//   akim       untimed    no time limit
//
// A factor is from 1 to 4 with at most two decimals.
struct AccommodationLine {
  int line = 0;  // 1 on
  bool group = false;
  std::string name;  // the account, or the group without its "@"
  engine::TestTime time;
};

// A line that grants nothing, and why, in words for the administrator.
struct AccommodationProblem {
  int line = 0;
  std::string text;
};

struct Accommodations {
  std::vector<AccommodationLine> lines;
  std::vector<AccommodationProblem> problems;  // the lines in error, which count for nothing
};

Accommodations ParseAccommodations(std::string_view text);

// The one student a program runs for: the account and the names of all its groups.
struct AccountGroups {
  std::string account;
  std::vector<std::string> groups;
};

// The time a student is granted, none when no line names them. A line that names the account
// wins over the lines of its groups, whatever they grant; of several groups the most generous
// time counts: untimed over any factor, a larger factor over a smaller.
std::optional<engine::TestTime> GrantedTime(const Accommodations& accommodations,
                                            const AccountGroups& student);

}  // namespace velkb
