#pragma once

#include "engine/data_files.h"
#include "engine/question_loop.h"
#include "engine/sitting_recorder.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/frame.h"

namespace velkb {

// The diagnostic test's first two screens: the start screen with the answers from an earlier
// attempt (to keep or erase), and the choice of mode, which starts the question loop.
class EntryMenus {
 public:
  EntryMenus(program::Frame& frame, const engine::TestSettings& settings, engine::TestState& state,
             engine::DataFiles& files, engine::SittingRecorder& recorder,
             engine::QuestionLoop& loop)
      : frame_(frame),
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

  program::Frame& frame_;
  const engine::TestSettings& settings_;
  engine::TestState& state_;
  engine::DataFiles& files_;
  engine::SittingRecorder& recorder_;
  engine::QuestionLoop& loop_;
};

}  // namespace velkb
