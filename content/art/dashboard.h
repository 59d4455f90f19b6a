#pragma once
// The ride's on-screen and dashboard pieces: gauge faces, needles, digits
// and the pedal buttons. Flat quads in the xy plane facing -z (toward a
// camera looking along +z), sizes in the parent's units.
#include <glm/glm.hpp>

#include "content/art/materials.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace nwc::art {

// "SpeedDial" / "RevDial": a round face `size` across (see tex::dial_face
// for the sweep).
nw::SceneObject& build_dial(nw::World& w, nw::SceneObject& parent, bool revs, float size);
// "Needle": pivot at the origin, pointing +y, `length` long; turn it about
// its own z axis.
nw::SceneObject& build_needle(nw::World& w, nw::SceneObject& parent, float length,
                              const glm::vec4& color = glm::vec4(0.95f, 0.15f, 0.1f, 1));
// "Digit": one seven-segment cell `height` tall with its own material
// instance; set_digit shows 0-9, tex::kDigitMinus or tex::kDigitBlank.
nw::SceneObject& build_digit(nw::World& w, nw::SceneObject& parent, float height);
void set_digit(nw::Renderer& r, int cell);
// "BrakeButton" / "NitrousButton" / "Button": the released face, `size`
// across; the pressed face is button_faces(w, kind)[1].
nw::SceneObject& build_hud_button(nw::World& w, nw::SceneObject& parent, ButtonKind kind, float size);

}  // namespace nwc::art
