/*
 * Runs ParseOptions over two tables: argument lists that must parse, compared field by field, and
 * lists that must be refused with an exact message. Each row is parsed on its own, so rows share
 * no state and a new case needs just a new row.
 */
#include "launcher/launcher_options.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

using Action = LauncherOptions::Action;

TEST(LauncherOptionsTest, ReadsEveryFormOfTheOptions) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> data;
    std::optional<std::string> course;
    bool reset;
    // The defaults let a row stop after `reset` when it uses neither of the last two switches.
    bool yes = false;
    bool no_start = false;
  };
  // The "--course", "--reset" row pins that the word after a folder option is its value even when
  // it looks like an option: the folder is "--reset" and `reset` stays false.
  const Case cases[] = {
      {{}, Action::kStart, std::nullopt, std::nullopt, false},
      {{"--data", "/d"}, Action::kStart, "/d", std::nullopt, false},
      {{"--data=/d", "--course=c"}, Action::kStart, "/d", "c", false},
      {{"--course", "--reset"}, Action::kStart, std::nullopt, "--reset", false},
      {{"--reset", "--data", "x", "--"}, Action::kStart, "x", std::nullopt, true},
      {{"--reset", "--help"}, Action::kHelp, std::nullopt, std::nullopt, true},
      {{"-h"}, Action::kHelp, std::nullopt, std::nullopt, false},
      {{"--version", "--help"}, Action::kHelp, std::nullopt, std::nullopt, false},
      {{"--version"}, Action::kVersion, std::nullopt, std::nullopt, false},
      {{"--reset", "--yes"}, Action::kStart, std::nullopt, std::nullopt, true, true},
      {{"-y", "--no-start", "--reset"},
       Action::kStart,
       std::nullopt,
       std::nullopt,
       true,
       true,
       true},
      {{"--no-start"}, Action::kStart, std::nullopt, std::nullopt, false, false, true},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.arguments);
    // Adds the row's arguments to any failure below, which would otherwise show just the shared
    // line.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Must be an ASSERT, since the lines below dereference `options`. A failure ends the whole
    // test, so later rows do not run.
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->action, c.action);
    EXPECT_EQ(parsed.options->data_folder, c.data);
    EXPECT_EQ(parsed.options->course_folder, c.course);
    EXPECT_EQ(parsed.options->reset, c.reset);
    EXPECT_EQ(parsed.options->yes, c.yes);
    EXPECT_EQ(parsed.options->no_start, c.no_start);
  }
}

TEST(LauncherOptionsTest, SaysWhatIsWrongWithWrongOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The row with "a" and "--data=b" mixes the two spellings to show that they count as the same
  // option.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-d"}, "unknown option '-d'"},
      {{"somewhere"}, "unexpected argument 'somewhere'"},
      {{"--", "somewhere"}, "unexpected argument 'somewhere'"},
      {{"--data"}, "--data needs a folder"},
      {{"--course="}, "--course needs a folder"},
      {{"--data", "a", "--data=b"}, "--data given twice"},
      // A wrong option is reported even next to --help, so that a typo is not passed over.
      {{"--help", "--dtaa"}, "unknown option '--dtaa'"},
      {{"--yes"}, "--yes goes with --reset"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // EXPECT is enough here: `error` can be read either way, and the remaining rows still run.
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace launcher
