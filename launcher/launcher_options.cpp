/*
 * Turns a list of arguments into either filled options or one error message, in a single pass from
 * left to right that stops at the first mistake. Switches are just recorded during the pass. The
 * check that ties --yes to --reset and the choice of action wait until the end, so the order of
 * the switches does not matter. Folder values come back as typed, with no look at the disk.
 */
#include "launcher/launcher_options.h"

#include <string_view>

namespace launcher {
namespace {

ParsedOptions Failure(std::string error) {
  return ParsedOptions{std::nullopt, std::move(error)};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  LauncherOptions options;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
      continue;
    }
    if (argument == "--version") {
      version = true;
      continue;
    }
    if (argument == "--reset") {
      options.reset = true;
      continue;
    }
    if (argument == "--yes" || argument == "-y") {
      options.yes = true;
      continue;
    }
    if (argument == "--no-start") {
      options.no_start = true;
      continue;
    }
    // Accepted as the last argument alone: "--reset --" parses, while "-- x" fails and names x.
    if (argument == "--") {
      if (i + 1 < arguments.size())
        return Failure("unexpected argument '" + arguments[i + 1] + "'");
      break;
    }
    bool matched = false;
    // Each name is paired with a pointer into `options`, so both folder options share one set of
    // checks.
    for (auto [name, target] : {std::pair{std::string_view("--data"), &options.data_folder},
                                std::pair{std::string_view("--course"), &options.course_folder}}) {
      // The "=" belongs to the prefix, so "--database" is not read as --data and ends as an
      // unknown option.
      const std::string with_value = std::string(name) + "=";
      std::optional<std::string> value;
      if (argument == name) {
        if (i + 1 >= arguments.size()) return Failure(std::string(name) + " needs a folder");
        // Stepping `i` here keeps the outer loop from reading the folder again as an argument of
        // its own.
        value = arguments[++i];
      } else if (argument.starts_with(with_value)) {
        value = argument.substr(with_value.size());
      } else {
        continue;
      }
      // Catches both `--data=` and `--data ""`, so a folder that is set is never empty.
      if (value->empty()) return Failure(std::string(name) + " needs a folder");
      if (target->has_value()) return Failure(std::string(name) + " given twice");
      *target = std::move(value);
      matched = true;
      break;
    }
    if (matched) continue;
    if (argument.starts_with("-")) return Failure("unknown option '" + argument + "'");
    return Failure("unexpected argument '" + argument + "'");
  }
  // Said alone, it would mean nothing; a script that meant --reset --yes is told so.
  if (options.yes && !options.reset && !help && !version) return Failure("--yes goes with --reset");
  // Help is tested first, so it wins over --version in either order. The other fields keep what
  // was read: "--reset --help" still has `reset` true, so a caller must look at `action` before
  // acting on them.
  if (help) {
    options.action = LauncherOptions::Action::kHelp;
  } else if (version) {
    options.action = LauncherOptions::Action::kVersion;
  }
  return ParsedOptions{options, {}};
}

// Fixed text, not built from the parser: a new option in ParseOptions has to be added here by
// hand.
std::string UsageText() {
  return "Usage: sat-course [--data DIR] [--course DIR] [--reset [--yes]] [--no-start]\n"
         "       sat-course --help | --version\n"
         "\n"
         "Starts the SAT study course in your course folder, where your answers are kept.\n"
         "\n"
         "  --data DIR    use DIR as your course folder (default: $SAT_COURSE_DATA, else\n"
         "                $XDG_DATA_HOME/sat-course, else ~/.local/share/sat-course)\n"
         "  --course DIR  take the course files from DIR instead of the installed course\n"
         "  --reset       erase your answers (after asking) and start afresh\n"
         "  --yes, -y     with --reset: erase without asking\n"
         "  --no-start    make the course folder or bring it up to date (and reset it\n"
         "                with --reset), then leave without starting the course\n"
         "  --help        show this help and leave\n"
         "  --version     show the version and leave\n"
         "\n"
         "Exit status: 0 when the course ended normally, 2 for wrong options, 3 without\n"
         "a terminal, 4 when the installation or the course cannot be found, 5 when the\n"
         "course folder cannot be made or written or someone else may change it, 6 when\n"
         "another session uses the course folder. See sat-course(1).\n";
}

}  // namespace launcher
