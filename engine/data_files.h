#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/frame.h"
#include "program/text_files.h"

namespace engine {

// The question bank files and the answers file. Every failure goes to the program's error trap.
class DataFiles {
 public:
  DataFiles(program::TextFiles& files, const TestSettings& settings, TestState& state)
      : files_(files), settings_(settings), state_(state) {}

  // Reads the group file of the question into the bank in memory and marks the bank valid; an
  // empty file leaves the bank and its flag as they were.
  void LoadQuestionGroup(int question);

  // An empty answers file leaves the current answers as they are.
  void ReadAnswers();
  // Leaves the file as it is, bytes and time stamp, when it holds these answers already.
  void WriteAnswers();
  // For a terminal that has gone: the same file, written without the error trap (no key can be
  // read any more). A failed write leaves the old file as it was. True when it was written.
  bool WriteAnswersWithoutTrap() noexcept;
  // Whether the answers file holds the answers as they stand: read from it or written to it.
  bool HoldsAnswers() const { return on_file_ && *on_file_ == AnswerLines(); }

 private:
  std::vector<std::string> AnswerLines() const;

  program::TextFiles& files_;
  const TestSettings& settings_;
  TestState& state_;
  // The lines the answers file holds, as far as this program run knows them.
  std::optional<std::vector<std::string>> on_file_;
};

// Writes the answers file, shows the wait notice and starts the program.
[[noreturn]] void SaveAndHandOver(program::Frame& frame, DataFiles& files,
                                  const std::string& program);

}  // namespace engine
