#pragma once

namespace program {

// The course's main menu: where a quit prompt, the end of a test's time and the end of an
// analysis lead.
inline constexpr char kMainMenu[] = "ZORIN";

}  // namespace program
