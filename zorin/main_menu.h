#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console/key.h"
#include "program/frame.h"
#include "program/run_program.h"

namespace zorin {

// The course's main menu: starts the diagnostic test, the user's guide or the score analysis,
// or ends the course. It reads and writes no file.
std::unique_ptr<program::Program> MakeMainMenu(program::Frame& frame);

// The program a key starts, or nothing for a key the menu does not offer.
std::optional<std::string_view> MainMenuProgramFor(const console::KeyCode& key);

}  // namespace zorin
