#pragma once

#include <string>
#include <vector>

namespace console::sound {

// The ways a program can make its tones heard, best first.
enum class SoundPath {
  kAudio,    // square waves through the machine's audio device
  kConsole,  // the tone generator of a Linux virtual console
  kBell,     // the terminal's bell, rung once for each sound the student should notice
  kOff,      // silence; sounds still take their time
};

// What decides the sound path: the COURSE_SOUND setting and whether the student came in over
// SSH, in which case the machine's own loudspeaker is somebody else's.
struct SoundEnvironment {
  std::string course_sound;  // empty when not set
  bool over_ssh = false;

  // From COURSE_SOUND, SSH_CONNECTION, SSH_CLIENT and SSH_TTY.
  static SoundEnvironment FromProcess();
};

// The paths to try in order; the first that works is used. The bell is always the last resort,
// except with "off". A COURSE_SOUND that names no path counts as "auto".
std::vector<SoundPath> SoundPathsToTry(const SoundEnvironment& environment);

const char* SoundPathName(SoundPath path);

}  // namespace console::sound
