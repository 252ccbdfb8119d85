#include "velka/testing/velka_harness.h"

#include <memory>
#include <vector>

#include "program/course_description.h"
#include "velka/velka_program.h"
#include "velka/velka_settings.h"

namespace velka::test_support {

VelkaHarness::VelkaHarness(const std::string& answers) {
  const engine::TestSettings s = VelkaSettings();
  WritePlainBank(s);
  for (const int file : s.explanation_file) WriteGuideFile(file, file == 50 ? 2 : 1);
  WriteGuideFile(s.closing_file, kScoreExamplePage);
  std::vector<std::string> lines;
  for (const char c : answers) lines.emplace_back(1, c);
  WriteFile(s.answers_file(), engine::test_support::Lines(lines));
}

program::RunOutcome VelkaHarness::RunVelka() {
  return Run(program::FrameSettings::TestEngine(program::ContinueForm::kPadded),
             [](program::Frame& frame) { return std::make_unique<VelkaProgram>(frame); });
}

std::string VelkaHarness::AnswersOnFile() const {
  std::string letters;
  for (const char c : ReadFile(course::kGuideAnswersFile)) {
    if (c != '\r' && c != '\n') letters += c;
  }
  return letters;
}

std::string VelkaHarness::PageHeading(int file, int page) {
  return "guide " + std::to_string(file) + " page " + std::to_string(page);
}

void VelkaHarness::WriteGuideFile(int file, int pages) {
  std::vector<std::string> lines;
  for (int p = 1; p <= pages; ++p) {
    lines.push_back(PageHeading(file, p));
    lines.insert(lines.end(), 8, "");
  }
  WriteFile("MESS1A" + std::to_string(file),
            engine::test_support::ExplanationFile(std::to_string(pages), lines));
}

bool VelkaHarness::ShowsPage(int file, int page) const {
  const std::string heading = PageHeading(file, page);
  return Text(1, 26, 14) == " User's Guide " &&
         Text(4, 16, static_cast<int>(heading.size()) + 1) == heading + " ";
}

}  // namespace velka::test_support
