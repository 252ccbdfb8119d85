#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace console::terminal {

// What one terminal offers for drawing, worked out from its terminfo entry (padding included),
// so that whatever draws needs no terminfo of its own. A string is empty, and a function null,
// when the terminal has no such thing. Rows and columns count from 0.
struct TerminalCapabilities {
  using WithOne = std::function<std::string(int)>;
  using WithTwo = std::function<std::string(int, int)>;
  using LengthWithOne = std::function<std::size_t(int)>;
  using LengthWithTwo = std::function<std::size_t(int, int)>;

  std::string enter_program_screen;  // smcup
  std::string leave_program_screen;  // rmcup
  std::string blank_screen;          // clear: all blank, cursor at the top left
  std::string clear_to_line_end;     // el
  std::string attributes_off;        // sgr0
  std::string original_colors;       // op
  std::string bold;
  std::string blink;
  std::string reverse;           // rev
  std::string hide_cursor;       // civis
  std::string show_cursor;       // cnorm
  std::string auto_margins_off;  // rmam
  std::string auto_margins_on;   // smam
  std::string back_one;          // cub1
  std::string insert_blank;      // ich1, or ich of one: a blank in at the cursor, the rest moved on
  std::string enter_insert;      // smir
  std::string exit_insert;       // rmir
  std::string alert;             // bel

  WithTwo cursor_to;  // cup (row, column)
  WithOne column_to;  // hpa
  WithOne row_to;     // vpa
  WithOne right_by;   // cuf
  WithOne left_by;    // cub
  WithOne up_by;      // cuu
  WithOne down_by;    // cud
  // The lengths of what the moves above give, where they are known without making the strings
  // (the shortest of a few moves is chosen by length alone); null where only the string tells.
  LengthWithTwo cursor_to_length;
  LengthWithOne column_to_length;
  LengthWithOne row_to_length;
  LengthWithOne right_by_length;
  LengthWithOne left_by_length;
  LengthWithOne up_by_length;
  LengthWithOne down_by_length;
  WithOne foreground;  // setaf
  WithOne background;  // setab

  // Writing the last column moves the cursor to the next row (am), unless the terminal waits
  // for the next character before it does (xenl).
  bool auto_margins = false;
  bool eats_newline_glitch = false;
  // Erasing fills with the current background colour, not the terminal's own (bce).
  bool background_color_erase = false;
  // The terminal's colour count (0 without colours).
  int colors = 0;
};

}  // namespace console::terminal
