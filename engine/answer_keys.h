#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/key.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "engine/timers.h"
#include "program/idioms.h"

namespace engine {

// What the answer-key wait gives back.
struct AnswerKey {
  enum class Kind {
    kLetter,  // "A" to "E" or "P", folded to upper case
    kEsc,
    kEnter,  // post-answer wait only, like every kind below
    kLeft,
    kRight,
    kEndOfSection,  // the Up arrow
    kDigit,         // a question number was typed; the number entry has run
    kTimeUp,        // either wait: the time limit ended the Testing-Mode run, no key taken
  };
  Kind kind = Kind::kEsc;
  char letter = 0;  // kLetter: the letter; kDigit: the first digit typed
  // kDigit: the question to make current, so that the loop's advance lands on the typed one;
  // the current question itself when the number is out of range.
  int before_question = 0;

  friend bool operator==(const AnswerKey&, const AnswerKey&) = default;
  static AnswerKey Letter(char c) { return {Kind::kLetter, c}; }
  static AnswerKey Digit(char c) { return {Kind::kDigit, c}; }
  static AnswerKey Of(Kind kind) { return {kind, 0}; }
};

// Whether the navigation keys count: only at the post-answer wait.
enum class Navigation { kOff, kOn };

// The key wait of a question screen: it runs the timers on every pass and clicks at every key
// it does not take. It moves no question: the loop does, from what the wait gives back.
class AnswerKeys {
 public:
  AnswerKeys(console::Console& console, program::Idioms& idioms, const TestSettings& settings,
             TestState& state, Timers& timers)
      : console_(console), idioms_(idioms), settings_(settings), state_(state), timers_(timers) {}

  // Gives back kTimeUp as soon as the time limit ends the test inside the wait.
  AnswerKey WaitAnswerKey(Navigation navigation);
  // The number of the question after `current` in the key legend's field, from row 24,
  // column 76.
  void ShowNextNumber(int current);

  // What one key means, or nothing (a click) when the wait does not take it.
  static std::optional<AnswerKey> Decide(const console::KeyCode& key, Navigation navigation);

 private:
  // After the first digit: echoes it, reads one more digit or Enter, shows the number that the
  // loop's advance will land on, and returns the question to make current before it.
  int EnterNumber(char first_digit);
  void EchoFirstDigit(char digit);

  console::Console& console_;
  program::Idioms& idioms_;
  const TestSettings& settings_;
  TestState& state_;
  Timers& timers_;
};

}  // namespace engine
