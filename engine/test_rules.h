#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/mode.h"
#include "engine/test_settings.h"

namespace engine {

// What a test's settings imply for one question, its files and its answers. The engine, the
// course checker and the tests all ask these.

// The section the question lies in: the first whose last question is not below it; nullptr
// past the last section.
const Section* SectionOf(const TestSettings& s, int question);
// The last question of the question's section (the question itself past the last section).
int LastOfSection(const TestSettings& s, int question);

bool IsFourChoice(const TestSettings& s, int question);
// Tutored with a solution and a strategy.
bool IsMath(const TestSettings& s, int question);
// 'D' for a four-choice question, 'E' for any other.
char LastChoice(const TestSettings& s, int question);
// A key a student may answer with: "P" (pass) or a choice the question offers.
bool AcceptsAnswer(const TestSettings& s, int question, char key);
// What the answers file may hold for the question: an answer it accepts, or "-" (none yet).
bool CanHoldAnswer(const TestSettings& s, int question, char code);
// The key's letter, or a blank for a question the key does not reach.
char CorrectAnswer(const TestSettings& s, int question);
// Seconds; 0 for a question the table does not reach.
int TimeAllowance(const TestSettings& s, int question);

// The time rules of a run in the student's granted time. A factor scales the Testing-Mode
// limit and every Testing-Mode allowance; an untimed student has no limit and no minutes
// left, and the time bar and clock of Learning Mode.
//
// The allowance that drives the question's time bar, in seconds.
int AllowanceIn(const TestSettings& s, Mode mode, int question);
// The Testing-Mode time limit in seconds; none for an untimed student.
std::optional<int> TestingTimeLimit(const TestSettings& s);
// Whether row 2 shows the minutes left (while an answer is pending).
bool ShowsMinutesLeft(const TestSettings& s, Mode mode);
// Whether the run ends for time after `elapsed_seconds` of charged time.
bool TimeIsUp(const TestSettings& s, Mode mode, double elapsed_seconds);

// The question bank file that holds the question, counted from 0, and its place there (1 on).
int GroupOf(const TestSettings& s, int question);
int PositionInGroup(const TestSettings& s, int question);
int GroupCount(const TestSettings& s);
int FirstQuestionOf(const TestSettings& s, int group);
// The number the screens show for the question.
int ShownNumber(const TestSettings& s, int question);

std::string BankFileName(const TestSettings& s, int group);
std::string ExplanationFileName(const TestSettings& s, int file_number);
// The questions before which the explanation file is shown, in order.
std::vector<int> QuestionsShowing(const TestSettings& s, int file_number);

// The fields a program has left as they start (a table of the wrong length counts as unset),
// by name; none for settings a program can run on.
std::vector<std::string> UnsetFields(const TestSettings& s);

}  // namespace engine
