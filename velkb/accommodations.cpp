#include "velkb/accommodations.h"

#include <algorithm>

namespace velkb {
namespace {

using engine::TestTime;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// The characters of account and group names that the system's tools accept by default, and a
// "$" at the end, which machine accounts carry.
bool IsName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '-') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain && !(c == '$' && i + 1 == name.size())) return false;
  }
  return true;
}

// The factor in hundredths: one digit, then at most two decimals after a point.
std::optional<int> FactorHundredths(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int whole = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (whole > 100) return std::nullopt;
    whole = whole * 10 + (text[at++] - '0');
  }
  int hundredths = whole * 100;
  if (at < text.size()) {
    if (text[at++] != '.' || at == text.size() || text.size() - at > 2) return std::nullopt;
    int scale = 10;
    for (; at < text.size(); ++at, scale /= 10) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      hundredths += (text[at] - '0') * scale;
    }
  }
  return hundredths;
}

constexpr const char* kTimeWanted =
    "a factor from 1 to 4 with at most two decimals (1.5, 2) or \"untimed\"";

// How generous a time is: untimed above every factor.
int Generosity(const TestTime& time) {
  return time.kind == TestTime::Kind::kUntimed ? TestTime::kMostHundredths + 1 : time.hundredths;
}

}  // namespace

Accommodations ParseAccommodations(std::string_view text) {
  Accommodations result;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) continue;
    const auto problem = [&](std::string why) {
      result.problems.push_back({number, std::move(why)});
    };
    if (fields.size() != 2) {
      problem(fields.size() == 1
                  ? "a name without a time; write the name, a blank and " + std::string(kTimeWanted)
                  : "more than a name and a time; write one name and " + std::string(kTimeWanted));
      continue;
    }
    AccommodationLine entry;
    entry.line = number;
    entry.group = fields[0].front() == '@';
    const std::string_view name = entry.group ? fields[0].substr(1) : fields[0];
    if (!IsName(name)) {
      problem(
          "not an account or group name; write an account as it is, a group with \"@\" before "
          "it (letters, digits, \".\", \"_\" and \"-\")");
      continue;
    }
    entry.name = std::string(name);
    if (fields[1] == "untimed") {
      entry.time = TestTime::Untimed();
    } else {
      const std::optional<int> hundredths = FactorHundredths(fields[1]);
      if (!hundredths) {
        problem("not a time; write " + std::string(kTimeWanted));
        continue;
      }
      if (*hundredths < TestTime::kLeastHundredths || *hundredths > TestTime::kMostHundredths) {
        problem("the factor is not from 1 to 4");
        continue;
      }
      entry.time = TestTime::Scaled(*hundredths);
    }
    const auto same = std::find_if(result.lines.begin(), result.lines.end(), [&](const auto& l) {
      return l.group == entry.group && l.name == entry.name;
    });
    if (same != result.lines.end()) {
      problem(std::string(entry.group ? "the group" : "the account") + " is named on line " +
              std::to_string(same->line) + " already, which counts; remove one of the two");
      continue;
    }
    result.lines.push_back(std::move(entry));
  }
  return result;
}

std::optional<TestTime> GrantedTime(const Accommodations& accommodations,
                                    const AccountGroups& student) {
  std::optional<TestTime> by_group;
  for (const AccommodationLine& line : accommodations.lines) {
    if (!line.group) {
      if (line.name == student.account) return line.time;
      continue;
    }
    const bool member =
        std::find(student.groups.begin(), student.groups.end(), line.name) != student.groups.end();
    if (member && (!by_group || Generosity(line.time) > Generosity(*by_group))) {
      by_group = line.time;
    }
  }
  return by_group;
}

}  // namespace velkb
