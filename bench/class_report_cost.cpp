// Measures how long course-report takes over a large class: a folder per student, each with an
// answers file of its own mix of right, wrong, passed and unanswered questions, and one student
// in a hundred without a file. Each form of the report is run several times; the median and the
// slowest wall time are shown, with the most memory a run held.
//
// Then the same class again with ten records of runs per student in results/ (nine Testing Mode,
// one Learning Mode), which the report reads and scores. Beside each, the time `find`, `cat` and
// `awk` take to read every file of the class and count its fields: the floor of the same reading
// on this machine, in the same run.
//
//   class_report_cost BIN_DIR [STUDENTS] [RUNS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kLetters[] = "ABCDE";
constexpr char kKey[] =
    "DACEBBDADBBABEDCEADCBBDCACBAEECCEBECBBBCCAAADDCAEBCDCABCACBEDDCCCABCBCADCCCDCCBBBBBBDCDAEA"
    "BAABCECDED";

// A small fixed-seed generator, so that every run meets the same class.
struct Generator {
  unsigned long state;
  unsigned Next() {
    state = state * 6364136223846793005UL + 1442695040888963407UL;
    return static_cast<unsigned>(state >> 33);
  }
};

// Ten records of runs beside each answers file, in the record format the test writes.
void AddRecords(const fs::path& root) {
  Generator random{777};
  for (const auto& entry : fs::directory_iterator(root)) {
    const fs::path results = entry.path() / "results";
    fs::create_directories(results);
    for (int r = 0; r < 10; ++r) {
      const bool learning = r == 9;
      char name[64];
      std::snprintf(name, sizeof name, "202612%02d-100000-%s.csv", r + 1,
                    learning ? "learning" : "testing");
      std::string text = "record,1\nkind," + std::string(learning ? "learning" : "testing") +
                         "\nbegan,2026-12-" + std::string(r + 1 < 10 ? "0" : "") +
                         std::to_string(r + 1) + "T10:00:00+01:00\nended,2026-12-" +
                         std::string(r + 1 < 10 ? "0" : "") + std::to_string(r + 1) +
                         "T11:00:00+01:00\nending,finished\ntime,standard\nlimit_seconds," +
                         (learning ? "" : "3600") + "\nseconds_used," + (learning ? "" : "3500") +
                         "\nfurthest,100\nquestion,answer,tries,right\n";
      for (int q = 0; q < 100; ++q) {
        const unsigned roll = random.Next() % 100;
        const char answer = roll < 60 ? kKey[q] : roll < 70 ? 'P' : kLetters[roll % 5];
        text += std::to_string(q + 1) + "," + answer + (learning ? ",1,y\n" : ",,\n");
      }
      std::ofstream(results / name, std::ios::binary) << text;
    }
  }
}

void MakeClass(const fs::path& root, int students) {
  Generator random{12345};
  for (int s = 0; s < students; ++s) {
    const fs::path folder = root / ("student" + std::to_string(10000 + s));
    fs::create_directories(folder);
    if (s % 100 == 99) continue;
    const unsigned skill = 20 + random.Next() % 75;  // per cent of questions answered right
    std::string text;
    for (int q = 0; q < 100; ++q) {
      const unsigned roll = random.Next() % 100;
      if (roll < skill) {
        text += kKey[q];
      } else if (roll < skill + (100 - skill) / 3) {
        text += roll % 2 ? '-' : 'P';
      } else {
        text += kLetters[random.Next() % 5];
      }
      text += "\r\n";
    }
    std::ofstream(folder / "T1B", std::ios::binary) << text;
  }
}

struct Measure {
  double seconds;
  long max_rss_kb;
  int status;
};

Measure RunOnce(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: class_report_cost BIN_DIR [STUDENTS] [RUNS]\n");
    return 2;
  }
  const std::string program = std::string(argv[1]) + "/course-report";
  const int students = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

  std::string pattern = (fs::temp_directory_path() / "class-report-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path root = pattern;
  MakeClass(root / "class", students);

  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(root / "class"))
    folders.push_back(entry.path().string());
  std::sort(folders.begin(), folders.end());

  const struct Form {
    const char* name;
    std::vector<std::string> options;
  } forms[] = {
      {"terminal table", {}},
      {"CSV file", {"--csv", (root / "class.csv").string()}},
      {"HTML page", {"--html", (root / "class.html").string()}},
  };
  for (const bool with_records : {false, true}) {
    if (with_records) AddRecords(root / "class");
    std::printf("course-report over %d students (%d without a file)%s, %d runs each\n", students,
                students / 100, with_records ? ", 10 records each" : "", runs);
    std::printf("%-16s %10s %10s %12s\n", "report", "median", "slowest", "memory");
    for (const Form& form : forms) {
      // Run from the source tree (scripts/bench), where the course's question bank is.
      std::vector<std::string> command{program, "--course", "course"};
      command.insert(command.end(), form.options.begin(), form.options.end());
      command.insert(command.end(), folders.begin(), folders.end());
      std::vector<double> times;
      long memory = 0;
      for (int r = 0; r < runs; ++r) {
        const Measure m = RunOnce(command);
        if (m.status != 1) std::fprintf(stderr, "unexpected exit status %d\n", m.status);
        times.push_back(m.seconds);
        memory = std::max(memory, m.max_rss_kb);
      }
      std::sort(times.begin(), times.end());
      std::printf("%-16s %8.0f ms %8.0f ms %9.1f MB\n", form.name, times[times.size() / 2] * 1000,
                  times.back() * 1000, memory / 1024.0);
    }
    // The floor of reading the same files, on this machine in this run: every file of the class
    // read and its fields counted, with no report made.
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
      const std::string read_all = "find '" + (root / "class").string() +
                                   "' -type f -exec cat -- {} + | awk -F, '{ n += NF } END "
                                   "{ print n }'";
      times.push_back(RunOnce({"/bin/sh", "-c", read_all}).seconds);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-16s %8.0f ms %8.0f ms\n", "find + cat + awk", times[times.size() / 2] * 1000,
                times.back() * 1000);
  }
  fs::remove_all(root);
  return 0;
}
