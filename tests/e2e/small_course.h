#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"

namespace e2e {

// `count` lines of `line`, each ended by CR LF.
std::string Lines(int count, const std::string& line);

// A course of plain questions for the diagnostic test: "Question N" and choices
// "(A) First choice" ..., explanation files without pages, and no answers yet.
void WriteSmallCourse(const CourseSandbox& sandbox);

// From the start screen of the diagnostic test to question 1 of a Testing-Mode run.
testing::AssertionResult StartTestingRun(PtySession& s);

}  // namespace e2e
