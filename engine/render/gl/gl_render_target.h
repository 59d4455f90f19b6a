#pragma once
// An offscreen colour + depth framebuffer (tests, screenshots of a size of
// our own) and reading pixels back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl.h"

namespace nw {

class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;
  ~GlRenderTarget() { destroy(); }

  // False when the driver refuses the framebuffer.
  bool create(int width, int height);
  void destroy();
  GLuint framebuffer() const { return fbo_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
};

// RGBA8 pixels of a framebuffer (0: the window's back buffer), row 0 at the
// bottom, as glReadPixels gives them.
void read_pixels(GLuint framebuffer, int x, int y, int w, int h, std::vector<uint8_t>& rgba);

}  // namespace nw
