#include "analysis/analysis_program.h"

#include <memory>

#include "analysis/answers_loader.h"
#include "analysis/page_key_wait.h"
#include "analysis/skill_ranking.h"
#include "console/colors.h"
#include "program/program_names.h"

namespace analysis {

void AnalysisProgram::Run() {
  state_ = RunState{};
  auto& c = frame_.console();
  c.ClearScreen();
  // The error trap is part of the frame and already stands.
  c.SetColor(console::kNormal);

  Page page = Page::kAdvice;
  for (;;) {
    switch (page) {
      case Page::kAdvice:
        page = ShowAdvice();
        break;
      case Page::kSummary:
        page = ShowSummary();
        break;
      case Page::kSkillAreas:
        page = ShowSkillAreas();
        break;
      case Page::kIncorrect:
        page = ShowIncorrect();
        break;
    }
  }
}

AnalysisProgram::Page AnalysisProgram::ShowAdvice() {
  screens_.TitleBar();
  screens_.AdviceText();
  screens_.Footer(Legend::kShort);
  if (AwaitMove(Legend::kShort) == Move::kBack) LeaveFor(course::kSectionMenu);
  return Page::kSummary;
}

AnalysisProgram::Page AnalysisProgram::ShowSummary() {
  screens_.TitleBar();
  if (!state_.answers) state_.answers = LoadSectionAnswers(frame_.files(), section_);
  screens_.SummaryHeads();
  state_.score = ScoreSection(section_, *state_.answers);
  screens_.SummaryFigures(state_.score);
  screens_.Footer(Legend::kLong);
  if (AwaitMove(Legend::kLong) == Move::kBack) frame_.RestartProgram();
  return Page::kSkillAreas;
}

AnalysisProgram::Page AnalysisProgram::ShowSkillAreas() {
  screens_.TitleBar();
  screens_.SkillAreaTable(state_.score,
                          RankSkillAreas(state_.score.area_total, state_.score.area_right));
  screens_.Footer(Legend::kLong);
  if (AwaitMove(Legend::kLong) == Move::kBack) return Page::kSummary;
  if (IncorrectQuestions(section_, *state_.answers).empty()) LeaveFor(course::kSectionMenu);
  return Page::kIncorrect;
}

AnalysisProgram::Page AnalysisProgram::ShowIncorrect() {
  screens_.TitleBar();
  screens_.IncorrectList(IncorrectQuestions(section_, *state_.answers));
  screens_.Footer(Legend::kLong);
  if (AwaitMove(Legend::kLong) == Move::kBack) return Page::kSkillAreas;
  LeaveFor(course::kSectionMenu);
}

AnalysisProgram::Move AnalysisProgram::AwaitMove(Legend legend) {
  for (;;) {
    const console::KeyCode key = WaitPageKey(frame_);
    if (console::key::IsUp(key)) return Move::kBack;
    if (console::key::IsEnter(key)) return Move::kOn;
    if (console::key::IsEsc(key)) {
      if (frame_.idioms().AnalysisQuitPrompt()) LeaveFor(program::kMainMenu);
    } else {
      frame_.idioms().Click();
    }
    screens_.Footer(legend);
  }
}

void AnalysisProgram::LeaveFor(const std::string& program) {
  frame_.idioms().WaitNotice();
  frame_.HandOver(program);
}

program::ProgramFactory AnalysisProgramFactory(const SectionData& section) {
  return [&section](program::Frame& frame) {
    return std::make_unique<AnalysisProgram>(frame, section);
  };
}

}  // namespace analysis
