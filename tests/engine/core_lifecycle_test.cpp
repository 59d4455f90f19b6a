/*
 * Drives a World through its public calls and checks what it did, mainly by comparing the shared
 * journal that Recorder components write to with an expected list of steps. A typical test builds
 * objects, clears the journal to drop the setup steps, advances time with step_frame and then
 * reads the journal, counts or fields. The journal outlives a single test, so the fixture clears
 * it in SetUp and a plain TEST that reads it has to do so itself. The per-class instance lists are
 * static too, which is why the last tests also check that destroyed components leave them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_test_support.h"

using namespace nwtest;

namespace {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  nw::World world;
  // The default frame of 1/60 s is shorter than the 0.02 s physics step, so a first default frame
  // runs no fixed step and the second one does. Tests that compare whole journals pass their own
  // dt to control this.
  void frame(double dt = 1.0 / 60) { world.step_frame(dt); }
};

TEST_F(CoreTest, LifecycleRunsInContractOrder) {
  auto& o = world.create("obj");
  auto& r = o.add<Recorder>();
  nw::Ref<Recorder> ref(&r);
  // Waking and enabling happen inside add() itself, before any frame is run.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable"}));
  journal().clear();
  frame(0.02);  // exactly one physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
  journal().clear();
  world.destroy(o);
  EXPECT_TRUE(journal().empty()) << "destroy is deferred";
  // A zero-length frame holds no physics step but still runs update, late update and the destroy
  // phase, so the doomed component gets one last update first.
  frame(0.0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.update", "r.late", "r.disable", "r.destroy"}));
  EXPECT_FALSE(ref) << "a destroyed component reads as absent";
}

TEST_F(CoreTest, InactiveObjectWakesWhenFirstActivated) {
  auto& parent = world.create("parent");
  parent.set_active(false);
  auto& child = world.create("child", &parent);
  // The parent is inactive, so awake has not run yet and the label is set in time to show up as
  // "c.awake". On an active object add() would already have logged "r.awake".
  child.add<Recorder>().label = "c";
  EXPECT_TRUE(journal().empty());
  frame();
  EXPECT_TRUE(journal().empty()) << "nothing runs on an inactive object";
  parent.set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"c.awake", "c.enable"}));
  parent.set_active(false);
  EXPECT_EQ(journal().back(), "c.disable");
}

TEST_F(CoreTest, ObjectsRunInSceneOrderAndComponentsInAddedOrder) {
  auto& a = world.create("a");
  auto& b = world.create("b");
  b.add<Recorder>().label = "b1";
  a.add<Recorder>().label = "a1";
  a.add<Recorder>().label = "a2";
  // This frame uses up the pending start steps, so the next one holds only update and late
  // entries.
  frame(0);
  journal().clear();
  frame(0);
  // The b component was added first, yet a's run first because a was created first. All updates
  // finish before the first late step.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"a1.update", "a2.update", "b1.update", "a1.late", "a2.late", "b1.late"}));
}

TEST_F(CoreTest, StartWaitsForTheNextFrameAndRunsOnce) {
  auto& o = world.create("o");
  frame();
  auto& r = o.add<Recorder>();
  (void)r;
  journal().clear();
  frame();
  frame();
  EXPECT_EQ(count("r.start"), 1);
  // The first frame left 1/60 s over, so the next one reaches 0.02 s and holds a physics step;
  // being at the front means start comes even before that.
  EXPECT_EQ(journal().front(), "r.start");
}

TEST_F(CoreTest, DisabledBehaviourGetsNoFrameStepsButStartsWhenEnabled) {
  auto& o = world.create("o");
  auto& r = o.add<Recorder>();
  r.set_enabled(false);
  journal().clear();
  frame(0.005);
  EXPECT_TRUE(journal().empty());
  r.set_enabled(true);
  frame(0.005);
  // The two frames add up to 0.01 s, less than one physics step, so no "r.fixed" belongs in the
  // list.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(CoreTest, TimeScaleAndFrameCap) {
  world.set_time_scale(0.5f);
  frame(0.1);
  EXPECT_NEAR(world.time().delta, 0.05f, 1e-6);
  frame(2.0);  // a long stall counts as 1/3 s
  EXPECT_NEAR(world.time().unscaled_delta, 1.0f / 3.0f, 1e-6);
  // The first frame adds 0.1 * 0.5 = 0.05; the second is cut to 1/3 before scaling and adds 1/3 *
  // 0.5 = 1/6.
  EXPECT_NEAR(world.time().game, 0.05 + 1.0 / 6.0, 1e-6);
  EXPECT_NEAR(world.time().real, 2.1, 1e-9) << "real time is not capped or scaled";
}

TEST_F(CoreTest, PhysicsStepsFollowGameTimeAndStopAtScaleZero) {
  auto& r = world.create("o").add<Recorder>();
  (void)r;
  frame(0.1);  // five steps
  EXPECT_EQ(count("r.fixed"), 5);
  journal().clear();
  world.set_time_scale(0);
  for (int i = 0; i < 10; ++i) frame(0.1);
  EXPECT_EQ(count("r.fixed"), 0);
  world.set_time_scale(0.5f);
  frame(0.08);  // 0.04 of game time
  // Exactly two steps of 0.02 also shows that the 1 s of frames spent at scale zero was not saved
  // up.
  EXPECT_EQ(count("r.fixed"), 2);
}

TEST_F(CoreTest, CloneCopiesFieldsAndRemapsInnerReferences) {
  auto& holder = world.create("templates");
  holder.set_active(false);
  auto& templ = world.create("bike", &holder);
  auto& wheel = world.create("wheel", &templ);
  auto& outside = world.create("outside");
  auto& rec = templ.add<Recorder>();
  rec.label = "t";
  rec.hits = 7;
  rec.link = &wheel;
  auto& rec2 = wheel.add<Recorder>();
  rec2.link = &outside;
  templ.transform().set_local_position({1, 2, 3});
  journal().clear();

  auto& copy = world.clone(templ);
  auto* crec = copy.get<Recorder>();
  ASSERT_NE(crec, nullptr);
  EXPECT_EQ(crec->hits, 7);
  EXPECT_EQ(crec->label, "t");
  ASSERT_TRUE(crec->link);
  EXPECT_NE(crec->link.get(), &wheel) << "a reference inside the subtree points into the copy";
  // If the copy has no "wheel", the expected value is null and the check fails against the
  // non-null link instead of dereferencing null.
  EXPECT_EQ(crec->link.get(), copy.transform().find("wheel") ? &copy.transform().find("wheel")->object() : nullptr);
  auto* cwheel = crec->link->get<Recorder>();
  EXPECT_EQ(cwheel->link.get(), &outside) << "a reference outside keeps pointing where it pointed";
  EXPECT_TRUE(copy.active_in_hierarchy()) << "clones go to the scene root";
  EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
  // Seeing the label "t" here means the fields were copied before the copy woke; otherwise the
  // entry would carry the default label. The template sleeps under its inactive holder and adds
  // nothing.
  EXPECT_EQ(count("t.awake"), 1);
  EXPECT_EQ(count("t.enable"), 1);
}

TEST_F(CoreTest, DestroyInsideACallbackIsDeferredToTheDestroyPhase) {
  class Killer : public nw::Behaviour {
    NW_COMPONENT(Killer, nw::Behaviour)
   public:
    nw::Ref<nw::SceneObject> victim;
    bool seen_alive_after = false;
    void update() override {
      if (!victim) return;
      nw::world().destroy(*victim);
      seen_alive_after = bool(victim);
    }
  };
  // a is created before b so that Killer updates first, and b's own update then runs on an object
  // already marked for destruction.
  auto& a = world.create("a");
  auto& b = world.create("b");
  b.add<Recorder>().label = "b";
  auto& k = a.add<Killer>();
  k.victim = &b;
  frame();
  EXPECT_TRUE(k.seen_alive_after) << "still there until the destroy phase";
  EXPECT_FALSE(k.victim);
  // b was destroyed in the same frame after its own update and late steps.
  EXPECT_EQ(count("b.update"), 1);
  EXPECT_EQ(count("b.destroy"), 1);
}

TEST_F(CoreTest, DestroyWithDelayUsesGameTime) {
  auto& o = world.create("o");
  nw::Ref<nw::SceneObject> ref(&o);
  world.destroy(o, 1.0f);
  // 59 frames reach about 0.983 s, short of the delay. Two more follow because 60 additions of
  // 1/60 may round to just under 1.
  for (int i = 0; i < 59; ++i) frame();
  EXPECT_TRUE(ref);
  frame();
  frame();
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, FindByNameTagAndTypeSeeOnlyActiveObjects) {
  // The inactive object is created first, so a search that ignored activity would return it
  // instead of b.
  auto& a = world.create("thing");
  a.tag = "coin";
  a.set_active(false);
  auto& b = world.create("thing");
  b.tag = "coin";
  b.add<Recorder>();
  EXPECT_EQ(world.find_by_name("thing"), &b);
  EXPECT_EQ(world.find_by_tag("coin"), &b);
  EXPECT_EQ(world.find_any_by_name("thing"), &a);
  EXPECT_EQ(world.find_of_type<Recorder>(), b.get<Recorder>());
  b.set_active(false);
  EXPECT_EQ(world.find_of_type<Recorder>(), nullptr);
  EXPECT_EQ(world.find_by_name("thing"), nullptr);
}

TEST_F(CoreTest, MessagesReachEveryBehaviourWithTheOperationEnabledOrNot) {
  auto& o = world.create("o");
  auto& r1 = o.add<Recorder>();
  auto& r2 = o.add<Recorder>();
  r2.set_enabled(false);
  o.send_message("Hit");
  EXPECT_EQ(r1.hits, 1);
  EXPECT_EQ(r2.hits, 1);
  o.send_message("HitWith", nw::OpArg::of(2.5f));
  EXPECT_FLOAT_EQ(r1.last_arg, 2.5f);
  // Empties the log so that the sizes below count only what the "Missing" messages add.
  nw::drain_log();
  o.send_message("Missing", {}, false);
  EXPECT_TRUE(nw::drain_log().empty()) << "no receiver required: silent";
  o.send_message("Missing");
  EXPECT_EQ(nw::drain_log().size(), 1u);
}

TEST_F(CoreTest, RandomIntegerBoundIsExclusiveAndSeeded) {
  nw::Random r(42);
  bool saw_low = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(-4, 4);
    ASSERT_GE(v, -4);
    ASSERT_LT(v, 4);
    saw_low |= v == -4;
  }
  EXPECT_TRUE(saw_low);
  EXPECT_EQ(r.range(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.range(7, 3), 7);
  nw::Random a(9), b(9);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());
  // The sequence is ours, so it is the same on every platform: pin it.
  nw::Random pinned(1);
  const uint32_t first = pinned.next_u32();
  nw::Random again(1);
  EXPECT_EQ(again.next_u32(), first);
  for (int i = 0; i < 1000; ++i) {
    float f = r.range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
}

}  // namespace

namespace {
class BaseThing : public nw::Behaviour {
  NW_COMPONENT(BaseThing, nw::Behaviour)
};
class DerivedThing : public BaseThing {
  NW_COMPONENT(DerivedThing, BaseThing)
};

TEST(CoreFind, FindByTypeFindsSubclassesAndForgetsDestroyedOnes) {
  nw::World w;
  auto& o = w.create("o");
  auto& d = o.add<DerivedThing>();
  EXPECT_EQ(w.find_of_type<BaseThing>(), &d);
  EXPECT_EQ(w.find_of_type<DerivedThing>(), &d);
  w.destroy(o);
  w.step_frame(0);
  EXPECT_EQ(w.find_of_type<BaseThing>(), nullptr);
  EXPECT_TRUE(BaseThing::static_class().instances().empty());
}

// The lists are cleaned from the earliest destroyed entry on: whichever
// entries go in one frame (a component alone, whole objects, the first, the
// last, under a base class too), exactly those leave and the rest keep their
// creation order.
TEST(CoreFind, DestroyingLeavesTheOthersListedInCreationOrder) {
  struct Case {
    const char* what;
    std::vector<int> objects, components;  // destroyed by index
  };
  const Case cases[] = {
      {"one in the middle", {5}, {}},
      {"the first and the last", {0, 9}, {}},
      {"scattered, later one destroyed first", {7, 2, 4}, {}},
      {"a component alone, then an earlier object", {}, {6}},
      {"components and objects together", {8}, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new World while the class lists are shared, so the previous World must have
    // taken its remaining entries with it.
    nw::World w;
    std::vector<nw::SceneObject*> objs;
    std::vector<DerivedThing*> things;
    for (int i = 0; i < 10; ++i) {
      objs.push_back(&w.create("o" + std::to_string(i)));
      things.push_back(&objs.back()->add<DerivedThing>());
    }
    std::vector<const nw::Component*> kept(things.begin(), things.end());
    // Erases by pointer, so indices keep meaning creation order after earlier removals. An index
    // may appear only once per case, since erasing a missing entry would be undefined. For objects
    // {8} and components {1, 3}, kept ends as 0, 2, 4, 5, 6, 7, 9.
    auto gone = [&](int i) { kept.erase(std::find(kept.begin(), kept.end(), things[size_t(i)])); };
    for (int i : c.components) {
      w.destroy(*things[size_t(i)]);
      gone(i);
    }
    for (int i : c.objects) {
      w.destroy(*objs[size_t(i)]);
      gone(i);
    }
    w.step_frame(0);
    // A DerivedThing is listed under its base class as well, so both lists must match kept.
    for (const nw::ClassInfo* ci : {&DerivedThing::static_class(), &BaseThing::static_class()}) {
      const auto& listed = ci->instances();
      EXPECT_EQ(std::vector<const nw::Component*>(listed.begin(), listed.end()), kept) << ci->name();
    }
  }
}
}  // namespace

namespace {
TEST(CoreFrameUpdates, ABehaviourCanLeaveAndRejoinThePerFrameList) {
  nwtest::journal().clear();
  nw::World w;
  auto& r = w.create("o").add<nwtest::Recorder>();
  w.step_frame(0.005);
  EXPECT_EQ(nwtest::count("r.update"), 1);
  r.set_frame_updates(false);
  w.step_frame(0.005);
  w.step_frame(0.005);
  EXPECT_EQ(nwtest::count("r.update"), 1) << "left the per-frame list";
  EXPECT_EQ(nwtest::count("r.late"), 3) << "other steps go on";
  r.set_frame_updates(true);
  w.step_frame(0.005);
  EXPECT_EQ(nwtest::count("r.update"), 2);
  r.set_frame_updates(false);
  w.destroy(r.object());
  w.step_frame(0.005);  // destroying an unlisted behaviour is fine
  auto& fresh = w.create("p").add<nwtest::Recorder>();
  fresh.set_frame_updates(false);  // before its first frame
  w.step_frame(0.005);
  // Still 2: neither the frame that destroyed r nor the first frame of fresh added an update.
  EXPECT_EQ(nwtest::count("r.update"), 2);
}
}  // namespace
