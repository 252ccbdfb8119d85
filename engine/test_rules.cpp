/*
 * Derives what a test's settings imply for a question, a run or a file name. The functions hold no
 * state: each works from the settings it is handed, and the question lookups turn a question
 * number into a table index with the settings' index(). Time rules pass through ScaledSeconds, and
 * the bank arithmetic rests on GroupSize and FloorDiv. UnsetFields tells whether the tables have
 * one entry per question; CorrectAnswer and TimeAllowance tolerate short ones, QuestionsShowing
 * does not.
 */
#include "engine/test_rules.h"

#include <algorithm>

#include "console/wake_up_path.h"

namespace engine {
namespace {

// An empty list gives false, and so does a range left at its default of 0 to -1, which contains
// nothing. Ranges may overlap or come in any order.
bool InAny(const std::vector<QuestionRange>& ranges, int question) {
  for (const QuestionRange& r : ranges) {
    if (r.Contains(question)) return true;
  }
  return false;
}

// The largest whole number not above a / b, for b > 0.
int FloorDiv(int a, int b) {
  // Integer division cuts toward zero, so a negative a is negated, divided rounding up and negated
  // back: -1 over 5 gives -((1 + 4) / 5) = -1, where plain division would give 0.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int GroupSize(const TestSettings& s) {
  // A group size still at 0 would make the callers divide by zero; taking 1 gives each question a
  // group of its own.
  return s.group_size > 0 ? s.group_size : 1;
}

}  // namespace

const Section* SectionOf(const TestSettings& s, int question) {
  // Depends on ascending sections. With sections ending at 4, 8 and 12, question 5 fails the first
  // test and stops at the second. No lower bound is checked, so a number before the first question
  // gets the first section. The pointer returned leads into s.sections and lasts no longer than
  // that vector's contents.
  for (const Section& section : s.sections) {
    if (question <= section.last_question) return &section;
  }
  return nullptr;
}

int LastOfSection(const TestSettings& s, int question) {
  const Section* section = SectionOf(s, question);
  return section != nullptr ? section->last_question : question;
}

bool IsFourChoice(const TestSettings& s, int question) {
  return InAny(s.four_choice, question);
}

bool IsMath(const TestSettings& s, int question) {
  return InAny(s.math, question);
}

char LastChoice(const TestSettings& s, int question) {
  return IsFourChoice(s, question) ? 'D' : 'E';
}

bool AcceptsAnswer(const TestSettings& s, int question, char key) {
  // Letters are compared as capitals, so a lower-case key is refused. "P" lies beyond "E" and
  // cannot be mistaken for a choice.
  return key == 'P' || (key >= 'A' && key <= LastChoice(s, question));
}

bool CanHoldAnswer(const TestSettings& s, int question, char code) {
  return code == '-' || AcceptsAnswer(s, question, code);
}

char CorrectAnswer(const TestSettings& s, int question) {
  const int i = s.index(question);
  // The negative test must come before the cast to std::size_t, which would turn -1 into a huge
  // index. AcceptsAnswer refuses the blank, so no accepted answer can equal it.
  if (i < 0 || i >= static_cast<int>(s.answer_key.size())) return ' ';
  return s.answer_key[static_cast<std::size_t>(i)];
}

int TimeAllowance(const TestSettings& s, int question) {
  const int i = s.index(question);
  // Timers::ShowTimers draws the bar's marker only for an allowance above 0, so this 0 also keeps
  // it from dividing by zero.
  if (i < 0 || i >= static_cast<int>(s.time_allowance.size())) return 0;
  return s.time_allowance[static_cast<std::size_t>(i)];
}

COURSE_WAKE_UP_PATH int AllowanceIn(const TestSettings& s, Mode mode, int question) {
  const int standard = TimeAllowance(s, question);
  // At a factor of 1.5, a 70-second question gets 105 seconds in Testing Mode and still 70 in
  // Learning Mode.
  return mode == Mode::kTesting ? ScaledSeconds(standard, s.granted_time) : standard;
}

COURSE_WAKE_UP_PATH std::optional<int> TestingTimeLimit(const TestSettings& s) {
  // Must be asked first: ScaledSeconds hands untimed seconds back unscaled, which would give an
  // untimed student the standard limit.
  if (s.granted_time.kind == TestTime::Kind::kUntimed) return std::nullopt;
  return ScaledSeconds(s.time_limit_minutes * 60, s.granted_time);
}

COURSE_WAKE_UP_PATH bool ShowsMinutesLeft(const TestSettings& s, Mode mode) {
  return mode == Mode::kTesting && TestingTimeLimit(s).has_value();
}

COURSE_WAKE_UP_PATH bool TimeIsUp(const TestSettings& s, Mode mode, double elapsed_seconds) {
  // A setting never filled in counts as a limit that does not end the run.
  if (mode != Mode::kTesting || !s.time_limit_ends_run.value_or(false)) return false;
  const std::optional<int> limit = TestingTimeLimit(s);
  return limit.has_value() && elapsed_seconds >= *limit;
}

int GroupOf(const TestSettings& s, int question) {
  // With first question 1 and groups of 5, question 6 gives 5 / 5 = 1. Question 0 gives -1 thanks
  // to the floor, so it is not taken for part of group 0.
  return FloorDiv(question - s.first_question, GroupSize(s));
}

int PositionInGroup(const TestSettings& s, int question) {
  // Question 11 in groups of 5 gives 10 - 5 * 2 + 1 = 1. The floor in GroupOf keeps the result
  // between 1 and the group size.
  return question - s.first_question - GroupSize(s) * GroupOf(s, question) + 1;
}

int GroupCount(const TestSettings& s) {
  // Rounds up so that a part-filled last group counts: 12 questions in fives give (12 + 4) / 5 =
  // 3.
  return (s.question_count() + GroupSize(s) - 1) / GroupSize(s);
}

int FirstQuestionOf(const TestSettings& s, int group) {
  return s.first_question + group * GroupSize(s);
}

int ShownNumber(const TestSettings& s, int question) {
  return question - s.first_question + 1;
}

std::string BankFileName(const TestSettings& s, int group) {
  return s.bank_prefix + std::to_string(group);
}

std::string ExplanationFileName(const TestSettings& s, int file_number) {
  return "MESS" + s.module_code + std::to_string(file_number);
}

std::vector<int> QuestionsShowing(const TestSettings& s, int file_number) {
  std::vector<int> questions;
  for (int q = s.first_question; q <= s.last_question; ++q) {
    // at() throws std::out_of_range when the table is shorter than the question range.
    if (s.explanation_file.at(static_cast<std::size_t>(s.index(q))) == file_number) {
      questions.push_back(q);
    }
  }
  return questions;
}

std::vector<std::string> UnsetFields(const TestSettings& s) {
  // The clamp keeps a negative question count from becoming a huge size in the cast. With a count
  // of 0 an empty table passes as set.
  const auto per_question = [&](std::size_t size) {
    return size == static_cast<std::size_t>(std::max(s.question_count(), 0));
  };
  // The order here is the order of the names returned. The two mode names are required only under
  // HeaderForm::kModeName. Fields whose empty or zero value has a meaning, such as closing_file,
  // four_choice and math, are not listed.
  const struct {
    const char* name;
    bool set;
  } fields[] = {
      {"module_code", !s.module_code.empty()},
      {"bank_prefix", !s.bank_prefix.empty()},
      {"title", !s.title.empty()},
      {"page_title_column", s.page_title_column > 0},
      {"page_title", !s.page_title.empty()},
      {"first_question", s.first_question > 0},
      {"last_question", s.last_question >= s.first_question},
      {"group_size", s.group_size > 0},
      {"sections", !s.sections.empty()},
      {"answer_key", per_question(s.answer_key.size())},
      {"time_allowance", per_question(s.time_allowance.size())},
      {"explanation_file", per_question(s.explanation_file.size())},
      {"max_explanation_screens", s.max_explanation_screens > 0},
      {"time_limit_minutes", s.time_limit_minutes > 0},
      {"time_limit_ends_run", s.time_limit_ends_run.has_value()},
      {"header_column", s.header_column > 0},
      {"header_form",
       s.header_form == HeaderForm::kSectionName || s.header_form == HeaderForm::kModeName},
      {"testing_mode_name", s.header_form != HeaderForm::kModeName || !s.testing_mode_name.empty()},
      {"learning_mode_name",
       s.header_form != HeaderForm::kModeName || !s.learning_mode_name.empty()},
      {"number_echo", s.number_echo == NumberEcho::kDigitAtColumn77 ||
                          s.number_echo == NumberEcho::kNumberItemAtColumn76},
      {"main_menu_at_end", !s.main_menu_at_end.empty()},
  };
  std::vector<std::string> unset;
  for (const auto& field : fields) {
    if (!field.set) unset.push_back(field.name);
  }
  return unset;
}

}  // namespace engine
