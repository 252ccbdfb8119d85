/*
 * Writes the files of a made-up diagnostic test into a sandbox, and types the keys that lead to
 * its first question. The files must be in place before the program starts; a test that wants
 * earlier answers writes T1B again afterwards. Both kinds of run share one path through the
 * screens and differ only in the key for the mode.
 */
#include "tests/e2e/small_course.h"

namespace e2e {

std::string PlainQuestionGroup(int first_question, const std::string& after_choices) {
  std::string bank;
  for (int position = 0; position < 5; ++position) {
    bank += "Question " + std::to_string(first_question + position) + "\r\n";
    for (const char* choice : {"(A) First", "(B) Second", "(C) Third", "(D) Fourth", "(E) Fifth"}) {
      bank += std::string(choice) + " choice\r\n";
    }
    bank += after_choices;
  }
  return bank;
}

void WriteSmallCourse(const CourseSandbox& sandbox) {
  for (int group = 0; group < 20; ++group) {
    // Group 0 holds questions 1 to 5 and group 19 holds 96 to 100.
    sandbox.WriteDataFile("VELKB" + std::to_string(group),
                          PlainQuestionGroup(group * 5 + 1, Lines(6, "Explanation")));
  }
  for (const int file : {5, 7, 9, 10, 21, 22, 31, 32}) {
    sandbox.WriteDataFile("MESS1B" + std::to_string(file), "0\r\n");
  }
  sandbox.WriteDataFile("T1B", Lines(100, "-"));
}

namespace {

// `mode_key` picks the mode on the mode screen.
testing::AssertionResult StartRun(PtySession& s, const char* mode_key) {
  // Each key waits for the screen it is meant for.
  if (auto r = s.WaitForText(5, 25, "[A]   Take test"); !r) return r;
  s.Send("a");
  if (auto r = s.WaitForText(4, 16, "[A] Testing Mode (timed)"); !r) return r;
  s.Send(mode_key);
  return s.WaitForText(1, 21, "QUESTION 1 ");
}

}  // namespace

testing::AssertionResult StartTestingRun(PtySession& s) {
  return StartRun(s, "a");
}

testing::AssertionResult StartLearningRun(PtySession& s) {
  return StartRun(s, "b");
}

}  // namespace e2e
