#include "velkb/velkb_program.h"

#include "console/colors.h"
#include "velkb/velkb_settings.h"

namespace velkb {

VelkbProgram::VelkbProgram(program::Frame& frame)
    : frame_(frame),
      engine_(frame, VelkbSettings()),
      hooks_(frame, engine_.settings(), engine_.state(), engine_.files(), engine_.explanations()),
      loop_(frame, engine_.settings(), engine_.state(), engine_.files(), engine_.explanations(),
            engine_.screen(), engine_.timers(), engine_.keys(), hooks_),
      menus_(frame, engine_.settings(), engine_.state(), engine_.files(), loop_) {}

void VelkbProgram::Run() {
  auto& c = frame_.console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  menus_.show_start_screen();
}

void VelkbProgram::SaveOnHangUp() {
  if (engine_.state().run_started) engine_.files().write_answers_without_trap();
}

}  // namespace velkb
