#include "velka/score_example.h"

#include <iterator>
#include <string_view>

#include "console/colors.h"

namespace velka {
namespace {

constexpr int kTableColumn = 15;

// Rows 1 to 22. The priorities are the ranks that the analysis would give these totals: most
// questions not answered right first, ties to the lower skill number.
// clang-format off
constexpr std::string_view kRows[] = {
    " Your Score Analysis: Verbal Test One",
    "SKILL AREA          PRIORITY TOTAL RIGHT",
    "Analogies-------------------------------",
    "1. Function                1     6     1",
    "2. Opposites               7     3     1",
    "3. Synonyms                12    0     0",
    "4. Defining Traits         9     6     5",
    "5. Classification          10    1     0",
    "6. Part to Whole           13    2     2",
    "7. Degree of Intensity     14    2     2",
    "Sentence Completion---------------------",
    "8. Single-Blank            15    6     6",
    "9. Double-Blank            4     9     5",
    "Vocabulary------------------------------",
    "10.Antonyms                2    25    20",
    "Reading Comprehension-------------------",
    "11.Main Idea               6     5     2",
    "12.Specific Detail         3     9     4",
    "13.Drawing Inferences      5     5     1",
    "14.Word Form Context       11    2     1",
    "15.Attitude/Tone           8     2     0",
    "16.Literary Techniques     16    2     2",
};
// clang-format on

// The label sits in the blank stretch between the first skill's name and its figures; it goes
// on once the row below it is written.
constexpr int kLabelRow = 4;
constexpr int kLabelColumn = 27;
constexpr int kRowBeforeLabel = 5;
constexpr std::string_view kLabel = " User's Guide ";

}  // namespace

void ShowScoreExample(console::Console& console) {
  console.ClearScreen();
  console.SetColor(console::kNormal);
  for (int row = 1; row <= static_cast<int>(std::size(kRows)); ++row) {
    console.Locate(row, kTableColumn);
    console.PrintLine(kRows[row - 1]);
    if (row == kRowBeforeLabel) {
      console.Locate(kLabelRow, kLabelColumn);
      console.SetColor(console::kHighlight);
      console.Print(kLabel);
      console.SetColor(console::kNormal);
    }
  }
}

}  // namespace velka
