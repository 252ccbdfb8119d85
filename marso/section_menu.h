#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console/key.h"
#include "program/frame.h"
#include "program/run_program.h"

namespace marso {

// The entry to the score analysis: a one-screen menu that starts the analysis of one section
// of the diagnostic test, or goes back to the course's main menu. It reads and writes no file.
std::unique_ptr<program::Program> MakeSectionMenu(program::Frame& frame);

// The program a key starts, or nothing for a key the menu does not offer.
std::optional<std::string_view> SectionMenuProgramFor(const console::KeyCode& key);

}  // namespace marso
