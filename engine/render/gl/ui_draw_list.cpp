/*
 * Collects quads as four vertices each and groups neighbours into commands. The public shape,
 * picture and glyph calls choose uvs and fill parameters, then emit() extends the open command or
 * starts one. Draw order is call order, so alternating textures or fills costs extra commands.
 */
#include "engine/render/gl/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace nw {

// Clamps, then rounds each channel: 0.5 becomes 128. Red sits in the lowest byte.
uint32_t pack_rgba(const glm::vec4& c) {
  auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiDrawList::clear() {
  vertices_.clear();
  commands_.clear();
  spaces_.clear();
  command_open_ = false;
}

// Closing the command makes the next quad start one that carries the new space's index.
void UiDrawList::begin_space(const glm::mat4& model, int layer) {
  spaces_.push_back({model, layer});
  command_open_ = false;
}

void UiDrawList::emit(const UiQuad& q, const glm::vec2 uv[4], uint32_t rgba, const glm::vec4& params,
                      const Texture* tex, bool font, float z) {
  // Guarantees that spaces_.size() - 1 below is a valid index.
  if (spaces_.empty()) begin_space(glm::mat4(1), 0);
  // One fill and one texture per draw, so its shader does only that fill's work.
  const auto fill = uint8_t(1u << unsigned(params.x));
  const bool same = command_open_ && commands_.back().fills == fill && commands_.back().font == font &&
                    commands_.back().texture == tex;
  if (!same) {
    UiCommand c;
    c.font = font;
    c.texture = tex;
    c.space = uint32_t(spaces_.size() - 1);
    c.first_quad = uint32_t(vertices_.size() / 4);
    c.fills = fill;
    commands_.push_back(c);
    command_open_ = true;
  }
  commands_.back().quad_count++;
  for (int i = 0; i < 4; ++i) vertices_.push_back({glm::vec3(q.p[i], z), uv[i], rgba, params});
}

void UiDrawList::shape(const UiQuad& q, float w, float h, float radius, const glm::vec4& color, float z) {
  if (color.a <= 0 || w <= 0 || h <= 0) return;
  const float hw = w * 0.5f, hh = h * 0.5f;
  // Here uv is the offset from the centre, not a texture position: a 40 x 10 shape has corners at
  // ±20, ±5.
  const glm::vec2 uv[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  // A radius of 8 on that 40 x 10 shape becomes 5, half the shorter side.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  emit(q, uv, pack_rgba(color), glm::vec4(float(UiFill::Shape), hw, hh, radius), nullptr, false, z);
}

void UiDrawList::picture(const UiQuad& q, glm::vec2 a, glm::vec2 b, const glm::vec4& color, const Texture* tex,
                         float z) {
  if (color.a <= 0) return;
  const glm::vec2 uv[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  if (!tex) {
    emit(q, uv, pack_rgba(color), glm::vec4(float(UiFill::Flat), 0, 0, 0), nullptr, false, z);
    return;
  }
  emit(q, uv, pack_rgba(color), glm::vec4(float(UiFill::Picture), 0, 0, 0), tex, false, z);
}

void UiDrawList::glyph(const UiQuad& q, glm::vec2 tl, glm::vec2 br, const glm::vec4& color, float outline,
                       float outline_alpha, float z) {
  if (color.a <= 0) return;
  // Quads start at the bottom-left, hence the bottom-right's y comes first.
  const glm::vec2 uv[4] = {{tl.x, br.y}, {br.x, br.y}, {br.x, tl.y}, {tl.x, tl.y}};
  emit(q, uv, pack_rgba(color), glm::vec4(float(UiFill::Text), outline, outline_alpha, 0), nullptr, true, z);
}

}  // namespace nw
