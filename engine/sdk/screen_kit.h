#pragma once
// Building blocks of the sandbox's screens: a root kept across scenes with a
// screen-overlay canvas, flat boxes, labels and buttons. Sizes are in canvas
// units of a 1280x720 reference screen unless the canvas is in pixels.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace nw {
class Button;
class Image;
}  // namespace nw

namespace nw::sdk::kit {

// Dark cards with light text: labels carry a dark outline, which reads on
// dark ground and smears on light.
inline constexpr glm::vec4 kShade{0.02f, 0.02f, 0.04f, 0.9f};
inline constexpr glm::vec4 kCard{0.11f, 0.12f, 0.16f, 1};
inline constexpr glm::vec4 kRow{0.16f, 0.17f, 0.22f, 1};
inline constexpr glm::vec4 kInk{0.95f, 0.96f, 0.98f, 1};
inline constexpr glm::vec4 kMuted{0.7f, 0.73f, 0.8f, 1};
inline constexpr glm::vec4 kDarkInk{0.1f, 0.1f, 0.12f, 1};  // on the yellow ad tags
inline constexpr glm::vec4 kBlue{0.16f, 0.45f, 0.92f, 1};
inline constexpr glm::vec4 kGrey{0.27f, 0.29f, 0.35f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

// A root object with a screen-overlay canvas above the game's canvases, kept
// across scenes. in_pixels: one canvas unit is one screen pixel.
SceneObject& overlay(std::string_view name, int sort_order, bool in_pixels = false);

// A rectangle under `parent`: anchored at `anchor` of the parent, its pivot
// there too, moved by `offset`, `size` units large.
SceneObject& rect(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// A rectangle that covers its parent.
SceneObject& fill(SceneObject& parent, std::string_view name);

// A flat picture (catches the pointer, so nothing beneath is pressed).
Image& box(SceneObject& o, glm::vec4 color);
Text& label(SceneObject& o, std::string_view text, int font_size, glm::vec4 color,
            TextAlign align = TextAlign::MiddleCenter);
// A button with a caption in a child "Label"; the handler runs on a click.
Button& button(SceneObject& o, std::string_view caption, glm::vec4 color, glm::vec4 ink,
               std::function<void()> on_click);
// The caption of a button made by button().
Text* caption(SceneObject& button_object);

}  // namespace nw::sdk::kit
