#pragma once
// The look both ride interfaces share, the flat HUD and the headset's:
// dark translucent panels, the orange accent, white labels; and the layer of
// the flat HUD's 3D buttons, which only the interface camera draws.
#include <glm/glm.hpp>

namespace nwc {

inline constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.82f};
inline constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.04f, 0.6f};
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.12f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kDim{0.75f, 0.78f, 0.84f, 1};
inline constexpr glm::vec4 kWarn{0.9f, 0.16f, 0.12f, 0.92f};
inline constexpr glm::vec4 kCoin{0.98f, 0.8f, 0.15f, 1};
inline constexpr glm::vec4 kNitro{0.25f, 0.7f, 1, 1};

inline constexpr int kHudLayer = 5;

}  // namespace nwc
