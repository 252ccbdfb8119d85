#pragma once

#include <string>
#include <string_view>

#include "console/key.h"

namespace program {

class Frame;

// The words of every wait for any key, in the shared prompts and wherever a program adds its
// own notice before them.
inline constexpr std::string_view kContinueText = "Hit any key to continue ... ...";

// A key from a wait that offers the quit prompt on Esc.
struct WaitResult {
  console::KeyCode key;
  bool esc = false;  // Esc was pressed and the quit prompt declined: draw the prompt again
};

// The screen grammar shared by all programs: title bar, rule line, prompts, wait notice, click.
class Idioms {
 public:
  explicit Idioms(Frame& frame) : frame_(frame) {}

  // Clears the screen and writes the text in the highlight colour at row 1; normal colour after.
  void TitleBar(int col, std::string_view text, bool line_break = false);
  // The rule line on row 23; leaves the accent colour set.
  void RuleLine();
  void ClearBottomRows();

  // Test engine: "Hit any key to continue" on row 24 with row 2 blanked, then a wait.
  void ContinuePrompt();
  WaitResult WaitKeyOrQuit();
  // Returns only when the student declines; yes leaves for the main menu.
  void QuitPrompt();
  // A [Y/N] question of the test engine: row 24 blanked, the rule line, then ShowQuestion.
  void YesNoQuestion(int col, std::string_view question);
  // The question in the accent colour at row 24, the default box " N " in the highlight colour
  // right after it, then the normal colour.
  void ShowQuestion(int col, std::string_view question);
  // " Y " in the highlight colour over the default box that starts at `col`, then the normal
  // colour. It goes to the terminal at once: what follows a yes may take a while.
  void YesEcho(int col);

  // Analysis programs: the quit prompt written again before every poll; true for yes.
  bool AnalysisQuitPrompt();
  void PlainContinueWait();

  void WaitNotice();
  // The rejected-key click of the program, or the low click of the other screens.
  void Click();
  void LowClick();

  static bool IsYes(const console::KeyCode& key) { return console::key::IsLetter(key, 'Y'); }
  static bool IsNo(const console::KeyCode& key) {
    return console::key::IsLetter(key, 'N') || console::key::IsEnter(key);
  }

 private:
  Frame& frame_;
};

inline constexpr std::string_view kTenBlanks = "          ";

}  // namespace program
