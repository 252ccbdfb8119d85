#include "console/terminal/keyboard_protocol.h"

namespace console::terminal::keyboard_protocol {

std::string_view Name(State state) {
  switch (state) {
    case State::kAsked:
      return "asked";
    case State::kPushed:
      return "pushed";
    case State::kAbsent:
      break;
  }
  return "absent";
}

std::optional<State> Parse(std::string_view name) {
  for (const State state : {State::kAbsent, State::kAsked, State::kPushed}) {
    if (name == Name(state)) return state;
  }
  return std::nullopt;
}

}  // namespace console::terminal::keyboard_protocol
