#pragma once

#include <memory>

#include "console/sound/console_tone.h"
#include "console/sound/tone_output.h"

namespace console::sound {

// Tones on the console's tone generator. Each tone is handed over with its length, so the kernel
// ends it even if the program cannot; the next tone replaces it without a gap.
class ConsoleOutput final : public ToneOutput {
 public:
  explicit ConsoleOutput(std::unique_ptr<ConsoleToneDevice> device) : device_(std::move(device)) {}

  bool Queue(double hertz, double seconds, double now) override;
  bool Feed(double) override { return true; }
  double HeardUntil(double) override { return queued_until_; }
  double Lead() const override { return 0; }
  double FeedInterval() const override { return 1.0; }
  void Silence() override;

 private:
  std::unique_ptr<ConsoleToneDevice> device_;
  double queued_until_ = 0;
};

}  // namespace console::sound
