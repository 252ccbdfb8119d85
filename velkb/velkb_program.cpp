#include "velkb/velkb_program.h"

#include "console/colors.h"
#include "velkb/velkb_settings.h"

namespace velkb {

VelkbProgram::VelkbProgram(program::Frame& frame, engine::SittingRecordFolder::Writer write_records)
    : TestProgram(frame, VelkbSettings()),
      menus_(frame, engine().settings(), engine().state(), engine().files(), engine().recorder(),
             loop()) {
  // Every sitting of the diagnostic test is kept in results/ beside the answers file.
  engine().recorder().keep_records(std::move(write_records));
}

void VelkbProgram::Run() {
  auto& c = frame().console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  menus_.show_start_screen();
}

}  // namespace velkb
