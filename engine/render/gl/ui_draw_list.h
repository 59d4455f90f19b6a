#pragma once
// Quads of the interface and of text, collected on the CPU and drawn by the
// GL side in a few draw calls: quads in a row with the same fill (picture,
// text, rounded rectangle computed in the shader) and the same texture share
// one draw, which then runs a shader holding only that fill's work.
//
// Every quad belongs to a space: a model matrix and the object layer it
// draws on (screen overlay: identity, drawn in pixels; a world-space canvas
// or a 3D label: its object's placement, drawn by the cameras that draw its
// layer).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace nw {

struct Texture;

struct UiVertex {
  glm::vec3 position{0};
  glm::vec2 uv{0};
  uint32_t rgba = 0xFFFFFFFFu;  // bytes r, g, b, a in memory order
  // x: fill (0 picture, 1 distance-field text, 2 rounded rectangle, 3 flat); the
  // rest per fill: text (outline width in field units, outline alpha), shape
  // (half width, half height, corner radius).
  glm::vec4 params{0};
};

enum class UiFill : uint8_t { Picture = 0, Text = 1, Shape = 2, Flat = 3 };

struct UiCommand {
  bool font = false;                 // draws with the font atlas
  const Texture* texture = nullptr;  // else this picture (null: white)
  uint32_t space = 0;
  uint32_t first_quad = 0;
  uint32_t quad_count = 0;
  uint8_t fills = 0;  // 1 << the UiFill of its quads
};

struct UiSpace {
  glm::mat4 model{1};
  int layer = 0;
};

// Corners in drawing order: bottom-left, bottom-right, top-right, top-left.
struct UiQuad {
  glm::vec2 p[4];
  static UiQuad rect(float x, float y, float w, float h) { return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}; }
};

uint32_t pack_rgba(const glm::vec4& c);

class UiDrawList {
 public:
  void clear();
  bool empty() const { return commands_.empty(); }

  // Starts a space; quads added after it belong to it.
  void begin_space(const glm::mat4& model, int layer);

  // A rounded rectangle w x h (radius 0: square corners); q is that
  // rectangle, possibly rotated.
  void shape(const UiQuad& q, float w, float h, float radius, const glm::vec4& color, float z = 0);
  // A picture with uv corners bottom-left / top-right; without a texture, a
  // flat colour (drawn without sampling one).
  void picture(const UiQuad& q, glm::vec2 uv_min, glm::vec2 uv_max, const glm::vec4& color, const Texture* tex,
               float z = 0);
  // A glyph from the font atlas (uvs of its top-left and bottom-right).
  void glyph(const UiQuad& q, glm::vec2 uv_top_left, glm::vec2 uv_bottom_right, const glm::vec4& color, float outline,
             float outline_alpha, float z = 0);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiCommand>& commands() const { return commands_; }
  const std::vector<UiSpace>& spaces() const { return spaces_; }
  size_t quad_count() const { return vertices_.size() / 4; }

 private:
  void emit(const UiQuad& q, const glm::vec2 uv[4], uint32_t rgba, const glm::vec4& params, const Texture* tex,
            bool font, float z);

  std::vector<UiVertex> vertices_;
  std::vector<UiCommand> commands_;
  std::vector<UiSpace> spaces_;
  bool command_open_ = false;
};

}  // namespace nw
