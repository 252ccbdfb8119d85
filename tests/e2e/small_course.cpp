#include "tests/e2e/small_course.h"

namespace e2e {

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

void WriteSmallCourse(const CourseSandbox& sandbox) {
  for (int group = 0; group < 20; ++group) {
    std::string bank;
    for (int position = 1; position <= 5; ++position) {
      bank += "Question " + std::to_string(group * 5 + position) + "\r\n";
      for (const char* choice :
           {"(A) First", "(B) Second", "(C) Third", "(D) Fourth", "(E) Fifth"}) {
        bank += std::string(choice) + " choice\r\n";
      }
      bank += Lines(6, "Explanation");
    }
    sandbox.WriteDataFile("VELKB" + std::to_string(group), bank);
  }
  for (const int file : {5, 7, 9, 10, 21, 22, 31, 32}) {
    sandbox.WriteDataFile("MESS1B" + std::to_string(file), "0\r\n");
  }
  sandbox.WriteDataFile("T1B", Lines(100, "-"));
}

testing::AssertionResult StartTestingRun(PtySession& s) {
  if (auto r = s.WaitForText(5, 25, "[A]   Take test"); !r) return r;
  s.Send("a");
  if (auto r = s.WaitForText(4, 16, "[A] Testing Mode (timed)"); !r) return r;
  s.Send("a");
  return s.WaitForText(1, 21, "QUESTION 1 ");
}

}  // namespace e2e
