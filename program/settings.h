#pragma once

namespace program {

// Where the test engine's continue prompt stands on row 24.
enum class ContinueForm {
  kPlain,   // the words from column 16
  kPadded,  // from column 6: ten blanks, the words, ten blanks
};

// How the error trap shows an error and waits until the student has read it.
struct ErrorScreen {
  bool starts_blank = true;  // the screen is cleared before the error is shown
  // "Error" and its number set apart by blanks; otherwise "Error" and the number side by side.
  bool spaced_number = false;
  // The test programs' continue prompt, where Esc offers the quit prompt; otherwise the rule
  // line and a plain continue wait.
  bool continue_prompt = false;
};

// The details of the shared screen idioms and the error trap that differ from program to
// program. Each program picks its own, most through one of the named sets below.
struct FrameSettings {
  ContinueForm continue_form = ContinueForm::kPlain;
  int wait_notice_row = 13;
  int wait_notice_col = 26;
  bool wait_notice_hides_cursor = true;
  ErrorScreen error_screen;
  double click_hertz = 100;  // the tone of a rejected key

  // The diagnostic test and the guide.
  static FrameSettings TestEngine(ContinueForm form) {
    return {
        .continue_form = form,
        .wait_notice_row = 12,
        .wait_notice_col = 20,
        .wait_notice_hides_cursor = true,
        .error_screen = {.starts_blank = false, .spaced_number = true, .continue_prompt = true},
        .click_hertz = 200,
    };
  }
  // The score analyses.
  static FrameSettings Analysis() {
    return {
        .continue_form = ContinueForm::kPlain,
        .wait_notice_row = 12,
        .wait_notice_col = 21,
        .wait_notice_hides_cursor = false,
        .error_screen = {.starts_blank = true, .spaced_number = true, .continue_prompt = false},
        .click_hertz = 100,
    };
  }
  // The menus.
  static FrameSettings Menu() {
    return {
        .continue_form = ContinueForm::kPlain,
        .wait_notice_row = 13,
        .wait_notice_col = 26,
        .wait_notice_hides_cursor = true,
        .error_screen = {.starts_blank = true, .spaced_number = false, .continue_prompt = false},
        .click_hertz = 100,
    };
  }
};

}  // namespace program
