/*
 * Turns times, error numbers, name lists and counts into wording for the reports. Each function
 * returns a new string and keeps no state; the two date functions differ only in the format they
 * hand to LocalTime.
 */
#include "tools/course_report/report_text.h"

#include "program/program_error.h"
#include "program/visible_text.h"

namespace course_report {
namespace {

std::string LocalTime(std::time_t time, const char* format) {
  std::tm local{};
  ::localtime_r(&time, &local);
  // The longer format yields 16 characters, as in "2026-12-22 10:40", so 32 bytes leave room.
  // strftime leaves the buffer unspecified when the text does not fit, so a longer format needs a
  // larger buffer.
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

std::string DateText(std::time_t time) {
  return LocalTime(time, "%Y-%m-%d");
}

std::string DateTimeText(std::time_t time) {
  return LocalTime(time, "%Y-%m-%d %H:%M");
}

std::string ErrorDescription(int number) {
  namespace error = program::error;
  switch (number) {
    case error::kNotFound:
      return "no answers file T1B";
    case error::kPastEnd:
      return "T1B ends too early";
    case error::kLineTooLong:
      return "a line of T1B is too long to hold an answer";
    case error::kBadName:
      return "T1B is not a plain file";
    case error::kNotPermitted:
      return "T1B may not be read";
    case error::kDeviceIo:
      return "input/output error reading T1B";
    case error::kNotReady:
      return "the drive holding T1B is not ready";
    case error::kTooManyFiles:
      return "no file handle left to open T1B";
    default:
      return "T1B could not be read";
  }
}

std::string JoinedWithAnd(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Of three names, i = 1 gets ", " and i = 2, the last, gets " and ". An empty list gives an
    // empty text.
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::string MostMissedRule(int answered_floor) {
  return "Ranked by the share answered wrong among the students who answered the question (right "
         "or wrong; passed and not reached are counted apart and left out of the share), among "
         "the questions that at least " +
         std::to_string(answered_floor) + " student" + (answered_floor == 1 ? "" : "s") +
         " answered (five, or half a class of fewer than ten). Equal shares go to the question "
         "more students answered, then to the lower number.";
}

std::string PercentText(int part, int whole) {
  if (whole <= 0) return "-";
  // Adding half the divisor's worth first rounds half up in whole numbers: 1 of 8 gives (200 + 8)
  // / 16 = 13 for 12.5.
  return std::to_string((200L * part + whole) / (2L * whole)) + "%";
}

}  // namespace course_report
