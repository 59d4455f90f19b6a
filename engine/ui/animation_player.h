#pragma once
// Plays named clips on its object's local pose (position, rotation, scale)
// and cross-fades between them. A clip samples a pose at a time; it may pose
// only some channels, the others stay at the rest pose (the local pose the
// object had when the player woke).
//
// - play(name) switches at once and starts the clip from 0.
// - cross_fade(name, s) blends from what plays now (or the rest pose) into
//   the named clip over s seconds; s <= 0 is play(). Asking for the clip that
//   already plays, with no fade under way, keeps it running.
// - The player advances in the per-frame step by game time (unscaled_time:
//   real time), only while enabled on an active object. When enabled with
//   nothing playing it starts default_clip, if set.
// - Looping clips wrap; others hold their last pose (finished() is true).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace nw {

enum PoseChannel : uint8_t { kPosePosition = 1, kPoseRotation = 2, kPoseScale = 4 };

struct Pose {
  uint8_t channels = 0;  // PoseChannel bits that are set
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

struct PoseKey {
  float time = 0;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

struct AnimationClip {
  std::string name;
  float duration = 1;
  bool loop = true;
  std::function<Pose(float t)> sample;

  // Linear keyframes (rotation by spherical blend) on the given channels;
  // keys sorted by time, the duration is the last key's time.
  static AnimationClip keyframes(std::string name, std::vector<PoseKey> keys, uint8_t channels, bool loop = true);
};

class AnimationPlayer : public Behaviour {
  NW_COMPONENT(AnimationPlayer, nw::Behaviour)
 public:
  AnimationPlayer() = default;
  // Clips and settings; a copy starts idle.
  AnimationPlayer(const AnimationPlayer& o)
      : Behaviour(o), default_clip(o.default_clip), unscaled_time(o.unscaled_time), clips_(o.clips_) {}
  static void reflect(ClassBuilder<AnimationPlayer>& b);

  std::string default_clip;
  bool unscaled_time = false;

  void add_clip(AnimationClip clip);  // replaces a clip of the same name
  bool has_clip(std::string_view name) const { return find(name) >= 0; }

  // False (and logged) for an unknown clip.
  bool play(std::string_view name);
  bool cross_fade(std::string_view name, float fade_seconds);
  void stop();

  // The clip playing (or being faded into); empty when idle.
  const std::string& current() const;
  bool playing() const { return cur_.clip >= 0; }
  bool finished() const;
  float clip_time() const { return cur_.time; }
  // Weight of the current clip against the one fading out (1 = no fade).
  float fade_weight() const;

  void awake() override;
  void on_enable() override;
  void update() override;
  void describe(Description& out) const override;

 private:
  struct Track {
    int clip = -1;
    float time = 0;
  };
  int find(std::string_view name) const;
  Pose sample(const Track& t) const;
  void apply();

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  Track cur_, prev_;
  float fade_len_ = 0, fade_t_ = 0;
  bool fading_ = false;
  Pose rest_;
};

}  // namespace nw
