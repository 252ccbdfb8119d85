#include "tools/course_check/shown_text.h"

#include <algorithm>

namespace course_check {
namespace {

std::size_t LengthWithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

void ReportCutWord(std::string_view text, std::size_t cut, const ShownText& place, int line_number,
                   FileFindings& findings) {
  const std::size_t blank_before = text.find_last_of(' ', cut - 1);
  const std::size_t word_start = blank_before == std::string_view::npos ? 0 : blank_before + 1;
  const std::size_t word_end = std::min(text.find(' ', cut), text.size());
  const std::string word(text.substr(word_start, word_end - word_start));
  const int row = static_cast<int>(cut) / kRowWidth;
  const std::string where = "is cut at the end of row " + std::to_string(row) + " (characters " +
                            std::to_string(cut) + " and " + std::to_string(cut + 1) + ")";
  if (word_start % kRowWidth == 0) {
    findings.Error(line_number, place.what + ": \"" + word + "\" " + where +
                                    " and is longer than a row of " + std::to_string(kRowWidth) +
                                    ". Break it with a blank or a shorter word.");
    return;
  }
  const std::size_t blanks = cut - word_start;
  findings.Error(line_number, place.what + ": the word \"" + word + "\" " + where + ". Put " +
                                  std::to_string(blanks) + (blanks == 1 ? " blank" : " blanks") +
                                  " before it so that it starts row " + std::to_string(row + 1) +
                                  ", or reword the text.");
}

}  // namespace

void CheckShownText(std::string_view text, const ShownText& place, int line_number,
                    FileFindings& findings) {
  const std::size_t length =
      place.blanks_take_room ? text.size() : LengthWithoutTrailingBlanks(text);
  const auto room = static_cast<std::size_t>(place.shown_length);
  if (length > room) {
    findings.Error(line_number, place.what + ": " + std::to_string(length) + " characters, but " +
                                    place.room + ". Shorten it by " +
                                    std::to_string(length - room) + ".");
  }
  const std::size_t checked = std::min(length, room);
  for (std::size_t cut = kRowWidth; cut < checked; cut += kRowWidth) {
    if (text[cut - 1] != ' ' && text[cut] != ' ') {
      ReportCutWord(text, cut, place, line_number, findings);
    }
  }
}

}  // namespace course_check
