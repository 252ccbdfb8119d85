// The renderer's output, fed to a terminal emulator (libvterm) picture after picture, leaves it
// showing each picture: whatever was skipped as unchanged really was on the screen already.
#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "console/colors.h"
#include "console/terminal/picture_renderer.h"
#include "console/terminal/testing/xterm_like_capabilities.h"

namespace console::terminal {
namespace {

class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Emulator::OnSetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell CellAt(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  static int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

int ColorOf(const VTermColor& color) {
  if ((color.type & VTERM_COLOR_DEFAULT_MASK) != 0) return TerminalStyle::kNoColor;
  return VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : -2;
}

// How the emulator's cell differs from the picture's, or empty when it shows it.
// Each pair's style at one depth, worked out once: the 256-colour search is slow.
using StyleTable = std::array<TerminalStyle, 32 * 16>;
StyleTable StylesAt(ColorDepth depth) {
  StyleTable styles;
  for (int fg = 0; fg < 32; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      styles[fg * 16 + bg] =
          MapColor({static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)}, depth);
    }
  }
  return styles;
}

std::string Difference(const VTermScreenCell& shown, const Cell& wanted, const GlyphTable& glyphs,
                       const StyleTable& styles) {
  const TerminalStyle& style = styles[(wanted.color.fg & 31) * 16 + (wanted.color.bg & 15)];
  const char32_t ch = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
  const int fg = ColorOf(shown.fg);
  const int bg = ColorOf(shown.bg);
  const bool reverse = shown.attrs.reverse != 0;
  const bool bold = shown.attrs.bold != 0;
  const bool blink = shown.attrs.blink != 0;
  const bool blank = glyphs[wanted.ch] == " ";
  // Of a blank only the background shows, or the foreground when reversed.
  const bool same =
      blank ? ch == U' ' && reverse == style.reverse && (reverse ? fg == style.fg : bg == style.bg)
            : ch == Cp437ToUnicode(wanted.ch) && fg == style.fg && bg == style.bg &&
                  reverse == style.reverse && bold == style.bold && blink == style.blink;
  if (same) return {};
  std::ostringstream out;
  out << "byte " << int{wanted.ch} << " in " << int{wanted.color.fg} << "/" << int{wanted.color.bg}
      << " shown as " << static_cast<std::uint32_t>(ch) << " fg " << fg << " bg " << bg << " bold "
      << bold << " blink " << blink << " reverse " << reverse;
  return out.str();
}

// The kinds of change the programs make: a clock digit, a word in another colour, a cleared
// stretch, a new page, the cursor.
class PictureChanges {
 public:
  explicit PictureChanges(unsigned seed) : random_(seed) {}

  void Change(Picture& picture) {
    switch (Pick(6)) {
      case 0: {
        const int row = Pick(Picture::kRows);
        const int col = Pick(Picture::kCols);
        picture.cells[row][col] = Cell{static_cast<std::uint8_t>(Pick(256)), RandomColor()};
        break;
      }
      case 1:
      case 2: {
        const int row = Pick(Picture::kRows);
        const ColorPair color = RandomColor();
        for (int col = Pick(Picture::kCols), n = 1 + Pick(20); col < Picture::kCols && n > 0;
             ++col, --n) {
          picture.cells[row][col] =
              Cell{static_cast<std::uint8_t>(Pick(4) == 0 ? ' ' : 'A' + Pick(26)), color};
        }
        break;
      }
      case 3: {
        const int row = Pick(Picture::kRows);
        const ColorPair color = RandomColor();
        for (int col = Pick(Picture::kCols); col < Picture::kCols; ++col)
          picture.cells[row][col] = Cell{' ', color};
        break;
      }
      case 4:
        picture = RandomPage();
        break;
      default:
        picture.cursor_row = 1 + Pick(Picture::kRows);
        picture.cursor_col = 1 + Pick(Picture::kCols);
        picture.cursor_visible = Pick(2) == 0;
        break;
    }
  }

  Picture RandomPage() {
    Picture picture;
    const ColorPair ground = RandomColor();
    for (auto& row : picture.cells) row.fill(Cell{' ', ground});
    for (int i = 0; i < 40; ++i) {
      const int row = Pick(Picture::kRows);
      const ColorPair color = RandomColor();
      for (int col = Pick(Picture::kCols), n = Pick(30); col < Picture::kCols && n > 0; ++col, --n)
        picture.cells[row][col] = Cell{static_cast<std::uint8_t>(Pick(256)), color};
    }
    picture.cursor_visible = Pick(2) == 0;
    return picture;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // Mostly the four roles, now and then any pair.
  ColorPair RandomColor() {
    static constexpr ColorPair kRoles[] = {kNormal, kAccent, kHighlight, kBlinkingAccent};
    if (Pick(5) > 0) return kRoles[Pick(4)];
    return ColorPair{static_cast<std::uint8_t>(Pick(32)), static_cast<std::uint8_t>(Pick(16))};
  }

  std::mt19937 random_;
};

struct Variant {
  const char* name;
  int rows = 24;
  int cols = 80;
  ColorDepth depth = ColorDepth::k256;
  void (*adjust)(TerminalCapabilities&) = nullptr;
  bool last_cell_unwritable = false;
};

TEST(PictureRendererVtermTest, TheEmulatorShowsEveryPictureInTurn) {
  const Variant variants[] = {
      {"xterm, 80 x 24"},
      {"xterm, larger", 30, 100},
      {"16 colours", 24, 80, ColorDepth::k16},
      {"8 colours", 24, 80, ColorDepth::k8},
      {"no colour", 24, 80, ColorDepth::kNone},
      {"erasing in the terminal's colours", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) { c.background_color_erase = false; }},
      {"no colour, erasing in the terminal's colours", 24, 80, ColorDepth::kNone,
       [](TerminalCapabilities& c) { c.background_color_erase = false; }},
      {"absolute moves only", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) {
         c.column_to = c.row_to = c.right_by = c.left_by = c.up_by = c.down_by = nullptr;
         c.back_one.clear();
       }},
      {"no clearing", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) {
         c.blank_screen.clear();
         c.clear_to_line_end.clear();
       }},
      {"wraps at once, margins switchable", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) { c.eats_newline_glitch = false; }},
      {"wraps at once, margins fixed, a blank inserted", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) {
         c.eats_newline_glitch = false;
         c.auto_margins_off.clear();
         c.auto_margins_on.clear();
       }},
      {"wraps at once, margins fixed, insert mode", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) {
         c.eats_newline_glitch = false;
         c.auto_margins_off.clear();
         c.auto_margins_on.clear();
         c.insert_blank.clear();
       }},
      {"wraps at once, margins fixed, nothing to insert with", 24, 80, ColorDepth::k256,
       [](TerminalCapabilities& c) {
         c.eats_newline_glitch = false;
         c.auto_margins_off.clear();
         c.auto_margins_on.clear();
         c.insert_blank.clear();
         c.enter_insert.clear();
         c.exit_insert.clear();
       },
       true},
  };
  const GlyphTable glyphs = MakeGlyphTable(true, [](char32_t) { return true; });
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    TerminalCapabilities caps = XtermLikeCapabilities();
    if (v.adjust) v.adjust(caps);
    PictureRenderer renderer(caps, glyphs, v.depth);
    renderer.SetTerminalSize(v.rows, v.cols);
    Emulator emulator(v.rows, v.cols);
    const StyleTable styles = StylesAt(v.depth);
    PictureChanges changes(7);
    Picture picture = changes.RandomPage();
    for (int step = 0; step < 250; ++step) {
      if (step % 61 == 60) renderer.Forget();  // as after a resize
      std::string out;
      renderer.Draw(picture, out);
      emulator.Feed(out);
      int differences = 0;
      for (int row = 0; row < Picture::kRows; ++row) {
        for (int col = 0; col < Picture::kCols; ++col) {
          if (v.last_cell_unwritable && row == v.rows - 1 && col == v.cols - 1) continue;
          const std::string difference =
              Difference(emulator.CellAt(row, col), picture.cells[row][col], glyphs, styles);
          if (!difference.empty() && ++differences <= 3) {
            ADD_FAILURE() << "step " << step << ", row " << row + 1 << " column " << col + 1 << ": "
                          << difference;
          }
        }
      }
      ASSERT_EQ(differences, 0) << "step " << step;
      // The emulator scrolled if anything showed on its row beyond the picture's last.
      if (v.rows > Picture::kRows) {
        EXPECT_EQ(emulator.CellAt(Picture::kRows, 0).chars[0], 0u) << "step " << step;
      }
      ASSERT_EQ(emulator.cursor_visible(), picture.cursor_visible) << "step " << step;
      if (picture.cursor_visible) {
        ASSERT_EQ(emulator.Cursor().row, picture.cursor_row - 1) << "step " << step;
        ASSERT_EQ(emulator.Cursor().col, picture.cursor_col - 1) << "step " << step;
      }
      changes.Change(picture);
    }
  }
}

}  // namespace
}  // namespace console::terminal
