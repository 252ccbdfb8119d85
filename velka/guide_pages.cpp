/*
 * Shows the pages of explanation files one screen at a time and waits for a key after each. Both
 * public callers pass an entry of the run's state by reference to ShowGuideScreens, which sets it
 * to 0 when the pages are through, so a later call shows nothing.
 */
#include "velka/guide_pages.h"

#include <string_view>

#include "console/colors.h"
#include "console/glyphs.h"
#include "console/key.h"
#include "velka/score_example.h"
#include "velka/velka_settings.h"

namespace velka {
namespace {

constexpr std::string_view kBackText = "] Return to previous screen  [";
constexpr std::string_view kContinueText = "] Continue";
constexpr int kLegendColumn = 12;

}  // namespace

void GuidePages::ShowBeforeQuestion(int question) {
  const int i = settings_.index(question);
  auto& pending = state_.explanation_pending;
  // A question without an entry in the table simply has no pages.
  if (i < 0 || i >= static_cast<int>(pending.size())) return;
  ShowGuideScreens(pending[static_cast<std::size_t>(i)]);
}

void GuidePages::ShowClosingPages() {
  ShowGuideScreens(state_.closing_pending);
}

bool GuidePages::closing(int file) const {
  return file == settings_.closing_file;
}

// The introduction (the first question's file) and the closing pages page back and forth.
bool GuidePages::Navigable(int file, int page) const {
  const engine::TestSettings& s = settings_;
  const bool introduction = !s.explanation_file.empty() && file == s.explanation_file.front();
  // Page 1 is excluded, so going back can't take the page number below 1.
  return page > 1 && (introduction || closing(file));
}

void GuidePages::ShowGuideScreens(int& entry) {
  if (entry == 0) return;
  const int file = entry;
  const std::vector<engine::ExplanationPage> pages =
      explanations_.ReadPages(file, settings_.max_explanation_screens);
  const int count = static_cast<int>(pages.size());
  int page = 1;
  while (page <= count) {
    DrawPage(file, page, pages);
    if (!Navigable(file, page)) {
      explanations_.WaitToContinue();
      ++page;
      continue;
    }
    PageResult result;
    // After a declined quit the wait starts again, and WaitOnLegend draws its legend anew each
    // time.
    while ((result = WaitOnLegend()) == PageResult::kQuitDeclined) {
    }
    // Continuing from the last page moves past `count` and ends the loop.
    page += result == PageResult::kBack ? -1 : 1;
  }
  // Also reached when the file gave no pages, so it is not read again.
  entry = 0;
}

void GuidePages::DrawPage(int file, int page, const std::vector<engine::ExplanationPage>& pages) {
  // Only the drawing is replaced: the page still has to exist in the file to be counted.
  if (closing(file) && page == kScoreExamplePage) {
    ShowScoreExample(console_);
  } else {
    explanations_.DrawPage(pages[static_cast<std::size_t>(page - 1)]);
  }
}

void GuidePages::DrawLegend() {
  auto& c = console_;
  idioms_.RuleLine();
  c.Locate(24, kLegendColumn);
  c.Print("[", console::glyph::kArrowUp, kBackText, console::glyph::kEnterSymbol, kContinueText);
  c.SetColor(console::kNormal);
}

GuidePages::PageResult GuidePages::WaitOnLegend() {
  DrawLegend();
  auto& c = console_;
  auto& idioms = idioms_;
  for (;;) {
    const console::KeyCode key = c.PollKey();
    // An empty code means no key yet, so polling goes on.
    if (key.empty()) continue;
    if (console::key::IsEsc(key)) {
      idioms.QuitPrompt();
      return PageResult::kQuitDeclined;
    }
    if (console::key::IsUp(key)) return PageResult::kBack;
    if (console::key::IsEnter(key)) return PageResult::kContinue;
    // H and every other key: the guide's low click.
    idioms.LowClick();
  }
}

}  // namespace velka
