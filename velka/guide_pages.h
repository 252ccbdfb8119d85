#pragma once

#include <vector>

#include "console/console.h"
#include "engine/explanation_screens.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/idioms.h"

namespace velka {

// The guide's pages: the explanation files of the test engine, shown in place of its
// explanation screens. The introduction and the closing pages can be paged back and forth from
// their second page on; one closing page is the sample score table.
class GuidePages {
 public:
  GuidePages(console::Console& console, program::Idioms& idioms,
             const engine::TestSettings& settings, engine::TestState& state,
             engine::ExplanationScreens& explanations)
      : console_(console),
        idioms_(idioms),
        settings_(settings),
        state_(state),
        explanations_(explanations) {}

  // The pages due before the question (the introduction before the first), once per run.
  void ShowBeforeQuestion(int question);
  // The closing pages, once, after the last pass.
  void ShowClosingPages();

  // Shows the file that a table entry names and sets the entry to 0; nothing for 0.
  void ShowGuideScreens(int& entry);

 private:
  enum class PageResult { kContinue, kBack, kQuitDeclined };

  bool closing(int file) const;
  bool Navigable(int file, int page) const;
  void DrawPage(int file, int page, const std::vector<engine::ExplanationPage>& pages);
  // The rule line and the paging legend on rows 23 and 24.
  void DrawLegend();
  PageResult WaitOnLegend();

  console::Console& console_;
  program::Idioms& idioms_;
  const engine::TestSettings& settings_;
  engine::TestState& state_;
  engine::ExplanationScreens& explanations_;
};

}  // namespace velka
