#pragma once

#include "engine/test_program.h"
#include "program/frame.h"
#include "velka/guide_run_hooks.h"

namespace velka {

// The user's guide: the eight example questions in one Testing pass and one Learning pass on
// the test engine, with guide pages on the way and closing pages at the end.
class VelkaProgram : public engine::TestProgram<GuideRunHooks> {
 public:
  explicit VelkaProgram(program::Frame& frame);

  void Run() override;
};

}  // namespace velka
