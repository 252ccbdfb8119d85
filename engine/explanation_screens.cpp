/*
 * Shows the explanation a question has pending, page by page. The pending table in the test state
 * holds a file number for each question, and 0 means there is nothing to show.
 * ShowExplanationScreens reads the whole file, then draws each page and waits for a key before the
 * next.
 */
#include "engine/explanation_screens.h"

#include "console/number_text.h"
#include "engine/test_rules.h"
#include "program/program_error.h"

namespace engine {

std::string ExplanationScreens::FileName(int file_number) const {
  return ExplanationFileName(settings_, file_number);
}

std::vector<ExplanationPage> ExplanationScreens::ReadPages(int file_number, int max_pages) {
  auto reader = frame_.files().OpenForReading(FileName(file_number));
  // The count as the file gives it: a page is read while its number is not above the count.
  const double count = console::TextToNumber(reader.ReadLine());
  std::vector<ExplanationPage> pages;
  // A count of 2.5 reads pages 1 and 2, and one below 1 reads none. With max_pages 3 and a count
  // of 4, the error is raised at k = 4, before a fourth page is added.
  for (int k = 1; k <= count; ++k) {
    if (k > max_pages) frame_.trap().Raise(program::error::kTableIndex);
    ExplanationPage& page = pages.emplace_back();
    for (std::string& line : page) line = reader.ReadLine();
  }
  return pages;
}

void ExplanationScreens::DrawPage(const ExplanationPage& page) {
  const TestSettings& s = settings_;
  frame_.idioms().TitleBar(s.page_title_column, s.page_title);
  LinePrinter& printer = printer_;
  for (int j = 1; j <= static_cast<int>(page.size()); ++j) {
    // Each entry is printed as two pieces, the first entry at 4 and 5, the second at 6 and 7.
    printer.PrintPiece(page[j - 1], 1, 2 * j + 2, false);
    printer.PrintPiece(page[j - 1], 2, 2 * j + 3, false);
  }
}

void ExplanationScreens::WaitToContinue() {
  auto& idioms = frame_.idioms();
  // An Esc that comes back from the wait shows the prompt again and does not turn the page.
  do {
    idioms.ContinuePrompt();
  } while (idioms.WaitKeyOrQuit().esc);
}

void ExplanationScreens::ShowExplanationScreens(int question) {
  TestState& state = state_;
  const int i = settings_.index(question);
  if (i < 0 || i >= static_cast<int>(state.explanation_pending.size())) return;
  const int file = state.explanation_pending[static_cast<std::size_t>(i)];
  if (file == 0) return;
  for (const ExplanationPage& page : ReadPages(file, settings_.max_explanation_screens)) {
    DrawPage(page);
    WaitToContinue();
  }
  // Cleared only after the last page, so an explanation left midway is still pending.
  state.explanation_pending[static_cast<std::size_t>(i)] = 0;
}

}  // namespace engine
