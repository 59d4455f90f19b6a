#pragma once
// The ride's own surfaces: the road, the verge, the canal, the cloud band
// and the sky it draws behind everything (each call paints a new texture).
#include <cstdint>

#include "engine/render/texture.h"

namespace nwc::tex {

// The colour the sky fades to at the horizon; the fog uses it too.
inline constexpr float kRideHorizonColor[4] = {0.72f, 0.8f, 0.88f, 1};

// The road across u (0..1 = kerb to kerb), one dash cycle along v: solid
// white edges, a solid yellow centre line, dashed white lines between the
// lanes of tuning::kLaneX.
nw::TextureRef road_asphalt();
nw::TextureRef verge_grass();
// One of the canal's two scrolling ripple layers.
nw::TextureRef water_ripples(uint32_t seed, float tint);
// Soft cloud puffs around the horizon (alpha), repeating along u.
nw::TextureRef cloud_band();
// Straight down (v = 0) to straight up (v = 1): ground haze, the horizon, sky.
nw::TextureRef day_sky();

}  // namespace nwc::tex
