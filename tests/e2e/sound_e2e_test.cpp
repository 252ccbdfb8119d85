// What the programs play, as the student's audio device receives it: the real programs in a
// pseudo-terminal with COURSE_SOUND=audio, ALSA's default device a file of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/sound/testing/alsa_capture.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/small_course.h"

namespace e2e {
namespace {

using console::sound::test_support::AlsaCapture;
using console::sound::test_support::Burst;
using console::sound::test_support::Bursts;

constexpr double kFramesPerSecond = 48000;

struct Heard {
  double hertz;
  double seconds;
};

std::string Describe(const std::vector<Burst>& bursts) {
  std::string text;
  for (const Burst& b : bursts) {
    text += std::to_string(b.hertz) + " Hz for " + std::to_string(b.frames / kFramesPerSecond) +
            " s at " + std::to_string(b.first_frame / kFramesPerSecond) + " s; ";
  }
  return text;
}

// Within a few percent: pitch from the zero crossings, length from the frames.
void ExpectHeard(const std::vector<Burst>& bursts, const std::vector<Heard>& expected) {
  ASSERT_EQ(bursts.size(), expected.size()) << Describe(bursts);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("sound " + std::to_string(i + 1) + ": " + Describe(bursts));
    EXPECT_NEAR(bursts[i].hertz, expected[i].hertz, expected[i].hertz * 0.02);
    EXPECT_NEAR(bursts[i].frames / kFramesPerSecond, expected[i].seconds,
                expected[i].seconds * 0.03);
    EXPECT_EQ(bursts[i].irregular_crossings, 0) << "the wave broke off and began again";
  }
}

constexpr double kTick = 1 / 18.2;
constexpr Heard kBeep{800, 0.2};

// The audio device is sent only the samples of each sound, so a sound heard after a pause
// follows the one before straight on in the file: each case has its sounds apart by a rest.
struct Case {
  const char* what;
  const char* program;
  std::function<void(const CourseSandbox&)> prepare;
  std::function<void(PtySession&)> act;
  std::vector<Heard> heard;
};

TEST(SoundE2eTest, EachSoundIsHeardWithItsPitchAndLengthInOrder) {
  const Case cases[] = {
      {"a refused key at the section menu",
       "MARSO",
       [](const CourseSandbox&) {},
       [](PtySession& s) {
         ASSERT_TRUE(menu_screens::WaitForSectionMenu(s));
         s.Send("x");
       },
       {{100, 0.2 * kTick}}},
      {"a refused key at a question",
       "VELKB",
       WriteSmallCourse,
       [](PtySession& s) {
         ASSERT_TRUE(StartTestingRun(s));
         s.Send("x");
       },
       {{200, 0.2 * kTick}}},
      {"a wrong answer in Learning Mode",
       "VELKB",
       WriteSmallCourse,
       [](PtySession& s) {
         ASSERT_TRUE(StartLearningRun(s));
         s.Send("a");  // question 1 is D
         ASSERT_TRUE(s.WaitForText(24, 16, "Hit any key to continue ... ..."));
       },
       {{50, 6 * kTick}}},
      {"a right answer in Learning Mode",
       "VELKB",
       WriteSmallCourse,
       [](PtySession& s) {
         ASSERT_TRUE(StartLearningRun(s));
         s.Send("d");
         ASSERT_TRUE(s.WaitForText(24, 16, "Hit any key to continue ... ..."));
       },
       {kBeep}},
      {"erasing the answers, a key typed meanwhile",
       "VELKB",
       [](const CourseSandbox& sandbox) {
         WriteSmallCourse(sandbox);
         sandbox.WriteDataFile("T1B", "A\r\n" + Lines(99, "-"));
       },
       [](PtySession& s) {
         ASSERT_TRUE(s.WaitForText(7, 25, "[B]   Erase existing answers"));
         s.Send("b");
         // The notice stands while the buzz plays; a key typed now waits for the menu after it.
         ASSERT_TRUE(s.WaitForText(7, 25, "Answers have been removed."));
         s.Send("a");
         ASSERT_TRUE(s.WaitForText(4, 16, "[A] Testing Mode (timed)"));
       },
       {kBeep, {50, 10 * kTick}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlsaCapture capture;
    CourseSandbox sandbox({c.program});
    c.prepare(sandbox);
    PtyOptions options;
    options.env = {{"COURSE_SOUND", "audio"}, {"ALSA_CONFIG_PATH", capture.config_path()}};
    auto s = sandbox.Start(c.program, options);
    c.act(*s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s->WaitForQuiet());
    // The device is let go on the way out, and the file is then complete.
    s->Signal(SIGTERM);
    ASSERT_TRUE(s->WaitForExit());
    ExpectHeard(Bursts(capture.Samples()), c.heard);
    EXPECT_EQ(s->screen().bells(), 0) << "the audio device plays; the bell stays quiet";
  }
}

TEST(SoundE2eTest, WithoutAUsableDeviceTheBellRingsAndTheProgramGoesOn) {
  AlsaCapture capture;
  {
    std::ofstream config(capture.config_path());
    config << "pcm.!default { type no_such_plugin }\n";
  }
  CourseSandbox sandbox({"MARSO"});
  PtyOptions options;
  options.env = {{"COURSE_SOUND", "audio"}, {"ALSA_CONFIG_PATH", capture.config_path()}};
  auto s = sandbox.Start("MARSO", options);
  ASSERT_TRUE(menu_screens::WaitForSectionMenu(*s));
  ASSERT_TRUE(s->WaitForQuiet());
  const ScreenSnapshot menu = s->Snapshot();
  s->Send("x");
  ASSERT_TRUE(s->WaitUntil([](const TerminalScreen& t) { return t.bells() == 1; }, "the bell"));
  ASSERT_TRUE(s->WaitForQuiet());
  EXPECT_TRUE(s->Snapshot() == menu) << s->Dump();
  EXPECT_TRUE(s->running());
}

// The hour of a Testing-Mode run passes in seconds: the program's clock runs a thousand times
// faster under libfaketime (which scripts/install-packages installs).
TEST(SoundE2eTest, TimeIsUpGivesTwoBeepsWithARestBetween) {
  const char* const kFakeTime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
  ASSERT_EQ(::access(kFakeTime, R_OK), 0) << "libfaketime is not installed";
  AlsaCapture capture;
  CourseSandbox sandbox({"VELKB"});
  sandbox.InstallStandIn("ZORIN", "echo \"started $(basename \"$0\")\"; exec sleep 60");
  WriteSmallCourse(sandbox);
  PtyOptions options;
  options.env = {{"COURSE_SOUND", "audio"},
                 {"ALSA_CONFIG_PATH", capture.config_path()},
                 {"LD_PRELOAD", kFakeTime},
                 {"FAKETIME", "+0 x1000"},
                 // A sanitized build wants its own library first; this one only moves the clock.
                 {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  auto s = sandbox.Start("VELKB", options);
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForTextAnywhere("Time is up!", Duration(60000)));
  s->Send(" ");
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
  const std::vector<std::int16_t> samples = capture.Samples();
  const std::vector<Burst> bursts = Bursts(samples);
  ExpectHeard(bursts, {kBeep, kBeep});
  if (bursts.size() == 2) {
    const double rest =
        (bursts[1].first_frame - bursts[0].first_frame - bursts[0].frames) / kFramesPerSecond;
    EXPECT_NEAR(rest, 0.05, 0.002);
  }
}

}  // namespace
}  // namespace e2e
