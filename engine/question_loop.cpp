#include "engine/question_loop.h"

#include <string>

#include "engine/test_rules.h"
#include "program/idioms.h"

namespace engine {
namespace {

using Kind = AnswerKey::Kind;

bool IsPassed(const std::string& answer) {
  return answer == "P" || answer == "-";
}

}  // namespace

void QuestionLoop::StartTestingRun() {
  state_.mode = Mode::kTesting;
  RunFrom(Step::kRunStart);
}

void QuestionLoop::StartLearningRun() {
  state_.mode = Mode::kLearning;
  RunFrom(Step::kLearningEntry);
}

void QuestionLoop::RunFrom(Step step) {
  for (;;) step = NextAfter(step);
}

QuestionLoop::Step QuestionLoop::NextAfter(Step step) {
  switch (step) {
    case Step::kRunStart:
      return RunStart();
    case Step::kLearningEntry:
      return LearningEntry();
    case Step::kQuestionEntry:
      return QuestionEntry();
    case Step::kShow:
      return Show();
    case Step::kAnswerWait:
      return AnswerWait();
    case Step::kRecord:
      return Record();
    case Step::kTutoring:
      return Tutor();
    case Step::kPostAnswerWait:
      return PostAnswerWait();
    case Step::kLeaveSection:
      return LeaveSection();
    case Step::kLastPassed:
      return PassedSearch(-1);
    case Step::kNextPassed:
      return PassedSearch(+1);
    case Step::kAdvance:
      return Advance();
    case Step::kRunEnd:
      return RunEnd();
  }
  return Step::kRunStart;
}

QuestionLoop::Step QuestionLoop::RunStart() {
  state_.run_started = true;
  state_.revision = false;
  state_.current_question = settings_.first_question;
  recorder_.RunBegan();
  return Step::kQuestionEntry;
}

QuestionLoop::Step QuestionLoop::LearningEntry() {
  idioms_.WaitNotice();
  state_.answers.ClearFirstAnswers();
  state_.answers.ClearTried();
  return Step::kRunStart;
}

QuestionLoop::Step QuestionLoop::QuestionEntry() {
  timers_.StartTestClock();
  return Step::kShow;
}

QuestionLoop::Step QuestionLoop::Show() {
  const int q = state_.current_question;
  timers_.BeginShowing();
  hooks_.ShowScreensBefore(q);
  recorder_.QuestionShown(q);
  state_.answer_pending = true;
  const bool bank_holds_it = state_.bank.valid() && PositionInGroup(settings_, q) > 1;
  if (state_.try_count == 0 && !bank_holds_it) files_.LoadQuestionGroup(q);
  QuestionScreen& screen = screen_;
  screen.ShowSectionHeader();
  screen.ShowQuestionNumber();
  screen.ShowQuestion();
  timers_.EndShowing();
  return Step::kAnswerWait;
}

QuestionLoop::Step QuestionLoop::AnswerWait() {
  timers_.StartQuestionTimer();
  const AnswerKey k = keys_.WaitAnswerKey(Navigation::kOff);
  if (k.kind == Kind::kTimeUp) hooks_.OnTimeUp();
  if (k.kind == Kind::kEsc) {
    idioms_.QuitPrompt();
    idioms_.ClearBottomRows();
    return Step::kAnswerWait;
  }
  return TakeLetter(k.letter);
}

QuestionLoop::Step QuestionLoop::TakeLetter(char letter) {
  if (!AcceptsAnswer(settings_, state_.current_question, letter)) {
    idioms_.Click();
    return Step::kAnswerWait;
  }
  key_ = letter;
  return Step::kRecord;
}

QuestionLoop::Step QuestionLoop::Record() {
  AnswerTable& answers = state_.answers;
  const int q = state_.current_question;
  const std::string key(1, key_);
  const std::string& current = answers.current(q);
  if (current == "P" || (current.size() == 1 && current[0] >= 'A' && current[0] <= 'E')) {
    answers.MarkTried(q, current[0]);
  }
  answers.MarkTried(q, key_);
  if (key != current) screen_.ShowQuestion(true);
  ++state_.try_count;
  if (state_.mode == Mode::kLearning && state_.try_count == 1) answers.set_first(q, key);
  answers.set_current(q, key);
  recorder_.AnswerTaken(q, key_, state_.try_count);
  state_.answer_pending = false;
  screen_.MarkAnswer();
  if (key_ == 'P' || state_.mode == Mode::kTesting) return Step::kPostAnswerWait;
  return Step::kTutoring;
}

QuestionLoop::Step QuestionLoop::Tutor() {
  return tutoring_.Tutor(key_) == TutoringEnd::kRetry ? Step::kShow : Step::kPostAnswerWait;
}

QuestionLoop::Step QuestionLoop::PostAnswerWait() {
  screen_.ShowKeyLegend();
  const AnswerKey k = keys_.WaitAnswerKey(Navigation::kOn);
  switch (k.kind) {
    case Kind::kEndOfSection:
      return Step::kLeaveSection;
    case Kind::kEsc:
      idioms_.QuitPrompt();
      return Step::kPostAnswerWait;
    case Kind::kLeft:
      return Step::kLastPassed;
    case Kind::kRight:
      return Step::kNextPassed;
    case Kind::kDigit:
      GoBefore(k.before_question);
      return Step::kAdvance;
    case Kind::kEnter:
      return Step::kAdvance;
    case Kind::kLetter:
      if (state_.mode == Mode::kLearning) {
        idioms_.Click();
        return Step::kPostAnswerWait;
      }
      state_.revision = true;
      return TakeLetter(k.letter);
    case Kind::kTimeUp:
      hooks_.OnTimeUp();
  }
  return Step::kPostAnswerWait;
}

QuestionLoop::Step QuestionLoop::LeaveSection() {
  auto& idioms = idioms_;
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

QuestionLoop::Step QuestionLoop::PassedSearch(int direction) {
  const TestSettings& s = settings_;
  for (int t = state_.current_question + direction; t >= s.first_question && t <= s.last_question;
       t += direction) {
    if (!IsPassed(state_.answers.current(t))) continue;
    screen_.BlankLegendEnd();
    state_.bank.set_valid(false);
    state_.current_question = t - 1;
    keys_.ShowNextNumber(state_.current_question);
    if (direction < 0) screen_.BlankLegendEnd();
    return Step::kAdvance;
  }
  screen_.BlankLegendRow();
  // After a declined quit prompt only the notice is written again, over the prompt's own blanks.
  do {
    screen_.ShowNoMorePassed();
  } while (idioms_.WaitKeyOrQuit().esc);
  return Step::kPostAnswerWait;
}

void QuestionLoop::GoBefore(int question) {
  if (question == state_.current_question) return;
  state_.current_question = question;
  state_.bank.set_valid(false);
}

QuestionLoop::Step QuestionLoop::Advance() {
  state_.try_count = 0;
  ++state_.current_question;
  return state_.current_question > settings_.last_question ? Step::kRunEnd : Step::kQuestionEntry;
}

QuestionLoop::Step QuestionLoop::RunEnd() {
  recorder_.RunFinished();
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
