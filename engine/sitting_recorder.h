#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data_files.h"
#include "engine/sitting_record.h"
#include "engine/sitting_record_folder.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/frame.h"

namespace engine {

// Keeps a record of every run of the question loop in results/ of the course folder. A run that
// passes its last question is finished; the others end with the program (the quit prompt, the
// time limit, a hang-up or a stop signal, a final save that failed). Records are written when
// the program leaves, always after the answers file, so that a record never holds answers the
// answers file lost. Inert until KeepRecords: the guide keeps none.
class SittingRecorder {
 public:
  SittingRecorder(program::Frame& frame, const TestSettings& settings, TestState& state,
                  DataFiles& files)
      : frame_(frame), settings_(settings), state_(state), files_(files) {}

  // Records go to results/ beside the answers file from now on; `write` stands in for the
  // crash-safe writer in tests.
  void KeepRecords(SittingRecordFolder::Writer write = {});

  // The question loop, as the run goes.
  void RunBegan();
  void QuestionShown(int question);
  void AnswerTaken(int question, char letter, int try_count);
  void RunFinished();

  // The program hands over to another: the open run ends (quit or time-up, or save-failed when
  // the answers file does not hold its answers) and every record still to write is written. A
  // failure is shown once by the error trap; the answers file is already written.
  void OnHandOver();
  // The terminal has gone or a signal came: as OnHandOver, without the trap.
  void OnHangUp(int signal_number) noexcept;

  // Before an erase of the answers read from the answers file: keeps them in an erased record,
  // unless a record already holds them. False, after the trap has shown why, when they could
  // not be kept: the erase must not go on.
  bool KeepBeforeErase();

 private:
  struct OpenRun {
    Mode mode;
    std::time_t began;
    int furthest = 0;
    std::vector<std::string> first;  // per question: the first answer of the latest visit
    std::vector<int> tries;
    std::vector<char> last;  // the letter given last, or 0
    int answers_given = 0;   // every answer taken, passes and changes included
  };

  SittingRecord CloseRun(SittingEnding ending) const;
  void EndOpenRun(SittingEnding ending);
  // Writes the records still to write, oldest first; throws the first failure.
  void WritePending();

  program::Frame& frame_;
  const TestSettings& settings_;
  TestState& state_;
  DataFiles& files_;
  std::unique_ptr<SittingRecordFolder> folder_;
  std::optional<OpenRun> run_;
  std::vector<SittingRecord> pending_;
};

}  // namespace engine
