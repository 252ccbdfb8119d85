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
class MainMenu : public program::Program {
 public:
  explicit MainMenu(program::Frame& frame) : frame_(frame) {}
  void Run() override;

  // The program a letter key starts, or nothing for a key that starts none.
  static std::optional<std::string_view> ProgramFor(const console::KeyCode& key);

 private:
  program::Frame& frame_;
};

std::unique_ptr<program::Program> MakeMainMenu(program::Frame& frame);

}  // namespace zorin
