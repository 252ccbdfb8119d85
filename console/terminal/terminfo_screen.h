#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "console/terminal/picture.h"
#include "console/terminal/picture_renderer.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminfo_entry.h"

namespace console::terminal {

// The terminal's output: what the terminfo entry says to send, worked out by the picture
// renderer and sent in one write per update. The picture sits at the top left of a larger
// terminal.
class TerminfoScreen {
 public:
  // Throws TerminalUnavailable when terminfo does not know the terminal or it cannot place
  // its cursor. Sends nothing yet.
  TerminfoScreen(FILE* stream, int fd, bool color_forbidden);
  ~TerminfoScreen();
  TerminfoScreen(const TerminfoScreen&) = delete;
  TerminfoScreen& operator=(const TerminfoScreen&) = delete;

  // To the program's screen. Only the first program of a hand-over chain comes in; the later
  // ones are told that they start inside it, and only the last one goes back.
  void Enter();
  void StartInside();

  void SetSize(int rows, int cols);
  // Whether the 80 x 24 picture fits the terminal.
  bool Fits() const;

  // Sends the cells and cursor that differ from what was shown last.
  void Show(const Picture& picture);
  // Sends everything again, as after a resize or a suspend, when the terminal's contents are
  // unknown.
  void Repaint(const Picture& picture);
  void ShowEnlargeNotice();

  // Back to the main screen with the cursor shown; the next Show or Repaint comes back. A
  // terminal without a program screen is cleared instead, the cursor at the top left.
  void Leave();
  // For good; nothing may be called afterwards.
  void End();

  void Bell();
  void Flush();
  // A control string of the back end's own (a query to the terminal), sent at once.
  void SendControl(std::string_view bytes);
  // The keyboard mode the course uses on its program screen: `push` goes out now (unless a
  // program before pushed it already) and whenever the screen is entered again, `pop` just
  // before the screen is left.
  void UseKeyboardMode(std::string_view push, std::string_view pop, bool already_pushed);

 private:
  void Send();

  FILE* stream_;
  int fd_;
  TerminfoEntry entry_;
  TerminalCapabilities caps_;
  PictureRenderer renderer_;
  std::string pending_;
  int rows_ = Picture::kRows;
  int cols_ = Picture::kCols;
  std::string keyboard_push_;
  std::string keyboard_pop_;
  bool entered_ = false;
  bool ended_ = false;
};

}  // namespace console::terminal
