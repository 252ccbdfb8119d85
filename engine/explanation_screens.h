#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/line_printer.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/frame.h"

namespace engine {

// One screen of an explanation file: nine lines, each shown on two rows of 40 characters.
using ExplanationPage = std::array<std::string, 9>;

// The explanation files ("MESS" + module code + number): a count line, then nine lines a screen.
class ExplanationScreens {
 public:
  ExplanationScreens(program::Frame& frame, const TestSettings& settings, TestState& state,
                     LinePrinter& printer)
      : frame_(frame), settings_(settings), state_(state), printer_(printer) {}

  std::string FileName(int file_number) const;
  // Reads the whole file; a count above `max_pages` raises error 9 when the first page too many
  // is to be stored.
  std::vector<ExplanationPage> ReadPages(int file_number, int max_pages);
  // The page title bar (which clears the screen), then the lines on rows 4 to 21.
  void DrawPage(const ExplanationPage& page);
  // The continue prompt and its wait, again after a declined quit prompt.
  void WaitToContinue();

  // The screens due before the question, each once per program run; nothing when none are due.
  void ShowExplanationScreens(int question);

 private:
  program::Frame& frame_;
  const TestSettings& settings_;
  TestState& state_;
  LinePrinter& printer_;
};

}  // namespace engine
