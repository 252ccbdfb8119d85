/*
 * Reads the sound setting and the SSH variables from the environment, and turns them into the list
 * of paths to try. The two steps are separate, so the choice depends on nothing but the
 * SoundEnvironment it is given.
 */
#include "console/sound/sound_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace console::sound {
namespace {

bool SetAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string Lowered(std::string text) {
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

SoundEnvironment SoundEnvironment::FromProcess() {
  SoundEnvironment environment;
  if (const char* value = std::getenv("COURSE_SOUND")) environment.course_sound = value;
  environment.over_ssh =
      SetAndNotEmpty("SSH_CONNECTION") || SetAndNotEmpty("SSH_CLIENT") || SetAndNotEmpty("SSH_TTY");
  return environment;
}

std::vector<SoundPath> SoundPathsToTry(const SoundEnvironment& environment) {
  const std::string asked = Lowered(environment.course_sound);
  // Tested before SSH, so that "off" stays silent there instead of ringing the bell.
  if (asked == "off") return {SoundPath::kOff};
  if (asked == "bell" || environment.over_ssh) return {SoundPath::kBell};
  if (asked == "audio") return {SoundPath::kAudio, SoundPath::kBell};
  if (asked == "console") return {SoundPath::kConsole, SoundPath::kBell};
  // Empty, "auto" and unknown values all end here, and so does "audio " because spaces are not
  // trimmed.
  return {SoundPath::kAudio, SoundPath::kConsole, SoundPath::kBell};
}

const char* SoundPathName(SoundPath path) {
  switch (path) {
    case SoundPath::kAudio:
      return "audio";
    case SoundPath::kConsole:
      return "console";
    case SoundPath::kBell:
      return "bell";
    case SoundPath::kOff:
      return "off";
  }
  return "off";
}

}  // namespace console::sound
