// Any bytes as an accommodations file. Every line that grants a time and every line in error
// is one line of the text, each at most once; a granted time is a factor from 1 to 4 or
// untimed, and a student's time is one of those granted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "velkb/accommodations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velkb::Accommodations a = velkb::ParseAccommodations(text);
  std::size_t line_count = 0;
  for (const char c : text) line_count += c == '\n';
  if (!text.empty() && text.back() != '\n') ++line_count;

  std::set<int> seen;
  velkb::AccountGroups everybody{"", {}};
  for (const velkb::AccommodationLine& l : a.lines) {
    if (l.line < 1 || static_cast<std::size_t>(l.line) > line_count) std::abort();
    if (!seen.insert(l.line).second || l.name.empty()) std::abort();
    const engine::TestTime& t = l.time;
    if (t.kind == engine::TestTime::Kind::kStandard) std::abort();
    if (t.kind == engine::TestTime::Kind::kScaled &&
        (t.hundredths < engine::TestTime::kLeastHundredths ||
         t.hundredths > engine::TestTime::kMostHundredths))
      std::abort();
    if (l.group) everybody.groups.push_back(l.name);
  }
  for (const velkb::AccommodationProblem& p : a.problems) {
    if (p.line < 1 || static_cast<std::size_t>(p.line) > line_count) std::abort();
    if (!seen.insert(p.line).second || p.text.empty()) std::abort();
  }
  const auto granted = velkb::GrantedTime(a, everybody);
  if (granted) {
    bool among = false;
    for (const velkb::AccommodationLine& l : a.lines)
      among = among || (l.group && l.time == *granted);
    if (!among) std::abort();
  }
  return 0;
}
