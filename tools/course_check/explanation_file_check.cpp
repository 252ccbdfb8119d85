#include "tools/course_check/explanation_file_check.h"

#include <algorithm>
#include <optional>

#include "tools/course_check/course_text.h"
#include "tools/course_check/shown_text.h"

namespace course_check {
namespace {

constexpr int kScreenLineRoom = 2 * kRowWidth;

// The screen count as the program reads it: the number the line begins with, blanks first.
struct ScreenCount {
  std::optional<int> value;
  bool more_on_the_line = false;
};

ScreenCount ReadScreenCount(const std::string& line) {
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos || line[at] < '0' || line[at] > '9') return {};
  int value = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    value = std::min(value * 10 + (line[at] - '0'), 1000000);
  }
  return {value, line.find_first_not_of(' ', at) != std::string::npos};
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

class ExplanationCheck {
 public:
  ExplanationCheck(const std::vector<std::string>& lines, const CourseProgram& program,
                   int file_number, FileFindings& findings)
      : lines_(lines),
        program_(program),
        file_number_(file_number),
        findings_(findings),
        shown_before_(program.QuestionsShowing(file_number)) {}

  void Run() {
    if (lines_.empty()) {
      findings_.Error(0,
                      "the file is empty. Write the number of screens on line 1, then 9 lines "
                      "for each screen.");
      return;
    }
    const std::optional<int> screens = CheckCount();
    if (screens) {
      CheckLineCount(*screens);
      CheckDrawnPage(*screens);
    }
    for (std::size_t i = 1; i < lines_.size(); ++i) CheckScreenLine(static_cast<int>(i));
  }

 private:
  int max_screens() const { return program_.settings.max_explanation_screens; }

  std::optional<int> CheckCount() {
    const ScreenCount count = ReadScreenCount(lines_[0]);
    const std::string range = "1 to " + std::to_string(max_screens());
    if (!count.value) {
      findings_.Error(1, "line 1 reads \"" + lines_[0] +
                             "\", but it must be the number of "
                             "screens. Write the number of screens (" +
                             range + ") on it.");
      return std::nullopt;
    }
    const int n = *count.value;
    if (count.more_on_the_line) {
      findings_.Warning(1, "line 1 holds more than the number of screens; " + program_.name() +
                               " reads only the number it begins with. Leave the number alone "
                               "on the line.");
    }
    if (n < 1) {
      findings_.Error(1,
                      "line 1 announces 0 screens, so nothing of the file is shown. Write the "
                      "number of screens (" +
                          range + ") on it.");
    } else if (n > max_screens()) {
      findings_.Error(1, "line 1 announces " + std::to_string(n) + " screens, but " +
                             program_.name() + " holds at most " + std::to_string(max_screens()) +
                             " screens of one file (it stops with error 9 at screen " +
                             std::to_string(max_screens() + 1) + "). Fit the text into " +
                             std::to_string(max_screens()) + " screens.");
    }
    return n;
  }

  void CheckLineCount(int screens) {
    const int count = static_cast<int>(lines_.size());
    const int expected = 1 + kLinesPerScreen * screens;
    const std::string layout = "line 1 announces " + std::to_string(screens) +
                               (screens == 1 ? " screen" : " screens") + ", which take " +
                               LinesText(expected) + " (the count, then 9 lines for each screen)";
    if (count < expected) {
      findings_.Error(0, "the file has " + LinesText(count) + ", but " + layout +
                             ". Give every screen exactly 9 lines, empty ones included, or lower "
                             "the count (" +
                             program_.name() + " stops with error 62 where the file ends early).");
    } else if (count > expected) {
      findings_.Error(expected + 1, "the file has " + LinesText(count) + ", but " + layout +
                                        ", so the lines from here on are never shown. Raise the "
                                        "count if they form screens of their own, or remove "
                                        "them.");
    }
  }

  // The program draws one page of its closing file itself and never shows the file's own.
  void CheckDrawnPage(int screens) {
    const int page = program_.drawn_closing_page;
    if (page == 0 || file_number_ != program_.settings.closing_file) return;
    if (screens < page) {
      findings_.Error(
          1, program_.name() + " draws its sample score table as page " + std::to_string(page) +
                 " of its closing pages, so this file needs "
                 "at least " +
                 std::to_string(page) + " screens; line 1 announces " + std::to_string(screens) +
                 ". Add screens that lead into and out of "
                 "the table.");
      return;
    }
    const int first = 1 + kLinesPerScreen * (page - 1);
    for (int i = first; i < first + kLinesPerScreen && i < static_cast<int>(lines_.size()); ++i) {
      if (!IsBlank(lines_[i])) {
        findings_.Warning(i + 1, "screen " + std::to_string(page) +
                                     " is never shown: " + program_.name() +
                                     " draws its sample score table in its "
                                     "place. Leave its 9 lines empty and put this text on a "
                                     "screen before or after it.");
        return;
      }
    }
  }

  void CheckScreenLine(int index) {
    const int screen = (index - 1) / kLinesPerScreen + 1;
    const int line = (index - 1) % kLinesPerScreen + 1;
    const std::string what = "screen " + std::to_string(screen) + ", line " + std::to_string(line);
    CheckShownText(lines_[index],
                   {what, kScreenLineRoom, "a screen line shows 80 (two rows of 40)", false},
                   index + 1, findings_);
    CheckChoiceLookalike(index, what);
  }

  // The line printer draws a line that begins with "(", a letter and ")" in the accent colour
  // of a chosen answer whenever that letter is the current answer of the question the page is
  // shown before; a page shown after the last question lights nothing.
  void CheckChoiceLookalike(int index, const std::string& what) {
    const std::string& text = lines_[index];
    if (text.size() < 3 || text[0] != '(' || text[2] != ')') return;
    const char code = text[1];
    std::vector<int> lit;
    for (const int question : shown_before_) {
      if (program_.CanHoldAnswer(question, code)) lit.push_back(question);
    }
    if (lit.empty()) return;
    const std::string answer = code == 'P'   ? "P (passed)"
                               : code == '-' ? "- (not answered)"
                                             : std::string(1, code);
    findings_.Warning(index + 1, what + ": the line begins with \"" + text.substr(0, 3) +
                                     "\" like a choice, so " + program_.name() +
                                     " draws it in the accent colour of a chosen answer "
                                     "whenever the current answer to " +
                                     QuestionsText(lit, "or") + " is " + answer +
                                     ". Begin it another way, for example \"  " + code +
                                     "  \" in place of \"" + text.substr(0, 3) + "\".");
  }

  const std::vector<std::string>& lines_;
  const CourseProgram& program_;
  const int file_number_;
  FileFindings& findings_;
  const std::vector<int> shown_before_;
};

}  // namespace

void CheckExplanationFile(const std::vector<std::string>& lines, const CourseProgram& program,
                          int file_number, FileFindings& findings) {
  ExplanationCheck(lines, program, file_number, findings).Run();
}

}  // namespace course_check
