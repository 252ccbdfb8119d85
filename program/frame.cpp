#include "program/frame.h"

namespace program {

void Frame::HandOver(const std::string& name) {
  for (;;) {
    trap_.Guard([&] {
      console_.PrepareForHandOver();
      launcher_.Start(name);
    });
  }
}

}  // namespace program
