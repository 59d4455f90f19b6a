#include "engine/math/aabb_tree.h"

#include <cassert>
#include <cstdlib>

namespace nw {

int32_t AabbTree::alloc_node() {
  if (free_ == kNull) {
    nodes_.emplace_back();
    nodes_.back().height = 0;
    return static_cast<int32_t>(nodes_.size() - 1);
  }
  const int32_t id = free_;
  free_ = nodes_[id].parent;
  nodes_[id] = Node{};
  nodes_[id].height = 0;
  return id;
}

void AabbTree::free_node(int32_t id) {
  nodes_[id].parent = free_;
  nodes_[id].child1 = kNull;
  nodes_[id].child2 = kNull;
  nodes_[id].height = -1;
  free_ = id;
}

void AabbTree::reserve(size_t leaves) { nodes_.reserve(leaves * 2); }

void AabbTree::clear() {
  nodes_.clear();
  root_ = kNull;
  free_ = kNull;
  leaf_count_ = 0;
}

int32_t AabbTree::insert(const Aabb& tight, uint32_t user, float margin) {
  const int32_t id = alloc_node();
  nodes_[id].box = tight.expanded(margin);
  nodes_[id].user = user;
  insert_leaf(id);
  ++leaf_count_;
  return id;
}

void AabbTree::remove(int32_t proxy) {
  assert(proxy >= 0 && static_cast<size_t>(proxy) < nodes_.size() && nodes_[proxy].leaf() && nodes_[proxy].height == 0);
  remove_leaf(proxy);
  free_node(proxy);
  --leaf_count_;
}

namespace {
Aabb reach(Aabb b, const glm::vec3& d) {
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) b.min[i] += d[i];
    else b.max[i] += d[i];
  }
  return b;
}
}  // namespace

bool AabbTree::update(int32_t proxy, const Aabb& tight, float margin) {
  return update(proxy, tight, glm::vec3(0), margin);
}

bool AabbTree::update(int32_t proxy, const Aabb& tight, const glm::vec3& displacement, float margin) {
  Node& n = nodes_[proxy];
  if (n.box.contains(tight)) {
    // Still inside; keep the leaf unless the fat box is far larger than the
    // volume now needs (a trigger that was enlarged and shrank back).
    // Moving leaves may trail their old position by a couple of steps.
    const Aabb loose = reach(reach(tight.expanded(margin * 4.0f + 0.5f), displacement * 4.0f), displacement * -2.0f);
    if (loose.contains(n.box)) return false;
  }
  remove_leaf(proxy);
  nodes_[proxy].box = reach(tight.expanded(margin), displacement * 3.0f);
  insert_leaf(proxy);
  return true;
}

void AabbTree::insert_leaf(int32_t leaf) {
  if (root_ == kNull) {
    root_ = leaf;
    nodes_[leaf].parent = kNull;
    return;
  }
  // Branch and bound for the sibling that adds the least surface: the new
  // parent's area plus what every ancestor grows by. A greedy descent builds
  // poor trees when leaves arrive in random order over a long road.
  const Aabb box = nodes_[leaf].box;
  const float leaf_area = box.surface();
  int32_t index = root_;
  float best_cost = Aabb::merge(nodes_[root_].box, box).surface();
  struct Item {
    int32_t id;
    float inherited;
  };
  Item stack[kStack];
  int sp = 0;
  stack[sp++] = {root_, 0.0f};
  while (sp > 0) {
    const Item it = stack[--sp];
    const Node& n = nodes_[it.id];
    const float direct = Aabb::merge(n.box, box).surface();
    if (direct + it.inherited < best_cost) {
      best_cost = direct + it.inherited;
      index = it.id;
    }
    if (n.leaf()) continue;
    // Below here every candidate pays at least the leaf's own area.
    const float inherited = it.inherited + direct - n.box.surface();
    if (leaf_area + inherited >= best_cost || sp + 2 > kStack) continue;
    stack[sp++] = {n.child1, inherited};
    stack[sp++] = {n.child2, inherited};
  }
  const int32_t sibling = index;
  const int32_t old_parent = nodes_[sibling].parent;
  const int32_t parent = alloc_node();  // may reallocate nodes_
  Node& p = nodes_[parent];
  p.parent = old_parent;
  p.box = Aabb::merge(box, nodes_[sibling].box);
  p.height = nodes_[sibling].height + 1;
  p.child1 = sibling;
  p.child2 = leaf;
  nodes_[sibling].parent = parent;
  nodes_[leaf].parent = parent;
  if (old_parent == kNull) {
    root_ = parent;
  } else if (nodes_[old_parent].child1 == sibling) {
    nodes_[old_parent].child1 = parent;
  } else {
    nodes_[old_parent].child2 = parent;
  }
  refit_up(parent);
}

void AabbTree::remove_leaf(int32_t leaf) {
  if (leaf == root_) {
    root_ = kNull;
    return;
  }
  const int32_t parent = nodes_[leaf].parent;
  const int32_t grand = nodes_[parent].parent;
  const int32_t sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
  if (grand == kNull) {
    root_ = sibling;
    nodes_[sibling].parent = kNull;
    free_node(parent);
    return;
  }
  if (nodes_[grand].child1 == parent) {
    nodes_[grand].child1 = sibling;
  } else {
    nodes_[grand].child2 = sibling;
  }
  nodes_[sibling].parent = grand;
  free_node(parent);
  refit_up(grand);
}

void AabbTree::refit_up(int32_t from) {
  int32_t index = from;
  while (index != kNull) {
    index = balance(index);
    Node& n = nodes_[index];
    const Node& a = nodes_[n.child1];
    const Node& b = nodes_[n.child2];
    n.height = 1 + (a.height > b.height ? a.height : b.height);
    n.box = Aabb::merge(a.box, b.box);
    index = n.parent;
  }
}

// Rotates the taller grandchild up when the two sides of `ia` differ in height
// by more than one; returns the node now standing where `ia` stood.
int32_t AabbTree::balance(int32_t ia) {
  Node& a = nodes_[ia];
  if (a.leaf() || a.height < 2) return ia;
  const int32_t ib = a.child1;
  const int32_t ic = a.child2;
  const int diff = nodes_[ic].height - nodes_[ib].height;
  if (diff > 1 || diff < -1) {
    // Lift the taller child `iu`; `iv` is the other child.
    const bool lift_c = diff > 1;
    const int32_t iu = lift_c ? ic : ib;
    Node& u = nodes_[iu];
    const int32_t iu1 = u.child1;
    const int32_t iu2 = u.child2;
    u.child1 = ia;
    u.parent = a.parent;
    a.parent = iu;
    if (u.parent == kNull) {
      root_ = iu;
    } else if (nodes_[u.parent].child1 == ia) {
      nodes_[u.parent].child1 = iu;
    } else {
      nodes_[u.parent].child2 = iu;
    }
    // The taller grandchild stays under u; the shorter one replaces u under a.
    const bool keep1 = nodes_[iu1].height > nodes_[iu2].height;
    const int32_t keep = keep1 ? iu1 : iu2;
    const int32_t give = keep1 ? iu2 : iu1;
    u.child2 = keep;
    if (lift_c) {
      a.child2 = give;
    } else {
      a.child1 = give;
    }
    nodes_[give].parent = ia;
    const Node& b1 = nodes_[a.child1];
    const Node& b2 = nodes_[a.child2];
    a.box = Aabb::merge(b1.box, b2.box);
    a.height = 1 + (b1.height > b2.height ? b1.height : b2.height);
    const Node& k = nodes_[keep];
    u.box = Aabb::merge(a.box, k.box);
    u.height = 1 + (a.height > k.height ? a.height : k.height);
    return iu;
  }
  return ia;
}

bool AabbTree::validate_node(int32_t id, int32_t parent, int& leaves) const {
  const Node& n = nodes_[id];
  if (n.parent != parent) return false;
  if (n.leaf()) {
    ++leaves;
    return n.height == 0 && n.child2 == kNull;
  }
  const Node& a = nodes_[n.child1];
  const Node& b = nodes_[n.child2];
  if (n.height != 1 + (a.height > b.height ? a.height : b.height)) return false;
  if (std::abs(a.height - b.height) > 1) return false;
  if (!n.box.contains(a.box) || !n.box.contains(b.box)) return false;
  return validate_node(n.child1, id, leaves) && validate_node(n.child2, id, leaves);
}

bool AabbTree::validate() const {
  if (root_ == kNull) return leaf_count_ == 0;
  int leaves = 0;
  if (!validate_node(root_, kNull, leaves)) return false;
  int free_count = 0;
  for (int32_t f = free_; f != kNull; f = nodes_[f].parent) ++free_count;
  return static_cast<size_t>(leaves) == leaf_count_ &&
         static_cast<size_t>(free_count) + 2 * leaf_count_ - 1 == nodes_.size();
}

}  // namespace nw
