#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_screens.h"
#include "analysis/section_data.h"
#include "program/run_program.h"

namespace analysis {

// One run of an analysis program: the advice, summary, skill-area and incorrect-answers
// screens of one section, walked with Up and Enter. Going back from the summary restarts the
// program, so the answers are read afresh by a new run.
class AnalysisProgram : public program::Program {
 public:
  AnalysisProgram(program::Frame& frame, const SectionData& section)
      : frame_(frame), section_(section), screens_(frame, section) {}

  void Run() override;

 private:
  enum class Page { kAdvice, kSummary, kSkillAreas, kIncorrect };
  enum class Move { kBack, kOn };

  // Everything a run finds out; empty at every start.
  struct RunState {
    std::optional<std::vector<std::string>> answers;
    SectionScore score;
  };

  Page ShowAdvice();
  Page ShowSummary();
  Page ShowSkillAreas();
  Page ShowIncorrect();

  // Waits for Up or Enter on a drawn screen; Esc offers the way out to the main menu.
  Move AwaitMove(Legend legend);
  [[noreturn]] void LeaveFor(const std::string& program);

  program::Frame& frame_;
  const SectionData& section_;
  AnalysisScreens screens_;
  RunState state_;
};

// What the runner needs to build a fresh run of the program for a section.
program::ProgramFactory AnalysisProgramFactory(const SectionData& section);

}  // namespace analysis
