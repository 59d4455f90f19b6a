#pragma once
// Runs every tween of the world in the tween phase (after delayed calls and
// routines, before the after-frame step).
//
// Rules this module keeps:
// - Start values (the position, the Euler angles, the alphas) are read when a
//   tween starts, that is at the request, or when its delay has run out.
// - A tween that starts ends every running tween of the same kind on the same
//   object; tweens of that kind still waiting out a delay stay queued, so
//   chains built with delays play one after the other.
// - Delay and time run on game time, or on real time with "ignoretimescale";
//   a clock that did not move does not advance a tween or call its onupdate.
// - A tween whose object is not active in the scene waits; one whose object
//   is gone (or being destroyed) ends quietly, without callbacks.
// - The last step lands exactly on the target (a world move under a parent
//   as exactly as the parent's inverse allows); then onupdate gets the final
//   value and oncomplete is sent once.
// - Rotations go per Euler component along the shorter way (exactly 180
//   degrees keeps the sign asked for), from the current angles as the
//   transform reports them; the last step sets the target rotation exactly.
// - A shake offsets the start position by a random amount within +-amount
//   per axis that shrinks linearly to 0 (easing does not apply) and puts the
//   object back at the start position at the end.
// - A fade drives every Fadeable component on the object and, unless
//   "includechildren" is false, below it (up to kMaxFadeTargets).
//
// Entries live in fixed chunks that are reused, so a steady frame allocates
// nothing; callback names are copied into the entry at the request.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_args.h"

namespace nw {

class Fadeable;

enum class TweenKind : uint8_t { Move, Rotate, Shake, Value, Fade };
const char* tween_kind_name(TweenKind k);

class TweenModule final : public Module {
 public:
  static constexpr int kMaxFadeTargets = 8;

  TweenModule();
  ~TweenModule() override;
  static TweenModule* current();

  // Reads the arguments (warning once per unknown or ill-typed key, then
  // using that argument's default) and queues the tween. A null target does
  // nothing. False when nothing was queued.
  bool request(TweenKind kind, SceneObject* target, const TweenArgs& args);

  void stop(const SceneObject& o);
  void stop(const SceneObject& o, TweenKind kind);
  // Tweens on the object, waiting ones included.
  int count(const SceneObject& o) const;
  int count(const SceneObject& o, TweenKind kind) const;
  int size() const;  // every tween in the world
  void clear();

  // Advances every tween by the given clocks (tween_phase passes the frame's).
  void advance(float game_dt, float real_dt);

  void tween_phase() override;
  // Tweens of objects that the scene change destroys go with them.
  void scene_unloading() override;

 private:
  struct Entry {
    Handle target;
    Handle update_target, complete_target;
    TweenKind kind = TweenKind::Move;
    Ease ease = kDefaultEase;
    bool local = false, real_time = false, include_children = true;
    bool started = false, dead = false, has_to = false;
    float duration = 1;
    double wait = 0, elapsed = 0;
    glm::vec3 a{0}, b{0}, c{0};  // from / to / per-kind extra (see begin())
    float fa = 0, fb = 0;
    std::string on_update, on_complete;
    int fades = 0;
    Handle fade_handle[kMaxFadeTargets];
    Fadeable* fade[kMaxFadeTargets] = {};
    float fade_from[kMaxFadeTargets] = {};
  };
  static constexpr uint32_t kChunk = 64;
  static constexpr size_t kNameRoom = 31;  // callback names this long keep to their slot's buffer

  Entry& at(uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const Entry& at(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  uint32_t take_slot();
  void add_chunk();
  void read_args(Entry& e, SceneObject& target, const TweenArgs& args);
  void begin(Entry& e, SceneObject& o);
  float apply(Entry& e, SceneObject& o, float t, bool done);  // returns a value tween's value
  void kill_where(const SceneObject* o, int kind);            // kind -1: any
  void compact();

  std::vector<std::unique_ptr<Entry[]>> chunks_;
  uint32_t slots_ = 0;
  std::vector<uint32_t> active_;  // request order
  std::vector<uint32_t> free_;
  bool advancing_ = false;
  bool has_dead_ = false;
  TweenModule* previous_ = nullptr;
};

}  // namespace nw
