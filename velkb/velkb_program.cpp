#include "velkb/velkb_program.h"

#include "console/colors.h"
#include "velkb/velkb_settings.h"

namespace velkb {
namespace {

engine::TestSettings SettingsIn(const engine::TestTime& time) {
  engine::TestSettings settings = VelkbSettings();
  settings.granted_time = time;
  return settings;
}

}  // namespace

VelkbProgram::VelkbProgram(program::Frame& frame, engine::SittingRecordFolder::Writer write_records,
                           const TimeOfThisStudent& time)
    : TestProgram(frame, SettingsIn(time.time)),
      menus_(frame.console(), frame.idioms(), engine().settings(), engine().state(),
             engine().files(), engine().recorder(), loop()) {
  // Every sitting of the diagnostic test is kept in results/ beside the answers file, with
  // what the accommodations file left out.
  engine().recorder().KeepRecords(std::move(write_records));
  engine().state().time_note = time.note;
}

void VelkbProgram::Run() {
  auto& c = frame().console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  menus_.ShowStartScreen();
}

}  // namespace velkb
