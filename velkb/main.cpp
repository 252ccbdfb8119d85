#include <memory>

#include "program/terminal_main.h"
#include "velkb/velkb_program.h"

int main() {
  return program::RunOnTerminal(
      program::FrameSettings::TestEngine(program::ContinueForm::kPlain),
      [](program::Frame& frame) { return std::make_unique<velkb::VelkbProgram>(frame); });
}
