#include "engine/visibility/visibility_module.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace nw {
namespace {
VisibilityModule* g_current = nullptr;
// Static props keep a snug leaf; once a renderer moves its leaf gets room so
// that small steps do not touch the tree.
constexpr float kStaticMargin = 0.1f;
constexpr float kMovingMargin = 1.0f;
// The per-phase lists start with room for this many renderers, so that the
// camera walks do not allocate in a ride (a few hundred are in view at most);
// lists keep what they grow to.
constexpr size_t kListRoom = 1024;
constexpr size_t kRideRoom = 8192;

bool is_renderer(const Component& c) { return c.class_info().is_a(Renderer::static_class()); }
}  // namespace

VisibilityModule::VisibilityModule() {
  g_current = this;
  MotionFeed::open(MotionFeed::kVisibility, true);
  // The phase's change lists start with room, as the cameras' lists do: a
  // pickup destroyed in view must not grow them mid-ride.
  gone_.reserve(kListRoom);
  changes_.reserve(kListRoom);
  in_view_.reserve(kListRoom);
  seen_now_.reserve(kListRoom);  // the two swap each phase: both keep the room
  // Renderers that were enabled before the module existed join now.
  if (World* w = World::current_or_null())
    w->each_object([this](SceneObject& o) {
      for (const auto& c : o.components())
        if (c && is_renderer(*c) && c->is_active_and_enabled()) enter(static_cast<Renderer&>(*c));
    });
}

VisibilityModule::~VisibilityModule() {
  for (Entry& e : entries_) {
    // A free slot has no renderer.
    if (!e.renderer) continue;
    if (e.proxy != AabbTree::kNull) e.renderer->transform().add_motion_interest(-1);
    e.renderer->vis_ = nullptr;
    e.renderer->vis_slot_ = -1;
  }
  for (Camera* c : Camera::all_enabled()) c->visible_.clear();
  MotionFeed::open(MotionFeed::kVisibility, false);
  if (g_current == this) g_current = nullptr;
}

VisibilityModule* VisibilityModule::current() { return g_current; }

const std::vector<Renderer*>& VisibilityModule::visible(const Camera& cam) const { return cam.visible_; }

bool VisibilityModule::in_view(const Renderer& r) const {
  return r.vis_ == this && r.vis_slot_ >= 0 && entries_[size_t(r.vis_slot_)].in_view;
}

std::optional<Aabb> VisibilityModule::held_box(const Renderer& r) const {
  if (r.vis_ != this || r.vis_slot_ < 0) return std::nullopt;
  const Entry& e = entries_[size_t(r.vis_slot_)];
  if (e.proxy == AabbTree::kNull) return std::nullopt;
  return tree_.fat_box(e.proxy);
}

// ---------------------------------------------------------------- renderer side

void VisibilityModule::enter(Renderer& r) {
  // A slot outlives disabling: leave() drops just the leaf and forget() frees the slot, so a
  // renderer enabled again finds its old entry.
  if (r.vis_slot_ < 0) {
    uint32_t idx;
    if (!free_.empty()) {
      idx = uint32_t(free_.back());
      free_.pop_back();
    } else {
      idx = uint32_t(entries_.size());
      entries_.emplace_back();
    }
    entries_[idx] = Entry{};
    entries_[idx].renderer = &r;
    entries_[idx].object = &r.object();
    r.vis_slot_ = int32_t(idx);
    r.vis_ = this;
    ++tracked_;
  }
  Entry& e = entries_[size_t(r.vis_slot_)];
  // Entering twice must neither insert a second leaf nor count the motion interest twice.
  if (e.proxy != AabbTree::kNull) return;
  e.bounds = r.world_bounds();
  e.proxy = tree_.insert(e.bounds, uint32_t(r.vis_slot_), kStaticMargin);
  r.transform().add_motion_interest(+1);
}

void VisibilityModule::leave(Renderer& r) {
  if (r.vis_ != this || r.vis_slot_ < 0) return;
  Entry& e = entries_[size_t(r.vis_slot_)];
  if (e.proxy == AabbTree::kNull) return;
  tree_.remove(e.proxy);
  // The in_view flag stays set on purpose: without a leaf no query finds the renderer, so the next
  // phase reports it as gone from view.
  e.proxy = AabbTree::kNull;
  r.transform().add_motion_interest(-1);
}

void VisibilityModule::forget(Renderer& r) {
  if (r.vis_ != this) return;
  if (r.vis_slot_ >= 0) {
    leave(r);
    const auto idx = uint32_t(r.vis_slot_);
    Entry& e = entries_[idx];
    if (e.in_view) {
      // The entry is about to be wiped, so the change waits in gone_ with what it needs: the order
      // and a handle.
      gone_.push_back({r.order(), r.object().handle(), false});
      auto it = std::find(in_view_.begin(), in_view_.end(), idx);
      if (it != in_view_.end()) {
        *it = in_view_.back();
        in_view_.pop_back();
      }
    }
    // The drawing must never meet a destroyed renderer.
    if (lists_live_ && e.seen == phase_)
      for (Camera* c : Camera::all_enabled()) {
        // The seen mark tells that some camera listed the renderer, not which, so the enabled ones
        // are all searched.
        auto& v = c->visible_;
        v.erase(std::remove(v.begin(), v.end(), &r), v.end());
      }
    e = Entry{};
    free_.push_back(int32_t(idx));
    --tracked_;
  }
  r.vis_slot_ = -1;
  r.vis_ = nullptr;
}

void VisibilityModule::bounds_changed(Renderer& r) {
  if (r.vis_ != this || r.vis_slot_ < 0) return;
  Entry& e = entries_[size_t(r.vis_slot_)];
  if (e.proxy != AabbTree::kNull) refresh(e);
}

void VisibilityModule::refresh(Entry& e) {
  const glm::vec3 before = e.bounds.center();
  e.bounds = e.renderer->world_bounds();
  // The fat box reaches ahead of a moving renderer (riding the bike moves a
  // few units a frame), so steady motion rarely re-inserts the leaf. The bike
  // moves in the physics steps, and a frame between two steps may not move it
  // at all while it still turns or leans: such a frame keeps the last move, or
  // the leaf would be put back in the tree every frame, once for looking too
  // far ahead and once for not looking ahead at all. A jump is not a motion.
  const glm::vec3 step = e.bounds.valid() ? e.bounds.center() - before : glm::vec3(0);
  if (!glm::all(glm::lessThan(glm::abs(step), glm::vec3(50)))) e.motion = glm::vec3(0);
  else if (step != glm::vec3(0)) e.motion = step;
  tree_.update(e.proxy, e.bounds, e.motion * 4.0f, kMovingMargin);
}

// ---------------------------------------------------------------- the phase

void VisibilityModule::apply_moves() {
  MotionFeed::drain(MotionFeed::kVisibility, moved_);
  for (Handle h : moved_) {
    auto* t = static_cast<Transform*>(ObjectTable::get(h));
    // The object may be gone by the time its recorded move is read.
    if (!t) continue;
    for (const auto& c : t->object().components()) {
      if (!c || !is_renderer(*c)) continue;
      auto& r = static_cast<Renderer&>(*c);
      if (r.vis_ != this || r.vis_slot_ < 0) continue;
      Entry& e = entries_[size_t(r.vis_slot_)];
      if (e.proxy != AabbTree::kNull) refresh(e);
    }
  }
}

void VisibilityModule::query_camera(Camera& cam) {
  cam.visible_.clear();
  if (cam.culling_mask == 0) return;
  if (cam.visible_.capacity() < kListRoom) cam.visible_.reserve(kListRoom);
  const Frustum f = cam.frustum();
  const uint64_t phase = phase_;
  tree_.query(f, [&](int32_t, uint32_t user) {
    Entry& e = entries_[user];
    if (!f.intersects(e.bounds)) return true;  // the leaf's box is fattened
    if (!cam.draws_layer(e.object->layer)) return true;
    cam.visible_.push_back(e.renderer);
    if (e.seen != phase) {
      e.seen = phase;
      seen_now_.push_back(user);
    }
    return true;
  });
}

void VisibilityModule::visibility_phase() {
  // A new number makes the marks of earlier phases stale at once, without a pass over the entries.
  ++phase_;
  apply_moves();
  seen_now_.clear();
  for (Camera* cam : Camera::all_enabled()) query_camera(*cam);
  lists_live_ = true;

  for (uint32_t idx : seen_now_) {
    Entry& e = entries_[idx];
    if (e.in_view) continue;
    e.in_view = true;
    changes_.push_back({e.renderer->order(), e.object->handle(), true});
  }
  // in_view_ still holds the previous phase's set here; a member without this phase's mark has
  // left view.
  for (uint32_t idx : in_view_) {
    Entry& e = entries_[idx];
    if (!e.renderer || !e.in_view || e.seen == phase_) continue;
    e.in_view = false;
    changes_.push_back({e.renderer->order(), e.object->handle(), false});
  }
  // The old set's storage becomes seen_now_, which the next phase clears before filling.
  in_view_.swap(seen_now_);
  changes_.insert(changes_.end(), gone_.begin(), gone_.end());
  gone_.clear();
  deliver();
}

void VisibilityModule::deliver() {
  if (changes_.empty()) return;
  // Sorting makes delivery follow the renderers' order rather than the tree's traversal. At equal
  // order, false sorts before true, so invisible comes first.
  std::sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) {
    return a.order != b.order ? a.order < b.order : a.visible < b.visible;
  });
  // Behaviours may enable, disable or destroy renderers from here; that only
  // touches the entries and the list for the next phase, never changes_.
  for (const Change& ch : changes_) {
    // Resolved just before the call, because an earlier callback in this loop may have destroyed
    // the object.
    auto* o = static_cast<SceneObject*>(ObjectTable::get(ch.object));
    if (!o) continue;
    if (ch.visible) World::each_behaviour(*o, [](Behaviour& b) { b.on_became_visible(); });
    else World::each_behaviour(*o, [](Behaviour& b) { b.on_became_invisible(); });
  }
  changes_.clear();
}

namespace {
// Interleaves the low 10 bits of x, y and z.
uint32_t spread3(uint32_t v) {
  // Each step widens the gaps until bit i sits at bit 3i: 5 (bits 0 and 2) becomes 65 (bits 0 and
  // 6). The two free bits between are filled by the other axes.
  v &= 0x3FF;
  v = (v | (v << 16)) & 0x030000FF;
  v = (v | (v << 8)) & 0x0300F00F;
  v = (v | (v << 4)) & 0x030C30C3;
  v = (v | (v << 2)) & 0x09249249;
  return v;
}
}  // namespace

void VisibilityModule::rebuild() {
  // Every camera of the scene, enabled or not yet, gets its room now: the
  // ride switches between its cameras.
  for (Component* c : Camera::static_class().instances()) {
    auto& v = static_cast<Camera*>(c)->visible_;
    if (v.capacity() < kListRoom) v.reserve(kListRoom);
  }
  Aabb all;
  for (const Entry& e : entries_)
    if (e.renderer) all.grow(e.bounds.center());
  if (!all.valid()) return;
  const glm::vec3 size = glm::max(all.max - all.min, glm::vec3(1e-6f));
  struct Key {
    uint32_t code;
    uint32_t old;
  };
  std::vector<Key> keys;
  keys.reserve(tracked_);
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.renderer) continue;
    const glm::vec3 q = (e.bounds.center() - all.min) / size * 1023.0f;
    keys.push_back({spread3(uint32_t(q.x)) | (spread3(uint32_t(q.y)) << 1) | (spread3(uint32_t(q.z)) << 2), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.code < b.code; });

  std::vector<uint32_t> remap(entries_.size(), UINT32_MAX);
  std::vector<Entry> sorted;
  sorted.reserve(keys.size());
  for (const Key& k : keys) {
    remap[k.old] = uint32_t(sorted.size());
    sorted.push_back(entries_[k.old]);
  }
  entries_.swap(sorted);
  // Room for the ride ahead while the load's frame is dear anyway: a long
  // ride leaves thousands of coins on the road (3,900 renderers after an
  // hour), and the table, its free list and the tree then never grow in a
  // ride's frames. Untouched room costs address space, not memory.
  const size_t room = std::max(kRideRoom, 2 * entries_.size());
  entries_.reserve(room);
  free_.reserve(room);
  free_.clear();
  tree_.clear();
  tree_.reserve(room);
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    e.renderer->vis_slot_ = int32_t(i);
    if (e.proxy != AabbTree::kNull) e.proxy = tree_.insert(e.bounds, i, kStaticMargin);
  }
  size_t kept = 0;
  for (uint32_t idx : in_view_)
    if (remap[idx] != UINT32_MAX) in_view_[kept++] = remap[idx];
  in_view_.resize(kept);
}

void VisibilityModule::scene_unloading() {
  for (Camera* c : Camera::all_enabled()) c->visible_.clear();
  // With the lists empty, forget() can skip searching the cameras for each renderer until the next
  // phase fills them.
  lists_live_ = false;
}

}  // namespace nw
