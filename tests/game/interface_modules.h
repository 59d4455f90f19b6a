#pragma once
// The engine modules a ride interface runs on in these tests: input, the
// widgets, physics, tweens and recorded (silent) audio. No visibility
// module, so nothing leaves the scene for being out of view.
#include "engine/audio/audio_module.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"

inline void install_interface_modules(nw::World& w) {
  nw::InputModule::install(w);
  w.add_module<nw::UiModule>();
  w.add_module<nw::PhysicsWorld>();
  w.add_module<nw::TweenModule>();
  nw::AudioModule::install(w, false);
}
