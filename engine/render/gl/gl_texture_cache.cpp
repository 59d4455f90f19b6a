/*
 * Turns textures into GL objects on demand, with one slot per texture. get() finds the slot
 * through the texture's backend_id, calls upload() when the version has moved on, and stamps the
 * slot with the caller's frame number. collect() later frees slots by that stamp, so callers need
 * frame numbers that grow. Uploading rebinds GL_TEXTURE_2D on the active unit and needs a current
 * context. The font atlas is kept apart from the slots.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include "engine/core/log.h"
#include "engine/render/font/font.h"
#include "engine/render/gl/image_file.h"
#include "engine/render/texture.h"

namespace nw {
namespace {

// Acts on the texture bound to GL_TEXTURE_2D. Without mipmaps the minifying filter must be a plain
// one, since GL treats a texture lacking the levels its filter needs as incomplete.
void set_sampling(const Texture& t, bool mips) {
  const bool nearest = t.filter == TextureFilter::Nearest;
  const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  const GLint min = !mips                                  ? mag
                    : nearest                              ? GL_NEAREST_MIPMAP_NEAREST
                    : t.filter == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                           : GL_LINEAR_MIPMAP_NEAREST;
  const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GLuint GlTextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint GlTextureCache::get(const Texture* t, uint64_t frame) {
  if (!t) return white();
  const uint32_t id = t->backend_id;
  Slot* s = nullptr;
  // backend_id is the slot index plus one, so 3 means slots_[2] and 0 means none yet. The owner
  // test catches an id that outlived its slot, after collect() freed it and another texture moved
  // in.
  if (id > 0 && id <= slots_.size() && slots_[id - 1].owner == t) s = &slots_[id - 1];
  if (!s) {
    size_t i = 0;
    while (i < slots_.size() && slots_[i].owner) ++i;
    if (i == slots_.size()) slots_.emplace_back();
    s = &slots_[i];
    *s = Slot{};
    s->owner = t;
    t->backend_id = uint32_t(i + 1);
  }
  // tried keeps a file that failed from being read again each frame; a new version gives it
  // another go.
  if (!s->tried || s->version != t->version) upload(*t, *s);
  s->last_used = frame;
  return s->id ? s->id : white();
}

void GlTextureCache::upload(const Texture& t, Slot& s) {
  s.version = t.version;
  s.tried = true;
  t.backend_version = t.version;
  const uint8_t* px = nullptr;
  int w = 0, h = 0;
  if (t.has_pixels()) {
    px = t.pixels.data();
    w = t.width;
    h = t.height;
  } else if (!t.path.empty()) {
    const std::string full = (t.path[0] == '/' || root_.empty()) ? t.path : root_ + "/" + t.path;
    if (load_image_file(full, w, h, file_pixels_)) px = file_pixels_.data();
    else log_printf("render: texture '%s': cannot read %s; drawing white", t.name.c_str(), full.c_str());
  }
  // Dropping the older copy leaves id 0, which makes get() answer with white.
  if (!px) {
    if (s.id) glDeleteTextures(1, &s.id);
    s.id = 0;
    return;
  }
  if (!s.id) glGenTextures(1, &s.id);
  glBindTexture(GL_TEXTURE_2D, s.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  set_sampling(t, t.mipmaps);
  // Mipmaps are built from level 0, so this has to follow glTexImage2D.
  if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  file_pixels_.clear();
}

GLuint GlTextureCache::font_atlas(const Font& f) {
  if (!atlas_) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_version_ = 0;
  }
  // An empty atlas leaves the stored version alone, so a later call still uploads it.
  if ((atlas_font_ != &f || atlas_version_ != f.atlas_version()) && !f.atlas().empty()) {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // One-byte texels make rows that need not be a multiple of GL's default 4-byte alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    f.atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    atlas_font_ = &f;
    atlas_version_ = f.atlas_version();
  }
  return atlas_;
}

// Frees slots last used strictly before the given frame. The owner pointer is not followed, so its
// texture may already be gone.
void GlTextureCache::collect(uint64_t before) {
  for (Slot& s : slots_) {
    if (!s.owner || s.last_used >= before) continue;
    if (s.id) glDeleteTextures(1, &s.id);
    s = Slot{};
  }
}

// The largest limit empties the slots. Ids are zeroed so that the destructor can call this again.
void GlTextureCache::release() {
  collect(~uint64_t(0));
  slots_.clear();
  for (GLuint* id : {&white_, &atlas_})
    if (*id) {
      glDeleteTextures(1, id);
      *id = 0;
    }
  atlas_font_ = nullptr;
}

// Counts owned slots, including those whose file failed and hold no GL texture.
size_t GlTextureCache::size() const {
  size_t n = 0;
  for (const Slot& s : slots_) n += s.owner != nullptr;
  return n;
}

}  // namespace nw
