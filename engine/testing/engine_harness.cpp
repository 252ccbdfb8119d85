/*
 * Supplies the engine's tests with settings, file texts and ready-made states. PlainRecord feeds
 * BankFile, which feeds WritePlainBank, so a test can put a whole bank on disk and then call Run.
 * The small setters change the engine's state directly, standing in for the question loop.
 */
#include "engine/testing/engine_harness.h"

#include "console/colors.h"
#include "program/program_names.h"

namespace engine::test_support {

TestSettings PracticeSettings() {
  TestSettings s;
  s.module_code = "9T";
  s.bank_prefix = "QB";
  s.title = "Practice Test ";
  s.page_title_column = 25;
  s.page_title = " Practice Test ";
  s.first_question = 1;
  s.last_question = 12;
  // The last group is left part-filled, with two questions of its five.
  s.group_size = 5;
  s.sections = {{4, "Words"}, {8, "Numbers"}, {12, "Usage"}};
  s.four_choice = {{7, 8}};
  s.math = {{5, 8}};
  s.answer_key = "ABCDEABCDABC";
  s.time_allowance = {25, 25, 25, 25, 70, 70, 70, 70, 25, 25, 25, 25};
  s.explanation_file = {3, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0};
  s.max_explanation_screens = 10;
  s.time_limit_minutes = 60;
  s.time_limit_ends_run = true;
  s.header_column = 51;
  s.header_form = HeaderForm::kSectionName;
  s.number_echo = NumberEcho::kDigitAtColumn77;
  s.main_menu_at_end = program::kMainMenu;
  return s;
}

Record PlainRecord(int question) {
  const std::string n = std::to_string(question);
  Record r;
  r[0] = "Stem " + n;
  // Choices A to E fill entries 1 to 5 and their reasons 7 to 11, leaving 0 for the stem and 6 for
  // the hint.
  for (char c = 'A'; c <= 'E'; ++c) {
    r[static_cast<std::size_t>(1 + c - 'A')] = std::string("(") + c + ") Choice " + n + c;
    r[static_cast<std::size_t>(7 + c - 'A')] = "Why " + n + c;
  }
  r[6] = "Hint " + n;
  return r;
}

std::string BankFile(int first_question, std::vector<Record> records) {
  // Padding numbers on from the records given: two records from question 6 are followed by plain
  // 8, 9 and 10. More than five records are kept as they are.
  for (int q = first_question + static_cast<int>(records.size()); records.size() < 5; ++q) {
    records.push_back(PlainRecord(q));
  }
  std::vector<std::string> lines;
  for (const Record& r : records) lines.insert(lines.end(), r.begin(), r.end());
  return Lines(lines);
}

std::string ExplanationFile(const std::string& count, const std::vector<std::string>& lines) {
  // The count is written as given and not checked against the lines.
  std::vector<std::string> all{count};
  all.insert(all.end(), lines.begin(), lines.end());
  return Lines(all);
}

void ShowForWait(TestEngine& e, const ShownQuestion& shown) {
  e.console().SetColor(console::kNormal);
  TestState& state = e.state();
  state.mode = shown.mode;
  state.current_question = shown.question;
  state.answer_pending = shown.answer_pending;
  // The order matters. StartTestClock reads the mode set above; moving the start back by `charged`
  // then makes that much time appear elapsed; StartQuestionTimer comes last because it takes its
  // bar mark from the elapsed time. A Testing-Mode clock that is already running is not restarted,
  // so `charged` adds to its time.
  e.timers().StartTestClock();
  state.timers.clock_start -= shown.charged;
  e.timers().StartQuestionTimer();
}

void AnswerTaken(TestEngine& e, bool revised) {
  e.state().answer_pending = false;
  e.state().revision = revised;
}

void EnterMode(TestEngine& e, Mode mode) {
  e.state().mode = mode;
}

void BeginRun(TestEngine& e) {
  e.state().run_started = true;
}

void MakeCurrent(TestEngine& e, int question) {
  e.state().current_question = question;
}

program::RunOutcome EngineHarness::Run(const TestSettings& settings,
                                       const std::function<void(TestEngine&)>& body,
                                       program::ContinueForm form) {
  return RunBody(program::FrameSettings::TestEngine(form), [&](program::Frame& frame) {
    // The engine lives only inside this call, so the body must not keep its reference.
    TestEngine engine(frame, settings);
    body(engine);
  });
}

void EngineHarness::WritePlainBank(const TestSettings& settings) {
  // Needs a group size above 0. The practice test steps through 1, 6 and 11 and writes QB0 to QB2;
  // BankFile pads QB2 to question 15, past the test's last.
  for (int first = settings.first_question; first <= settings.last_question;
       first += settings.group_size) {
    const int group = (first - settings.first_question) / settings.group_size;
    WriteFile(settings.bank_prefix + std::to_string(group), BankFile(first));
  }
}

}  // namespace engine::test_support
