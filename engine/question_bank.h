#pragma once

#include <string>
#include <vector>

namespace engine {

// The record lines of one question, as the question bank file lists them.
namespace record {
inline constexpr int kStem = 1;
inline constexpr int kChoiceA = 2;  // choices A to E are lines 2 to 6
inline constexpr int kHint = 7;
inline constexpr int kSolution = 8;  // Math questions: the solution, then the strategy
inline constexpr int kStrategy = 9;
inline constexpr int kLines = 12;
// The explanation of choice `letter` ("A" to "E"): line 7 + the letter's place in the alphabet.
inline int ExplanationOf(char letter) {
  return kHint + (letter - 'A' + 1);
}
}  // namespace record

// The question group in memory: twelve lines for each question of one group file, and whether
// a file with content has been read into it since the last jump.
class QuestionBank {
 public:
  explicit QuestionBank(int group_size)
      : group_size_(group_size), lines_(static_cast<std::size_t>(group_size) * record::kLines) {}

  // Line 1-12 of the question at `position` 1 to the group size; empty outside the table.
  const std::string& line(int position, int line_number) const;
  void set_line(int position, int line_number, std::string text);

  bool valid() const { return valid_; }
  void set_valid(bool valid) { valid_ = valid; }
  int group_size() const { return group_size_; }

 private:
  int group_size_;
  std::vector<std::string> lines_;
  bool valid_ = false;
};

}  // namespace engine
