#pragma once

#include <optional>
#include <string_view>

// The progressive keyboard protocol of terminals that can report every key unambiguously. The
// first program of a course asks whether the terminal has it; where it answers, the course asks
// for disambiguated keys for as long as it is on its program screen, and a lone Esc then comes
// as a report of its own instead of a byte that only time tells from the start of a sequence.
namespace console::terminal::keyboard_protocol {

// The flags in force, then the primary device attributes, which every terminal answers: the
// second answer without the first means the terminal has no such protocol. Nothing waits for
// either answer, but while they are due the start of one is held back from the keys (see
// KeyDecoder::AwaitReply) for at most kReplyHoldSeconds after the query went out: long enough
// for a slow link, short enough that a terminal that never answers costs a lone Esc on the
// first screen at most that long, and nothing after it.
inline constexpr std::string_view kQuery = "\x1b[?u\x1b[c";
inline constexpr double kReplyHoldSeconds = 1.0;
// Flag 1, disambiguated keys: Esc, and keys with Alt or Ctrl, come as CSI ... u reports.
inline constexpr std::string_view kPush = "\x1b[>1u";
inline constexpr std::string_view kPop = "\x1b[<u";

enum class State {
  kAbsent,  // not asked, or the terminal answered without it
  kAsked,   // no answer yet
  kPushed,  // in use: popped when the course leaves its screen
};

// For the hand-over to the next program.
std::string_view Name(State state);
std::optional<State> Parse(std::string_view name);

}  // namespace console::terminal::keyboard_protocol
