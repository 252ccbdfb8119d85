/*
 * Builds a small course in a folder and runs the diagnostic test on it with typed keys. The
 * constructor writes the question bank, the explanation files and the answers file; the run
 * methods then start VelkbProgram through a factory and return how the run came out. Files stay
 * between runs of one harness, so a later run finds what an earlier one saved.
 */
#include "velkb/testing/velkb_harness.h"

#include <memory>

#include "engine/test_rules.h"
#include "program/course_description.h"
#include "velkb/velkb_program.h"
#include "velkb/velkb_settings.h"

namespace velkb::test_support {

VelkbHarness::VelkbHarness(const std::vector<std::string>& answers) {
  const engine::TestSettings s = VelkbSettings();
  WritePlainBank(s);
  for (const int file : s.explanation_file) {
    // A 0 stands for no explanation file, so nothing is written.
    if (file != 0)
      WriteFile(engine::ExplanationFileName(s, file), engine::test_support::Lines({"0"}));
  }
  WriteFile(s.answers_file(),
            engine::test_support::Lines(answers.empty() ? AnswersWith({}) : answers));
}

program::ProgramFactory VelkbHarness::MakeVelkb() const {
  // record_writer is read when the program is made, so a test can set it up to the start of the
  // run.
  return [this](program::Frame& frame) {
    return std::make_unique<VelkbProgram>(frame, record_writer);
  };
}

program::RunOutcome VelkbHarness::RunVelkb() {
  return Run(program::FrameSettings::TestEngine(program::ContinueForm::kPlain), MakeVelkb());
}

program::RunOutcome VelkbHarness::RunVelkbIn(const engine::TestTime& time,
                                             const std::string& note) {
  const TimeOfThisStudent granted{time, note};
  return Run(program::FrameSettings::TestEngine(program::ContinueForm::kPlain),
             [this, &granted](program::Frame& frame) {
               return std::make_unique<VelkbProgram>(frame, record_writer, granted);
             });
}

program::RunOutcome VelkbHarness::RunVelkbOn(console::TestConsole& terminal) {
  console::Console on_terminal{terminal};
  return program::test_support::RunUntilWaiting(
      on_terminal, files, launcher,
      program::FrameSettings::TestEngine(program::ContinueForm::kPlain), MakeVelkb());
}

std::string VelkbHarness::AnswersOnFile() const {
  std::string letters;
  const std::string text = ReadFile(course::kDiagnosticAnswersFile);
  // Line ends are dropped, so an empty answer adds no letter and those after it move one place
  // forward.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') continue;
    letters += text[i];
  }
  return letters;
}

std::vector<std::string> VelkbHarness::AnswersWith(
    const std::vector<std::pair<int, std::string>>& set) {
  std::vector<std::string> answers(100, "-");
  for (const auto& [question, answer] : set)
    answers[static_cast<std::size_t>(question - 1)] = answer;
  return answers;
}

}  // namespace velkb::test_support
