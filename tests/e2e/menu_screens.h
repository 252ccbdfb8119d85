#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/e2e/pty_session.h"

// What the two menus show on a real terminal, as the end-to-end tests look for it.
namespace e2e::menu_screens {

inline constexpr std::string_view kMainMenuTitle = " SAT Study Course: Main Menu ";
inline constexpr int kMainMenuTitleCol = 27;
inline constexpr std::string_view kMainMenuLastChoice = "[Esc] Leave the course";

inline constexpr std::string_view kSectionMenuTitle = " Score Analysis: Diagnostic Test ";
inline constexpr int kSectionMenuTitleCol = 22;
inline constexpr std::string_view kSectionMenuLastChoice = "[Esc] Quit to main menu";

inline constexpr int kChoiceCol = 28;
inline constexpr int kLastChoiceRow = 11;

// Until the whole menu is drawn and nothing more comes.
inline testing::AssertionResult WaitForMenu(PtySession& s, int title_col, std::string_view title,
                                            std::string_view last_choice) {
  if (auto r = s.WaitForText(1, title_col, title); !r) return r;
  if (auto r = s.WaitForText(kLastChoiceRow, kChoiceCol, last_choice); !r) return r;
  return s.WaitForQuiet();
}

inline testing::AssertionResult WaitForMainMenu(PtySession& s) {
  return WaitForMenu(s, kMainMenuTitleCol, kMainMenuTitle, kMainMenuLastChoice);
}

inline testing::AssertionResult WaitForSectionMenu(PtySession& s) {
  return WaitForMenu(s, kSectionMenuTitleCol, kSectionMenuTitle, kSectionMenuLastChoice);
}

}  // namespace e2e::menu_screens
