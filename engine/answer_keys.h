#pragma once

#include <optional>
#include <string>

#include "console/key.h"

namespace engine {

class TestEngine;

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
  };
  Kind kind = Kind::kEsc;
  char letter = 0;  // kLetter: the letter; kDigit: the first digit typed

  friend bool operator==(const AnswerKey&, const AnswerKey&) = default;
  static AnswerKey Letter(char c) { return {Kind::kLetter, c}; }
  static AnswerKey Digit(char c) { return {Kind::kDigit, c}; }
  static AnswerKey Of(Kind kind) { return {kind, 0}; }
};

// Whether the navigation keys count: only at the post-answer wait.
enum class Navigation { kOff, kOn };

// The key wait of a question screen: it runs the timers on every pass, forces Caps Lock, and
// clicks at every key it does not take.
class AnswerKeys {
 public:
  explicit AnswerKeys(TestEngine& engine) : engine_(engine) {}

  // Never returns when the time limit ends the test inside the wait.
  AnswerKey wait_answer_key(Navigation navigation);
  // The next question's number in the key legend's field, from row 24, column 76.
  void show_next_number();

  // What one key means, or nothing (a click) when the wait does not take it.
  static std::optional<AnswerKey> Decide(const console::KeyCode& key, Navigation navigation);

 private:
  // After the first digit: echoes it, reads one more digit or Enter, and sets the current
  // question so that the loop's advance lands on the typed one (ignored when out of range).
  void enter_number(char first_digit);
  void echo_first_digit(char digit);

  TestEngine& engine_;
};

}  // namespace engine
