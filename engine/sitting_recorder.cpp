/*
 * Collects what happens in a run of questions and turns it into a SittingRecord when the run ends.
 * RunBegan opens the run, QuestionShown and AnswerTaken fill it, and EndOpenRun closes it into
 * pending_, where it waits until the program leaves. OnHandOver and OnHangUp then write the queue;
 * they must come after the answers file is written, because they ask files_ whether it holds the
 * answers and choose the ending by that. Without a folder no run is opened, and the calls that
 * follow do nothing.
 */
#include "engine/sitting_recorder.h"

#include <algorithm>
#include <csignal>

#include "console/rounding.h"
#include "program/program_error.h"

namespace engine {

void SittingRecorder::KeepRecords(SittingRecordFolder::Writer write) {
  folder_ = std::make_unique<SittingRecordFolder>(frame_.files().file_system().Folder(),
                                                  std::move(write));
}

void SittingRecorder::RunBegan() {
  if (!folder_) return;
  const auto count = static_cast<std::size_t>(settings_.question_count());
  // The values follow the order of OpenRun's members, so a member added or moved there needs the
  // same change here.
  run_ = OpenRun{state_.mode,
                 std::time(nullptr),
                 0,
                 std::vector<std::string>(count, "-"),
                 std::vector<int>(count, 0),
                 std::vector<char>(count, 0),
                 0};
}

void SittingRecorder::QuestionShown(int question) {
  if (!run_) return;
  // Counts from 1 within the section: with first_question 11, question 13 gives 3. The maximum
  // keeps a step back to an earlier question from lowering it.
  run_->furthest = std::max(run_->furthest, question - settings_.first_question + 1);
}

void SittingRecorder::AnswerTaken(int question, char letter, int try_count) {
  if (!run_) return;
  const auto i = static_cast<std::size_t>(settings_.index(question));
  // Try 1 starts a new visit and replaces the first answer; later tries change the count and the
  // last letter. B and then D gives first B, tries 2 and last D.
  if (try_count == 1) run_->first.at(i) = std::string(1, letter);
  ++run_->tries.at(i);
  run_->last.at(i) = letter;
  ++run_->answers_given;
}

// Needs an open run, which EndOpenRun checks before it calls this.
SittingRecord SittingRecorder::CloseRun(SittingEnding ending) const {
  const OpenRun& run = *run_;
  SittingRecord record;
  record.began = RecordTimeText(run.began);
  record.ended = RecordTimeText(std::time(nullptr));
  record.ending = ending;
  record.furthest = run.furthest;
  record.time_note = VisibleText(state_.time_note);
  const TestSettings& s = settings_;
  if (run.mode == Mode::kTesting) {
    record.kind = SittingKind::kTesting;
    record.time = state_.time_text;
    if (state_.time_limit_seconds > 0) record.limit_seconds = state_.time_limit_seconds;
    const TimerState& t = state_.timers;
    double used = t.clock_started ? frame_.console().Clock() - t.clock_start : 0;
    // The clock may be read some time after the limit struck: 5402 seconds against a limit of 5400
    // are recorded as 5400. A run without a limit is left as measured.
    if (state_.time_up && record.limit_seconds)
      used = std::min<double>(used, *record.limit_seconds);
    record.seconds_used = static_cast<int>(console::RoundDown(std::max(used, 0.0)));
    // The answers carried over from the answers file are in the table too: this tells a run
    // that gave none (opened and left) from the sitting it follows.
    record.answers_given = run.answers_given;
    for (int q = s.first_question; q <= s.last_question; ++q)
      record.answers.push_back({RecordCode(state_.answers.current(q)), std::nullopt, std::nullopt});
  } else {
    record.kind = SittingKind::kLearning;
    record.time = "untimed";
    for (int q = s.first_question; q <= s.last_question; ++q) {
      const auto i = static_cast<std::size_t>(s.index(q));
      const char last = run.last[i];
      // The last letter decides whether the answer is right, while the record shows the first: B,
      // then D, with D in the key gives B, 2 tries, right. The length is tested before the key is
      // indexed, so a question past its end counts as not right.
      const bool right = last != 0 && static_cast<std::size_t>(s.index(q)) < s.answer_key.size() &&
                         s.answer_key[i] == last;
      record.answers.push_back({run.first[i], run.tries[i], right});
    }
  }
  return record;
}

void SittingRecorder::EndOpenRun(SittingEnding ending) {
  // After RunFinished there is no open run, so the hand-over that follows does not record the same
  // run twice.
  if (!run_) return;
  pending_.push_back(CloseRun(ending));
  run_.reset();
}

void SittingRecorder::RunFinished() {
  EndOpenRun(SittingEnding::kFinished);
}

void SittingRecorder::WritePending() {
  while (!pending_.empty()) {
    folder_->Add(pending_.front());
    // Removed after Add has returned, so a record whose write throws is still at the front of the
    // queue.
    pending_.erase(pending_.begin());
  }
}

void SittingRecorder::OnHandOver() {
  if (!folder_) return;
  if (run_) {
    SittingEnding ending = state_.time_up ? SittingEnding::kTimeUp : SittingEnding::kQuit;
    // Overrides quit and time-up alike: a failed save matters more than how the student left.
    if (!files_.HoldsAnswers()) ending = SittingEnding::kSaveFailed;
    EndOpenRun(ending);
  }
  try {
    WritePending();
  } catch (const program::ProgramError& e) {
    // Shown once: the records cannot be written now, and the answers file is.
    pending_.clear();
    frame_.trap().Tell(e.number);
  }
}

void SittingRecorder::OnHangUp(int signal_number) noexcept {
  if (!folder_) return;
  try {
    // A signal number of 0 counts as a hang-up, like SIGHUP; other numbers are recorded as a
    // signal.
    const bool hang_up = signal_number == 0 || signal_number == SIGHUP;
    SittingEnding ending = hang_up ? SittingEnding::kHangUp : SittingEnding::kSignal;
    if (!files_.HoldsAnswers()) ending = SittingEnding::kSaveFailed;
    EndOpenRun(ending);
    WritePending();
  } catch (...) {
    // Nothing more can be done for a terminal that is gone.
  }
}

bool SittingRecorder::KeepBeforeErase() {
  if (!folder_) return true;
  const TestSettings& s = settings_;
  std::vector<std::string> answers;
  std::vector<std::string> codes;
  for (int q = s.first_question; q <= s.last_question; ++q) {
    answers.push_back(state_.answers.current(q));
    codes.push_back(RecordCode(answers.back()));
  }
  try {
    // Compares codes because records hold codes: an unknown answer is kept as "?", and its raw
    // text would not match.
    if (!folder_->HoldsAnswers(codes)) folder_->Add(ErasedRecord(answers, std::time(nullptr)));
    return true;
  } catch (const program::ProgramError& e) {
    frame_.trap().Tell(e.number);
    return false;
  }
}

}  // namespace engine
