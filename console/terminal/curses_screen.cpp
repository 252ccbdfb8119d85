#include "console/terminal/curses_screen.h"

#include <curses.h>
#include <langinfo.h>

#include <cstring>
#include <cwchar>
#include <string_view>
#include <type_traits>

#include "console/terminal/cp437_glyphs.h"
#include "console/terminal/terminal_device.h"

namespace console::terminal {
namespace {

constexpr std::string_view kEnlargeNotice =
    "Please make this window at least 80 columns wide and 24 lines high.";

// A whole row at once: mostly only the clock's row has changed.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const std::array<Cell, Picture::kCols>& a,
               const std::array<Cell, Picture::kCols>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

CursesScreen::CursesScreen(FILE* stream, bool color_forbidden) : stream_(stream) {
  screen_ = newterm(nullptr, stream, stream);
  if (screen_ == nullptr) throw TerminalUnavailable("the terminal type is not known (TERM)");
  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Input is read elsewhere; never let waiting keys cut an update short.
  typeahead(-1);

  if (!color_forbidden && has_colors() && start_color() == OK) {
    depth_ = ChooseColorDepth(COLORS, false);
    // ncurses puts pair 0 back after every update; as the terminal's own colours that costs
    // only the reset to them, which matters when the update is one digit of a clock.
    use_default_colors();
  }

  const bool utf8 = LocaleIsUtf8();
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    // A glyph the locale cannot show in one cell would shift the rest of the row.
    const bool usable = utf8 && (glyph < 0x80 || ::wcwidth(glyph) == 1);
    glyphs_[byte] =
        usable ? glyph : static_cast<wchar_t>(Cp437ToAscii(static_cast<std::uint8_t>(byte)));
  }
}

CursesScreen::~CursesScreen() {
  End();
}

void CursesScreen::RememberProgramMode() {
  def_prog_mode();
}

void CursesScreen::SetSize(int rows, int cols) {
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
}

bool CursesScreen::Fits() const {
  return LINES >= Picture::kRows && COLS >= Picture::kCols;
}

void CursesScreen::Show(const Picture& picture) {
  bool changed = !shown_valid_;
  for (int r = 0; r < Picture::kRows; ++r) {
    if (shown_valid_ && SameCells(picture.cells[r], shown_.cells[r])) continue;
    for (int c = 0; c < Picture::kCols; ++c) {
      const Cell& cell = picture.cells[r][c];
      if (shown_valid_ && cell == shown_.cells[r][c]) continue;
      PutCell(r, c, cell);
      changed = true;
    }
  }
  if (!shown_valid_ || picture.cursor_row != shown_.cursor_row ||
      picture.cursor_col != shown_.cursor_col || picture.cursor_visible != shown_.cursor_visible) {
    changed = true;
  }
  shown_ = picture;
  shown_valid_ = true;
  if (!changed) return;
  PlaceCursor(picture);
  wrefresh(stdscr);
}

void CursesScreen::Repaint(const Picture& picture) {
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_valid_ = false;
  cursor_shown_.reset();
  Show(picture);
}

void CursesScreen::ShowEnlargeNotice() {
  shown_valid_ = false;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const int width = COLS > 0 ? COLS : 1;
  int row = 0;
  for (std::size_t at = 0; at < kEnlargeNotice.size() && row < LINES; at += width, ++row) {
    const std::string_view piece = kEnlargeNotice.substr(at, width);
    mvwaddnstr(stdscr, row, 0, piece.data(), static_cast<int>(piece.size()));
  }
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

// ncurses only shows the cursor again if this process hid it; after a hand-over it was hidden
// by the program before, so the terminal is told outright.
void ShowCursorOutright(FILE* stream) {
  const char* show = tigetstr("cnorm");
  if (show != nullptr && show != reinterpret_cast<char*>(-1)) putp(show);
  std::fflush(stream);
}

void CursesScreen::Leave() {
  if (!ended_ && !isendwin()) endwin();
  ShowCursorOutright(stream_);
  shown_valid_ = false;
  cursor_shown_.reset();
}

void CursesScreen::End() {
  if (ended_) return;
  if (!isendwin()) endwin();
  ShowCursorOutright(stream_);
  delscreen(screen_);
  ended_ = true;
  std::fflush(stream_);
}

void CursesScreen::Bell() {
  beep();
  Flush();
}

void CursesScreen::Flush() {
  std::fflush(stream_);
}

void CursesScreen::PutCell(int row, int col, const Cell& cell) {
  const Rendition rendition = RenditionOf(cell.color);
  const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t character;
  setcchar(&character, text, rendition.attributes, rendition.pair, nullptr);
  // The bottom right cell of a terminal just 80 x 24 reports an error, yet is written.
  mvwadd_wch(stdscr, row, col, &character);
}

void CursesScreen::PlaceCursor(const Picture& picture) {
  if (cursor_shown_ != picture.cursor_visible) {
    curs_set(picture.cursor_visible ? 1 : 0);
    cursor_shown_ = picture.cursor_visible;
  }
  // A hidden cursor need not be taken back after each update.
  leaveok(stdscr, picture.cursor_visible ? FALSE : TRUE);
  wmove(stdscr, picture.cursor_row - 1, picture.cursor_col - 1);
}

CursesScreen::Rendition CursesScreen::RenditionOf(ColorPair color) {
  std::optional<Rendition>& known = renditions_[(color.fg & 31) * 16 + (color.bg & 15)];
  if (!known) {
    const TerminalStyle style = MapColor(color, depth_);
    Rendition rendition;
    if (style.bold) rendition.attributes |= A_BOLD;
    if (style.reverse) rendition.attributes |= A_REVERSE;
    if (style.blink) rendition.attributes |= A_BLINK;
    if (depth_ != ColorDepth::kNone) rendition.pair = PairFor(style.fg, style.bg);
    known = rendition;
  }
  return *known;
}

short CursesScreen::PairFor(int fg, int bg) {
  const auto found = pairs_.find({fg, bg});
  if (found != pairs_.end()) return found->second;
  short pair = 0;  // the terminal's own colours, when no pair is left
  if (next_pair_ < COLOR_PAIRS &&
      init_pair(next_pair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
    pair = next_pair_++;
  }
  pairs_[{fg, bg}] = pair;
  return pair;
}

}  // namespace console::terminal
