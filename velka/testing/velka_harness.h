#pragma once

#include <string>

#include "engine/testing/engine_harness.h"
#include "program/run_program.h"

namespace velka::test_support {

// The guide run as a student meets it, on a small course written by the test: plain questions
// in both group files, guide files of one page each (the introduction two, the closing file
// four), each page's first line naming its file and page, and an answers file.
class VelkaHarness : public engine::test_support::EngineHarness {
 public:
  // Eight answer letters, one a question.
  explicit VelkaHarness(const std::string& answers = "--------");

  program::RunOutcome RunVelka();
  // The answers file as one string, one character a line.
  std::string AnswersOnFile() const;

  // Writes a guide file of `pages` pages.
  void WriteGuideFile(int file, int pages);
  // The first line of a page of WriteGuideFile.
  static std::string PageHeading(int file, int page);
  // Whether the screen shows that page of a guide file.
  bool ShowsPage(int file, int page) const;
};

}  // namespace velka::test_support
