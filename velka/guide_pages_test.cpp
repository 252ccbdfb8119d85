#include "velka/guide_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "console/glyphs.h"
#include "console/key.h"
#include "engine/testing/engine_harness.h"
#include "program/program_error.h"
#include "program/testing/fault_injecting_file_system.h"
#include "velka/velka_settings.h"

namespace velka {
namespace {

using console::kAccent;
using console::KeyCode;
using console::kHighlight;
using engine::TestEngine;
using engine::test_support::EngineHarness;
using engine::test_support::ExplanationFile;
using program::RunOutcome;
namespace key = console::key;

const engine::TestSettings kSettings = VelkaSettings();

const KeyCode kAny = key::Char('x');

// Nine lines per page; the first names the file and the page.
std::vector<std::string> PageLines(int file, int pages) {
  std::vector<std::string> lines;
  for (int p = 1; p <= pages; ++p) {
    lines.push_back("file " + std::to_string(file) + " page " + std::to_string(p));
    for (int j = 2; j <= 9; ++j) lines.push_back(std::string(80, static_cast<char>('a' + j)));
  }
  return lines;
}

void WriteGuideFile(EngineHarness& h, int file, int pages) {
  h.WriteFile("MESS1A" + std::to_string(file),
              ExplanationFile(std::to_string(pages), PageLines(file, pages)));
}

std::string PageHeading(int file, int page) {
  return "file " + std::to_string(file) + " page " + std::to_string(page);
}

const std::string kLegend = std::string("[") + console::glyph::kArrowUp +
                            "] Return to previous screen  [" + console::glyph::kEnterSymbol +
                            "] Continue";

// Runs the pages before question `question`, or the closing pages for 0, with the keys given;
// "done" goes to row 25 once the pages are over.
RunOutcome ShowPages(EngineHarness& h, int question, const std::vector<KeyCode>& keys) {
  for (const KeyCode& k : keys) h.keys.Press(k);
  return h.Run(
      kSettings,
      [question](TestEngine& e) {
        GuidePages pages(e.console(), e.idioms(), e.settings(), e.state(), e.explanations());
        if (question == 0) {
          pages.ShowClosingPages();
        } else {
          pages.ShowBeforeQuestion(question);
        }
        e.console().Locate(12, 1);
        e.console().Print("done");
      },
      program::ContinueForm::kPadded);
}

enum class Prompt { kContinue, kLegend };

void ExpectPage(const EngineHarness& h, int file, int page, Prompt prompt) {
  EXPECT_EQ(h.Text(1, 26, 14), " User's Guide ");
  EXPECT_EQ(h.ColorAt(1, 26), kHighlight);
  const std::string heading = PageHeading(file, page);
  EXPECT_EQ(h.Text(4, 16, static_cast<int>(heading.size()) + 1), heading + " ");
  if (prompt == Prompt::kContinue) {
    EXPECT_EQ(h.Text(24, 6, 51),
              std::string(10, ' ') + "Hit any key to continue ... ..." + std::string(10, ' '));
  } else {
    EXPECT_EQ(h.Text(24, 12, 45), kLegend);
    EXPECT_EQ(h.ColorAt(24, 12), kAccent);
    EXPECT_EQ(h.Text(24, 1, 11), std::string(11, ' '));
  }
  EXPECT_EQ(h.Text(23, 1, 80), std::string(80, console::glyph::kRule));
}

TEST(GuidePagesTest, IntroductionPagesBackAndForthFromItsSecondPage) {
  const struct {
    std::vector<KeyCode> keys;
    int page;  // 0: the pages are over
    Prompt prompt;
  } cases[] = {
      {{}, 1, Prompt::kContinue},
      {{key::kUp}, 2, Prompt::kLegend},  // on page 1 every key goes on, Up too
      {{kAny, key::kUp}, 1, Prompt::kContinue},
      {{kAny, key::kUp, key::kUp}, 2, Prompt::kLegend},
      {{kAny, key::kEnterKey}, 3, Prompt::kLegend},
      {{kAny, key::kEnterKey, key::kUp}, 2, Prompt::kLegend},
      {{kAny, kAny, key::Char('h'), key::kLeft, key::kDown}, 2, Prompt::kLegend},
      {{kAny, key::kEnterKey, key::kEnterKey}, 0, Prompt::kLegend},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, page " << c.page);
    EngineHarness h;
    WriteGuideFile(h, 50, 3);
    const RunOutcome outcome = ShowPages(h, 1, c.keys);
    if (c.page == 0) {
      EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
      EXPECT_EQ(h.Text(12, 1, 4), "done");
    } else {
      EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
      ExpectPage(h, 50, c.page, c.prompt);
    }
  }
}

TEST(GuidePagesTest, KeysThatThePagingLegendDoesNotTakeClickLow) {
  EngineHarness h;
  WriteGuideFile(h, 50, 2);
  ShowPages(h, 1, {kAny, key::Char('H'), key::Char('h'), key::kLeft, key::Char('n')});
  ASSERT_EQ(h.keys.sounds().size(), 4u);
  for (const console::Sound& s : h.keys.sounds()) EXPECT_EQ(s.hertz, 100);
  ExpectPage(h, 50, 2, Prompt::kLegend);
}

TEST(GuidePagesTest, OtherGuideFilesGoOnWithAnyKeyOnEveryPage) {
  EngineHarness h;
  WriteGuideFile(h, 10, 2);
  ShowPages(h, 2, {kAny});
  ExpectPage(h, 10, 2, Prompt::kContinue);

  EngineHarness again;
  WriteGuideFile(again, 10, 2);
  const RunOutcome outcome = ShowPages(again, 2, {kAny, key::kUp});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
  EXPECT_EQ(again.Text(12, 1, 4), "done");
}

TEST(GuidePagesTest, FourthClosingPageIsTheScoreTableAndUpFromTheFifthShowsItAgain) {
  const struct {
    std::vector<KeyCode> keys;
    bool table;
    int page;
  } cases[] = {
      {{kAny, key::kEnterKey, key::kEnterKey}, true, 4},
      {{kAny, key::kEnterKey, key::kEnterKey, key::kEnterKey}, false, 5},
      {{kAny, key::kEnterKey, key::kEnterKey, key::kEnterKey, key::kUp}, true, 4},
      {{kAny, key::kEnterKey, key::kEnterKey, key::kUp}, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys");
    EngineHarness h;
    WriteGuideFile(h, 51, 5);
    // The pages are read once: paging back draws them from memory, and a second opening fails.
    h.files.Fail(program::FaultInjectingFileSystem::Operation::kOpenForReading,
                 program::error::kNotFound, 1);
    EXPECT_EQ(ShowPages(h, 0, c.keys).kind, RunOutcome::Kind::kWaiting);
    if (c.table) {
      EXPECT_EQ(h.Text(1, 15, 37), " Your Score Analysis: Verbal Test One");
      EXPECT_EQ(h.Text(24, 12, 45), kLegend);
    } else {
      ExpectPage(h, 51, c.page, Prompt::kLegend);
    }
  }
}

TEST(GuidePagesTest, EachFileIsShownOnce) {
  EngineHarness h;
  WriteGuideFile(h, 5, 1);
  h.keys.Press(kAny);  // for the one page
  const RunOutcome outcome = h.Run(
      kSettings,
      [](TestEngine& e) {
        GuidePages pages(e.console(), e.idioms(), e.settings(), e.state(), e.explanations());
        pages.ShowBeforeQuestion(3);
        pages.ShowBeforeQuestion(3);
        EXPECT_EQ(e.state().explanation_pending[e.settings().index(3)], 0);
      },
      program::ContinueForm::kPadded);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
}

TEST(GuidePagesTest, AFileHoldsAtMostTwentyOnePages) {
  EngineHarness full;
  WriteGuideFile(full, 10, 21);
  EXPECT_EQ(ShowPages(full, 2, std::vector<KeyCode>(21, kAny)).kind, RunOutcome::Kind::kEnded);

  EngineHarness too_many;
  WriteGuideFile(too_many, 10, 22);
  EXPECT_EQ(ShowPages(too_many, 2, {}).kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(too_many.Text(12, 22, 5), "Error");
  EXPECT_EQ(too_many.Text(12, 47, 3), " 9 ");
}

// The quit prompt declined on a paged page brings back the rule line and the legend over it;
// the page itself stays as it was and is not drawn again.
TEST(GuidePagesTest, EscAndNoOnAPagedPageDrawOnlyTheLegendAgain) {
  auto revision_after = [](const std::vector<KeyCode>& keys, console::Screen* screen) {
    EngineHarness h;
    WriteGuideFile(h, 50, 3);
    ShowPages(h, 1, keys);
    if (screen != nullptr) *screen = h.screen();
    return h.screen().revision();
  };
  console::Screen on_page_2, after_quit_declined;
  const auto first_page = revision_after({}, nullptr);
  const auto second_page = revision_after({kAny}, &on_page_2);
  const auto declined = revision_after({kAny, key::kEscKey, key::Char('n')}, &after_quit_declined);

  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(after_quit_declined.RowText(row), on_page_2.RowText(row)) << row;
    // Blank cells of row 24 may keep the quit prompt's colour; only the legend's cells count.
    const int first = row == 24 ? 12 : 1;
    const int last = row == 24 ? 56 : 80;
    for (int col = first; col <= last; ++col) {
      ASSERT_EQ(after_quit_declined.At(row, col).color, on_page_2.At(row, col).color)
          << row << "," << col;
    }
  }
  // Drawing page 2 and its legend took more changes than the quit prompt and the legend.
  EXPECT_LT(declined - second_page, second_page - first_page);
}

TEST(GuidePagesTest, YesAtTheQuitPromptLeavesForTheMainMenu) {
  EngineHarness h;
  WriteGuideFile(h, 50, 2);
  const RunOutcome outcome = ShowPages(h, 1, {kAny, key::kEscKey, key::Char('y')});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(outcome.program, "ZORIN");
}

}  // namespace
}  // namespace velka
