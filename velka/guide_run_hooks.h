#pragma once

#include "engine/run_hooks.h"
#include "velka/guide_pages.h"

namespace velka {

// Where the guide's flow leaves the diagnostic test's: guide pages in place of explanation
// screens, the Testing pass that runs straight on into the Learning pass, and the end of the
// Learning pass with the closing pages.
class GuideRunHooks : public engine::RunHooks {
 public:
  GuideRunHooks(program::Frame& frame, const engine::TestSettings& settings,
                engine::TestState& state, engine::DataFiles& files,
                engine::ExplanationScreens& explanations)
      : RunHooks(frame, settings, state, files, explanations),
        pages_(frame.console(), frame.idioms(), settings, state, explanations) {}

  void ShowScreensBefore(int question) override;
  engine::AfterRun OnRunEnd(engine::Mode mode) override;

 private:
  engine::AfterRun EndOfTestingPass();
  [[noreturn]] void EndOfLearningPass();
  // "End of " and the mode name at row 12, column 25, on a cleared screen.
  void ShowEndText();

  GuidePages pages_;
};

}  // namespace velka
