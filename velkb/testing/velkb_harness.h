#pragma once

#include <string>
#include <vector>

#include "console/testing/test_console.h"
#include "engine/sitting_record_folder.h"
#include "engine/testing/engine_harness.h"
#include "program/run_program.h"

namespace velkb::test_support {

// The diagnostic test run as a student meets it, on a small course written by the test: plain
// questions in all twenty group files, explanation files of no pages unless a test gives them
// some, and an answers file.
class VelkbHarness : public engine::test_support::EngineHarness {
 public:
  // All 100 answers "-" unless given.
  explicit VelkbHarness(const std::vector<std::string>& answers = {});

  program::RunOutcome RunVelkb();
  program::ProgramFactory MakeVelkb() const;
  // The same for a student in the given time, with the note VELKB was given about it.
  program::RunOutcome RunVelkbIn(const engine::TestTime& time, const std::string& note = "");
  // The same run on another terminal, with the harness's files and launcher.
  program::RunOutcome RunVelkbOn(console::TestConsole& terminal);
  // The answers file as one string of 100 letters (each line one character).
  std::string AnswersOnFile() const;
  // 100 answer lines with the given ones at the given questions and "-" elsewhere.
  static std::vector<std::string> AnswersWith(const std::vector<std::pair<int, std::string>>& set);

  // From the start screen (no earlier answers) to the first question of a run.
  void TypeStartTesting() { keys.Type("aa"); }
  void TypeStartLearning() { keys.Type("ab"); }

  program::RunOutcome outcome;  // of the last run, where a helper keeps it
  // Where set, writes the sitting records in place of the crash-safe writer.
  engine::SittingRecordFolder::Writer record_writer;
};

// A terminal that notes, for every tone and beep, what one row showed when the sound began.
class SoundWitness : public console::TestConsole {
 public:
  explicit SoundWitness(int row) : row_(row) {}

  void Present(const console::Screen& screen, std::uint64_t unchanged_before) override {
    TestConsole::Present(screen, unchanged_before);
    shown_ = screen.RowText(row_);
  }
  void PlayTone(double hertz, double ticks) override {
    row_at_sound.push_back(shown_);
    TestConsole::PlayTone(hertz, ticks);
  }
  void Bell() override {
    row_at_sound.push_back(shown_);
    TestConsole::Bell();
  }

  std::vector<std::string> row_at_sound;  // one per sound, in order

 private:
  int row_;
  std::string shown_;
};

}  // namespace velkb::test_support
