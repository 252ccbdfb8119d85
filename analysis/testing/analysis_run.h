#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_program.h"
#include "analysis/answers_loader.h"
#include "analysis/testing/answers_fixture.h"
#include "program/testing/program_harness.h"

namespace analysis::test_support {

// An 80-cell row holding the given texts at the given columns and blanks elsewhere.
inline std::string RowWith(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row(80, ' ');
  for (const auto& [col, text] : texts) row.replace(col - 1, text.size(), text);
  return row;
}

inline const std::string kBlankRow(80, ' ');

// Runs an analysis program with an answers file (none when `answers` is null) and the keys
// already queued in the harness, until it leaves or waits for a key.
inline program::RunOutcome RunAnalysis(program::test_support::ProgramHarness& h,
                                       const SectionData& section, const AnswersFixture* answers) {
  if (answers != nullptr) h.WriteFile(kAnswersFile, answers->FileText());
  return h.Run(program::FrameSettings::Analysis(), AnalysisProgramFactory(section));
}

// Which screen stands: "advice", "summary", "skill areas", "incorrect", "wait notice" or "?".
inline std::string ScreenShown(const program::test_support::ProgramHarness& h) {
  if (h.Text(5, 21, 10) == "REMEMBER: ") return "advice";
  if (h.Text(5, 22, 5) == "TOTAL") return "summary";
  if (h.Text(2, 20, 11) == "SKILL AREAS") return "skill areas";
  if (h.Text(3, 25, 30) == "QUESTIONS ANSWERED INCORRECTLY") return "incorrect";
  if (h.Row(12) == RowWith({{21, "One moment, please ... ..."}})) return "wait notice";
  return "?";
}

}  // namespace analysis::test_support
