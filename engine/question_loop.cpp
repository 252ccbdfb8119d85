#include "engine/question_loop.h"

#include <string>

#include "console/colors.h"
#include "engine/test_rules.h"

namespace engine {
namespace {

using Kind = AnswerKey::Kind;
const std::string kBlankRow(80, ' ');

bool IsPassed(const std::string& answer) {
  return answer == "P" || answer == "-";
}

}  // namespace

void QuestionLoop::start_testing_run() {
  state_.mode = Mode::kTesting;
  run_from(Step::kRunStart);
}

void QuestionLoop::start_learning_run() {
  state_.mode = Mode::kLearning;
  run_from(Step::kLearningEntry);
}

void QuestionLoop::run_from(Step step) {
  for (;;) step = next_after(step);
}

QuestionLoop::Step QuestionLoop::next_after(Step step) {
  switch (step) {
    case Step::kRunStart:
      return run_start();
    case Step::kLearningEntry:
      return learning_entry();
    case Step::kQuestionEntry:
      return question_entry();
    case Step::kShow:
      return show();
    case Step::kAnswerWait:
      return answer_wait();
    case Step::kRecord:
      return record();
    case Step::kTutoring:
      return tutor();
    case Step::kPostAnswerWait:
      return post_answer_wait();
    case Step::kLeaveSection:
      return leave_section();
    case Step::kLastPassed:
      return passed_search(-1);
    case Step::kNextPassed:
      return passed_search(+1);
    case Step::kAdvance:
      return advance();
    case Step::kRunEnd:
      return run_end();
  }
  return Step::kRunStart;
}

QuestionLoop::Step QuestionLoop::run_start() {
  state_.run_started = true;
  state_.revision = false;
  state_.current_question = settings_.first_question;
  recorder_.run_began();
  return Step::kQuestionEntry;
}

QuestionLoop::Step QuestionLoop::learning_entry() {
  frame_.idioms().WaitNotice();
  state_.answers.clear_first_answers();
  state_.answers.clear_tried();
  return Step::kRunStart;
}

QuestionLoop::Step QuestionLoop::question_entry() {
  timers_.start_test_clock();
  return Step::kShow;
}

QuestionLoop::Step QuestionLoop::show() {
  const int q = state_.current_question;
  timers_.begin_showing();
  hooks_.ShowScreensBefore(q);
  recorder_.question_shown(q);
  state_.answer_pending = true;
  const bool bank_holds_it = state_.bank.valid() && PositionInGroup(settings_, q) > 1;
  if (state_.try_count == 0 && !bank_holds_it) files_.load_question_group(q);
  QuestionScreen& screen = screen_;
  screen.show_section_header();
  screen.show_question_number();
  screen.show_question();
  timers_.end_showing();
  return Step::kAnswerWait;
}

QuestionLoop::Step QuestionLoop::answer_wait() {
  timers_.start_question_timer();
  const AnswerKey k = keys_.wait_answer_key(Navigation::kOff);
  if (k.kind == Kind::kEsc) {
    frame_.idioms().QuitPrompt();
    frame_.idioms().ClearBottomRows();
    return Step::kAnswerWait;
  }
  return take_letter(k.letter);
}

QuestionLoop::Step QuestionLoop::take_letter(char letter) {
  if (!AcceptsAnswer(settings_, state_.current_question, letter)) {
    frame_.idioms().Click();
    return Step::kAnswerWait;
  }
  key_ = letter;
  return Step::kRecord;
}

QuestionLoop::Step QuestionLoop::record() {
  AnswerTable& answers = state_.answers;
  const int q = state_.current_question;
  const std::string key(1, key_);
  const std::string& current = answers.current(q);
  if (current == "P" || (current.size() == 1 && current[0] >= 'A' && current[0] <= 'E')) {
    answers.mark_tried(q, current[0]);
  }
  answers.mark_tried(q, key_);
  if (key != current) screen_.show_question(true);
  ++state_.try_count;
  if (state_.mode == Mode::kLearning && state_.try_count == 1) answers.set_first(q, key);
  answers.set_current(q, key);
  recorder_.answer_taken(q, key_, state_.try_count);
  state_.answer_pending = false;
  screen_.mark_answer();
  if (key_ == 'P' || state_.mode == Mode::kTesting) return Step::kPostAnswerWait;
  return Step::kTutoring;
}

QuestionLoop::Step QuestionLoop::tutor() {
  return tutoring_.tutor(key_) == TutoringEnd::kRetry ? Step::kShow : Step::kPostAnswerWait;
}

QuestionLoop::Step QuestionLoop::post_answer_wait() {
  screen_.show_key_legend();
  const AnswerKey k = keys_.wait_answer_key(Navigation::kOn);
  switch (k.kind) {
    case Kind::kEndOfSection:
      return Step::kLeaveSection;
    case Kind::kEsc:
      frame_.idioms().QuitPrompt();
      return Step::kPostAnswerWait;
    case Kind::kLeft:
      return Step::kLastPassed;
    case Kind::kRight:
      return Step::kNextPassed;
    case Kind::kDigit:
      go_before(k.before_question);
      return Step::kAdvance;
    case Kind::kEnter:
      return Step::kAdvance;
    case Kind::kLetter:
      if (state_.mode == Mode::kLearning) {
        frame_.idioms().Click();
        return Step::kPostAnswerWait;
      }
      state_.revision = true;
      return take_letter(k.letter);
  }
  return Step::kPostAnswerWait;
}

QuestionLoop::Step QuestionLoop::leave_section() {
  auto& idioms = frame_.idioms();
  for (;;) {
    idioms.YesNoQuestion(16, "Leave this section [Y/N]? ");
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) continue;
    if (program::Idioms::IsYes(w.key)) {
      state_.current_question = LastOfSection(settings_, state_.current_question);
      state_.bank.set_valid(false);
      return Step::kAdvance;
    }
    if (program::Idioms::IsNo(w.key)) return Step::kPostAnswerWait;
    idioms.Click();
  }
}

QuestionLoop::Step QuestionLoop::passed_search(int direction) {
  const TestSettings& s = settings_;
  auto& c = frame_.console();
  for (int t = state_.current_question + direction; t >= s.first_question && t <= s.last_question;
       t += direction) {
    if (!IsPassed(state_.answers.current(t))) continue;
    c.Locate(24, 79);
    c.Print("  ");
    state_.bank.set_valid(false);
    state_.current_question = t - 1;
    keys_.show_next_number(state_.current_question);
    if (direction < 0) {
      c.Locate(24, 79);
      c.Print("  ");
    }
    return Step::kAdvance;
  }
  c.Locate(24, 1);
  c.Print(kBlankRow);
  // After a declined quit prompt only the notice is written again, over the prompt's own blanks.
  do {
    c.Locate(24, 16);
    c.SetColor(console::kAccent);
    c.Print("No more passed questions.  Hit any key to continue ... ...");
    c.SetColor(console::kNormal);
  } while (frame_.idioms().WaitKeyOrQuit().esc);
  return Step::kPostAnswerWait;
}

void QuestionLoop::go_before(int question) {
  if (question == state_.current_question) return;
  state_.current_question = question;
  state_.bank.set_valid(false);
}

QuestionLoop::Step QuestionLoop::advance() {
  state_.try_count = 0;
  ++state_.current_question;
  return state_.current_question > settings_.last_question ? Step::kRunEnd : Step::kQuestionEntry;
}

QuestionLoop::Step QuestionLoop::run_end() {
  recorder_.run_finished();
  switch (hooks_.OnRunEnd(state_.mode)) {
    case AfterRun::kLearningEntry:
      state_.mode = Mode::kLearning;
      return Step::kLearningEntry;
    case AfterRun::kLearningRun:
      state_.mode = Mode::kLearning;
      return Step::kRunStart;
    case AfterRun::kRunAgain:
      break;
  }
  return Step::kRunStart;
}

}  // namespace engine
