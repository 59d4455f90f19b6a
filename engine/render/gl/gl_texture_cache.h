#pragma once
// GPU copies of textures, uploaded once per Texture::version: CPU pixels as
// they are, image files (Texture::path) read from the content folder once.
// A texture with neither, or a file that does not load (logged once), draws
// white. Matched by address and Texture::backend_id; copies that nothing
// drew for a while are freed. Also keeps the font's atlas.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/gl/gl.h"

namespace nw {

struct Texture;
class Font;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  ~GlTextureCache() { release(); }

  // Null: the white texture.
  GLuint get(const Texture* t, uint64_t frame);
  GLuint white();
  // The font's atlas, refreshed when glyphs were added.
  GLuint font_atlas(const Font& f);

  // Where Texture::path is looked up (relative paths).
  void set_content_root(std::string dir) { root_ = std::move(dir); }
  const std::string& content_root() const { return root_; }

  void collect(uint64_t before);
  void release();
  size_t size() const;

 private:
  struct Slot {
    const Texture* owner = nullptr;
    GLuint id = 0;
    uint32_t version = 0;
    uint64_t last_used = 0;
    bool tried = false;  // uploaded, or the file failed to load
  };
  void upload(const Texture& t, Slot& s);

  std::deque<Slot> slots_;
  GLuint white_ = 0;
  GLuint atlas_ = 0;
  const Font* atlas_font_ = nullptr;
  uint32_t atlas_version_ = 0;
  std::string root_ = "content";
  std::vector<uint8_t> file_pixels_;
};

}  // namespace nw
