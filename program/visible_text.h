#pragma once

#include <string>
#include <string_view>

namespace program {

// Text from a file or a file name made safe to write to a terminal or a report: every byte that
// is a control character (C0, DEL, or a C1 control in UTF-8), a mark of the direction of text
// (such as U+202E, right-to-left override), or is not part of a valid UTF-8 sequence becomes a
// visible "?". Such bytes could otherwise clear the screen, set the window
// title or write the clipboard of the terminal showing the message.
std::string VisibleText(std::string_view text);

// The same, but each such byte becomes \xNN, which tells the reader what the byte was: for
// messages that quote a file's text or a folder's name.
std::string WithVisibleControls(std::string_view text);

// Characters of a text made by VisibleText (its UTF-8 sequences counted once).
int VisibleWidth(std::string_view visible);

}  // namespace program
