#pragma once

namespace engine {
class QuestionLoop;
class TestEngine;
}  // namespace engine

namespace velkb {

// The diagnostic test's first two screens: the start screen with the answers from an earlier
// attempt (to keep or erase), and the choice of mode, which starts the question loop.
class EntryMenus {
 public:
  EntryMenus(engine::TestEngine& engine, engine::QuestionLoop& loop)
      : engine_(engine), loop_(loop) {}

  [[noreturn]] void show_start_screen();

 private:
  enum class Choice { kTakeTest, kErase };
  // Waits at a menu for a key it offers: A, and B when `erase_offered`.
  Choice wait_for_choice(bool erase_offered);
  void show_full_menu();
  void show_short_menu();
  void erase_answers();
  // Returns when the student goes back to the start screen.
  void show_mode_screen();

  engine::TestEngine& engine_;
  engine::QuestionLoop& loop_;
};

}  // namespace velkb
