#include "console/terminal/rendition_change.h"

#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

bool HasColor(const TerminalStyle& style) {
  return style.fg != TerminalStyle::kNoColor || style.bg != TerminalStyle::kNoColor;
}

bool MustReset(const std::optional<TerminalStyle>& now, const TerminalStyle& wanted) {
  if (!now) return true;
  if ((now->bold && !wanted.bold) || (now->reverse && !wanted.reverse) ||
      (now->blink && !wanted.blink)) {
    return true;
  }
  return (now->fg != TerminalStyle::kNoColor && wanted.fg == TerminalStyle::kNoColor) ||
         (now->bg != TerminalStyle::kNoColor && wanted.bg == TerminalStyle::kNoColor);
}

}  // namespace

COURSE_WAKE_UP_PATH std::string RenditionChange(const TerminalCapabilities& caps,
                                                const std::optional<TerminalStyle>& now,
                                                const TerminalStyle& wanted) {
  if (now == wanted) return {};
  std::string change;
  // What the terminal has once the reset is sent: not every terminal's reset takes the colours
  // too, so they count as unknown, and are sent again if wanted.
  TerminalStyle base;
  if (MustReset(now, wanted)) {
    change += caps.attributes_off;
    // Without colours of its own, the picture relies on the terminal's.
    if (!HasColor(wanted) && (!now || HasColor(*now))) change += caps.original_colors;
  } else {
    base = *now;
  }
  if (wanted.bold && !base.bold) change += caps.bold;
  if (wanted.reverse && !base.reverse) change += caps.reverse;
  if (wanted.blink && !base.blink) change += caps.blink;
  if (wanted.fg != base.fg && wanted.fg != TerminalStyle::kNoColor && caps.foreground)
    change += caps.foreground(wanted.fg);
  if (wanted.bg != base.bg && wanted.bg != TerminalStyle::kNoColor && caps.background)
    change += caps.background(wanted.bg);
  return change;
}

}  // namespace console::terminal
