/*
 * Runs tweens from request to last frame. A request fills a pooled slot and lists its index in
 * active_; once any delay is over, begin() records the start values and ends the running tween of
 * the same kind on that object. Each advance() then adds frame time, applies the eased state and
 * sends the callbacks. Ended tweens are only marked dead, and compact() later returns their slots,
 * never while advance() is walking the list. Objects are held by handle and looked up again before
 * use.
 */
#include "engine/tween/tween_module.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/tween/fadeable.h"

namespace nw {
namespace {

TweenModule* g_current = nullptr;
constexpr double kEps = 1e-6;  // float frame times never sum exactly to a duration

// The cast is unchecked, so pass only handles of scene objects; component handles go to
// ObjectTable::get directly.
SceneObject* live_object(Handle h) { return static_cast<SceneObject*>(ObjectTable::get(h)); }

// Signed difference in degrees along the shorter way; exactly +-180 keeps its sign.
float shorter_way(float from, float to) {
  // From 350 to 10 the difference is -340, which becomes +20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

void gather_fadeables(SceneObject& o, bool children, Handle* handles, Fadeable** out, int& n, int max, bool& more) {
  for (auto& c : o.components()) {
    auto* f = c ? dynamic_cast<Fadeable*>(c.get()) : nullptr;
    if (!f) continue;
    if (n == max) {
      more = true;
      return;
    }
    // The handle is kept beside the raw pointer so that apply() can tell whether the component
    // still exists.
    handles[n] = c->handle();
    out[n++] = f;
  }
  if (!children) return;
  for (Transform* ch : o.transform().children()) gather_fadeables(ch->object(), true, handles, out, n, max, more);
}

void send(Handle to, const std::string& op, const OpArg& arg) {
  if (auto* o = live_object(to)) o->send_message(op, arg, false);
}

}  // namespace

TweenModule::TweenModule() : previous_(g_current) {
  g_current = this;
  add_chunk();  // the first tweens of a ride (its end menu) find their slots ready
}

TweenModule::~TweenModule() {
  // Modules nest: the newest is current, and the one before it returns when the newest goes.
  if (g_current == this) g_current = previous_;
}

TweenModule* TweenModule::current() { return g_current; }

uint32_t TweenModule::take_slot() {
  if (!free_.empty()) {
    const uint32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  // slots_ counts the slots ever handed out, so a new chunk is needed only when none is free and
  // all chunks are used up.
  if (slots_ == chunks_.size() * kChunk) add_chunk();
  return slots_++;
}

void TweenModule::add_chunk() {
  chunks_.push_back(std::make_unique<Entry[]>(kChunk));
  for (uint32_t i = 0; i < kChunk; ++i) {
    chunks_.back()[i].on_update.reserve(kNameRoom);
    chunks_.back()[i].on_complete.reserve(kNameRoom);
  }
  // Room for every slot in both lists, so steady frames never grow them.
  active_.reserve(chunks_.size() * kChunk);
  free_.reserve(chunks_.size() * kChunk);
}

bool TweenModule::request(TweenKind kind, SceneObject* target, const TweenArgs& args) {
  if (!target || target->pending_destroy()) return false;
  const uint32_t slot = take_slot();
  Entry& e = at(slot);
  // Reset everything but the strings' buffers.
  std::string on_update = std::move(e.on_update), on_complete = std::move(e.on_complete);
  e = Entry{};
  e.on_update = std::move(on_update);
  e.on_complete = std::move(on_complete);
  e.on_update.clear();
  e.on_complete.clear();
  e.kind = kind;
  // Callbacks go to the tweened object by default, so this is set before the arguments are read.
  e.target = e.update_target = e.complete_target = target->handle();
  read_args(e, *target, args);
  active_.push_back(slot);
  // Without a delay the start values are taken now, not at the next frame; the first movement
  // still waits for advance().
  if (e.wait <= 0) begin(e, *target);
  return true;
}

void TweenModule::begin(Entry& e, SceneObject& o) {
  e.started = true;
  // Tweens still waiting out a delay are left alone; they replace this one when they begin. The
  // replaced tween sends no callbacks.
  for (uint32_t i : active_) {
    Entry& other = at(i);
    if (&other != &e && !other.dead && other.started && other.kind == e.kind && other.target == e.target) {
      other.dead = true;
      has_dead_ = true;
    }
  }
  Transform& t = o.transform();
  switch (e.kind) {
    case TweenKind::Move:
      e.a = e.local ? t.local_position() : t.position();
      // With no destination the object holds its place for the whole duration, and callbacks still
      // arrive.
      if (!e.has_to) e.b = e.a;
      break;
    case TweenKind::Rotate:
      e.a = e.local ? t.local_euler_angles() : t.euler_angles();
      if (!e.has_to) e.b = e.a;
      // Each axis turns the shorter way on its own; e.b stays as given for the final pose.
      e.c = {shorter_way(e.a.x, e.b.x), shorter_way(e.a.y, e.b.y), shorter_way(e.a.z, e.b.z)};
      break;
    case TweenKind::Shake: e.a = e.local ? t.local_position() : t.position(); break;
    case TweenKind::Value: break;
    case TweenKind::Fade: {
      bool more = false;
      e.fades = 0;
      gather_fadeables(o, e.include_children, e.fade_handle, e.fade, e.fades, kMaxFadeTargets, more);
      if (e.fades == 0) log_printf("fade tween on \"%s\": nothing on it can fade", o.name.c_str());
      if (more)
        log_printf("fade tween on \"%s\": only the first %d fadeable components fade", o.name.c_str(), kMaxFadeTargets);
      for (int i = 0; i < e.fades; ++i) e.fade_from[i] = e.fade[i]->alpha();
      break;
    }
  }
}

// Only a Value tween returns something meaningful, for its update callback; the other kinds return
// 0. When done, the exact end value is written, so no rounding remains.
float TweenModule::apply(Entry& e, SceneObject& o, float t, bool done) {
  Transform& tr = o.transform();
  const float k = done ? 1.0f : ease(e.ease, t);
  switch (e.kind) {
    case TweenKind::Move: {
      const glm::vec3 p = done ? e.b : e.a + (e.b - e.a) * k;
      if (e.local) tr.set_local_position(p);
      else tr.set_position(p);
      return 0;
    }
    case TweenKind::Rotate:
      if (done) {
        if (e.local) tr.set_local_rotation(euler(e.b));
        else tr.set_rotation(euler(e.b));
      } else {
        const glm::vec3 v = e.a + e.c * k;
        if (e.local) tr.set_local_euler_angles(v);
        else tr.set_euler_angles(v);
      }
      return 0;
    case TweenKind::Shake: {
      glm::vec3 p = e.a;
      if (!done) {
        // The shake shrinks linearly whatever the easing: at t = 0.25 an amount of 2 gives offsets
        // up to 1.5. The last frame puts the object back at e.a.
        const float left = 1 - t;
        Random& rng = nw::random();
        p += glm::vec3(rng.range(-e.c.x, e.c.x), rng.range(-e.c.y, e.c.y), rng.range(-e.c.z, e.c.z)) * left;
      }
      if (e.local) tr.set_local_position(p);
      else tr.set_position(p);
      return 0;
    }
    case TweenKind::Value: return done ? e.fb : e.fa + (e.fb - e.fa) * k;
    case TweenKind::Fade:
      // Each component fades from its own starting alpha: 0.8 toward 0 at k = 0.5 gives 0.4.
      // Components destroyed since the start are skipped.
      for (int i = 0; i < e.fades; ++i)
        if (ObjectTable::get(e.fade_handle[i]))
          e.fade[i]->set_alpha(done ? e.fb : e.fade_from[i] + (e.fb - e.fade_from[i]) * k);
      return 0;
  }
  return 0;
}

void TweenModule::advance(float game_dt, float real_dt) {
  advancing_ = true;
  // Tweens requested by callbacks wait for the next frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = at(active_[i]);  // chunks never move, so e survives new requests
    if (e.dead) continue;
    SceneObject* o = live_object(e.target);
    if (!o || o->pending_destroy()) {
      e.dead = true;
      has_dead_ = true;
      continue;
    }
    // An inactive object pauses its tweens, delay included.
    if (!o->active_in_hierarchy()) continue;
    double dt = e.real_time ? real_dt : game_dt;
    if (!e.started) {
      e.wait -= dt;
      if (e.wait > kEps) continue;
      // With 0.01 s left to wait and a 0.016 s frame, the tween starts 0.006 s in.
      dt = e.wait < -kEps ? -e.wait : 0;  // the rest of this frame counts toward the tween
      begin(e, *o);
    }
    e.elapsed += dt;
    // A zero duration is done at once, which also keeps the division below from dividing by zero.
    const bool done = e.elapsed + kEps >= e.duration;
    // While time stands still nothing is applied or sent, so a paused shake does not jitter.
    if (!done && !(dt > 0)) continue;
    const float t = done ? 1.0f : float(e.elapsed / e.duration);
    const float v = apply(e, *o, t, done);
    // Marked before the callbacks run, so count() called from one no longer includes this tween.
    if (done) {
      e.dead = true;  // its names stay intact until compact(), after the loop
      has_dead_ = true;
    }
    if (!e.on_update.empty())
      send(e.update_target, e.on_update, e.kind == TweenKind::Value ? OpArg::of(v) : OpArg::none());
    if (done && !e.on_complete.empty()) send(e.complete_target, e.on_complete, OpArg::none());
  }
  advancing_ = false;
  if (has_dead_) compact();
}

void TweenModule::tween_phase() {
  const Time& t = World::current().time();
  advance(t.delta, t.unscaled_delta);
}

// Closes the gaps in place, keeping the remaining tweens in request order. Freed slots may be
// reused by the next request.
void TweenModule::compact() {
  size_t w = 0;
  for (uint32_t i : active_) {
    if (at(i).dead) free_.push_back(i);
    else active_[w++] = i;
  }
  active_.resize(w);
  has_dead_ = false;
}

// A null object matches every object and a negative kind every kind. No callbacks are sent.
void TweenModule::kill_where(const SceneObject* o, int kind) {
  for (uint32_t i : active_) {
    Entry& e = at(i);
    if (e.dead) continue;
    if (o && e.target != o->handle()) continue;
    if (kind >= 0 && int(e.kind) != kind) continue;
    e.dead = true;
    has_dead_ = true;
  }
  // Inside advance() the list must keep its positions, so the dead entries stay until its loop
  // ends.
  if (!advancing_ && has_dead_) compact();
}

void TweenModule::stop(const SceneObject& o) { kill_where(&o, -1); }
void TweenModule::stop(const SceneObject& o, TweenKind kind) { kill_where(&o, int(kind)); }
void TweenModule::clear() { kill_where(nullptr, -1); }

int TweenModule::count(const SceneObject& o) const {
  int n = 0;
  for (uint32_t i : active_) n += !at(i).dead && at(i).target == o.handle();
  return n;
}

int TweenModule::count(const SceneObject& o, TweenKind kind) const {
  int n = 0;
  for (uint32_t i : active_) n += !at(i).dead && at(i).target == o.handle() && at(i).kind == kind;
  return n;
}

// Dead entries can linger in active_ until compact() runs, so the list's length is not the answer.
int TweenModule::size() const {
  int n = 0;
  for (uint32_t i : active_) n += !at(i).dead;
  return n;
}

void TweenModule::scene_unloading() {
  for (uint32_t i : active_) {
    Entry& e = at(i);
    SceneObject* o = live_object(e.target);
    // The root decides: a child of a kept object keeps its tweens too. The rest end without
    // callbacks, as do those whose object is gone.
    if (o && o->transform().root()->object().kept_across_scenes()) continue;
    e.dead = true;
    has_dead_ = true;
  }
  if (!advancing_ && has_dead_) compact();
}

}  // namespace nw
