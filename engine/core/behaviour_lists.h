#pragma once
// The frame's three behaviour dispatch lists: one per per-frame hook, each
// in scene order (creation order, then component order). A behaviour joins
// the lists of the hooks its class overrides when it wakes and leaves them
// when it is destroyed; a class found not to override a hook (its base
// version ran) leaves that list for good. Joining is cheap: newcomers wait in
// a pending list that is sorted and merged in at the list's next dispatch.
// Leaving leaves a hole, swept out once holes are many.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace nw {

enum class HookList : uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
inline constexpr int kHookListCount = 3;

class BehaviourLists {
 public:
  // Into every list whose hook the behaviour's class overrides (the update
  // list only while its frame updates are on).
  void enlist(Behaviour& b);
  // Into or out of the update list after set_frame_updates.
  void relist_update(Behaviour& b);
  // Out of every list.
  void delist(Behaviour& b);
  // Calls the list's hook on each started, enabled behaviour in scene order.
  // Behaviours that join during the call wait for the next one.
  void dispatch(HookList list);
  // Room in every list for `more` behaviours beyond those listed, so that
  // a ride's spawns do not grow them (and their merge buffers) mid-frame.
  void reserve(size_t more);

 private:
  struct Slot {
    uint64_t order;  // kept when the slot empties, so the list stays searchable
    Behaviour* b;
  };
  struct List {
    uint8_t bit;                      // the HookBit of this list's hook
    void (Behaviour::*hook)();        // the hook it calls
    std::vector<Slot> slots;          // in order, with holes (b == nullptr)
    std::vector<Behaviour*> pending;  // joined since the last dispatch, unsorted
    bool holes = false;
    std::vector<Slot> merged;  // the merge's output, swapped in: capacity kept, no allocation
  };
  static int index(HookList l) { return int(l); }
  static void add_pending(List& l, int k, Behaviour& b);
  static void merge_pending(List& l);
  static void drop_holes(List& l);
  // The dispatch itself, on one list (nothing else is live across the calls).
  static void call_all(List& l);

  List lists_[kHookListCount] = {
      {kHookUpdate, &Behaviour::update, {}, {}, false},
      {kHookFixedUpdate, &Behaviour::fixed_update, {}, {}, false},
      {kHookLateUpdate, &Behaviour::late_update, {}, {}, false},
  };
};

}  // namespace nw
