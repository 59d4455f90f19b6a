#pragma once
// Marks a static roadside object; it has no behaviour of its own (and so no
// per-frame cost).
#include "engine/core/world.h"

class sideStaticObjects : public nw::Behaviour {
  NW_COMPONENT(sideStaticObjects, nw::Behaviour)
};
