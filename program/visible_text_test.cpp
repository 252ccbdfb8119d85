#include "program/visible_text.h"

#include <gtest/gtest.h>

namespace program {
namespace {

TEST(VisibleTextTest, ControlsAndBrokenUtf8BecomeVisibleAndTheRestStays) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"/home/ann/.local/share/sat-course", "/home/ann/.local/share/sat-course"},
      {"caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x99\x82"},
      {"a\x1b]0;title\a\x1b[2J", "a\\x1b]0;title\\x07\\x1b[2J"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"del\x7f tab\t", "del\\x7f tab\\x09"},
      {"c1 \xc2\x9b"
       "2J raw \x9b",
       "c1 \\xc2\\x9b2J raw \\x9b"},  // CSI as a character and a byte
      {"overlong \xc0\xaf cut \xe2\x95", "overlong \\xc0\\xaf cut \\xe2\\x95"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      // Marks that reorder what follows them on a terminal or page that lays out both
      // directions, so that a name could pass for another: right-to-left override, isolate
      // and mark, and the Arabic letter mark.
      {"ann\xe2\x80\xae"
       "txt.exe",
       "ann\\xe2\\x80\\xaetxt.exe"},
      {"\xe2\x81\xa7x\xe2\x81\xa9 \xe2\x80\x8f \xd8\x9c",
       "\\xe2\\x81\\xa7x\\xe2\\x81\\xa9 \\xe2\\x80\\x8f \\xd8\\x9c"},
      {"Ren\xc3\xa9"
       "e \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
       "Ren\xc3\xa9"
       "e \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},  // letters of any script stay
  };
  for (const Case& c : cases) EXPECT_EQ(WithVisibleControls(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace program
