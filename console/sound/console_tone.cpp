#include "console/sound/console_tone.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "console/rounding.h"

namespace console::sound {
namespace {

class VirtualConsoleTone final : public ConsoleToneDevice {
 public:
  explicit VirtualConsoleTone(int fd) : fd_(fd) {}
  bool TimedTone(unsigned long argument) override { return ::ioctl(fd_, KDMKTONE, argument) == 0; }
  bool Silence() override { return ::ioctl(fd_, KIOCSOUND, 0UL) == 0; }

 private:
  int fd_;
};

}  // namespace

unsigned ToneDivisor(double hertz) {
  if (!(hertz > 0)) return 0;
  const double divisor = RoundToNearest(kToneTimerHertz / hertz);
  return static_cast<unsigned>(std::clamp(divisor, 1.0, 65535.0));
}

unsigned long TimedToneArgument(double hertz, double seconds) {
  const double milliseconds = std::clamp(RoundUp(seconds * 1000 - 1e-9), 1.0, 65535.0);
  return (static_cast<unsigned long>(milliseconds) << 16) | ToneDivisor(hertz);
}

std::unique_ptr<ConsoleToneDevice> OpenConsoleToneDevice(int terminal_fd) {
  char keyboard_type = 0;
  // Only a virtual console has a keyboard type; a pseudo-terminal refuses the question.
  if (terminal_fd < 0 || ::ioctl(terminal_fd, KDGKBTYPE, &keyboard_type) != 0) return nullptr;
  auto device = std::make_unique<VirtualConsoleTone>(terminal_fd);
  // Silencing needs the same right as sounding: the console must be the program's own.
  if (!device->Silence()) return nullptr;
  return device;
}

}  // namespace console::sound
