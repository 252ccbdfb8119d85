#pragma once

namespace engine {

class TestEngine;

// How a tutoring step ends: the student tries the question again, or the visit is over.
enum class TutoringEnd { kRetry, kDone };

// Learning Mode's answer to a choice letter: the verdict, the explanation of a wrong letter,
// the hint and the offer to try again, and after a right letter or the fifth try the correct
// answer with its explanation (for Math, the solution and the strategy).
class Tutoring {
 public:
  static constexpr int kTries = 5;

  explicit Tutoring(TestEngine& engine) : engine_(engine) {}

  // `key` is already the current answer of the current question and counted in the try count.
  TutoringEnd tutor(char key);

 private:
  void show_verdict(char key, bool right);
  TutoringEnd offer_retry();
  void show_correct_answer();

  TestEngine& engine_;
};

}  // namespace engine
