/*
 * Checks the exact bytes a PictureRenderer appends for one picture after another. A renderer
 * remembers what it has sent, so in most tests the first Draw sets the terminal's contents, cursor
 * and rendition, and the next one shows what a small change costs. The helpers build pictures in
 * the normal colours and change cells in them, and Draw returns the bytes of that one call.
 * Expected strings are passed through Visible or spelled as it spells them, with ESC and BS for
 * the escape and backspace bytes. The order of the draws matters: each expected move starts where
 * the draw before left the cursor.
 */
#include "console/terminal/picture_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/colors.h"
#include "console/terminal/testing/xterm_like_capabilities.h"
#include "tests/text/byte_text.h"

namespace console::terminal {
namespace {

// The colours of the roles at 256 colours: brown 130, light cyan 87, black 16.
constexpr const char* kNormalColors = "\x1b[38;5;130m\x1b[48;5;16m";
constexpr const char* kHighlightColors = "\x1b[38;5;16m\x1b[48;5;87m";
// Expected wherever the rendition is not yet known or an attribute has to go. It drops the colours
// too, so the tests expect colours after it each time.
constexpr const char* kReset = "\x1b(B\x1b[m";
constexpr const char* kClear = "\x1b[H\x1b[2J";
constexpr const char* kHide = "\x1b[?25l";
constexpr const char* kShow = "\x1b[?12l\x1b[?25h";

using byte_text::Count;
using byte_text::Visible;

// A blank screen in the normal colours, cursor hidden.
Picture BlankPicture() {
  // A new picture has all its changed_rows set, so Draw compares each row with what the terminal
  // shows, even rows it has settled.
  Picture picture;
  for (auto& row : picture.cells) row.fill(Cell{' ', kNormal});
  picture.cursor_visible = false;
  return picture;
}

// Rows and columns from 1, as the programs count them.
void Write(Picture& picture, int row, int col, std::string_view text, ColorPair color) {
  // The text has to fit in the row: nothing wraps or clips, and a column past 80 would index
  // outside the array.
  for (const char c : text) {
    // The cast keeps bytes from 128 up in range where char is signed.
    picture.cells[row - 1][col - 1] = Cell{static_cast<std::uint8_t>(c), color};
    ++col;
  }
}

// The question wait: minutes left and the clock on row 2, the cursor after "MINUTES LEFT".
Picture QuestionWait(std::string_view clock, bool cursor_visible) {
  Picture picture = BlankPicture();
  // The label fills columns 54 to 65, the cursor stands at 67, and an eight-character clock fills
  // 68 to 75. The moves expected for a clock digit are counted from these columns.
  Write(picture, 2, 54, "MINUTES LEFT", kAccent);
  Write(picture, 2, 68, clock, kAccent);
  picture.cursor_row = 2;
  picture.cursor_col = 67;
  picture.cursor_visible = cursor_visible;
  return picture;
}

// The renderer starts out knowing nothing of its terminal, so its first Draw clears the screen.
// Its size is 24 by 80 until SetTerminalSize, which makes the picture's last cell the terminal's
// too. The capabilities are taken by value, so the default temporary need not outlive the call.
PictureRenderer MakeRenderer(const TerminalCapabilities& caps = XtermLikeCapabilities(),
                             ColorDepth depth = ColorDepth::k256) {
  return PictureRenderer(caps, MakeGlyphTable(true, [](char32_t) { return true; }), depth);
}

std::string Draw(PictureRenderer& renderer, const Picture& picture) {
  std::string out;
  renderer.Draw(picture, out);
  return out;
}

TEST(PictureRendererTest, NothingIsSentWhenNothingChanged) {
  for (const bool cursor_visible : {false, true}) {
    PictureRenderer renderer = MakeRenderer();
    // With the cursor visible, the first Draw leaves it at column 67, so the second needs no move
    // either.
    const Picture picture = QuestionWait("10:00:00", cursor_visible);
    EXPECT_FALSE(Draw(renderer, picture).empty());
    EXPECT_EQ(Visible(Draw(renderer, picture)), "") << "cursor visible " << cursor_visible;
  }
}

TEST(PictureRendererTest, AClockDigitCostsOneMoveAndOneCharacter) {
  // Shown, the cursor is taken to the digit and back again.
  PictureRenderer shown = MakeRenderer();
  Draw(shown, QuestionWait("10:00:00", true));
  // From column 67 to the last digit at 75 is 8 to the right; writing it leaves the cursor at 76,
  // so the way back is 9. Writing the eight cells in between again would cost more than the four
  // bytes of the move.
  EXPECT_EQ(Visible(Draw(shown, QuestionWait("10:00:01", true))), "ESC[8C1ESC[9D");
  EXPECT_EQ(Visible(Draw(shown, QuestionWait("10:00:02", true))), "ESC[8C2ESC[9D");

  // Hidden, it stays after the digit.
  PictureRenderer hidden = MakeRenderer();
  Draw(hidden, QuestionWait("10:00:00", false));
  EXPECT_EQ(Visible(Draw(hidden, QuestionWait("10:00:01", false))), "BS1");
  EXPECT_EQ(Visible(Draw(hidden, QuestionWait("10:00:09", false))), "BS9");
  // Going from 09 to 10 changes both digits: two backspaces lead from column 76 to 74, and the
  // second digit follows the first without a move.
  EXPECT_EQ(Visible(Draw(hidden, QuestionWait("10:00:10", false))), "BSBS10");
}

// Kept as the terminal back end keeps it: only the rows written since the last present are
// copied and looked at, and rows copied while nothing was drawn (a terminal too small) are
// still drawn at the next draw.
TEST(PictureRendererTest, OnlyRowsWrittenSinceTheLastPictureAreLookedAtAndNoneIsMissed) {
  PictureRenderer renderer = MakeRenderer();
  Screen screen;
  screen.SetColor(kNormal);
  screen.Clear();
  screen.Locate(2, 68, false);
  screen.WriteText("10:00:00");
  Picture picture;
  picture.CopyFrom(screen);
  Draw(renderer, picture);
  // Draw takes the picture as const and cannot clear the marks, so whoever keeps the picture does
  // it after drawing.
  picture.changed_rows.reset();

  const auto write = [&](int row, std::string_view text) {
    // Read before the write, so that the row written counts as later than `since` and CopyFrom
    // takes it.
    const std::uint64_t since = screen.revision();
    screen.Locate(row, 1);
    screen.WriteText(text);
    picture.CopyFrom(screen, since);
  };
  write(2, "A");
  EXPECT_EQ(picture.changed_rows.count(), 1u);
  // CopyFrom adds to the marks and clears none, so row 2 stays marked while row 7 is copied.
  write(7, "B");  // not drawn in between
  const std::string out = Draw(renderer, picture);
  EXPECT_NE(out.find('A'), std::string::npos);
  EXPECT_NE(out.find('B'), std::string::npos);
  picture.changed_rows.reset();
  EXPECT_EQ(Draw(renderer, picture), "");
  picture.cells[9][0] = Cell{'C', kNormal};
  // A cell changed by hand needs its row marked, or Draw would pass over the settled row. Index 9
  // is row 10 in the escape sequence.
  picture.changed_rows.set(9);
  EXPECT_EQ(Visible(Draw(renderer, picture)), "ESC[10;1HC");
}

TEST(PictureRendererTest, TheRenditionChangesOncePerRunAndStaysAfterwards) {
  PictureRenderer renderer = MakeRenderer();
  Picture picture = BlankPicture();
  Write(picture, 5, 10, "hello", kNormal);
  Draw(renderer, picture);

  Write(picture, 5, 10, "HELLO", kHighlight);
  // The first draw ends after "hello", at column 15, hence 5 to the left. The colours are sent
  // once, before the H, and the other four letters find them set.
  EXPECT_EQ(Visible(Draw(renderer, picture)),
            Visible(std::string("\x1b[5D") + kHighlightColors + "HELLO"));
  // No reset at the end of an update: more in the same colours needs none again.
  Write(picture, 7, 10, "BAR", kHighlight);
  EXPECT_EQ(Visible(Draw(renderer, picture)), "ESC[7;10HBAR");
}

TEST(PictureRendererTest, TurningAnAttributeOffResetsOnceForTheRun) {
  PictureRenderer renderer = MakeRenderer();
  Picture picture = BlankPicture();
  Write(picture, 9, 1, "blinking", kBlinkingAccent);
  const std::string first = Draw(renderer, picture);
  EXPECT_EQ(Count(first, "\x1b[5m"), 1) << Visible(first);

  // Two blanks pad the text to the eight cells of "blinking". They are written rather than erased,
  // because erasing has to save bytes: two changed cells are fewer than the three bytes of ESC[K.
  Write(picture, 9, 1, "steady  ", kNormal);
  EXPECT_EQ(Visible(Draw(renderer, picture)),
            Visible(std::string("\x1b[1G") + kReset + kNormalColors + "steady  "));
}

TEST(PictureRendererTest, TheCursorIsHiddenAndShownAsThePictureSays) {
  PictureRenderer renderer = MakeRenderer();
  Picture picture = QuestionWait("10:00:00", false);
  const std::string first = Draw(renderer, picture);
  EXPECT_EQ(Count(first, kHide), 1) << Visible(first);
  EXPECT_EQ(Count(first, kShow), 0) << Visible(first);

  picture.cursor_visible = true;
  // The cursor is moved from column 76 to 67 before it is shown, so it never appears at the wrong
  // place.
  EXPECT_EQ(Visible(Draw(renderer, picture)), Visible(std::string("\x1b[9D") + kShow));
  picture.cursor_col = 1;
  EXPECT_EQ(Visible(Draw(renderer, picture)), "ESC[1G");
  // A hidden cursor is not moved to the picture's position, so hiding is all that is sent.
  picture.cursor_visible = false;
  EXPECT_EQ(Visible(Draw(renderer, picture)), Visible(kHide));
}

TEST(PictureRendererTest, AfterAHandOverTheCursorIsShownOutright) {
  // The program before may have hidden it: the first picture says how it is to be.
  PictureRenderer renderer = MakeRenderer();
  const std::string first = Draw(renderer, QuestionWait("10:00:00", true));
  // Showing the cursor is the last step of Draw, so the sequence is looked for at the end.
  EXPECT_EQ(first.substr(first.size() - std::string_view(kShow).size()), kShow) << Visible(first);
}

TEST(PictureRendererTest, TheLastCellOfAnExactTerminalNeverScrollsIt) {
  enum class Insert { kNone, kBlank, kMode };
  // The last cell scrolls the terminal when auto_margins is set and eats_newline_glitch is not;
  // the remaining fields say what the renderer has to get round that.
  struct MarginCase {
    const char* what;
    bool auto_margins;
    bool eats_newline_glitch;
    bool margins_switch;
    Insert insert;
    int rows;
    std::string expected;  // how the cell is written, if at all
  };
  // Row 24, column 79 holds a highlighted "W", and the cursor stands after it.
  const std::string normal_x = std::string(kNormalColors) + "X";
  const std::string highlight = kHighlightColors;
  // Switching the margins off is preferred to inserting, as the third case shows with both at
  // hand. In the insert cases X is written over the W at column 79, then pushed to column 80 by
  // the insertion, and W is put back in its own colours. With 25 rows, row 24 no longer holds the
  // terminal's last cell, so X is written plainly.
  const MarginCase cases[] = {
      {"waits before it wraps", true, true, true, Insert::kNone, 24, normal_x},
      {"no automatic margins", false, false, false, Insert::kNone, 24, normal_x},
      {"margins off for it", true, false, true, Insert::kBlank, 24,
       kNormalColors + std::string("\x1b[?7lX\x1b[?7h")},
      {"a blank inserted before it", true, false, false, Insert::kBlank, 24,
       "\b" + normal_x + "\b" + highlight + "\x1b[@W"},
      {"written before it in insert mode", true, false, false, Insert::kMode, 24,
       "\b" + normal_x + "\b" + highlight + "\x1b[4hW\x1b[4l"},
      {"no way to keep it from scrolling", true, false, false, Insert::kNone, 24, ""},
      {"a row more than the picture", true, false, false, Insert::kNone, 25, normal_x},
  };
  for (const MarginCase& c : cases) {
    TerminalCapabilities caps = XtermLikeCapabilities();
    caps.auto_margins = c.auto_margins;
    caps.eats_newline_glitch = c.eats_newline_glitch;
    // An empty string means the terminal lacks the capability, so each case keeps just the ones it
    // names.
    if (!c.margins_switch) {
      caps.auto_margins_off.clear();
      caps.auto_margins_on.clear();
    }
    if (c.insert != Insert::kBlank) caps.insert_blank.clear();
    if (c.insert != Insert::kMode) {
      caps.enter_insert.clear();
      caps.exit_insert.clear();
    }
    PictureRenderer renderer = MakeRenderer(caps);
    renderer.SetTerminalSize(c.rows, 80);
    Picture picture = BlankPicture();
    Write(picture, 24, 79, "W", kHighlight);
    // Leaves the cursor on column 80 in the highlight colours, which is why the plain cases expect
    // colours and X but no move.
    Draw(renderer, picture);
    Write(picture, 24, 80, "X", kNormal);
    const std::string update = Draw(renderer, picture);
    EXPECT_EQ(Visible(update), Visible(c.expected)) << c.what;
  }
}

TEST(PictureRendererTest, ABlankedEndOfRowIsErasedInOneGo) {
  Picture before = BlankPicture();
  Write(before, 12, 5, "a line that goes away", kNormal);
  {
    PictureRenderer renderer = MakeRenderer();
    Draw(renderer, before);
    // Of the 21 cells, 17 hold letters and differ from the blanks wanted, well over the three
    // bytes of ESC[K.
    EXPECT_EQ(Visible(Draw(renderer, BlankPicture())), "ESC[5GESC[K");
  }
  {
    // Where erasing takes the terminal's own colours, the blanks are written.
    TerminalCapabilities caps = XtermLikeCapabilities();
    caps.background_color_erase = false;
    PictureRenderer renderer = MakeRenderer(caps);
    Draw(renderer, before);
    // The first draw had to write all cells, ending in the last one, after which the cursor's
    // place is not known; so the move is absolute. The four blanks between the words are already
    // right, but writing one again costs a byte, less than a move past it.
    EXPECT_EQ(Visible(Draw(renderer, BlankPicture())),
              "ESC[12;5H" + std::string(std::string_view("a line that goes away").size(), ' '));
  }
}

TEST(PictureRendererTest, AWholeDrawClearsInTheCommonestBlankColourAndSkipsItsBlanks) {
  Picture picture = BlankPicture();
  Write(picture, 1, 1, "    ", kHighlight);
  Write(picture, 3, 3, "x y", kNormal);
  PictureRenderer renderer = MakeRenderer();
  // Normal blanks outnumber the four highlighted ones by far, so the screen is cleared in the
  // normal colours. Clearing leaves the cursor at the top left, where the highlighted blanks need
  // no move. The blank inside "x y" is sent again as the cheapest way to the y.
  EXPECT_EQ(Visible(Draw(renderer, picture)),
            Visible(std::string(kReset) + kNormalColors + kClear + kHide + kHighlightColors +
                    "    " + "\x1b[3;3H" + kNormalColors + "x y"));
}

TEST(PictureRendererTest, OfBlankColoursAsCommonTheScreenIsClearedInTheOneThatGotThereFirst) {
  // Half the rows blank in one colour, the other half in the other, whichever has the lower
  // number.
  for (const bool highlight_first : {false, true}) {
    Picture picture = BlankPicture();
    // Twelve rows of 80 give each colour 960 blanks. The colour of the upper half reaches 960 at
    // the end of row 12, the other at the end of row 24. Trying both orders shows that the choice
    // does not rest on the colour's index.
    for (int row = highlight_first ? 1 : 13; row <= (highlight_first ? 12 : 24); ++row) {
      Write(picture, row, 1, std::string(80, ' '), kHighlight);
    }
    PictureRenderer renderer = MakeRenderer();
    const std::string clear =
        std::string(kReset) + (highlight_first ? kHighlightColors : kNormalColors) + kClear;
    EXPECT_EQ(Visible(Draw(renderer, picture).substr(0, clear.size())), Visible(clear))
        << "highlight first " << highlight_first;
  }
}

TEST(PictureRendererTest, WithoutColourErasingNeedsNoColour) {
  Picture picture = BlankPicture();
  Write(picture, 3, 3, "x", kAccent);
  TerminalCapabilities caps = XtermLikeCapabilities();
  caps.background_color_erase = false;
  PictureRenderer renderer = MakeRenderer(caps, ColorDepth::kNone);
  // The terminal's own colours are set outright before clearing, though no colours are in use. The
  // normal blanks look like the erased screen and are skipped, and the accent comes out as bold
  // alone.
  EXPECT_EQ(Visible(Draw(renderer, picture)), Visible(std::string(kReset) + "\x1b[39;49m" + kClear +
                                                      kHide + "\x1b[3;3H" + "\x1b[1m" + "x"));
}

TEST(PictureRendererTest, AfterForgetOrReleaseEverythingIsSentAgain) {
  const Picture picture = QuestionWait("10:00:00", true);
  PictureRenderer renderer = MakeRenderer();
  const std::string whole = Draw(renderer, picture);
  renderer.Forget();
  EXPECT_EQ(Visible(Draw(renderer, picture)), Visible(whole));

  std::string released;
  renderer.Release(released);
  // The cursor's position is taken as unknown, so the move is absolute, to the last row of the
  // default 24. Release then forgets everything, as the whole redraw below shows.
  EXPECT_EQ(Visible(released), "ESC[24;1H");
  EXPECT_EQ(Visible(Draw(renderer, picture)), Visible(whole));
}

TEST(PictureRendererTest, TheNoticeIsWrappedAtBlanksWithinTheTerminalsWidth) {
  PictureRenderer renderer = MakeRenderer();
  renderer.SetTerminalSize(3, 10);
  std::string out;
  renderer.DrawNotice("Please make this bigger.", out);
  // "Please make" would take 11 columns of the 10, so the line breaks after "Please"; "make this"
  // takes 9. The three pieces just fill the three rows.
  EXPECT_EQ(Visible(out), Visible(std::string(kReset) + "\x1b[39;49m" + kClear + "\x1b[1;1HPlease" +
                                  "\x1b[2;1Hmake this" + "\x1b[3;1Hbigger."));
  // A whole draw follows once it fits.
  renderer.SetTerminalSize(24, 80);
  const std::string redrawn = Draw(renderer, QuestionWait("10:00:00", true));
  EXPECT_EQ(Count(redrawn, kClear), 1) << Visible(redrawn);
  EXPECT_EQ(Count(redrawn, "MINUTES LEFT"), 1) << Visible(redrawn);
}

}  // namespace
}  // namespace console::terminal
