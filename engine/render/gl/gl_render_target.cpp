/*
 * Builds an offscreen framebuffer from a colour and a depth renderbuffer, and copies a
 * framebuffer's pixels into a byte vector. The target owns its three GL names: create replaces
 * whatever it held and destroy returns it to the empty state, so both need a current GL context.
 */
#include "engine/render/gl/gl_render_target.h"

namespace nw {

bool GlRenderTarget::create(int width, int height) {
  destroy();
  w_ = width;
  h_ = height;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) destroy();
  return ok;
}

void GlRenderTarget::destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  w_ = h_ = 0;
}

void read_pixels(GLuint framebuffer, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  // A negative side counts as 0, so an empty area empties the vector and makes no GL call; 64 x 32
  // pixels take 8192 bytes.
  rgba.resize(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4);
  if (rgba.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

}  // namespace nw
