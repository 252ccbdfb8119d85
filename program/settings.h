#pragma once

namespace program {

// The two families of screens: the test programs, and the score analysis with its menus.
enum class Family { kTestEngine, kAnalysis, kMenu };

// Where the test engine's continue prompt stands on row 24.
enum class ContinueForm {
  kPlain,   // the words from column 16
  kPadded,  // from column 6: ten blanks, the words, ten blanks
};

// The per-program details of the shared screen idioms and the error trap.
struct FrameSettings {
  Family family = Family::kMenu;
  ContinueForm continue_form = ContinueForm::kPlain;
  int wait_notice_row = 13;
  int wait_notice_col = 26;
  bool wait_notice_hides_cursor = true;

  static FrameSettings TestEngine(ContinueForm form) {
    return {Family::kTestEngine, form, 12, 20, true};
  }
  static FrameSettings Analysis() {
    return {Family::kAnalysis, ContinueForm::kPlain, 12, 21, false};
  }
  static FrameSettings Menu() { return {Family::kMenu, ContinueForm::kPlain, 13, 26, true}; }
};

}  // namespace program
