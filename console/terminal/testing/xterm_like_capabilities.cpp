/*
 * Builds a terminal's capabilities from literal escape sequences, so a test depends neither on
 * TERM nor on an installed terminfo entry. Fixed sequences are stored as strings, and those that
 * take numbers as functions that put the sequence together at each call.
 */
#include "console/terminal/testing/xterm_like_capabilities.h"

namespace console::terminal {

TerminalCapabilities XtermLikeCapabilities() {
  const auto csi = [](std::string body) { return "\x1b[" + body; };
  const auto n = [](int value) { return std::to_string(value); };
  TerminalCapabilities caps;
  caps.enter_program_screen = csi("?1049h");
  caps.leave_program_screen = csi("?1049l");
  caps.blank_screen = csi("H") + csi("2J");
  caps.clear_to_line_end = csi("K");
  caps.attributes_off = "\x1b(B" + csi("m");
  caps.original_colors = csi("39;49m");
  caps.bold = csi("1m");
  caps.blink = csi("5m");
  caps.reverse = csi("7m");
  caps.hide_cursor = csi("?25l");
  caps.show_cursor = csi("?12l") + csi("?25h");
  caps.auto_margins_off = csi("?7l");
  caps.auto_margins_on = csi("?7h");
  caps.back_one = "\b";
  caps.insert_blank = csi("@");
  caps.enter_insert = csi("4h");
  caps.exit_insert = csi("4l");
  caps.alert = "\a";
  // Rows and columns count from 0 here but from 1 in the sequence: cursor_to(1, 66) gives row 2,
  // column 67. The captures are copies, since these functions outlive the local helpers.
  caps.cursor_to = [=](int row, int col) { return csi(n(row + 1) + ";" + n(col + 1) + "H"); };
  caps.column_to = [=](int col) { return csi(n(col + 1) + "G"); };
  caps.row_to = [=](int row) { return csi(n(row + 1) + "d"); };
  // Distances go out unchanged, unlike positions: right_by(8) sends 8.
  caps.right_by = [=](int k) { return csi(n(k) + "C"); };
  caps.left_by = [=](int k) { return csi(n(k) + "D"); };
  caps.up_by = [=](int k) { return csi(n(k) + "A"); };
  caps.down_by = [=](int k) { return csi(n(k) + "B"); };
  caps.foreground = [=](int color) { return csi("38;5;" + n(color) + "m"); };
  caps.background = [=](int color) { return csi("48;5;" + n(color) + "m"); };
  caps.auto_margins = true;
  caps.eats_newline_glitch = true;
  caps.background_color_erase = true;
  caps.colors = 256;
  return caps;
}

}  // namespace console::terminal
