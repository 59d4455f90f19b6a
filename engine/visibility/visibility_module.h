#pragma once
// Which renderers the cameras see, and the in-view / out-of-view
// notifications to their objects' behaviours (visibility phase, 9).
//
// A renderer is in view when its world bounds meet the frustum of at least
// one enabled camera whose culling mask holds the renderer's object layer.
// The first phase a renderer is in view, the behaviours of its object get
// on_became_visible(); the first phase after that in which no camera sees it,
// on_became_invisible(). A renderer never seen never hears the second.
//
// Leaving by disabling: a renderer that is disabled, or whose object is
// deactivated, drops out of the cameras' sight; the out-of-view notification
// goes out in the next visibility phase, like every other one, to the
// behaviours that are enabled and active then. So disabling only the renderer
// is heard by the object's behaviours, while a deactivated object's
// behaviours, being inactive, hear nothing; either way the renderer counts as
// out of view and coming back into view notifies again. Disabling and
// re-enabling between two phases is not seen at all. A destroyed renderer
// that was in view notifies its object in the next phase if the object lives
// on. Notifications of one phase go out in scene order.
//
// Bounds live in a tree (engine/math/aabb_tree.h); only renderers whose
// transforms moved (the motion feed) refresh their leaf, so static props cost
// nothing per frame. After a scene load the tree is rebuilt in spatial order,
// which keeps a camera's walk in nearby memory whatever order the scene made
// its objects in. A steady frame allocates nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/aabb_tree.h"

namespace nw {

class Camera;
class Renderer;
class SceneObject;

class VisibilityModule final : public Module {
 public:
  VisibilityModule();
  ~VisibilityModule() override;
  static VisibilityModule* current();

  void visibility_phase() override;
  void scene_unloading() override;
  // Rebuilds the tree after a scene load.
  void scene_loaded() override { rebuild(); }

  // Lays the tree and the renderer table out again in spatial order, so
  // that what one camera sees sits together in memory. Scene loads do it;
  // call it after making many renderers by hand. Allocates.
  void rebuild();

  // The renderers `cam` saw in the last visibility phase (what the drawing
  // uses). Destroyed renderers leave the list at once.
  const std::vector<Renderer*>& visible(const Camera& cam) const;
  bool in_view(const Renderer& r) const;
  // The box the tree holds for a renderer (its bounds, fattened), or none.
  std::optional<Aabb> held_box(const Renderer& r) const;
  size_t in_view_count() const { return in_view_.size(); }
  size_t tracked_count() const { return tracked_; }
  size_t tree_size() const { return tree_.size(); }
  // Visibility phases run so far.
  uint64_t phase_count() const { return phase_; }

  // Renderer side: enabled and active (joins the tree), leaving that state
  // (leaves the tree, keeps its in-view state), destroyed, bounds changed.
  void enter(Renderer& r);
  void leave(Renderer& r);
  void forget(Renderer& r);
  void bounds_changed(Renderer& r);

 private:
  struct Entry {
    Renderer* renderer = nullptr;   // null: free slot
    SceneObject* object = nullptr;  // the renderer's (its layer is read per hit)
    Aabb bounds;                    // tight world bounds
    glm::vec3 motion{0};            // its last move, what the fat box reaches ahead by
    uint64_t seen = 0;              // last phase a camera saw it
    int32_t proxy = AabbTree::kNull;
    bool in_view = false;
  };
  struct Change {
    uint64_t order;  // scene order of the renderer
    Handle object;
    bool visible;
  };

  void apply_moves();
  void refresh(Entry& e);
  void query_camera(Camera& cam);
  void deliver();

  AabbTree tree_;
  std::vector<Entry> entries_;
  std::vector<int32_t> free_;
  size_t tracked_ = 0;
  uint64_t phase_ = 0;
  bool lists_live_ = false;  // cameras' visible lists hold renderers from the last phase

  std::vector<Handle> moved_;
  std::vector<uint32_t> seen_now_;  // entries seen this phase
  std::vector<uint32_t> in_view_;   // entries in view after the last phase
  std::vector<Change> gone_;        // destroyed while in view
  std::vector<Change> changes_;
};

}  // namespace nw
