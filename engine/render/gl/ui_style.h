#pragma once
// The one flat look of the interface widgets the game does not dress with
// its own pictures: dark translucent tracks, an orange accent, white knobs
// and labels with a soft dark outline so they read over a bright road.
// Sizes are in canvas units (they scale with the canvas like everything else).
#include <glm/glm.hpp>

namespace nw::ui_style {

inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTrack{0.08f, 0.09f, 0.12f, 0.78f};
inline constexpr glm::vec4 kKnob{0.97f, 0.97f, 0.98f, 1.0f};
inline constexpr glm::vec4 kBoxBorder{0.92f, 0.93f, 0.95f, 1.0f};

inline constexpr float kCornerRadius = 8;      // buttons and boxes
inline constexpr float kBorderWidth = 2.5f;    // toggle boxes
inline constexpr float kPressedScale = 0.96f;  // pressed widgets shrink a little

// Label outline on screen, pixels, and its strength.
inline constexpr float kTextOutlinePx = 1.6f;
inline constexpr float kTextOutlineAlpha = 0.55f;
// Text never draws smaller than this many pixels per em on screen.
inline constexpr float kMinTextPx = 8;

// Looks of pressable things, applied to their colour.
inline glm::vec4 hovered(const glm::vec4& c) { return {glm::mix(glm::vec3(c), glm::vec3(1), 0.18f), c.a}; }
inline glm::vec4 pressed(const glm::vec4& c) { return {glm::vec3(c) * 0.72f, c.a}; }
inline glm::vec4 disabled(const glm::vec4& c) {
  const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
  return {glm::mix(glm::vec3(c), glm::vec3(grey), 0.7f) * 0.8f, c.a * 0.55f};
}

}  // namespace nw::ui_style
