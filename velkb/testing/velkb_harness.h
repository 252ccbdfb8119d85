#pragma once

#include <string>
#include <vector>

#include "engine/testing/engine_harness.h"
#include "program/run_program.h"

namespace velkb::testing {

// The diagnostic test run as a student meets it, on a small course written by the test: plain
// questions in all twenty group files, explanation files of no pages unless a test gives them
// some, and an answers file.
class VelkbHarness : public engine::testing::EngineHarness {
 public:
  // All 100 answers "-" unless given.
  explicit VelkbHarness(const std::vector<std::string>& answers = {});

  program::RunOutcome RunVelkb();
  // The answers file as one string of 100 letters (each line one character).
  std::string AnswersOnFile() const;
  // 100 answer lines with the given ones at the given questions and "-" elsewhere.
  static std::vector<std::string> AnswersWith(const std::vector<std::pair<int, std::string>>& set);

  // From the start screen (no earlier answers) to the first question of a run.
  void TypeStartTesting() { keys.Type("aa"); }
  void TypeStartLearning() { keys.Type("ab"); }

  program::RunOutcome outcome;  // of the last run, where a helper keeps it
};

}  // namespace velkb::testing
