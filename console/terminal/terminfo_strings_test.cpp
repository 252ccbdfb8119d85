#include "console/terminal/terminfo_strings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_entry.h"

namespace console::terminal {
namespace {

// The entry of a named terminal type, for as long as this lives.
class EntryOf {
 public:
  explicit EntryOf(const char* term) {
    ::setenv("TERM", term, 1);
    entry_ = std::make_unique<TerminfoEntry>(STDOUT_FILENO);
  }

 private:
  std::unique_ptr<TerminfoEntry> entry_;
};

TEST(TerminfoStringsTest, XtermOffersWhatTheRendererUses) {
  const EntryOf entry("xterm-256color");
  const TerminalCapabilities caps = TerminfoCapabilities();
  ASSERT_TRUE(caps.cursor_to && caps.column_to && caps.right_by && caps.foreground &&
              caps.background);
  EXPECT_EQ(caps.cursor_to(1, 66), "\x1b[2;67H");
  EXPECT_EQ(caps.column_to(74), "\x1b[75G");
  EXPECT_EQ(caps.right_by(8), "\x1b[8C");
  EXPECT_EQ(caps.foreground(87), "\x1b[38;5;87m");
  EXPECT_EQ(caps.background(16), "\x1b[48;5;16m");
  EXPECT_EQ(caps.attributes_off, "\x1b(B\x1b[m");
  EXPECT_EQ(caps.clear_to_line_end, "\x1b[K");
  EXPECT_EQ(caps.enter_program_screen.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_TRUE(caps.auto_margins);
  EXPECT_TRUE(caps.eats_newline_glitch);
  EXPECT_TRUE(caps.background_color_erase);
  EXPECT_EQ(caps.colors, 256);
}

// Moves and colours are kept once worked out: each argument, or pair of them, keeps its own,
// asked for in any order and again, also past what is kept.
TEST(TerminfoStringsTest, KeptStringsAnswerForTheirOwnArguments) {
  const EntryOf entry("xterm-256color");
  const TerminalCapabilities caps = TerminfoCapabilities();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (int row = 23; row >= 0; --row) {
      for (int col = 0; col < 80; ++col) {
        ASSERT_EQ(caps.cursor_to(row, col),
                  "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
      }
    }
    for (int n : {1, 80, 0, 255, 7}) {
      EXPECT_EQ(caps.right_by(n), "\x1b[" + std::to_string(n) + "C");
      EXPECT_EQ(caps.foreground(n), n < 8 ? "\x1b[3" + std::to_string(n) + "m"
                                          : "\x1b[38;5;" + std::to_string(n) + "m");
    }
  }
  // A copy of the capabilities gives the same.
  const TerminalCapabilities copy = caps;
  EXPECT_EQ(copy.cursor_to(1, 66), "\x1b[2;67H");
}

TEST(TerminfoStringsTest, WhatATerminalLacksIsLeftOut) {
  {
    // No colours, no moves along the row; its padding is worked out, never sent as text.
    const EntryOf entry("vt100");
    const TerminalCapabilities caps = TerminfoCapabilities();
    EXPECT_EQ(caps.colors, 0);
    EXPECT_FALSE(caps.foreground);
    EXPECT_FALSE(caps.column_to);
    ASSERT_TRUE(caps.cursor_to);
    EXPECT_EQ(caps.cursor_to(0, 0).find("$<"), std::string::npos);
    EXPECT_EQ(caps.blank_screen.find("$<"), std::string::npos);
  }
  {
    // Wraps as soon as the last column is written, with no way to stop it.
    const EntryOf entry("ansi");
    const TerminalCapabilities caps = TerminfoCapabilities();
    EXPECT_TRUE(caps.auto_margins);
    EXPECT_FALSE(caps.eats_newline_glitch);
    EXPECT_TRUE(caps.auto_margins_off.empty());
    EXPECT_EQ(caps.colors, 8);
    // No single insert-character string: the one with a count stands in, given one.
    EXPECT_EQ(caps.insert_blank, "\x1b[1@");
  }
}

TEST(TerminfoStringsTest, LeavingShowsTheCursorAfterTheMainScreenIsBack) {
  const EntryOf entry("xterm-256color");
  const std::string leave = TerminfoLeaveSequence();
  const std::size_t main_screen = leave.find("\x1b[?1049l");
  ASSERT_NE(main_screen, std::string::npos);
  EXPECT_GT(leave.find("\x1b(B\x1b[m", main_screen), main_screen);
  EXPECT_GT(leave.find("\x1b[?25h", main_screen), main_screen);
}

TEST(TerminfoStringsTest, LeavingATerminalWithoutAProgramScreenClearsItLast) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    const EntryOf entry(term);
    const std::string leave = TerminfoLeaveSequence();
    const std::size_t clear = leave.find("\x1b[H\x1b[J");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_GT(clear, leave.find("\x1b[m"));
  }
  const EntryOf entry("xterm-256color");
  EXPECT_EQ(TerminfoLeaveSequence().find("\x1b[2J"), std::string::npos);
}

TEST(TerminfoStringsTest, AnUnknownTerminalIsRefused) {
  ::setenv("TERM", "no-such-terminal-type", 1);
  EXPECT_THROW(TerminfoEntry(STDOUT_FILENO), TerminalUnavailable);
}

}  // namespace
}  // namespace console::terminal
