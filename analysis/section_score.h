#pragma once

#include <string>
#include <vector>

#include "analysis/section_data.h"

namespace analysis {

struct SectionScore {
  int right = 0;
  int wrong = 0;
  Hundredths raw = 0;
  int unclamped_scaled = 0;  // a multiple of ten before the floor and ceiling apply
  int scaled = 0;
  std::vector<int> area_total;  // index 0 is skill area 1
  std::vector<int> area_right;
};

// Scores the section from its answers (answer i - 1 for the section's question i).
SectionScore ScoreSection(const SectionData& section, const std::vector<std::string>& answers);

// The raw score plus the base, divided by ten, taken down to a whole number (also below zero),
// times ten; then held between the floor and the ceiling.
int UnclampedScaledScore(const ScoreConstants& constants, Hundredths raw);
int ScaledScore(const ScoreConstants& constants, Hundredths raw);

// The test numbers of the questions answered wrong, ascending; skipped ones are not listed.
std::vector<int> IncorrectQuestions(const SectionData& section,
                                    const std::vector<std::string>& answers);

}  // namespace analysis
