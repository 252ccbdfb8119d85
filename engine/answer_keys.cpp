/*
 * Waits for a key on a question screen and turns it into a result for the calling loop.
 * WaitAnswerKey polls, ticks the timers and lets Decide, which touches no state, sort the key; a
 * refused key clicks and the wait goes on. An accepted digit leads into EnterNumber, which echoes
 * it, reads the rest of the number and works out a question without making it current.
 */
#include "engine/answer_keys.h"

#include "console/colors.h"
#include "console/wake_up_path.h"
#include "engine/test_rules.h"

namespace engine {
namespace {

namespace key = console::key;

bool IsDigit(const console::KeyCode& k) {
  return k.size() == 1 && k[0] >= '0' && k[0] <= '9';
}

}  // namespace

std::optional<AnswerKey> AnswerKeys::Decide(const console::KeyCode& k, Navigation navigation) {
  using Kind = AnswerKey::Kind;
  const bool nav = navigation == Navigation::kOn;
  if (nav && IsDigit(k)) return AnswerKey::Digit(k[0]);
  if (nav && key::IsUp(k)) return AnswerKey::Of(Kind::kEndOfSection);
  if (nav && key::IsEnter(k)) return AnswerKey::Of(Kind::kEnter);
  if (key::IsEsc(k)) return AnswerKey::Of(Kind::kEsc);
  if (nav && key::IsLeft(k)) return AnswerKey::Of(Kind::kLeft);
  if (nav && key::IsRight(k)) return AnswerKey::Of(Kind::kRight);
  if (k.size() != 1) return std::nullopt;
  char c = k[0];
  // Only the accepted letters are folded: 'b' is 98 and becomes 66, 'B', while 'f' stays as it is
  // and is refused.
  if (c == 'a' || c == 'b' || c == 'c' || c == 'd' || c == 'e' || c == 'p') c -= 32;
  if ((c >= 'A' && c <= 'E') || c == 'P') return AnswerKey::Letter(c);
  return std::nullopt;
}

COURSE_WAKE_UP_PATH AnswerKey AnswerKeys::WaitAnswerKey(Navigation navigation) {
  auto& c = console_;
  // Row 2 is on the screen before the first wait, so that a new question goes out whole.
  timers_.ShowTimers();
  for (;;) {
    const console::KeyCode k = c.PollKey();
    // A key that comes with the end of the time limit is not taken.
    if (timers_.TimerTick() == TickResult::kTimeUp) return AnswerKey::Of(AnswerKey::Kind::kTimeUp);
    if (k.empty()) continue;
    const std::optional<AnswerKey> result = Decide(k, navigation);
    if (!result) {
      idioms_.Click();
      continue;
    }
    AnswerKey taken = *result;
    if (taken.kind == AnswerKey::Kind::kDigit) taken.before_question = EnterNumber(taken.letter);
    return taken;
  }
}

void AnswerKeys::EchoFirstDigit(char digit) {
  auto& c = console_;
  c.SetColor(console::kHighlight);
  // Both forms put the digit in column 77; the blanks cover columns 78 and 79, or 76 and 78.
  if (settings_.number_echo == NumberEcho::kDigitAtColumn77) {
    c.Locate(24, 77);
    c.Print(digit, "  ");
  } else {
    c.Locate(24, 76);
    c.Print(" ", digit, " ");
  }
  c.SetColor(console::kNormal);
}

int AnswerKeys::EnterNumber(char first_digit) {
  EchoFirstDigit(first_digit);
  auto& c = console_;
  std::string typed(1, first_digit);
  for (;;) {
    // No timer is ticked in this loop, so the clock and the time limit stand still until the
    // number is complete.
    const console::KeyCode k = c.PollKey();
    if (k.empty()) continue;
    if (IsDigit(k)) {
      typed += k[0];
      break;
    }
    if (key::IsEnter(k)) break;
    idioms_.Click();
  }
  const TestSettings& s = settings_;
  // Typed numbers count from 1 at the first question, and one more comes off for the loop's
  // advance: with first_question 46, "3" gives 47 and the loop moves on to 48.
  const int target = s.first_question - 2 + std::stoi(typed);
  const bool in_range = target <= s.last_question - 1 && target >= s.first_question - 1;
  const int before = in_range ? target : state_.current_question;
  ShowNextNumber(before);
  return before;
}

void AnswerKeys::ShowNextNumber(int current) {
  auto& c = console_;
  const TestSettings& s = settings_;
  c.Locate(24, 76);
  c.SetColor(console::kHighlight);
  c.Print(console::Num{current - s.first_question + 2});
  c.SetColor(console::kNormal);
}

}  // namespace engine
