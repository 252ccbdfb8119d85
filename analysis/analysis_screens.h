#pragma once

#include <vector>

#include "analysis/section_data.h"
#include "analysis/section_score.h"
#include "program/frame.h"

namespace analysis {

// Row 24 under the rule line: the short legend on the first screen, the long one elsewhere.
enum class Legend { kShort, kLong };

// Draws the analysis screens of one section. Each call draws its part of a screen; the program
// decides the order, so that the answers can be read between the title bar and the figures.
class AnalysisScreens {
 public:
  AnalysisScreens(program::Frame& frame, const SectionData& section)
      : frame_(frame), section_(section) {}

  void TitleBar();
  // Rule line and legend; the accent colour stays set for the key wait.
  void Footer(Legend legend);

  void AdviceText();
  void SummaryHeads();
  void SummaryFigures(const SectionScore& score);
  void SkillAreaTable(const SectionScore& score, const std::vector<int>& priority);
  void IncorrectList(const std::vector<int>& test_numbers);

 private:
  // Written so that the last digit stands in column `end_col` - 1.
  void PrintRightAligned(int row, int end_col, int value);
  void PrintAt(int row, int col, console::ColorPair color, std::string_view text);

  program::Frame& frame_;
  const SectionData& section_;
};

}  // namespace analysis
