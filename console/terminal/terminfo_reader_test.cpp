// The terminfo entries read here against those of ncurses' own terminfo layer, the reference.
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/terminal/compiled_terminfo.h"
#include "console/terminal/line_speed.h"
#include "console/terminal/parameterized_string.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_entry.h"
#include "console/terminal/terminfo_search.h"
#include "console/terminal/testing/terminfo_entries.h"

namespace console::terminal {
namespace {

namespace fs = std::filesystem;

// gn and hc are left out: an entry with either set is refused, so there is never one loaded to
// compare them on.
const char* const kFlags[] = {"am", "xenl", "bce", "xon", "npc"};
const char* const kNumbers[] = {"colors", "pb"};
const char* const kStrings[] = {
    "smcup", "rmcup", "clear", "el",    "sgr0",  "op",    "bold",  "blink", "rev",
    "civis", "cnorm", "rmam",  "smam",  "cub1",  "ich1",  "ich",   "smir",  "rmir",
    "bel",   "cup",   "hpa",   "vpa",   "cuf",   "cub",   "cuu",   "cud",   "setaf",
    "setab", "pad",   "u9",    "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend",
    "kpp",   "knp",   "kich1", "kdch1", "kent",  "kf1",   "kf2",   "kf3",   "kf4",
    "kf5",   "kf6",   "kf7",   "kf8",   "kf9",   "kf10",  "kf11",  "kf12",
};
// Each is worked out with two arguments; a string that takes one parameter leaves the second
// unread.
const char* const kParameterized[] = {"cup", "hpa", "vpa", "cuf",   "cub",
                                      "cud", "cuu", "ich", "setaf", "setab"};
// Both sides of a change in the number of digits (9 and 10, 99 and 100) and of a byte's range (255
// and 256), and a negative. The ten values make 100 pairs for each string.
const int kArguments[] = {0, 1, 9, 10, 99, 100, 255, 256, 1000, -1};

// How ncurses takes the entry of TERM: 1 where it is loaded, 0 and -1 where not; `printing`
// where it is refused as a printing terminal.
struct ReferenceLoad {
  bool loaded = false;
  bool printing = false;
};

// A null name makes setupterm read TERM. Passing `status` also matters: without a place for the
// error, setupterm prints a message and ends the process.
ReferenceLoad LoadReference(const char* name, int fd = STDOUT_FILENO) {
  int status = 0;
  const bool loaded = setupterm(name, fd, &status) == OK;
  if (!loaded) {
    // Frees whatever a refused load left current, so that callers need del_curterm only after a
    // load that succeeded.
    if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
  }
  // With a failure, status 1 means a hardcopy terminal; 0 and -1 mean an unknown or generic type,
  // or no database.
  return {loaded, !loaded && status == 1};
}

// The cup of the entry ncurses finds for TERM, "none" where it finds none, worked out in a child
// process: ncurses keeps (and never frees) the search list of the environment it last saw.
std::string ReferenceCupInAChild() {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string answer = "none";
    if (LoadReference(nullptr).loaded) {
      const char* cup = tigetstr("cup");
      // tigetstr gives -1 for a name that is no string capability and null for an absent one. Both
      // become an empty answer, which stays distinct from "none", no entry at all.
      answer = cup != nullptr && cup != reinterpret_cast<char*>(-1) ? cup : "";
    }
    // The child leaves by _exit, so that it runs none of the exit handlers and flushes none of the
    // stream buffers it inherited from the test process.
    const ssize_t written = ::write(pipe_ends[1], answer.data(), answer.size());
    ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char buffer[256];
  // Reads until end of file, which comes only because the parent has closed its own write end
  // first; with that still open, read would wait for ever.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "child failed";
}

// Folds tigetstr's two failure values into null, the one value TerminfoString uses for them.
const char* ReferenceString(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Ours, for the entry of TERM: the entry, or what refused it.
std::unique_ptr<TerminfoEntry> LoadOurs(std::string* refusal, int fd = STDOUT_FILENO) {
  std::unique_ptr<TerminfoEntry> entry;
  // Only a refusal of the terminal type is caught: the result is then null and `refusal` holds the
  // reason. On success `refusal` is left as it was.
  try {
    entry = std::make_unique<TerminfoEntry>(fd);
  } catch (const TerminalTypeUnusable& error) {
    *refusal = error.what();
  }
  return entry;
}

// Restores the variables of the search afterwards.
class SearchEnvironment {
 public:
  SearchEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied, since a later setenv may invalidate getenv's pointer. An unset
      // variable is kept as nullopt, apart from one set to nothing, so that it can be unset again.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SearchEnvironment() {
    for (std::size_t n = 0; n < std::size(kNames); ++n) {
      if (saved_[n]) {
        ::setenv(kNames[n], saved_[n]->c_str(), 1);
      } else {
        ::unsetenv(kNames[n]);
      }
    }
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  // saved_ runs parallel to this array. A test may change any of these directly with setenv or
  // unsetenv; a variable not listed here would leak into the tests that follow.
  static constexpr const char* kNames[] = {"TERM", "TERMINFO", "TERMINFO_DIRS", "HOME", "CC"};
  std::vector<std::optional<std::string>> saved_;
};

// Every entry of every folder of the system's database: refused where ncurses refuses it, for
// the same reason, and otherwise every capability the course reads the same, and every string
// with parameters worked out the same over a table of them.
TEST(TerminfoReaderTest, ReadsEveryEntryOfTheDatabaseAsTerminfoDoes) {
  const SearchEnvironment restored;
  // ncurses puts the first character of CC in place of an entry's command character.
  ::unsetenv("CC");
  const std::set<std::string> names = TerminfoEntryNames();
  // Without this, a system with few or no entries would have little to compare in the loop.
  ASSERT_GT(names.size(), 1000u) << "no terminfo database";
  int loaded = 0, printing = 0, refused = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ::setenv("TERM", name.c_str(), 1);
    std::string refusal;
    std::unique_ptr<TerminfoEntry> ours = LoadOurs(&refusal);
    const ReferenceLoad reference = LoadReference(name.c_str());
    if (!reference.loaded) {
      ASSERT_FALSE(ours);
      EXPECT_EQ(refusal, reference.printing ? "is a printing terminal"
                                            : "is not a terminal type this system knows");
      // The conditional picks the counter itself, not its value, so one of the two is incremented.
      ++(reference.printing ? printing : refused);
      continue;
    }
    ASSERT_TRUE(ours) << refusal;
    ++loaded;
    // tigetflag gives 0 for an absent flag and -1 for a name that is no flag; both must count as
    // false.
    for (const char* flag : kFlags) EXPECT_EQ(TerminfoFlag(flag), tigetflag(flag) > 0) << flag;
    for (const char* number : kNumbers) EXPECT_EQ(TerminfoNumber(number), tigetnum(number));
    for (const char* string : kStrings) {
      const char* reference_value = ReferenceString(string);
      const char* value = TerminfoString(string);
      // Stops here on a mismatch, so that the comparison below never gets one null and one string.
      ASSERT_EQ(value == nullptr, reference_value == nullptr) << string;
      if (value != nullptr) {
        EXPECT_STREQ(value, reference_value) << string;
      }
    }
    // One set for the whole entry, so what a string stores in a static variable carries over to
    // the later calls.
    StaticVariables statics;
    for (const char* string : kParameterized) {
      const char* format = TerminfoString(string);
      if (format == nullptr) continue;
      for (const int a : kArguments) {
        for (const int b : kArguments) {
          const int parameters[] = {a, b};
          // tiparm returns a buffer that its next call may overwrite, hence the copy. The seven
          // zeros fill up the nine parameters.
          const std::string made = tiparm(format, a, b, 0, 0, 0, 0, 0, 0, 0);
          ASSERT_EQ(FormatParameterized(format, parameters, statics), made)
              << string << " " << a << "," << b;
        }
      }
    }
    ours.reset();
    // set_curterm(nullptr) detaches the current terminal and returns it, which is how del_curterm
    // gets the one to free.
    del_curterm(set_curterm(nullptr));
  }
  // Lower bounds, as databases differ in size; they show that each of the three outcomes was
  // really met.
  EXPECT_GT(loaded, 1000);
  EXPECT_GT(printing, 10);
  EXPECT_GT(refused, 0);  // the generic types
}

// A compiled entry made by hand: names, flags, numbers and strings at their standard places.
struct HandMade {
  // The format's mark: 0432 for 16-bit numbers, 01036 for 32-bit ones. Bytes() chooses the width
  // of the numbers by it.
  int magic = 0432;
  // The search goes by file name, not by this field: the order test stores the same names in a
  // file called zz-order.
  std::string names = "zz|a terminal made for a test";
  std::vector<char> flags = std::vector<char>(2, 0);
  std::vector<int> numbers;
  std::vector<int> offsets;
  std::string table;

  // Lays out a 12-byte header of the magic number and five counts, then names, flags, numbers,
  // string offsets and string table. The counts come from the members' sizes, so a test that wants
  // a false count patches the bytes afterwards.
  std::string Bytes() const {
    std::string bytes;
    // Low byte first, whatever the machine: 0432 is 0x011a and goes out as 1a 01.
    auto put16 = [&](int value) {
      bytes += static_cast<char>(value & 0xff);
      bytes += static_cast<char>((value >> 8) & 0xff);
    };
    put16(magic);
    // The size of the names includes their closing NUL.
    put16(static_cast<int>(names.size()) + 1);
    put16(static_cast<int>(flags.size()));
    put16(static_cast<int>(numbers.size()));
    put16(static_cast<int>(offsets.size()));
    put16(static_cast<int>(table.size()));
    bytes += names;
    bytes += '\0';
    bytes.append(flags.begin(), flags.end());
    // Numbers start at an even offset. The default names give 12 + 30 + 2 = 44 and need no
    // padding; empty names give 12 + 1 + 2 = 15, so one byte is added.
    if (bytes.size() % 2 != 0) bytes += '\0';
    for (const int number : numbers) {
      // The low half goes first: 1 << 24 is written as 00 00 00 01.
      if (magic == 01036) {
        put16(number & 0xffff);
        put16((number >> 16) & 0xffff);
      } else {
        put16(number);
      }
    }
    for (const int offset : offsets) put16(offset);
    return bytes + table;
  }
};

// am, colors#8 (or 2^24 in the format of 32-bit numbers), cup and bel.
HandMade SmallEntry(int magic = 0432) {
  HandMade entry;
  entry.magic = magic;
  entry.flags = {0, 1};
  // Filled with -1, the mark of an absent number, in the width of the format. Fourteen places are
  // just enough for colors at index 13, as eleven offsets are for cup at index 10.
  entry.numbers = std::vector<int>(14, magic == 01036 ? -1 : 0xffff);
  entry.numbers[13] = magic == 01036 ? 1 << 24 : 8;
  entry.offsets = std::vector<int>(11, 0xffff);
  entry.offsets[10] = 0;
  // The cup string takes 16 bytes and its NUL one more, so bel starts at 17.
  entry.offsets[1] = 17;
  // The NULs are appended as characters because a string built from a literal stops at the first
  // one.
  entry.table = std::string("\x1b[%i%p1%d;%p2%dH") + '\0' + "\a" + '\0';
  return entry;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "terminfo-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's, so it needs the string's
    // own writable buffer.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code error;
    // The overload with an error code, so that a failed removal does not throw out of the
    // destructor.
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of the statement: the bytes are in the file
  // before the caller tries to load it.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TerminfoReaderTest, RefusesMalformedEntriesAndWhatIsNoFile) {
  const SearchEnvironment restored;
  const TemporaryFolder folder;
  const fs::path letter = folder.path() / "z";
  SearchEnvironment::Set("TERMINFO", folder.path().string());
  ::unsetenv("TERMINFO_DIRS");
  // This folder has no .terminfo in it, so the entries of whoever runs the test stay out of the
  // search.
  SearchEnvironment::Set("HOME", folder.path().string());

  // What is refused must be sound when well made: both formats load.
  for (const int magic : {0432, 01036}) {
    Write(letter / "zz", SmallEntry(magic).Bytes());
    ::setenv("TERM", "zz", 1);
    std::string refusal;
    std::unique_ptr<TerminfoEntry> entry = LoadOurs(&refusal);
    ASSERT_TRUE(entry) << magic << refusal;
    EXPECT_TRUE(TerminfoFlag("am"));
    // 1 << 24 does not fit 16 bits, so it comes back right only if the numbers are read as 32
    // bits.
    EXPECT_EQ(TerminfoNumber("colors"), magic == 01036 ? 1 << 24 : 8);
    EXPECT_STREQ(TerminfoString("cup"), "\x1b[%i%p1%d;%p2%dH");
    EXPECT_STREQ(TerminfoString("bel"), "\a");
    EXPECT_EQ(TerminfoString("el"), nullptr);
    entry.reset();
    EXPECT_EQ(LoadReference("zz").loaded, true);
    del_curterm(set_curterm(nullptr));
  }

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // 113 bytes: 12 of header, 30 of names, 2 of flags, 28 of numbers, 22 of offsets and 19 of
  // strings. The cuts and patches below count on this layout.
  const std::string good = SmallEntry().Bytes();
  cases.push_back({"empty", ""});
  cases.push_back({"a truncated header", good.substr(0, 7)});
  // Leaves 108 bytes, which ends inside cup, while the header still promises a table of 19.
  cases.push_back({"truncated in the strings", good.substr(0, good.size() - 5)});
  {
    std::string bad = good;
    bad[0] = 0x1b;
    cases.push_back({"a bad magic number", bad});
    bad = good;
    bad[1] = 0x03;
    cases.push_back({"the magic number swapped", bad});
  }
  {
    HandMade entry = SmallEntry();
    entry.offsets.resize(40, 0xffff);
    std::string bytes = entry.Bytes();
    // The 40 offsets start at byte 72 and need 80 bytes. Cutting 70 of the 171 leaves 101, so the
    // file ends among the offsets, before the string table.
    cases.push_back({"string counts past the end", bytes.substr(0, bytes.size() - 70)});
  }
  {
    std::string bytes = good;
    bytes[4] = static_cast<char>(0xff);  // flag count 0x00ff...
    bytes[5] = static_cast<char>(0x7f);
    cases.push_back({"a flag count past the standard ones", bytes});
    bytes = good;
    // Low byte first, f0 7f reads as 0x7ff0, 32752 bytes of names in a file of 113.
    bytes[2] = static_cast<char>(0xf0);  // names' size
    bytes[3] = static_cast<char>(0x7f);
    cases.push_back({"names past the end", bytes});
  }
  {
    HandMade entry = SmallEntry();
    entry.offsets[10] = 400;
    cases.push_back({"an offset past the string table", entry.Bytes()});
    entry = SmallEntry();
    // 0xffff, -1 in 16 bits, marks an absent string. 0x8000 is negative too, -32768, but must not
    // pass for an absent one.
    entry.offsets[10] = 0x8000;
    cases.push_back({"an offset that is negative as 16 bits", entry.Bytes()});
    entry = SmallEntry();
    // Also 19 bytes, so both offsets still fall inside the table and the missing NUL is the only
    // fault.
    entry.table = "\x1b[%i%p1%d;%p2%dH\aXY";
    cases.push_back({"no NUL in the string table", entry.Bytes()});
    entry = SmallEntry();
    entry.names = "";
    std::string bytes = entry.Bytes();
    // The count was 1, for the NUL alone. Lowering it leaves the file longer than its counts need,
    // so it cannot be refused for being short.
    bytes[2] = 0;  // names of no bytes at all, not even their NUL
    cases.push_back({"names without a NUL", bytes});
  }
  // Starts with a well-made entry, so that nothing but the size can be the reason to refuse it.
  cases.push_back({"an oversize file", good + std::string(CompiledTerminfo::kLargest, '\0')});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is tried on the parser directly and then from a file. The search passes over a
    // file that does not parse and goes on to the next folder, so the refusal is that of an
    // unknown terminal.
    EXPECT_FALSE(CompiledTerminfo::Of(c.bytes));
    Write(letter / "zz", c.bytes);
    ::setenv("TERM", "zz", 1);
    std::string refusal;
    EXPECT_FALSE(LoadOurs(&refusal));
    EXPECT_EQ(refusal, "is not a terminal type this system knows");
  }

  // What is not a regular file in an entry's place; a link to a good entry is one (the system's
  // database names its aliases by links).
  fs::remove(letter / "zz");
  Write(letter / "good", good);
  fs::create_directories(letter / "a-folder");
  ASSERT_EQ(::mkfifo((letter / "a-fifo").c_str(), 0600), 0);
  fs::create_symlink(letter / "a-fifo", letter / "to-a-fifo");
  fs::create_symlink("/dev/zero", letter / "to-dev-zero");
  fs::create_symlink(letter / "nowhere", letter / "dangling");
  fs::create_symlink(letter / "a-folder", letter / "to-a-folder");
  fs::create_symlink(letter / "good", letter / "zz-alias");
  for (const char* name :
       {"a-folder", "a-fifo", "to-a-fifo", "to-dev-zero", "dangling", "to-a-folder", "zz-alias"}) {
    SCOPED_TRACE(name);
    ::setenv("TERM", name, 1);
    std::string refusal;
    const bool loaded = LoadOurs(&refusal) != nullptr;
    EXPECT_EQ(loaded, std::string(name) == "zz-alias");
    EXPECT_EQ(loaded, LoadReference(name).loaded);
    // LoadReference has already freed a refused terminal, so there is something to free only where
    // it loaded.
    if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
  }
}

TEST(TerminfoReaderTest, RefusesNamesThatAreNoEntry) {
  const SearchEnvironment restored;
  // A name is joined to the folder and its own first letter, so one with a slash could climb out:
  // under /t, "../z/zz" would become /t/./../z/zz, which is /z/zz. Such names are refused before
  // any file is opened.
  for (const char* name : {"", ".", "..", "../z/zz", "x/xterm", "/usr/share/terminfo/x/xterm"}) {
    SCOPED_TRACE(name);
    ::setenv("TERM", name, 1);
    std::string refusal;
    EXPECT_FALSE(LoadOurs(&refusal));
    EXPECT_FALSE(LoadReference(name).loaded);
  }
  ::unsetenv("TERM");
  std::string refusal;
  // With TERM unset there is no name and the search is not run; the entry is refused as for an
  // unknown type.
  EXPECT_FALSE(LoadOurs(&refusal));
  // One character more than the longest name accepted, 255.
  EXPECT_FALSE(UsableTerminalName(std::string(256, 'x')));
}

// The same name in each place of the search, each entry with a cup of its own: the first place
// that has it wins, in the order ncurses takes them, which is checked alongside.
TEST(TerminfoReaderTest, SearchesThePlacesInTerminfosOrder) {
  const SearchEnvironment restored;
  const TemporaryFolder folder;
  const fs::path terminfo = folder.path() / "terminfo", home = folder.path() / "home",
                 first_dir = folder.path() / "first", second_dir = folder.path() / "second",
                 hex = folder.path() / "hex";
  // Writes an entry whose cup is just a word naming its folder, so that the cup read back tells
  // which file was loaded.
  auto place = [&](const fs::path& where, const std::string& cup) {
    HandMade entry = SmallEntry();
    entry.table = cup + '\0' + "\a" + '\0';
    // bel follows cup and its NUL, so its offset moves with the word: 5 after "HOME", 9 after
    // "TERMINFO".
    entry.offsets[1] = static_cast<int>(cup.size()) + 1;
    Write(where / "z" / "zz-order", entry.Bytes());
  };
  place(terminfo, "TERMINFO");
  place(home / ".terminfo", "HOME");
  place(first_dir, "FIRST");
  place(second_dir, "SECOND");
  // Only the folder of the first letter is searched, not that of its hexadecimal code.
  Write(hex / "7a" / "zz-order", SmallEntry().Bytes());

  struct Case {
    std::optional<std::string> terminfo, home, dirs;
    const char* found;  // null: not found
  };
  const std::string dirs = first_dir.string() + ":" + second_dir.string();
  // The rows take away the winning place one at a time, by a folder that does not exist or an
  // unset variable, and the next place must win. Reversing the two folders of TERMINFO_DIRS shows
  // that their order counts, and the row with "::" that empty parts do not end the list.
  const Case cases[] = {
      {terminfo.string(), home.string(), dirs, "TERMINFO"},
      {"/nonexistent", home.string(), dirs, "HOME"},
      {std::nullopt, home.string(), dirs, "HOME"},
      {std::nullopt, "/nonexistent", dirs, "FIRST"},
      {std::nullopt, std::nullopt, second_dir.string() + ":" + first_dir.string(), "SECOND"},
      {std::nullopt, std::nullopt, "::" + second_dir.string() + ":", "SECOND"},
      {std::nullopt, std::nullopt, "/nonexistent", nullptr},
      {hex.string(), std::nullopt, hex.string(), nullptr},
      {std::nullopt, std::nullopt, std::nullopt, nullptr},
  };
  ::setenv("TERM", "zz-order", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found ? c.found : "none");
    SearchEnvironment::Set("TERMINFO", c.terminfo);
    SearchEnvironment::Set("HOME", c.home);
    SearchEnvironment::Set("TERMINFO_DIRS", c.dirs);
    std::string refusal;
    // Lives to the end of the round, as TerminfoString below reads from it.
    std::unique_ptr<TerminfoEntry> ours = LoadOurs(&refusal);
    ASSERT_EQ(ours != nullptr, c.found != nullptr);
    EXPECT_EQ(ReferenceCupInAChild(), c.found ? c.found : "none");
    if (c.found == nullptr) continue;
    EXPECT_STREQ(TerminfoString("cup"), c.found);
  }
}

TEST(TerminfoReaderTest, FoldersComeInTheSearchOrder) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  // With no variable set, only the system's folders are left.
  EXPECT_EQ(TerminfoFolders({}), system);
  // The empty part between /a and /b stands for /etc/terminfo, which takes its place there and is
  // not repeated at the end. The second /t is dropped, as TERMINFO has put it first already.
  const std::vector<std::string> all = TerminfoFolders({"/t", "/h", "/a::/b:/t"});
  const std::vector<std::string> expected = {"/t", "/h/.terminfo", "/a",     system[0],
                                             "/b", system[1],      system[2]};
  EXPECT_EQ(all, expected);
}

// The line speed told, against ncurses' for the same pseudo-terminal.
TEST(TerminfoReaderTest, TellsTheLineSpeedAsTerminfoDoes) {
  const SearchEnvironment restored;
  // O_NOCTTY, here and for the other end, keeps the pseudo-terminal from becoming the controlling
  // terminal of the test process.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  // The other end can be opened only once it has been granted and unlocked.
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ::setenv("TERM", "xterm", 1);
  // These constants are the system's codes, not all of them equal to the rate they name, so the
  // speed has to be translated and not just passed on.
  for (const speed_t speed : {B300, B9600, B38400, B115200, B4000000}) {
    termios settings{};
    // The settings are read first, so that only the output speed changes.
    ASSERT_EQ(::tcgetattr(slave, &settings), 0);
    ::cfsetospeed(&settings, speed);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &settings), 0);
    ASSERT_TRUE(LoadReference(nullptr, slave).loaded);
    // baudrate answers for the current terminal, so it is asked before that is freed.
    const int reference = baudrate();
    del_curterm(set_curterm(nullptr));
    EXPECT_EQ(LineSpeed(slave), reference);
    std::string refusal;
    // The entry takes the speed once, when it is constructed, so each speed needs a new one.
    const std::unique_ptr<TerminfoEntry> entry = LoadOurs(&refusal, slave);
    EXPECT_EQ(TerminfoLineSpeed(), reference);
  }
  // A descriptor that is not open gives 0, the value for an unknown speed.
  EXPECT_EQ(LineSpeed(-1), 0);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace console::terminal
