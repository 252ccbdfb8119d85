#pragma once

#include <string>
#include <vector>

namespace engine {

class TestEngine;

// The question bank files and the answers file. Every failure goes to the program's error trap.
class DataFiles {
 public:
  explicit DataFiles(TestEngine& engine) : engine_(engine) {}

  // Reads the group file of the question into the bank in memory and marks the bank valid; an
  // empty file leaves the bank and its flag as they were.
  void load_question_group(int question);

  // An empty answers file leaves the current answers as they are.
  void read_answers();
  void write_answers();
  // For a terminal that has gone: the same file, written without the error trap (no key can be
  // read any more). A failed write leaves the old file as it was. True when it was written.
  bool write_answers_without_trap() noexcept;

 private:
  std::vector<std::string> answer_lines() const;

  TestEngine& engine_;
};

}  // namespace engine
