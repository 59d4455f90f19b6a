/*
 * Holds fixed RGBA colours for mesh builders to write into vertices, plus a helper that derives
 * tones from them. The constants are inline, so each source file that includes them refers to the
 * same objects.
 */
#pragma once
// Colours shared by the ride's meshes (vertex colours under white materials).
#include <glm/glm.hpp>

namespace nwc::palette {

// Alpha is 1 in every entry, and shade() carries it over unchanged. shade() does not clamp: kPine
// at 1.24 gives a green of 0.35 * 1.24 = 0.434, but kWhite at 1.15 gives 0.95 * 1.15 = 1.09, above
// 1.
inline constexpr glm::vec4 kGlass{0.08f, 0.12f, 0.18f, 1};
inline constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1};
inline constexpr glm::vec4 kRim{0.72f, 0.73f, 0.76f, 1};
inline constexpr glm::vec4 kChrome{0.82f, 0.83f, 0.86f, 1};
inline constexpr glm::vec4 kDark{0.14f, 0.14f, 0.15f, 1};
inline constexpr glm::vec4 kEngine{0.28f, 0.29f, 0.31f, 1};
inline constexpr glm::vec4 kHeadlight{1.0f, 0.96f, 0.75f, 1};
inline constexpr glm::vec4 kTailLight{0.85f, 0.05f, 0.05f, 1};
inline constexpr glm::vec4 kIndicator{1.0f, 0.55f, 0.05f, 1};
inline constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 1};
inline constexpr glm::vec4 kLeather{0.12f, 0.1f, 0.1f, 1};
inline constexpr glm::vec4 kGlove{0.2f, 0.2f, 0.22f, 1};
inline constexpr glm::vec4 kVisor{0.05f, 0.05f, 0.08f, 1};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.15f, 1};
inline constexpr glm::vec4 kGoldDeep{0.85f, 0.6f, 0.08f, 1};
inline constexpr glm::vec4 kBark{0.38f, 0.25f, 0.15f, 1};
inline constexpr glm::vec4 kPine{0.12f, 0.35f, 0.16f, 1};
inline constexpr glm::vec4 kLeaf{0.25f, 0.52f, 0.2f, 1};
inline constexpr glm::vec4 kBirchLeaf{0.45f, 0.65f, 0.25f, 1};
inline constexpr glm::vec4 kRock{0.48f, 0.46f, 0.44f, 1};
inline constexpr glm::vec4 kConcrete{0.62f, 0.62f, 0.6f, 1};
inline constexpr glm::vec4 kSteel{0.55f, 0.57f, 0.6f, 1};

// A colour darkened (k < 1) or lightened (k > 1), alpha kept.
inline glm::vec4 shade(const glm::vec4& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace nwc::palette
