// Rules of the frame and the lifecycle that game code leans on, pinned here
// in the engine: due times met exactly, the per-frame step before the
// delayed calls, a disabled behaviour staying disabled when its object
// activates, and one component's disable step before its destroy step.
// Frame times are exact in binary (0.25, 0.5), so "due now" really is now.
#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_support.h"
#include "engine/core/event.h"

using namespace nwtest;

namespace {

class ExactTimes : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(0.25);
  }
  nw::World world;
};

TEST_F(ExactTimes, ADelayedCallDueExactlyNowRunsThisFrame) {
  auto& r = world.create("o").add<Recorder>();
  r.delay("Hit", 0.5f);
  frames(1);
  EXPECT_EQ(r.hits, 0);
  frames(1);  // game time is now exactly 0.5
  EXPECT_EQ(r.hits, 1);
  EXPECT_EQ(world.time().game, 0.5);
}

TEST_F(ExactTimes, RepeatingCallsLandOnEachExactDueTime) {
  auto& r = world.create("o").add<Recorder>();
  r.repeat("Hit", 0.25f, 0.5f);
  const int expected[] = {1, 1, 2, 2, 3};  // due at 0.25, 0.75, 1.25
  for (int hits : expected) {
    frames(1);
    EXPECT_EQ(r.hits, hits) << "at " << world.time().game;
  }
}

class Sleeper : public nw::Behaviour {
  NW_COMPONENT(Sleeper, nw::Behaviour)
 public:
  uint64_t woke_in_frame = 0;
  nw::Routine nap() {
    co_await nw::seconds(0.5);
    woke_in_frame = nw::world().time().frame;
  }
};

TEST_F(ExactTimes, AGameTimeWaitEndsInTheFrameItsTimeIsReached) {
  auto& s = world.create("o").add<Sleeper>();
  s.start_routine(s.nap());
  frames(3);
  EXPECT_EQ(s.woke_in_frame, 2u) << "0.5 s of game time is reached in frame 2";
}

// Records the phase order of one frame: the per-frame step, then the
// delayed calls due in that frame.
class PhaseProbe : public nw::Behaviour {
  NW_COMPONENT(PhaseProbe, nw::Behaviour)
 public:
  std::vector<std::string> seen;
  static void reflect(nw::ClassBuilder<PhaseProbe>& b) { b.op("Due", &PhaseProbe::Due); }
  void Due() { seen.push_back("delayed"); }
  void update() override { seen.push_back("update"); }
  void late_update() override { seen.push_back("late"); }
};

TEST_F(ExactTimes, ThePerFrameStepRunsBeforeTheDelayedCallsOfItsFrame) {
  auto& p = world.create("o").add<PhaseProbe>();
  p.delay("Due", 0.25f);
  frames(1);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"update", "delayed", "late"}));
}

// The journal without physics steps, which depend on the frame times.
std::vector<std::string> steps() {
  std::vector<std::string> out;
  for (const auto& e : journal())
    if (e.find(".fixed") == std::string::npos) out.push_back(e);
  return out;
}

TEST(LifecycleRules, ADisabledBehaviourStaysDisabledWhenItsObjectActivates) {
  journal().clear();
  nw::World w;
  auto& o = w.create("o");
  o.set_active(false);
  auto& r = o.add<Recorder>();
  r.set_enabled(false);
  o.set_active(true);
  w.step_frame(0.25);
  EXPECT_EQ(journal(), std::vector<std::string>{"r.awake"}) << "woken, but not enabled, started or stepped";
  EXPECT_EQ(count("r.fixed"), 0);
  EXPECT_FALSE(r.enabled());
  journal().clear();
  r.set_enabled(true);
  w.step_frame(0.25);
  EXPECT_EQ(steps(), (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST(LifecycleRules, DestroyingOneComponentDisablesItThenDestroysItAndLeavesTheRest) {
  journal().clear();
  nw::World w;
  auto& o = w.create("o");
  auto& a = o.add<Recorder>();
  a.label = "a";
  auto& b = o.add<Recorder>();
  b.label = "b";
  w.step_frame(0.01);
  journal().clear();
  w.destroy(a);
  EXPECT_TRUE(journal().empty()) << "deferred to the destroy phase";
  w.step_frame(0.01);
  const auto done = steps();
  const auto at = [&done](const char* e) { return std::find(done.begin(), done.end(), e) - done.begin(); };
  ASSERT_LT(at("a.disable"), long(done.size()));
  EXPECT_EQ(at("a.destroy"), at("a.disable") + 1) << "disable, then destroy";
  EXPECT_EQ(count("b.disable") + count("b.destroy"), 0);
  journal().clear();
  w.step_frame(0.01);
  EXPECT_EQ(steps(), (std::vector<std::string>{"b.update", "b.late"}));
  EXPECT_EQ(o.components().size(), 2u) << "the transform and b";
}

class Caller : public nw::Behaviour {
  NW_COMPONENT(Caller, nw::Behaviour)
 public:
  std::string label;
  void heard(nw::Object*, const nw::EventArgs&) { journal().push_back(label); }
};

// Of two equal handlers the later one goes, so the order the rest are
// called in is the order they were added in.
TEST(EventRules, UnsubscribingRemovesTheLastMatchingHandler) {
  journal().clear();
  nw::World w;
  auto& a = w.create("a").add<Caller>();
  auto& b = w.create("b").add<Caller>();
  a.label = "a";
  b.label = "b";
  nw::Event ev;
  ev.subscribe(a, &Caller::heard);
  ev.subscribe(b, &Caller::heard);
  ev.subscribe(a, &Caller::heard);
  ev.unsubscribe(a, &Caller::heard);
  ev.raise();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
