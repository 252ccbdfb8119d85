#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/test_engine.h"
#include "engine/test_settings.h"
#include "program/testing/program_harness.h"
#include "tests/text/dos_lines.h"

namespace engine::test_support {

// A practice test of 12 questions for the engine's tests, unlike either program's: sections
// "Words" 1-4, "Numbers" 5-8, "Usage" 9-12; four choices for 7-8; Math 5-8; allowances 25 s,
// 70 s for 5-8; explanation files 3 before question 1 and 5 before questions 4 and 9.
TestSettings PracticeSettings();

// The twelve record lines of a question.
using Record = std::array<std::string, 12>;
// A question whose every line names it: "Stem 7", "(A) Choice 7A", "Hint 7", "Why 7A" ...
Record PlainRecord(int question);

using dos_text::Lines;
// A question bank file of the given records, padded with plain ones to five questions.
std::string BankFile(int first_question, std::vector<Record> records = {});
// An explanation file: the count line, then the pages' lines.
std::string ExplanationFile(const std::string& count, const std::vector<std::string>& lines);

// A question as the question loop leaves it for a key wait: current in `mode`, `charged` seconds
// into the test clock, its time bar just drawn, and its answer pending (the answer wait) or not
// (the post-answer wait).
struct ShownQuestion {
  int question = 1;
  Mode mode = Mode::kTesting;
  double charged = 0;
  bool answer_pending = true;
};
// Also sets the normal colour, as every program's start does.
void ShowForWait(TestEngine& e, const ShownQuestion& shown);
// The wait took an answer: nothing is pending; `revised` when it replaced an earlier answer at
// the post-answer wait of a Testing-Mode run.
void AnswerTaken(TestEngine& e, bool revised = false);
// The run goes on in `mode`, as the question loop sets it between runs.
void EnterMode(TestEngine& e, Mode mode);
// A run has begun in this program run, as the question loop marks it: its answers are then
// the program's to write on the way out.
void BeginRun(TestEngine& e);
// Question `question` is the current one, as the question loop makes it; nothing is drawn.
void MakeCurrent(TestEngine& e, int question);

class EngineHarness : public program::test_support::ProgramHarness {
 public:
  using ProgramHarness::Run;
  // Builds an engine on the frame of a program run and gives it to the body.
  program::RunOutcome Run(const TestSettings& settings,
                          const std::function<void(TestEngine&)>& body,
                          program::ContinueForm form = program::ContinueForm::kPlain);
  // Writes every bank file of the practice test from plain records.
  void WritePlainBank(const TestSettings& settings);
};

}  // namespace engine::test_support
