#pragma once

#include "program/course_description.h"

namespace program {

// The course's main menu: where a quit prompt, the end of a test's time and the end of an
// analysis lead.
inline constexpr const auto& kMainMenu = course::kMainMenu;

}  // namespace program
