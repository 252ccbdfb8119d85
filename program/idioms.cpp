/*
 * Draws the fixed parts of a text screen (title, rule on row 23, prompts on row 24) and reads the
 * keys that answer them. All output goes through the frame's console, and the drawing state,
 * cursor and colour, carries over from one call to the next. QuitPrompt is the one that can leave
 * the program: on Yes it runs the leave action and hands over to the main menu.
 */
#include "program/idioms.h"

#include <string>

#include "console/colors.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "program/frame.h"
#include "program/menu_screen.h"
#include "program/program_names.h"

namespace program {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;

const std::string kBlanks80(80, ' ');
const std::string kRule80(80, console::glyph::kRule);

constexpr std::string_view kQuitText = "Quit to main menu [Y/N]? ";
constexpr std::string_view kDefaultBox = " N ";

}  // namespace

void Idioms::TitleBar(int col, std::string_view text, bool line_break) {
  auto& c = frame_.console();
  c.ClearScreen();
  c.Locate(1, col);
  c.SetColor(kHighlight);
  if (line_break) {
    c.PrintLine(text);
  } else {
    c.Print(text);
  }
  c.SetColor(kNormal);
}

// Leaves the accent colour set, so what a caller prints next has that colour until it sets
// another.
void Idioms::RuleLine() {
  auto& c = frame_.console();
  c.SetColor(kAccent);
  c.Locate(23, 1);
  c.Print(kRule80);
}

void Idioms::ClearBottomRows() {
  auto& c = frame_.console();
  c.Locate(23, 1);
  c.PrintLine(kBlanks80);
  c.Print(kBlanks80);
}

void Idioms::ContinuePrompt() {
  auto& c = frame_.console();
  RuleLine();
  // From row 1, column 24 the 80 blanks do not fit and so go to row 2, blanking it whole.
  c.Locate(1, 24);
  c.Print(kBlanks80);
  c.SetColor(kAccent);
  // With kTenBlanks ten characters wide, the padded text starts at 6 + 10 = 16, the same column as
  // the plain form.
  if (frame_.settings().continue_form == ContinueForm::kPadded) {
    c.Locate(24, 6);
    c.Print(kTenBlanks, kContinueText, kTenBlanks);
  } else {
    c.Locate(24, 16);
    c.Print(kContinueText);
  }
  c.SetColor(kNormal);
}

WaitResult Idioms::WaitKeyOrQuit() {
  const console::KeyCode key = WaitForKey(frame_.console());
  if (console::key::IsEsc(key)) {
    // Returns only when the answer was No, so a true flag means that Esc was pressed and leaving
    // was declined; rows 23 and 24 have been drawn over by then.
    QuitPrompt();
    return {key, true};
  }
  return {key, false};
}

// Only draws the question; reading the answer is left to the caller.
void Idioms::YesNoQuestion(int col, std::string_view question) {
  auto& c = frame_.console();
  c.Locate(24, 1);
  c.Print(kBlanks80);
  RuleLine();
  ShowQuestion(col, question);
}

void Idioms::ShowQuestion(int col, std::string_view question) {
  auto& c = frame_.console();
  c.SetColor(kAccent);
  c.Locate(24, col);
  c.Print(question);
  c.SetColor(kHighlight);
  c.Print(kDefaultBox);
  c.SetColor(kNormal);
}

void Idioms::QuitPrompt() {
  auto& c = frame_.console();
  RuleLine();
  c.Locate(24, 1);
  c.Print(kBlanks80);
  ShowQuestion(16, kQuitText);
  for (;;) {
    const console::KeyCode key = c.PollKey();
    if (key.empty()) continue;
    if (IsYes(key)) {
      // The question starts at column 16 and is 25 characters long, so 16 + 25 = 41 puts the Y
      // exactly over the default N box.
      YesEcho(41);
      // Must come before HandOver, which never returns. The loop therefore goes on only after a
      // key that is neither Yes nor No.
      frame_.RunLeaveAction();
      WaitNotice();
      frame_.HandOver(kMainMenu);
    }
    if (IsNo(key)) return;
    Click();
  }
}

void Idioms::YesEcho(int col) {
  auto& c = frame_.console();
  c.Locate(24, col);
  c.SetColor(kHighlight);
  c.Print(" Y ");
  c.SetColor(kNormal);
  c.Flush();
}

// Unlike QuitPrompt, this only reports the answer: no leave action runs and nothing is handed
// over, so the caller acts on true. The prompt is printed anew on each pass of the loop.
bool Idioms::AnalysisQuitPrompt() {
  auto& c = frame_.console();
  for (;;) {
    c.Locate(24, 4);
    c.SetColor(kAccent);
    c.Print(kTenBlanks, "      ", kQuitText);
    c.SetColor(kHighlight);
    c.Print(kDefaultBox);
    c.SetColor(kNormal);
    c.Print(std::string(30, ' '));
    const console::KeyCode key = c.PollKey();
    if (key.empty()) continue;
    if (IsYes(key)) return true;
    if (IsNo(key)) return false;
    LowClick();
  }
}

// Sets no colour before printing, so the text takes the one in force. Whichever key ends the wait
// is dropped, Esc included.
void Idioms::PlainContinueWait() {
  auto& c = frame_.console();
  for (;;) {
    c.Locate(24, 12);
    c.Print(" ", kContinueText);
    if (!c.PollKey().empty()) break;
  }
  c.SetColor(kNormal);
}

void Idioms::WaitNotice() {
  auto& c = frame_.console();
  const FrameSettings& s = frame_.settings();
  c.ClearScreen();
  if (s.wait_notice_hides_cursor) {
    c.Locate(s.wait_notice_row, s.wait_notice_col, false);
  } else {
    c.Locate(s.wait_notice_row, s.wait_notice_col);
  }
  c.PrintLine("One moment, please ... ...");
}

void Idioms::Click() {
  frame_.console().Tone(frame_.settings().click_hertz, 0.2);
}

// The pitch is fixed here, while Click takes its own from the settings.
void Idioms::LowClick() {
  frame_.console().Tone(100, 0.2);
}

}  // namespace program
