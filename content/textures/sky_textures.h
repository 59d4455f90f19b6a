#pragma once
// Skies per environment. The gradient is for the Sky material: u runs around
// the horizon (0.5 straight ahead, +z), v from straight down (0) through the
// horizon (0.5) to straight up (1); below the horizon it darkens toward the
// ground, which also keeps the ambient light taken from it moderate. The
// backdrop is a wide strip of distant scenery (hills, dunes, skyline,
// mountains) with a transparent sky, for a far plane or ring in front of
// the sky; it repeats seamlessly around (u) and is 4 times wider than tall.
#include "content/environment_kind.h"
#include "engine/render/texture.h"

namespace nwc::tex {

nw::TextureRef sky_gradient(Environment e);
nw::TextureRef sky_backdrop(Environment e);

}  // namespace nwc::tex
