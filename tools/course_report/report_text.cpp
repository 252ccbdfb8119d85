#include "tools/course_report/report_text.h"

#include "program/program_error.h"

namespace course_report {
namespace {

// The length of the valid UTF-8 sequence of a printable character at `at`, or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < smallest[length];
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // C1 controls (U+0080 to U+009F) act on some terminals as escape sequences do.
  const bool control = code < 0xa0;
  if (overlong || surrogate || control || code > 0x10ffff) return 0;
  return length;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableSequence(text, at);
    if (length == 0) {
      shown += '?';
      ++at;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

int ShownWidth(std::string_view shown) {
  int width = 0;
  for (const char c : shown) width += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return width;
}

namespace {

std::string LocalTime(std::time_t time, const char* format) {
  std::tm local{};
  ::localtime_r(&time, &local);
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
  return std::to_string((200L * part + whole) / (2L * whole)) + "%";
}

}  // namespace course_report
