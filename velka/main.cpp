#include <memory>

#include "program/terminal_main.h"
#include "velka/velka_program.h"

int main() {
  return program::RunOnTerminal(
      program::FrameSettings::TestEngine(program::ContinueForm::kPadded),
      [](program::Frame& frame) { return std::make_unique<velka::VelkaProgram>(frame); });
}
