#include "analysis/analysis_screens.h"

#include <string>

#include "console/colors.h"
#include "console/glyphs.h"
#include "console/number_text.h"

namespace analysis {
namespace {

using console::kAccent;
using console::kNormal;

const std::string kUpKey =
    std::string("[") + console::glyph::kArrowUp + "] Return to previous screen    [";
const std::string kContinueKey = std::string(console::glyph::kEnterSymbol) + "] Continue";
const std::string kShortLegend = kUpKey + kContinueKey;
const std::string kLongLegend = "[Prt Sc] Print screen    " + kUpKey + kContinueKey;

constexpr int kTableWidth = 40;  // the skill-area table spans columns 20 to 59
const std::string kTableDashes(kTableWidth, '-');

}  // namespace

void AnalysisScreens::TitleBar() {
  frame_.idioms().TitleBar(section_.title_col, section_.title);
}

void AnalysisScreens::Footer(Legend legend) {
  auto& c = frame_.console();
  frame_.idioms().RuleLine();
  if (legend == Legend::kShort) {
    c.Locate(24, 17);
    c.Print(kShortLegend);
  } else {
    c.Locate(24, 4);
    c.Print(kLongLegend);
  }
}

void AnalysisScreens::PrintAt(int row, int col, console::ColorPair color, std::string_view text) {
  auto& c = frame_.console();
  c.SetColor(color);
  c.Locate(row, col);
  c.Print(text);
}

void AnalysisScreens::PrintRightAligned(int row, int end_col, int value) {
  auto& c = frame_.console();
  c.Locate(row, end_col - static_cast<int>(console::NumberText(value).size()));
  c.Print(console::Num{value});
}

void AnalysisScreens::AdviceText() {
  PrintAt(5, 21, kAccent, "REMEMBER: ");
  PrintAt(5, 31, kNormal, "Record your weak areas in the");
  PrintAt(7, 21, kNormal, "User's Manual skill charts.  Start your");
  PrintAt(9, 21, kNormal, "skill building with the skill area labeled");
  PrintAt(11, 21, kNormal, "priority 1.");
  PrintAt(14, 21, kAccent, "NOTE: ");
  PrintAt(14, 27, kNormal, "If you skipped any questions the");
  PrintAt(16, 21, kNormal, "total right and wrong will be less than");
  PrintAt(18, 21, kNormal, "the number of questions.");
}

void AnalysisScreens::SummaryHeads() {
  PrintAt(5, 22, kNormal, "TOTAL    RIGHT    WRONG    SAT SCORE");
}

void AnalysisScreens::SummaryFigures(const SectionScore& score) {
  auto& c = frame_.console();
  c.SetColor(kNormal);
  c.Locate(8, 23);
  c.Print(console::Num{section_.question_count()});
  PrintRightAligned(8, 35, score.right);
  PrintRightAligned(8, 44, score.wrong);
  PrintRightAligned(8, 54, score.scaled);
}

void AnalysisScreens::SkillAreaTable(const SectionScore& score, const std::vector<int>& priority) {
  auto& c = frame_.console();
  PrintAt(2, 20, kNormal, "SKILL AREAS         PRIORITY TOTAL RIGHT");
  int first_row = 2;
  if (section_.dashes_under_heads) {
    PrintAt(3, 20, kAccent, kTableDashes);
    ++first_row;
  }
  int headings = 0;
  for (int area = 1; area <= section_.area_count(); ++area) {
    const std::string_view heading = section_.GroupHeading(area);
    if (!heading.empty()) {
      PrintAt(area + headings + first_row, 20, kAccent,
              std::string(heading) + kTableDashes.substr(heading.size()));
      ++headings;
    }
    const int row = area + headings + first_row;
    PrintAt(row, 20, kNormal, section_.skill_names[area - 1]);
    PrintRightAligned(row, 54, score.area_total[area - 1]);
    PrintRightAligned(row, 60, score.area_right[area - 1]);
    c.Locate(row, 46);
    c.Print(console::Num{priority[area - 1]});
  }
}

void AnalysisScreens::IncorrectList(const std::vector<int>& test_numbers) {
  auto& c = frame_.console();
  PrintAt(3, 25, kNormal, "QUESTIONS ANSWERED INCORRECTLY");
  // Slots four columns apart from column 22 to 54, nine to a row; a one-digit number is moved
  // one column right so that it ends where a two-digit one does.
  int col = 18;
  int row = 5;
  for (const int number : test_numbers) {
    col += 4;
    if (col > 56) {
      col = 22;
      ++row;
    }
    c.Locate(row, number < 10 ? col + 1 : col);
    c.Print(console::Num{number});
  }
  row += 2;
  PrintAt(row, 23, kAccent, "Print out this screen and use the");
  ++row;
  PrintAt(row, 23, kAccent, "Learning Mode for further practice.");
  c.SetColor(kNormal);
}

}  // namespace analysis
