#pragma once
// Dynamic bounding-volume tree over fattened boxes, shared by physics and
// visibility. Leaves keep a box grown by a margin so small moves do not touch
// the tree; insertion searches (branch and bound) for the sibling that adds
// the least surface, and the path up is kept height-balanced by rotations. Queries walk an explicit
// stack on the call frame: no allocation, and callbacks may query again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/geometry.h"

namespace nw {

class AabbTree {
 public:
  static constexpr int32_t kNull = -1;

  // Adds a leaf for `tight` grown by `margin`; returns its proxy id.
  int32_t insert(const Aabb& tight, uint32_t user, float margin = 0.1f);
  void remove(int32_t proxy);
  // Moves a leaf. Re-inserts only when `tight` leaves the fat box, or when the
  // fat box has become much larger than needed (a shrunk volume); returns
  // true when the tree changed.
  bool update(int32_t proxy, const Aabb& tight, float margin = 0.1f);
  // Same for a leaf moving by `displacement` per update: the fat box also
  // reaches three displacements ahead, so steady motion re-inserts rarely.
  bool update(int32_t proxy, const Aabb& tight, const glm::vec3& displacement, float margin = 0.1f);
  void clear();

  // f(int32_t proxy, uint32_t user) -> bool; false stops the walk.
  template <class F>
  void query(const Aabb& box, F&& f) const;
  template <class F>
  void query(const Frustum& fr, F&& f) const;
  // f(int32_t proxy, uint32_t user, float t_enter) -> float. t_enter is where
  // the ray enters the fat box. Return the new max distance to clip the rest
  // of the walk (return the current max to go on unchanged), or < 0 to stop.
  template <class F>
  void raycast(const Ray& r, float max_t, F&& f) const;

  const Aabb& fat_box(int32_t proxy) const { return nodes_[proxy].box; }
  uint32_t user(int32_t proxy) const { return nodes_[proxy].user; }
  void set_user(int32_t proxy, uint32_t user) { nodes_[proxy].user = user; }
  size_t size() const { return leaf_count_; }
  bool empty() const { return leaf_count_ == 0; }
  int height() const { return root_ == kNull ? 0 : nodes_[root_].height; }
  // Reserves room for n leaves so later inserts do not allocate.
  void reserve(size_t leaves);
  // Checks parent links, heights, balance and enclosing boxes (tests).
  bool validate() const;

 private:
  struct Node {
    Aabb box;
    int32_t parent = kNull;  // doubles as the free-list link
    int32_t child1 = kNull;
    int32_t child2 = kNull;
    int32_t height = -1;  // 0 for leaves, -1 for free nodes
    uint32_t user = 0;
    bool leaf() const { return child1 == kNull; }
  };

  // Deep enough for any balanced tree that fits in memory; a walk that would
  // overflow finishes the subtree recursively instead.
  static constexpr int kStack = 128;

  int32_t alloc_node();
  void free_node(int32_t id);
  void insert_leaf(int32_t leaf);
  void remove_leaf(int32_t leaf);
  int32_t balance(int32_t a);
  void refit_up(int32_t from);
  bool validate_node(int32_t id, int32_t parent, int& leaves) const;

  template <class Test, class F>
  bool walk(int32_t start, Test& test, F& f) const;
  template <class F>
  bool ray_walk(int32_t start, const Ray& r, const glm::vec3& inv, float& max_t, F& f) const;
  static bool ray_slab(const Aabb& b, const Ray& r, const glm::vec3& inv, float limit, float& t_enter);

  std::vector<Node> nodes_;
  int32_t root_ = kNull;
  int32_t free_ = kNull;
  size_t leaf_count_ = 0;
};

template <class Test, class F>
bool AabbTree::walk(int32_t start, Test& test, F& f) const {
  int32_t stack[kStack];
  int sp = 0;
  stack[sp++] = start;
  while (sp > 0) {
    const int32_t id = stack[--sp];
    const Node& n = nodes_[id];
    if (!test(n.box)) continue;
    if (n.leaf()) {
      if (!f(id, n.user)) return false;
      continue;
    }
    if (sp + 2 > kStack) {
      if (!walk(n.child1, test, f) || !walk(n.child2, test, f)) return false;
      continue;
    }
    stack[sp++] = n.child2;
    stack[sp++] = n.child1;
  }
  return true;
}

template <class F>
void AabbTree::query(const Aabb& box, F&& f) const {
  if (root_ == kNull) return;
  auto test = [&box](const Aabb& b) { return b.overlaps(box); };
  walk(root_, test, f);
}

template <class F>
void AabbTree::query(const Frustum& fr, F&& f) const {
  if (root_ == kNull) return;
  auto test = [&fr](const Aabb& b) { return fr.intersects(b); };
  walk(root_, test, f);
}

template <class F>
void AabbTree::raycast(const Ray& r, float max_t, F&& f) const {
  if (root_ == kNull || !(max_t >= 0)) return;
  // Reciprocal direction once; a zero component becomes a huge slope, so that
  // axis only rejects when the origin lies outside the slab.
  glm::vec3 inv;
  for (int i = 0; i < 3; ++i) inv[i] = r.direction[i] != 0 ? 1.0f / r.direction[i] : 1e30f;
  ray_walk(root_, r, inv, max_t, f);
}

inline bool AabbTree::ray_slab(const Aabb& b, const Ray& r, const glm::vec3& inv, float limit, float& t_enter) {
  float t0 = 0, t1 = limit;
  for (int i = 0; i < 3; ++i) {
    float a = (b.min[i] - r.origin[i]) * inv[i];
    float c = (b.max[i] - r.origin[i]) * inv[i];
    if (a > c) std::swap(a, c);
    t0 = a > t0 ? a : t0;
    t1 = c < t1 ? c : t1;
    if (t0 > t1) return false;
  }
  t_enter = t0;
  return true;
}

template <class F>
bool AabbTree::ray_walk(int32_t start, const Ray& r, const glm::vec3& inv, float& max_t, F& f) const {
  int32_t stack[kStack];
  int sp = 0;
  stack[sp++] = start;
  while (sp > 0) {
    const int32_t id = stack[--sp];
    const Node& n = nodes_[id];
    float t_enter;
    if (!ray_slab(n.box, r, inv, max_t, t_enter)) continue;
    if (n.leaf()) {
      const float next = f(id, n.user, t_enter);
      if (next < 0) return false;
      if (next < max_t) max_t = next;
      continue;
    }
    if (sp + 2 > kStack) {
      if (!ray_walk(n.child1, r, inv, max_t, f) || !ray_walk(n.child2, r, inv, max_t, f)) return false;
      continue;
    }
    // Nearer child on top so clipping prunes the farther one more often.
    float t1 = 0, t2 = 0;
    const bool h1 = ray_slab(nodes_[n.child1].box, r, inv, max_t, t1);
    const bool h2 = ray_slab(nodes_[n.child2].box, r, inv, max_t, t2);
    if (h1 && h2) {
      const bool first1 = t1 <= t2;
      stack[sp++] = first1 ? n.child2 : n.child1;
      stack[sp++] = first1 ? n.child1 : n.child2;
    } else if (h1) {
      stack[sp++] = n.child1;
    } else if (h2) {
      stack[sp++] = n.child2;
    }
  }
  return true;
}

}  // namespace nw
