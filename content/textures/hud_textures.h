#pragma once
// Faces of the ride's on-screen controls and gauges.
#include "engine/render/texture.h"

namespace nwc::tex {

// The on-screen faces are drawn at about their own size, never far smaller,
// so they go without mipmaps: picking a level costs a software rasteriser
// more than the bilinear sample itself.
inline constexpr bool kHudMipmaps = false;

// Round pedal buttons, released and pressed (lit, pushed in).
nw::TextureRef brake_button(bool pressed);
nw::TextureRef nitrous_button(bool pressed);
// A plain rounded button face for the other controls.
nw::TextureRef generic_button(bool pressed);

// Gauge faces: a 240-degree sweep from lower left, over the top, to lower
// right (a needle at -120 degrees about the face's normal reads zero).
// Speed: 0 to 240 in steps of 20. Revs: 0 to 12 with the red from 10.
nw::TextureRef dial_face(bool revs);

}  // namespace nwc::tex
