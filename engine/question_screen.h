#pragma once

#include <string>

#include "console/console.h"
#include "engine/line_printer.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/idioms.h"

namespace engine {

// The question on rows 1 to 24: header, number, stem, choices, pass line, the text blocks of
// Learning Mode, the key legend and the wrong-answer notice. Every operation draws the current
// question and leaves the normal colour set, unless it says otherwise.
class QuestionScreen {
 public:
  QuestionScreen(console::Console& console, program::Idioms& idioms, const TestSettings& settings,
                 TestState& state, LinePrinter& printer)
      : console_(console), idioms_(idioms), settings_(settings), state_(state), printer_(printer) {}

  // Clears the screen, then the title with the section name (or the mode name) on row 1.
  void ShowSectionHeader();
  void ShowQuestionNumber();
  // Stem, choices and pass line; with `after_change` the stem is left and the current answer
  // loses its highlight (tried choices in Learning Mode keep theirs).
  void ShowQuestion(bool after_change = false);
  // Rows 3 to 7, bottom-aligned on row 7.
  void ShowStem();
  // Choice `letter` ("A" to "E") from row 8, 10, 12, 14 or 16.
  void ShowChoice(char letter, bool after_change = false);
  void ShowPassLine(bool after_change = false);
  // The pass line or the chosen choice, once the current answer has been replaced.
  void MarkAnswer();
  // Six rows from `base_row` + 1, each blanked, with 40 characters of record line `line`.
  void ShowTextBlock(int line, int base_row);
  void ShowIncorrectExplanation();
  void ShowKeyLegend();
  // Blanks columns 79 and 80 of the key legend's row.
  void BlankLegendEnd();
  void BlankLegendRow();
  // "No more passed questions." and the continue wording on row 24, from column 16.
  void ShowNoMorePassed();
  // At the cursor, in the colour in effect: "(K) Wrong." and the low tone; nothing for "P".
  void ShowWrongNotice(char key);

 private:
  const std::string& record_line(int line) const;

  console::Console& console_;
  program::Idioms& idioms_;
  const TestSettings& settings_;
  TestState& state_;
  LinePrinter& printer_;
};

}  // namespace engine
