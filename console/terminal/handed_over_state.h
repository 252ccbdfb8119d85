#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace console::terminal {

// What one program of the course passes to the next one it starts on the same terminal, through
// the environment: the student's own terminal settings, which the last program of a chain must
// restore (by then the terminal is in the course's raw mode), and the keys typed ahead.
inline constexpr const char* kStudentSettingsVariable = "COURSE_STUDENT_TERMINAL";
inline constexpr const char* kTypedAheadVariable = "COURSE_TYPED_AHEAD";
// Whether the course asked for the progressive keyboard protocol and uses it (see
// keyboard_protocol.h), so that only the first program asks and only the last one pops it.
inline constexpr const char* kKeyboardProtocolVariable = "COURSE_KEYBOARD_PROTOCOL";
// While the answers to those queries are due: until when (CLOCK_MONOTONIC seconds) the start of
// one is held back from the keys.
inline constexpr const char* kReplyHoldVariable = "COURSE_TERMINAL_REPLY_HOLD";
// The signal mask the course was started with, for the next program to put back once its
// handlers stand (the hand-over's exec holds the signals back until then): the numbers of the
// blocked signals, separated by commas.
inline constexpr const char* kSignalMaskVariable = "COURSE_SIGNAL_MASK";

// The settings as text, tied to the terminal device they belong to.
std::string EncodeTerminalSettings(dev_t terminal, const termios& settings);
// The settings, if the text is well formed and names this terminal.
std::optional<termios> DecodeTerminalSettings(std::string_view text, dev_t terminal);

// Keys as text; a malformed text gives the keys before the fault.
std::string EncodeKeys(const std::vector<KeyCode>& keys);
std::vector<KeyCode> DecodeKeys(std::string_view text);

// A signal mask as text (the numbers blocked, separated by commas), and back; a malformed
// text, or a number that is no signal, gives nullopt.
std::string EncodeSignalMask(const sigset_t& mask);
std::optional<sigset_t> DecodeSignalMask(std::string_view text);

}  // namespace console::terminal
