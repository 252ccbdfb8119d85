#include "tools/course_check/question_bank_check.h"

#include "tools/course_check/course_text.h"
#include "tools/course_check/shown_text.h"

namespace course_check {
namespace {

constexpr int kStemLine = 1;
constexpr int kFirstChoiceLine = 2;  // choice A; E is on line 6
constexpr int kHintLine = 7;
constexpr int kSolutionLine = 8;
constexpr int kStrategyLine = 9;
constexpr int kFirstExplanationLine = 8;  // explanation of choice A; E is on line 12

constexpr int kStemRoom = 5 * kRowWidth;
constexpr int kChoiceRoom = 2 * kRowWidth - 1;
constexpr int kBlockRoom = 6 * kRowWidth;
constexpr int kSolutionRoom = 5 * kRowWidth;  // its sixth row lies under the strategy

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

int ChoiceLine(char letter) {
  return kFirstChoiceLine + (letter - 'A');
}
int ExplanationLine(char letter) {
  return kFirstExplanationLine + (letter - 'A');
}

// The twelve lines of one question and where they stand in the file.
class QuestionCheck {
 public:
  QuestionCheck(const std::vector<std::string>& lines, int first_index, int question,
                const CourseProgram& program, FileFindings& findings)
      : lines_(lines),
        first_index_(first_index),
        question_(question),
        program_(program),
        findings_(findings),
        name_("question " + std::to_string(question)),
        last_choice_(program.LastChoice(question)),
        key_(program.settings.answer_key.at(program.settings.index(question))) {}

  void Run() {
    CheckStem();
    for (char letter = 'A'; letter <= 'E'; ++letter) CheckChoice(letter);
    CheckKey();
    CheckRequiredBlock(kHintLine, "hint", kBlockRoom,
                       "a hint that helps toward the answer without giving it away");
    if (program_.IsMath(question_)) {
      CheckMathTutoring();
    } else {
      CheckExplanations();
    }
  }

 private:
  const std::string& Line(int n) const { return lines_[first_index_ + n - 1]; }
  int FileLine(int n) const { return first_index_ + n; }

  void CheckStem() {
    if (IsBlank(Line(kStemLine))) {
      findings_.Error(FileLine(kStemLine), name_ +
                                               ", stem: the line is empty, so the question "
                                               "shows no text. Write the question on it.");
      return;
    }
    Check(kStemLine, {name_ + ", stem", kStemRoom,
                      "the screen shows only the first 200 (5 rows of 40)", false});
  }

  void CheckChoice(char letter) {
    const int n = ChoiceLine(letter);
    const std::string what = name_ + ", choice " + letter;
    if (letter > last_choice_) {
      if (!Line(n).empty()) {
        findings_.Error(FileLine(n), name_ + " offers only the choices A to " + last_choice_ +
                                         ", so line " + std::to_string(n) +
                                         " (choice E) must be empty. Delete its text.");
      }
      return;
    }
    const std::string prefix = std::string("(") + letter + ")";
    if (IsBlank(Line(n))) {
      findings_.Error(FileLine(n), what + ": the line is empty" +
                                       (letter == key_ ? ", yet the answer key gives it as the "
                                                         "right answer"
                                                       : "") +
                                       ". Write the choice, beginning with \"" + prefix + " \".");
      return;
    }
    if (Line(n).compare(0, prefix.size(), prefix) != 0) {
      findings_.Error(FileLine(n), what + ": the line begins with \"" + Line(n).substr(0, 3) +
                                       "\", not \"" + prefix + "\". Begin it with \"" + prefix +
                                       " \"; the program finds the chosen choice by these three "
                                       "characters to highlight it.");
    }
    const std::string next =
        letter == 'E' ? "the pass line" : std::string("choice ") + char(letter + 1);
    Check(n,
          {what, kChoiceRoom,
           "a choice has two rows of 40 on the screen: from character 80 on it runs into " + next,
           true});
  }

  void CheckKey() {
    if (key_ >= 'A' && key_ <= last_choice_) return;
    findings_.Error(FileLine(kStemLine),
                    name_ + ": the program's answer key gives \"" + std::string(1, key_) +
                        "\", which is not one of its choices A to " + last_choice_ +
                        ". The key is part of " + program_.name() +
                        "; the question and the key must be made to agree.");
  }

  void CheckMathTutoring() {
    CheckRequiredBlock(kSolutionLine, "solution", kSolutionRoom,
                       "the worked solution (shown with the right answer)",
                       "the screen shows only the first 200 (5 rows of 40; the strategy covers "
                       "the sixth)");
    CheckRequiredBlock(kStrategyLine, "strategy", kBlockRoom,
                       "the strategy: how to go about questions like this one");
    for (int n = kStrategyLine + 1; n <= kLinesPerQuestion; ++n) CheckUnshown(n, "a Math question");
  }

  void CheckExplanations() {
    for (char letter = 'A'; letter <= last_choice_; ++letter) {
      const std::string why = letter == key_
                                  ? "why this choice is right (shown under CORRECT ANSWER)"
                                  : "why this choice is wrong (shown when a student picks it)";
      CheckRequiredBlock(ExplanationLine(letter), std::string("explanation of choice ") + letter,
                         kBlockRoom, why);
    }
    for (char letter = static_cast<char>(last_choice_ + 1); letter <= 'E'; ++letter) {
      CheckUnshown(ExplanationLine(letter), "a question without this choice");
    }
  }

  void CheckRequiredBlock(
      int n, const std::string& part, int room, const std::string& content,
      const std::string& room_text = "the screen shows only the first 240 (6 rows of 40)") {
    const std::string what = name_ + ", " + part;
    if (IsBlank(Line(n))) {
      findings_.Error(FileLine(n), what +
                                       ": the line is empty, so Learning Mode shows an empty "
                                       "box. Write " +
                                       content + ".");
      return;
    }
    Check(n, {what, room, room_text, false});
  }

  void CheckUnshown(int n, const std::string& kind) {
    if (IsBlank(Line(n))) return;
    findings_.Warning(FileLine(n), name_ + ": line " + std::to_string(n) + " is never shown for " +
                                       kind +
                                       ". Leave it empty, or move its text where it is "
                                       "shown.");
  }

  void Check(int n, const ShownText& place) {
    CheckShownText(Line(n), place, FileLine(n), findings_);
  }

  const std::vector<std::string>& lines_;
  const int first_index_;
  const int question_;
  const CourseProgram& program_;
  FileFindings& findings_;
  const std::string name_;
  const char last_choice_;
  const char key_;
};

}  // namespace

void CheckQuestionBank(const std::vector<std::string>& lines, const CourseProgram& program,
                       int group, FileFindings& findings) {
  const int size = program.settings.group_size;
  const int expected = size * kLinesPerQuestion;
  const int count = static_cast<int>(lines.size());
  const std::string layout = std::to_string(expected) +
                             " lines: " + std::to_string(kLinesPerQuestion) + " for each of its " +
                             std::to_string(size) + " questions";
  if (count == 0) {
    findings.Error(0, "the file is empty, and " + program.name() +
                          " then goes on showing the questions it read before. Write its " +
                          layout + ".");
    return;
  }
  if (count < expected) {
    findings.Error(0, "the file has " + LinesText(count) + ", but a question bank file has " +
                          layout + ". Add the missing lines (" + program.name() +
                          " stops with error 62 where the file ends early); its questions are "
                          "checked once the count is right.");
    return;
  }
  if (count > expected) {
    findings.Error(expected + 1, "the file has " + LinesText(count) + ", but " + program.name() +
                                     " reads only the first " + layout +
                                     ". Remove the lines from here on, or find the line too many "
                                     "above.");
  }
  const int first = program.FirstQuestionOf(group);
  for (int position = 0; position < size; ++position) {
    const int question = first + position;
    if (question > program.settings.last_question) break;  // the rest of the file is never read
    QuestionCheck(lines, position * kLinesPerQuestion, question, program, findings).Run();
  }
}

}  // namespace course_check
