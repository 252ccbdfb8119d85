#include "tools/course_check/answers_file_check.h"

#include "tools/course_check/course_text.h"

namespace course_check {

void CheckAnswersFile(const std::vector<std::string>& lines, const CourseProgram& program,
                      FileFindings& findings) {
  const int questions = program.settings.question_count();
  const std::string fresh = std::to_string(questions) + " lines of \"-\" (not answered)";
  const int count = static_cast<int>(lines.size());
  if (count == 0) {
    findings.Error(0, "the file is empty, so " + program.name() +
                          " starts as if answers existed. Ship it with " + fresh + ".");
    return;
  }
  if (count != questions) {
    findings.Error(
        0, "the file has " + LinesText(count) + ", but " + program.name() +
               " keeps one answer for each of its " + std::to_string(questions) + " questions" +
               (count < questions ? " and stops with error 62 where the file ends early"
                                  : " and never reads the lines after that") +
               ". Give it exactly one line per question; a fresh course has " + fresh + ".");
  }
  for (int i = 0; i < count && i < questions; ++i) {
    const std::string& answer = lines[i];
    const int question = program.settings.first_question + i;
    const std::string name = "question " + std::to_string(question);
    const bool is_code = answer.size() == 1 && ((answer[0] >= 'A' && answer[0] <= 'E') ||
                                                answer[0] == 'P' || answer[0] == '-');
    if (!is_code) {
      findings.Error(i + 1, "\"" + answer + "\" is not an answer code of " + name +
                                ". Each line holds one character: A to E (the answer given), P "
                                "(passed) or - (not answered).");
    } else if (!program.CanHoldAnswer(question, answer[0])) {
      findings.Error(i + 1, name + " offers only the choices A to " + program.LastChoice(question) +
                                ", so its answer cannot be \"" + answer +
                                "\". Write - (not answered) or one of its choices.");
    }
  }
}

}  // namespace course_check
