#pragma once

#include <string>
#include <string_view>

#include "tools/course_check/finding.h"

namespace course_check {

// Every text of the course reaches the screen cut into rows of this many characters, with no
// word wrap.
inline constexpr int kRowWidth = 40;

// Where a line of a course file appears on the screen.
struct ShownText {
  std::string what;       // names the text in a finding: "question 17, hint"
  int shown_length;       // characters that can appear before the text runs out of room
  std::string room;       // why there is no more room, as a finding tells it
  bool blanks_take_room;  // trailing blanks are drawn over other text (choices) or not
};

// Reports a text longer than its room, and a word cut in two at a row end.
void CheckShownText(std::string_view text, const ShownText& place, int line_number,
                    FileFindings& findings);

}  // namespace course_check
