#include <alsa/asoundlib.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/sound/pcm_device.h"

namespace console::sound {
namespace {

// Short enough that a tone starts at once, long enough to ride out a busy moment.
constexpr unsigned kLatencyMicroseconds = 20000;

// The functions of ALSA's library the device uses. The library is loaded at the first sound, not
// at start: its relocations and data cost every program, most of which never sound.
#define COURSE_ALSA_FUNCTIONS(X)             \
  X(snd_config_update_free_global)           \
  X(snd_lib_error_set_handler)               \
  X(snd_pcm_close)                           \
  X(snd_pcm_delay)                           \
  X(snd_pcm_drop)                            \
  X(snd_pcm_get_params)                      \
  X(snd_pcm_open)                            \
  X(snd_pcm_recover)                         \
  X(snd_pcm_set_params)                      \
  X(snd_pcm_sw_params)                       \
  X(snd_pcm_sw_params_current)               \
  X(snd_pcm_sw_params_free)                  \
  X(snd_pcm_sw_params_get_boundary)          \
  X(snd_pcm_sw_params_malloc)                \
  X(snd_pcm_sw_params_set_silence_size)      \
  X(snd_pcm_sw_params_set_silence_threshold) \
  X(snd_pcm_sw_params_set_start_threshold)   \
  X(snd_pcm_writei)

struct AlsaLibrary {
#define COURSE_ALSA_MEMBER(name) decltype(&::name) name = nullptr;
  COURSE_ALSA_FUNCTIONS(COURSE_ALSA_MEMBER)
#undef COURSE_ALSA_MEMBER
};

// The library with all its functions, or nothing where it is not installed. It stays loaded
// once loaded (its configuration and plugins may still be in use).
std::shared_ptr<const AlsaLibrary> LoadAlsaLibrary() {
  void* handle = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return nullptr;
  auto library = std::make_shared<AlsaLibrary>();
  bool complete = true;
#define COURSE_ALSA_LOOKUP(name)                                               \
  library->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  complete = complete && library->name != nullptr;
  COURSE_ALSA_FUNCTIONS(COURSE_ALSA_LOOKUP)
#undef COURSE_ALSA_LOOKUP
  ::dlclose(handle);
  if (!complete) return nullptr;
  return library;
}

// ALSA would print its complaints on standard error, that is, over the student's screen.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

class AlsaDevice final : public PcmDevice {
 public:
  AlsaDevice(std::shared_ptr<const AlsaLibrary> alsa, snd_pcm_t* pcm, long buffer_frames)
      : alsa_(std::move(alsa)), pcm_(pcm), buffer_frames_(buffer_frames) {}
  ~AlsaDevice() override { alsa_->snd_pcm_close(pcm_); }
  AlsaDevice(const AlsaDevice&) = delete;
  AlsaDevice& operator=(const AlsaDevice&) = delete;

  int frames_per_second() const override { return kFramesPerSecond; }
  long buffer_frames() const override { return buffer_frames_; }

  std::optional<long> Write(const std::int16_t* frames, long count) override {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const snd_pcm_sframes_t written =
          alsa_->snd_pcm_writei(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
      if (written >= 0) return static_cast<long>(written);
      if (written == -EAGAIN) return 0;
      // The device ran dry between two sounds (or the machine was suspended): start it again.
      if (alsa_->snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return std::nullopt;
    }
    return 0;
  }

  long Delay() override {
    snd_pcm_sframes_t delay = 0;
    if (alsa_->snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) return 0;
    return static_cast<long>(delay);
  }

  void Drop() override { alsa_->snd_pcm_drop(pcm_); }

 private:
  std::shared_ptr<const AlsaLibrary> alsa_;
  snd_pcm_t* pcm_;
  long buffer_frames_;
};

// Starts playing with the first frame written (the default waits for a full buffer, which a
// click never fills).
bool SetStartAtFirstFrame(const AlsaLibrary& alsa, snd_pcm_t* pcm, snd_pcm_sw_params_t* params) {
  return alsa.snd_pcm_sw_params_current(pcm, params) == 0 &&
         alsa.snd_pcm_sw_params_set_start_threshold(pcm, params, 1) == 0 &&
         alsa.snd_pcm_sw_params(pcm, params) == 0;
}

// Fills the buffer behind the last frame with silence, so that a device running dry between
// two sounds plays nothing old. Not every device offers it, and sound works without.
void FillWithSilence(const AlsaLibrary& alsa, snd_pcm_t* pcm, snd_pcm_sw_params_t* params) {
  snd_pcm_uframes_t boundary = 0;
  if (alsa.snd_pcm_sw_params_current(pcm, params) == 0 &&
      alsa.snd_pcm_sw_params_get_boundary(params, &boundary) == 0 &&
      alsa.snd_pcm_sw_params_set_silence_threshold(pcm, params, 0) == 0 &&
      alsa.snd_pcm_sw_params_set_silence_size(pcm, params, boundary) == 0) {
    alsa.snd_pcm_sw_params(pcm, params);
  }
}

bool SetSoftwareParameters(const AlsaLibrary& alsa, snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* params = nullptr;
  if (alsa.snd_pcm_sw_params_malloc(&params) < 0) return false;
  const bool ok = SetStartAtFirstFrame(alsa, pcm, params);
  if (ok) FillWithSilence(alsa, pcm, params);
  alsa.snd_pcm_sw_params_free(params);
  return ok;
}

// Where there is no device, the configuration ALSA read to find that out is of no more use.
std::unique_ptr<PcmDevice> NoDevice(const AlsaLibrary& alsa) {
  alsa.snd_config_update_free_global();
  return nullptr;
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// Whether the folder has an entry whose name starts with `prefix` (any entry, with none).
bool HasEntry(const char* folder, const char* prefix) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (std::strncmp(entry->d_name, prefix, std::strlen(prefix)) == 0) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool SetAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool AlsaDeviceMayOpen() {
  // A configuration of the user's choosing may point anywhere.
  if (SetAndNotEmpty("ALSA_CONFIG_PATH") || SetAndNotEmpty("ALSA_CONFIG_DIR")) return true;
  // Without any configuration of its own, the default device is the first sound card's.
  if (HasEntry("/dev/snd", "controlC")) return true;
  // Where a sound server's plugin or the administrator gives the default device elsewhere.
  if (Exists("/etc/asound.conf") || HasEntry("/etc/alsa/conf.d", "") ||
      HasEntry("/usr/share/alsa/alsa.conf.d", "")) {
    return true;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    if (Exists(std::string(home) + "/.asoundrc")) return true;
    if (!SetAndNotEmpty("XDG_CONFIG_HOME") && Exists(std::string(home) + "/.config/alsa/asoundrc"))
      return true;
  }
  if (SetAndNotEmpty("XDG_CONFIG_HOME") &&
      Exists(std::string(std::getenv("XDG_CONFIG_HOME")) + "/alsa/asoundrc")) {
    return true;
  }
  return false;
}

std::unique_ptr<PcmDevice> OpenAlsaDevice() {
  const std::shared_ptr<const AlsaLibrary> library = LoadAlsaLibrary();
  if (!library) return nullptr;
  const AlsaLibrary& alsa = *library;
  alsa.snd_lib_error_set_handler(IgnoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  if (alsa.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return NoDevice(alsa);
  }
  snd_pcm_uframes_t buffer = 0;
  snd_pcm_uframes_t period = 0;
  if (alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                              kFramesPerSecond, 1, kLatencyMicroseconds) < 0 ||
      alsa.snd_pcm_get_params(pcm, &buffer, &period) < 0 || buffer == 0 ||
      !SetSoftwareParameters(alsa, pcm)) {
    alsa.snd_pcm_close(pcm);
    return NoDevice(alsa);
  }
  return std::make_unique<AlsaDevice>(library, pcm, static_cast<long>(buffer));
}

}  // namespace console::sound
