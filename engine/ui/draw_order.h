#pragma once
// The order interface elements are drawn in, which is also the order in which
// they catch the pointer: later in a depth-first walk of the hierarchy is on
// top, roots in scene order.
namespace nw {

class SceneObject;

// Whether a is drawn after (on top of) b.
bool drawn_after(const SceneObject& a, const SceneObject& b);

}  // namespace nw
