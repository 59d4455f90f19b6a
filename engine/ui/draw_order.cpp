#include "engine/ui/draw_order.h"

#include <utility>

#include "engine/core/scene_object.h"

namespace nw {
namespace {

constexpr int kMaxDepth = 64;

// Root first; returns the depth, or -1 when deeper than kMaxDepth.
int chain_of(const SceneObject& o, const Transform* out[kMaxDepth]) {
  int n = 0;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (n == kMaxDepth) return -1;
    out[n++] = t;
  }
  for (int i = 0; i < n / 2; ++i) std::swap(out[i], out[n - 1 - i]);
  return n;
}

int sibling_index(const Transform& t) {
  const auto& sib = t.parent()->children();
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i] == &t) return int(i);
  return -1;
}

}  // namespace

bool drawn_after(const SceneObject& a, const SceneObject& b) {
  const Transform* ca[kMaxDepth];
  const Transform* cb[kMaxDepth];
  const int na = chain_of(a, ca), nb = chain_of(b, cb);
  if (na < 0 || nb < 0) return a.seq() > b.seq();
  int i = 0;
  while (i < na && i < nb && ca[i] == cb[i]) ++i;
  if (i == na || i == nb) return na > nb;  // one holds the other: the child is on top
  if (i == 0) return ca[0]->object().seq() > cb[0]->object().seq();
  return sibling_index(*ca[i]) > sibling_index(*cb[i]);
}

}  // namespace nw
