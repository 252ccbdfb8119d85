#pragma once

#include "console/console.h"
#include "engine/data_files.h"
#include "engine/question_loop.h"
#include "engine/sitting_recorder.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/idioms.h"

namespace velkb {

// The diagnostic test's first two screens: the start screen with the answers from an earlier
// attempt (to keep or erase), and the choice of mode, which starts the question loop.
class EntryMenus {
 public:
  EntryMenus(console::Console& console, program::Idioms& idioms,
             const engine::TestSettings& settings, engine::TestState& state,
             engine::DataFiles& files, engine::SittingRecorder& recorder,
             engine::QuestionLoop& loop)
      : console_(console),
        idioms_(idioms),
        settings_(settings),
        state_(state),
        files_(files),
        recorder_(recorder),
        loop_(loop) {}

  [[noreturn]] void ShowStartScreen();

 private:
  enum class Choice { kTakeTest, kErase };
  // Waits at a menu for a key it offers: A, and B when `erase_offered`.
  Choice WaitForChoice(bool erase_offered);
  void ShowFullMenu();
  void ShowShortMenu();
  // False, with the answers kept, when they could not first be kept in a record.
  bool EraseAnswers();
  // Returns when the student goes back to the start screen.
  void ShowModeScreen();

  console::Console& console_;
  program::Idioms& idioms_;
  const engine::TestSettings& settings_;
  engine::TestState& state_;
  engine::DataFiles& files_;
  engine::SittingRecorder& recorder_;
  engine::QuestionLoop& loop_;
};

}  // namespace velkb
