#pragma once
// The primary pointer as the UI module reads it: touch or left mouse button,
// position in screen pixels from the bottom-left. The input facade provides
// one; tests and tools may drive their own.
#include <glm/glm.hpp>

namespace nw {

struct PointerSource {
  virtual ~PointerSource() = default;
  virtual bool pressed() const = 0;   // went down this frame
  virtual bool released() const = 0;  // went up this frame
  virtual bool held() const = 0;
  virtual glm::vec2 position() const = 0;
};

}  // namespace nw
