// Cursor keys in both forms that terminals send them, and other escape sequences, reach a
// program as one key each: the section menu, which offers none of them, rejects each with no
// change, and Esc still works after them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using namespace menu_screens;

TEST(CursorKeysE2eTest, ArrowsInCsiAndSs3FormReportedAltKeysAndUnknownSequencesChangeNothing) {
  const struct {
    const char* bytes;
    const char* name;
  } keys[] = {
      {"\x1b[A", "Up, CSI"},
      {"\x1bOA", "Up, SS3"},
      {"\x1b[D", "Left, CSI"},
      {"\x1bOD", "Left, SS3"},
      {"\x1b[C", "Right, CSI"},
      {"\x1bOC", "Right, SS3"},
      {"\x1b[B", "Down, CSI"},
      {"\x1bOB", "Down, SS3"},
      // Alt with a letter the menu offers, as a terminal with key reports tells it: neither Esc
      // nor the letter. (Esc and a letter as plain bytes are the two keys, as typed.)
      {"\x1b[97;3u", "Alt+a"},
      {"\x1b[99;3u", "Alt+c"},
      {"\x1b[99~", "unknown sequence"},
  };
  // Without MARSOV or MARSOT, a stray letter ends in the error notice; a stray Esc starts ZORIN.
  CourseSandbox sandbox({"MARSO", "ZORIN"});
  auto s = sandbox.Start("MARSO");
  ASSERT_TRUE(WaitForSectionMenu(*s));
  const ScreenSnapshot menu = s->Snapshot();

  for (const auto& key : keys) {
    s->Send(key.bytes);
    ASSERT_TRUE(s->WaitForQuiet());
    ASSERT_TRUE(s->Snapshot() == menu) << "after " << key.name << "\n" << s->Dump();
  }
  // The terminal's own encoding in the mode the program set.
  s->PressKey(VTERM_KEY_UP);
  ASSERT_TRUE(s->WaitForQuiet());
  ASSERT_TRUE(s->Snapshot() == menu) << "after Up as the terminal sends it\n" << s->Dump();

  s->Send("\x1b");
  ASSERT_TRUE(s->WaitForText(1, kMainMenuTitleCol, kMainMenuTitle));
}

}  // namespace
}  // namespace e2e
