/*
 * Checks the choice of paths on environments made by hand, then the reading of the real
 * environment variables. The second test changes variables of the whole process, so it brings them
 * to a known state before it looks at them.
 */
#include "console/sound/sound_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::sound {
namespace {

using P = SoundPath;

TEST(SoundPathTest, TheSettingAndSshDecideWhatIsTried) {
  const std::vector<P> any_local = {P::kAudio, P::kConsole, P::kBell};
  const struct {
    std::string course_sound;
    bool over_ssh;
    std::vector<P> expected;
  } cases[] = {
      {"", false, any_local},
      {"auto", false, any_local},
      {"audio", false, {P::kAudio, P::kBell}},
      {"console", false, {P::kConsole, P::kBell}},
      {"bell", false, {P::kBell}},
      {"off", false, {P::kOff}},
      {"OFF", false, {P::kOff}},
      {"Audio", false, {P::kAudio, P::kBell}},
      // A value that names no path is taken as auto.
      {"loud", false, any_local},
      {"audio ", false, any_local},
      // Over SSH the machine's loudspeaker is not the student's, whatever is asked for.
      {"", true, {P::kBell}},
      {"auto", true, {P::kBell}},
      {"audio", true, {P::kBell}},
      {"console", true, {P::kBell}},
      {"bell", true, {P::kBell}},
      {"off", true, {P::kOff}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("COURSE_SOUND=\"" + c.course_sound + "\"" + (c.over_ssh ? " over SSH" : ""));
    // The order counts as much as the members, since the first path that works is the one used.
    EXPECT_EQ(SoundPathsToTry({c.course_sound, c.over_ssh}), c.expected);
  }
}

TEST(SoundPathTest, AnyOfTheSshVariablesMeansOverSsh) {
  const char* const names[] = {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"};
  // The tests may themselves be run over SSH, so all three are cleared first.
  for (const char* name : names) ::unsetenv(name);
  ::setenv("COURSE_SOUND", "console", 1);
  EXPECT_FALSE(SoundEnvironment::FromProcess().over_ssh);
  EXPECT_EQ(SoundEnvironment::FromProcess().course_sound, "console");
  // Each variable is unset again at the end of its round, which shows that every one of them is
  // enough alone.
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ::setenv(name, "", 1);
    EXPECT_FALSE(SoundEnvironment::FromProcess().over_ssh) << "an empty value is not set";
    ::setenv(name, "10.0.0.2 50022 10.0.0.1 22", 1);
    EXPECT_TRUE(SoundEnvironment::FromProcess().over_ssh);
    ::unsetenv(name);
  }
  ::unsetenv("COURSE_SOUND");
  // With the variable gone, course_sound keeps its empty default.
  EXPECT_EQ(SoundEnvironment::FromProcess().course_sound, "");
}

}  // namespace
}  // namespace console::sound
