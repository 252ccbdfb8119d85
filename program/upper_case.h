#pragma once

#include <string>

namespace program {

// The text with its ASCII letters in upper case: the course's file and program names match
// without regard to case.
std::string UpperCase(std::string text);

}  // namespace program
