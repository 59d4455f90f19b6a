#pragma once
// A texture as the scene sees it: a name, an image file to load or CPU pixels
// made by code, and how it samples. The drawing backend uploads it and keeps
// its own id in the backend slots; nothing here touches a GPU.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace nw {

enum class TextureWrap : uint8_t { Repeat, Clamp };
// Linear: bilinear inside the nearest mip level (what phone games use: the
// software rasteriser spends a sixth of a busy frame blending two levels);
// Trilinear also blends between levels; Nearest: blocky texels.
enum class TextureFilter : uint8_t { Linear, Nearest, Trilinear };

struct Texture;
using TextureRef = std::shared_ptr<Texture>;

struct Texture {
  std::string name;
  // Image under the content folder, for the backend to load; empty when the
  // texture is made from pixels.
  std::string path;
  int width = 0;
  int height = 0;
  // RGBA8, width * height * 4 bytes, row 0 at the bottom (upload order).
  std::vector<uint8_t> pixels;
  // Offsets grow without bound when textures scroll: repeat keeps them tiling.
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = true;
  // Bump after editing pixels so the uploaded copy is refreshed.
  uint32_t version = 1;

  // Backend bookkeeping (its texture id and the version it uploaded).
  mutable uint32_t backend_id = 0;
  mutable uint32_t backend_version = 0;

  static TextureRef from_file(std::string name, std::string path);
  // w x h pixels of one colour (components 0..1).
  static TextureRef solid(std::string name, const glm::vec4& color, int w = 1, int h = 1);
  // rgba must hold w * h * 4 bytes; a short buffer is padded with opaque white.
  static TextureRef from_pixels(std::string name, int w, int h, std::vector<uint8_t> rgba);

  bool has_pixels() const { return width > 0 && height > 0 && pixels.size() >= size_t(width) * size_t(height) * 4; }
  // Components 0..1; out-of-range coordinates clamp to the edge.
  glm::vec4 pixel(int x, int y) const;
  void set_pixel(int x, int y, const glm::vec4& color);
  // Mean of the CPU pixels; opaque white when there are none.
  glm::vec4 average_color() const;
};

}  // namespace nw
