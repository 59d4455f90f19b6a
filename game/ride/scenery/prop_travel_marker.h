#pragma once
// Left on some props by the scene; its per-frame step does nothing, so it
// stays out of the per-frame lists.
#include "engine/core/world.h"

class rigidbodyTravel : public nw::Behaviour {
  NW_COMPONENT(rigidbodyTravel, nw::Behaviour)
};
