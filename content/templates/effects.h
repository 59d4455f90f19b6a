#pragma once
// The ride's effect templates. The explosion is cloned by the rider at a
// dynamite's place, and each later explosion is cloned from the previous
// one, so a burst restarts itself whenever its object is enabled.
#include "content/templates/template_kit.h"
#include "engine/core/world.h"

namespace nwc {

// Grows its object and fades its children's materials over `duration`
// seconds of game time, then hides the children; enabling restarts it.
class BurstEffect : public nw::Behaviour {
  NW_COMPONENT(BurstEffect, nw::Behaviour)
 public:
  BurstEffect() = default;
  BurstEffect(const BurstEffect& o) : Behaviour(o), duration(o.duration), grow_to(o.grow_to) {}

  float duration = 1.2f;  // seconds of game time
  float grow_to = 9;      // object scale at the end

  static void reflect(nw::ClassBuilder<BurstEffect>& b) {
    b.field("duration", &BurstEffect::duration).field("grow_to", &BurstEffect::grow_to);
  }

  void on_enable() override;
  void update() override;

  bool finished() const { return t_ >= duration; }

 private:
  void apply(float k);
  float t_ = 0;
};

// "Explosion" under the holder: a fireball and a smoke cloud with a BurstEffect.
nw::SceneObject& make_explosion_template(RideKit& kit);

}  // namespace nwc
