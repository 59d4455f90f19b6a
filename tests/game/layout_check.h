#pragma once
// Finds overlapping controls and labels in an interface panel as it lies on
// the screen right now (nw::Screen's size), for the layout test.
//
// What counts, on objects active in the scene:
// - controls: buttons, toggles, sliders, long-press pedals, steering strips;
// - pictures: visible images (the panels and dials; a picture on another
//   picture or on a control is part of it, like a dial's needle);
// - labels: the ink of a non-empty text, laid out as the renderer lays it
//   out (its lines, in its box, at its size), so a figure too wide for its
//   box is caught where it spills.
// Two of them overlap when they share more than a pixel each way, unless one
// lies inside the other by the tree (a label on its button, a knob on its
// strip, a caption on its panel), or one is a picture drawn behind the other
// that holds it whole (a backdrop band behind a column of buttons). Every
// one must also lie on the screen.
//
// Full-screen objects are layers, not elements: a modal panel (its backdrop
// catches the pointer) is checked on its own, an effect (speed lines, a
// screen tint) is left out with everything under it, and a plain container
// passes its children through.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace nwt {

struct LayoutElement {
  std::string name;  // "<object>" or "<object> (text)"
  nw::ScreenRect rect;
  const nw::SceneObject* object = nullptr;
  bool picture = false;  // only a picture: neither a control nor text
};

// The elements under `root` (root included) in drawing order, skipping
// modal panels and effects below it; `modal_panels` collects the modal
// panels met.
std::vector<LayoutElement> layout_elements(const nw::SceneObject& root,
                                           std::vector<const nw::SceneObject*>* modal_panels = nullptr);

// One line per overlap or element off the screen; empty when the panel is clean.
std::vector<std::string> layout_problems(const std::vector<LayoutElement>& elements);

}  // namespace nwt
