#pragma once
// The collider slots moving with one body. A body has a handful (a traffic
// car three or four), so they sit inside the body up to eight and a new
// body's colliders join it without touching the heap.
#include <cstdint>

#include "engine/core/inline_vector.h"

namespace nw {

class BodyColliders : public InlineVector<uint32_t, 8> {
 public:
  BodyColliders() = default;
  // A copied body moves nothing yet: copies start empty.
  BodyColliders(const BodyColliders&) : InlineVector() {}
  BodyColliders& operator=(const BodyColliders&) = delete;
};

}  // namespace nw
