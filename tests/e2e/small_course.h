#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/text/dos_lines.h"

namespace e2e {

using dos_text::Lines;

// A group file of five plain questions from `first_question` on: "Question N", the choices
// "(A) First choice" to "(E) Fifth choice", then the lines `after_choices`.
std::string PlainQuestionGroup(int first_question, const std::string& after_choices);

// A course of plain questions for the diagnostic test: "Question N" and choices
// "(A) First choice" ..., explanation files without pages, and no answers yet.
void WriteSmallCourse(const CourseSandbox& sandbox);

// From the start screen of the diagnostic test to question 1 of a Testing-Mode run.
testing::AssertionResult StartTestingRun(PtySession& s);
// The same to question 1 of a Learning-Mode run.
testing::AssertionResult StartLearningRun(PtySession& s);

}  // namespace e2e
