#include "console/terminal/terminfo_screen.h"

#include <langinfo.h>
#include <poll.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "console/terminal/color_mapping.h"
#include "console/terminal/cp437_glyphs.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_strings.h"
#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

constexpr std::string_view kEnlargeNotice =
    "Please make this window at least 80 columns wide and 24 lines high.";

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

bool FitsOneCell(char32_t glyph) {
  return ::wcwidth(static_cast<wchar_t>(glyph)) == 1;
}

}  // namespace

TerminfoScreen::TerminfoScreen(FILE* stream, int fd, bool color_forbidden)
    : stream_(stream),
      fd_(fd),
      entry_(fd),
      caps_(TerminfoCapabilities()),
      renderer_(caps_, MakeGlyphTable(LocaleIsUtf8(), FitsOneCell),
                ChooseColorDepth(caps_.colors, color_forbidden)) {
  if (!caps_.cursor_to) throw TerminalTypeUnusable("cannot place its cursor");
}

TerminfoScreen::~TerminfoScreen() {
  End();
}

void TerminfoScreen::Enter() {
  if (entered_) return;
  entered_ = true;
  pending_ += caps_.enter_program_screen;
  pending_ += keyboard_push_;
  renderer_.Forget();
  Send();
}

void TerminfoScreen::StartInside() {
  entered_ = true;
}

void TerminfoScreen::SetSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  renderer_.SetTerminalSize(rows, cols);
}

bool TerminfoScreen::Fits() const {
  return rows_ >= Picture::kRows && cols_ >= Picture::kCols;
}

COURSE_WAKE_UP_PATH void TerminfoScreen::Show(const Picture& picture) {
  Enter();
  renderer_.Draw(picture, pending_);
  Send();
}

void TerminfoScreen::Repaint(const Picture& picture) {
  renderer_.Forget();
  Show(picture);
}

void TerminfoScreen::ShowEnlargeNotice() {
  Enter();
  renderer_.DrawNotice(kEnlargeNotice, pending_);
  Send();
}

void TerminfoScreen::Leave() {
  if (ended_) return;
  const bool program_screen = !caps_.leave_program_screen.empty();
  if (program_screen) {
    renderer_.Release(pending_);
  } else {
    renderer_.Forget();
  }
  if (entered_) {
    pending_ += keyboard_pop_;
    pending_ += caps_.leave_program_screen;
  }
  // After the main screen is back: a terminal may bring back with it the rendition and cursor
  // that were current when a program of the chain, not the first, came in.
  pending_ += caps_.attributes_off;
  pending_ += caps_.original_colors;
  // Where the course drew on the student's own screen, its last screen goes, so that the shell
  // does not carry on in the middle of it.
  if (entered_ && !program_screen) {
    pending_ += caps_.blank_screen.empty() ? caps_.cursor_to(0, 0) : caps_.blank_screen;
  }
  entered_ = false;
  pending_ += caps_.show_cursor;
  Send();
}

void TerminfoScreen::End() {
  if (ended_) return;
  Leave();
  ended_ = true;
}

void TerminfoScreen::Bell() {
  pending_ += caps_.alert;
  Send();
}

void TerminfoScreen::SendControl(std::string_view bytes) {
  pending_ += bytes;
  Send();
}

void TerminfoScreen::UseKeyboardMode(std::string_view push, std::string_view pop,
                                     bool already_pushed) {
  keyboard_push_ = push;
  keyboard_pop_ = pop;
  if (entered_ && !already_pushed) SendControl(push);
}

void TerminfoScreen::Flush() {
  Send();
}

COURSE_WAKE_UP_PATH void TerminfoScreen::Send() {
  // Straight to the terminal in one write, without the stream's copy (which costs a waiting
  // program more than the write); whatever the stream still holds goes first.
  if (__fpending(stream_) > 0) std::fflush(stream_);
  std::size_t sent = 0;
  while (sent < pending_.size()) {
    const ssize_t written = ::write(fd_, pending_.data() + sent, pending_.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd_, POLLOUT, 0};
      ::poll(&writable, 1, -1);
    } else {
      break;  // the terminal is gone: what is left is of no use to anyone
    }
  }
  pending_.clear();
}

}  // namespace console::terminal
