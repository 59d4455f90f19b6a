#pragma once
// The game's one flat interface look and the widget makers every screen
// builds with: dark translucent panels, the orange accent, white labels, on a
// 1280x720 reference canvas. Buttons made here call one handler operation
// with their own object, so a panel dispatches its buttons by name.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace nwc::ui {

inline constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.82f};
inline constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.04f, 0.6f};
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.12f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kDim{0.75f, 0.78f, 0.84f, 1};
inline constexpr glm::vec4 kWarn{0.9f, 0.16f, 0.12f, 0.92f};
inline constexpr glm::vec4 kCoin{0.98f, 0.8f, 0.15f, 1};
inline constexpr glm::vec4 kNitro{0.25f, 0.7f, 1, 1};

struct Kit {
  nw::World& w;
  // The operation every button() calls with its own object; none when null.
  nw::Behaviour* handler = nullptr;
  const char* op = "OnClickGG";
  // New objects take their parent's layer (an interface that a camera draws by layer).
  bool parent_layer = false;

  nw::SceneObject& rect(nw::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                        glm::vec2 pos, glm::vec2 size);
  // A rectangle over the whole parent (containers, full-screen layers).
  nw::SceneObject& fill(nw::SceneObject& parent, const std::string& name);
  nw::Image& picture(nw::SceneObject& o, const glm::vec4& color, bool catches = false);
  nw::Text& label(nw::SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                  glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, int font, nw::TextAlign align,
                  const glm::vec4& color = kWhite);
  nw::SceneObject& button(nw::SceneObject& parent, const std::string& name, const std::string& caption,
                          glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, int font = 22);
  nw::ProgressBar& bar(nw::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                       glm::vec2 pos, glm::vec2 size, float max);
};

}  // namespace nwc::ui
