#include "program/settings.h"
#include "program/terminal_main.h"
#include "zorin/main_menu.h"

int main() {
  return program::RunOnTerminal(program::FrameSettings::Menu(), zorin::MakeMainMenu);
}
