#include "console/terminal/terminfo_strings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// Padding bytes in what a screen is made of (clear, moves, erasing to the end of the row,
// renditions) and in leaving, on a line of 38400 baud as a pseudo-terminal has.
TEST(TerminfoStringsTest, PaddingGoesOnlyToTerminalsThatNeedIt) {
  struct Case {
    const char* term;
    std::size_t padding;
  };
  const Case cases[] = {
      {"xterm-256color", 0}, {"vt100", 0},  // asks for delays, but has flow control of its own
      {"vt52", 0},                          // asks for none
      {"adm3a", 8},   // a mandatory millisecond after each clear (4 bytes), in drawing and leaving
      {"wy60", 426},  // no flow control: 100 ms after a clear (it leaves by its program screen)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const EntryOf entry(c.term);
    const TerminalCapabilities caps = TerminfoCapabilities(38400);
    ASSERT_TRUE(caps.cursor_to);
    const std::string drawn = caps.blank_screen + caps.cursor_to(0, 0) + caps.cursor_to(23, 79) +
                              caps.clear_to_line_end + caps.attributes_off + caps.reverse +
                              caps.bold + caps.alert + TerminfoLeaveSequence(38400);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\0'), static_cast<long>(c.padding))
        << ::testing::PrintToString(drawn);
    EXPECT_EQ(drawn.find("$<"), std::string::npos);
  }
}

TEST(TerminfoStringsTest, PaddingFollowsFlowControlLineSpeedAndPadCharacter) {
  struct Case {
    const char* what;
    const char* value;
    PaddingRule rule;
    std::string padded;
  };
  const PaddingRule plain{.baud = 9600};
  const std::string five_ms(5, '\0');  // 9600 bits a second: 5.3 characters in 5 ms
  const Case cases[] = {
      {"a delay", "\x1b[H$<5>x", plain, "\x1b[H" + five_ms + "x"},
      {"tenths of a millisecond are kept", "$<5.9>", plain, five_ms},
      {"per line affected: one", "$<5*>", plain, five_ms},
      {"flow control", "\x1b[H$<5>", {.flow_control = true, .baud = 9600}, "\x1b[H"},
      {"mandatory despite flow control", "$<5/>", {.flow_control = true, .baud = 9600}, five_ms},
      {"mandatory and per line", "$<5*/>", {.flow_control = true, .baud = 9600}, five_ms},
      {"a line slower than needs padding", "$<5>", {.lowest_padded_baud = 19200, .baud = 9600}, ""},
      {"a line as fast as needs padding",
       "$<5>",
       {.lowest_padded_baud = 9600, .baud = 9600},
       five_ms},
      {"the terminal's pad character",
       "$<5>",
       {.pad_character = '\x7f', .baud = 9600},
       std::string(5, '\x7f')},
      {"no pad character: no time in a string",
       "a$<5/>b",
       {.no_pad_character = true, .baud = 9600},
       "ab"},
      {"an unknown line speed", "$<5/>", {}, ""},
      {"not a delay", "$<x>$<5", plain, "$<x>$<5"},
      {"a dollar alone", "$5 $", plain, "$5 $"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithPadding(c.value, c.rule), c.padded) << c.what;
  }
  EXPECT_EQ(WithPadding(nullptr, plain), "");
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
