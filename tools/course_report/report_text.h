#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "program/visible_text.h"

namespace course_report {

// How the class's skill areas are ranked, as the report states it.
inline constexpr char kRankingRule[] =
    "Ranked by the rule of the analysis screens, applied to the class's summed counts: the area "
    "with the most questions not answered right (wrong and omitted alike) comes first; equal "
    "counts go to the lower area number.";

// How the questions missed most are chosen and ranked, as the report states it.
std::string MostMissedRule(int answered_floor);

// A name or path made safe to show: bytes that are control characters or not UTF-8 become "?",
// by the one rule course-check's messages follow too.
inline std::string ShownText(std::string_view text) {
  return program::VisibleText(text);
}

// Characters of a text made by ShownText (its UTF-8 sequences counted once).
inline int ShownWidth(std::string_view shown) {
  return program::VisibleWidth(shown);
}

// Local time as "2026-12-22" and as "2026-12-22 10:40".
std::string DateText(std::time_t time);
std::string DateTimeText(std::time_t time);

// What an error number of the file operations means for an answers file.
std::string ErrorDescription(int number);

// "Verbal", "Verbal and Math", "Verbal, Math and TSWE".
std::string JoinedWithAnd(const std::vector<std::string_view>& names);

// The share as whole per cent, rounded half up: 1 of 3 is "33%", 2 of 3 "67%".
std::string PercentText(int part, int whole);

}  // namespace course_report
