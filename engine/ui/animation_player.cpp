/*
 * Runs up to two clip tracks, the current one and the one fading out, and writes their blend to
 * the object's local transform. play and cross_fade only set up the tracks; update then advances
 * the clocks, and apply samples, mixes and writes. Tracks name clips by index into clips_, which
 * stays valid because clips are appended or replaced in place. awake has to record the rest pose
 * before sampling, since it fills in for channels a clip leaves alone.
 */
#include "engine/ui/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace nw {

AnimationClip AnimationClip::keyframes(std::string name, std::vector<PoseKey> keys, uint8_t channels, bool loop) {
  AnimationClip c;
  c.name = std::move(name);
  c.loop = loop;
  // Read here because the next line moves the keys away.
  c.duration = keys.empty() ? 0 : keys.back().time;
  // Copies of the sampler share this one read-only key list.
  auto shared = std::make_shared<const std::vector<PoseKey>>(std::move(keys));
  c.sample = [shared, channels](float t) {
    const auto& k = *shared;
    Pose p;
    p.channels = channels;
    if (k.empty()) return p;
    // Finds the first key later than t, so a is the last key at or before it. With keys at 0, 1
    // and 3 and t = 1.5, a is at 1, b at 3 and u is 0.25. Outside the key range both are the same
    // end key, the span is 0 and that key is held.
    auto hi = std::upper_bound(k.begin(), k.end(), t, [](float v, const PoseKey& key) { return v < key.time; });
    const PoseKey& b = hi == k.end() ? k.back() : *hi;
    const PoseKey& a = hi == k.begin() ? k.front() : *(hi - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? clamp01((t - a.time) / span) : 0;
    p.position = glm::mix(a.position, b.position, u);
    p.rotation = slerp(a.rotation, b.rotation, u);
    p.scale = glm::mix(a.scale, b.scale, u);
    return p;
  };
  return c;
}

void AnimationPlayer::reflect(ClassBuilder<AnimationPlayer>& b) {
  b.field("defaultClip", &AnimationPlayer::default_clip).field("unscaledTime", &AnimationPlayer::unscaled_time);
  b.op("Stop", &AnimationPlayer::stop);
}

int AnimationPlayer::find(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i]->name == name) return int(i);
  return -1;
}

void AnimationPlayer::add_clip(AnimationClip clip) {
  auto p = std::make_shared<const AnimationClip>(std::move(clip));
  const int i = find(p->name);
  // Replacing in place keeps the index, so a track playing the old clip carries on in the new one
  // at the same time.
  if (i >= 0) clips_[size_t(i)] = std::move(p);
  else clips_.push_back(std::move(p));
}

bool AnimationPlayer::play(std::string_view name) {
  const int i = find(name);
  if (i < 0) {
    log_printf("%s: no animation clip named \"%.*s\"", object().name.c_str(), int(name.size()), name.data());
    return false;
  }
  cur_ = {i, 0};
  prev_ = {};
  fading_ = false;
  return true;
}

bool AnimationPlayer::cross_fade(std::string_view name, float fade_seconds) {
  // Zero and negative lengths become a plain switch, so fade_weight never divides by them.
  if (fade_seconds <= 0) return play(name);
  const int i = find(name);
  if (i < 0) {
    log_printf("%s: no animation clip named \"%.*s\"", object().name.c_str(), int(name.size()), name.data());
    return false;
  }
  if (i == cur_.clip && !fading_) return true;
  // From idle, prev_ gets clip -1, which sample turns into the rest pose. A fade begun during
  // another drops the older outgoing track.
  prev_ = cur_;
  cur_ = {i, 0};
  fading_ = true;
  fade_len_ = fade_seconds;
  fade_t_ = 0;
  return true;
}

void AnimationPlayer::stop() {
  // The transform is not touched, so the object stays in the last pose written.
  cur_ = prev_ = {};
  fading_ = false;
}

const std::string& AnimationPlayer::current() const {
  // Gives the returned reference something to point at while idle.
  static const std::string none;
  return cur_.clip >= 0 ? clips_[size_t(cur_.clip)]->name : none;
}

bool AnimationPlayer::finished() const {
  if (cur_.clip < 0) return false;
  const AnimationClip& c = *clips_[size_t(cur_.clip)];
  return !c.loop && cur_.time >= c.duration;
}

float AnimationPlayer::fade_weight() const { return fading_ ? clamp01(fade_t_ / fade_len_) : 1.0f; }

void AnimationPlayer::awake() {
  const Transform& t = transform();
  rest_.channels = kPosePosition | kPoseRotation | kPoseScale;
  rest_.position = t.local_position();
  rest_.rotation = t.local_rotation();
  rest_.scale = t.local_scale();
}

void AnimationPlayer::on_enable() {
  // A clip already chosen before enabling is kept and resumes at its own time.
  if (cur_.clip < 0 && !default_clip.empty()) play(default_clip);
}

Pose AnimationPlayer::sample(const Track& tr) const {
  if (tr.clip < 0) return rest_;
  const AnimationClip& c = *clips_[size_t(tr.clip)];
  float t = tr.time;
  // Track time keeps growing and is wrapped only here: time 5 in a looping clip of length 2
  // samples at 1. A looping clip of zero length takes the other branch, which avoids fmod by zero.
  if (c.loop && c.duration > 0) t = std::fmod(t, c.duration);
  else t = std::min(t, c.duration);
  Pose p = c.sample ? c.sample(t) : Pose{};
  p.channels &= kPosePosition | kPoseRotation | kPoseScale;
  // Channels the clip leaves alone hold the rest pose.
  if (!(p.channels & kPosePosition)) p.position = rest_.position;
  if (!(p.channels & kPoseRotation)) p.rotation = rest_.rotation;
  if (!(p.channels & kPoseScale)) p.scale = rest_.scale;
  return p;
}

void AnimationPlayer::update() {
  if (cur_.clip < 0) return;
  const float dt = unscaled_time ? unscaled_delta_time() : delta_time();
  cur_.time += dt;
  if (fading_) {
    prev_.time += dt;
    fade_t_ += dt;
    // The fade ends before apply runs, so this frame already shows the current clip alone.
    if (fade_t_ >= fade_len_) {
      fading_ = false;
      prev_ = {};
    }
  }
  apply();
}

void AnimationPlayer::apply() {
  Pose p = sample(cur_);
  uint8_t touched = p.channels;
  if (fading_) {
    const Pose q = sample(prev_);
    // A channel driven only by the outgoing clip is still written, easing toward the rest value p
    // holds for it.
    if (prev_.clip >= 0) touched |= q.channels;  // from nothing: blends in from the rest pose
    const float w = fade_weight();
    p.position = glm::mix(q.position, p.position, w);
    p.rotation = slerp(q.rotation, p.rotation, w);
    p.scale = glm::mix(q.scale, p.scale, w);
  }
  Transform& t = transform();
  // Channels no clip drives are left alone, so other code can move them.
  if (touched & kPosePosition) t.set_local_position(p.position);
  if (touched & kPoseRotation) t.set_local_rotation(p.rotation);
  if (touched & kPoseScale) t.set_local_scale(p.scale);
}

void AnimationPlayer::describe(Description& out) const { out.push_back({"animation", Value(current())}); }

}  // namespace nw
