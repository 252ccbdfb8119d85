/*
 * Maps a capability's short name to its fixed index in a compiled entry's array of flags, numbers
 * or strings. Each kind is numbered apart, so 1 is am among the flags and bel among the strings,
 * and a name has to go to the lookup of its own kind. All three lookups share one linear scan.
 */
#include "console/terminal/terminfo_capability_names.h"

#include <utility>

namespace console::terminal {
namespace {

using Place = std::pair<std::string_view, int>;

constexpr Place kFlags[] = {
    {"am", 1}, {"xenl", 4}, {"gn", 6}, {"hc", 7}, {"xon", 20}, {"npc", 25}, {"bce", 28},
};

constexpr Place kNumbers[] = {{"pb", 5}, {"colors", 13}};

// The scan needs no order, and the indexes follow no count: kf10 (67) stands between kf1 (66) and
// kf2 (68).
constexpr Place kStrings[] = {
    {"bel", 1},     {"clear", 5},  {"el", 6},     {"hpa", 8},    {"cup", 10},   {"civis", 13},
    {"cub1", 14},   {"cnorm", 16}, {"blink", 26}, {"bold", 27},  {"smcup", 28}, {"smir", 31},
    {"rev", 34},    {"sgr0", 39},  {"rmcup", 40}, {"rmir", 42},  {"ich1", 52},  {"kdch1", 59},
    {"kcud1", 61},  {"kf1", 66},   {"kf10", 67},  {"kf2", 68},   {"kf3", 69},   {"kf4", 70},
    {"kf5", 71},    {"kf6", 72},   {"kf7", 73},   {"kf8", 74},   {"kf9", 75},   {"khome", 76},
    {"kich1", 77},  {"kcub1", 79}, {"knp", 81},   {"kpp", 82},   {"kcuf1", 83}, {"kcuu1", 87},
    {"pad", 104},   {"cud", 107},  {"ich", 108},  {"cub", 111},  {"cuf", 112},  {"cuu", 114},
    {"vpa", 127},   {"smam", 151}, {"rmam", 152}, {"kend", 164}, {"kent", 165}, {"kf11", 216},
    {"kf12", 217},  {"u9", 296},   {"op", 297},   {"setf", 302}, {"setb", 303}, {"setaf", 359},
    {"setab", 360},
};

template <std::size_t N>
int IndexIn(const Place (&places)[N], std::string_view name) {
  for (const auto& [known, index] : places) {
    if (known == name) return index;
  }
  // TerminfoFlag and its siblings pass this -1 on to the entry unchecked.
  return -1;
}

}  // namespace

int FlagIndex(std::string_view name) {
  return IndexIn(kFlags, name);
}

int NumberIndex(std::string_view name) {
  return IndexIn(kNumbers, name);
}

int StringIndex(std::string_view name) {
  return IndexIn(kStrings, name);
}

}  // namespace console::terminal
