// Delayed calls, repeating calls, routines and events through the real frame loop.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/event.h"

using namespace nwtest;

namespace {

// The journal is a static shared by the whole test program, so it is emptied before each test,
// while gtest builds a new fixture, and with it a new world, for every test.
class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  nw::World world;
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.step_frame(dt);
  }
};

TEST_F(TimingTest, DelayedCallFollowsTimeScale) {
  struct Case {
    float scale;
    int frames_of_a_tenth;
    int expected_hits;
  };
  // The delay counts scaled time: at scale 0.5, twenty frames of 0.1 s make 1.0 s of game time and
  // the call fires, while nineteen make 0.95 s and it does not. At scale 0 no number of frames
  // gets there.
  for (Case c : {Case{1.0f, 9, 0}, Case{1.0f, 10, 1}, Case{0.5f, 19, 0}, Case{0.5f, 20, 1}, Case{0.0f, 100, 0}}) {
    nw::World w;
    auto& r = w.create("o").add<Recorder>();
    w.set_time_scale(c.scale);
    r.delay("Hit", 1.0f);
    // Ten additions of 0.1 in floating point can end just below 1.0. The extra nanosecond per
    // frame lifts the sum over the due time, yet is far too small to make the nine-frame case
    // fire.
    for (int i = 0; i < c.frames_of_a_tenth; ++i) w.step_frame(0.1 + 1e-9);
    EXPECT_EQ(r.hits, c.expected_hits) << "scale " << c.scale << " frames " << c.frames_of_a_tenth;
  }
}

TEST_F(TimingTest, DelayedCallFreezesAtScaleZeroAndResumes) {
  auto& r = world.create("o").add<Recorder>();
  r.delay("Hit", 0.5f);
  // This uses 0.3 s of the 0.5 s delay. The fifty frozen frames add nothing, and the last three
  // bring the game time to 0.6 s. Had the delay restarted on resuming, those three would not be
  // enough.
  frames(3);
  world.set_time_scale(0);
  frames(50);
  EXPECT_EQ(r.hits, 0);
  world.set_time_scale(1);
  frames(3);
  EXPECT_EQ(r.hits, 1);
}

TEST_F(TimingTest, DelayedCallRunsOnDisabledBehaviourAndInactiveObject) {
  auto& o = world.create("o");
  auto& r = o.add<Recorder>();
  r.delay("Hit", 0.2f);
  // Both switches are thrown after the call is queued and before it is due, so neither may cancel
  // it or hold it back.
  r.set_enabled(false);
  o.set_active(false);
  frames(3);
  EXPECT_EQ(r.hits, 1);
}

TEST_F(TimingTest, DestroyEndsDelayedCalls) {
  auto& o = world.create("o");
  o.add<Recorder>().delay("Hit", 0.2f);
  world.destroy(o);
  frames(5);
  // The count comes from the journal, not from the behaviour, because the journal outlives the
  // destroyed object.
  EXPECT_EQ(count("r.Hit"), 0);
}

TEST_F(TimingTest, ZeroDelayRunsInTheNextDelayedCallPhase) {
  class Chain : public nw::Behaviour {
    NW_COMPONENT(Chain, nw::Behaviour)
   public:
    int a = 0, b = 0;
    uint64_t frame_a = 0, frame_b = 0;
    // The calls are queued by name, so both methods have to be registered as operations here.
    static void reflect(nw::ClassBuilder<Chain>& c) { c.op("A", &Chain::A).op("B", &Chain::B); }
    void A() {
      ++a;
      frame_a = nw::world().time().frame;
      // Queued while the delayed calls are being run. If B were picked up in the same pass, a
      // zero-delay call that queues itself again could keep that pass going forever.
      delay("B", 0);
    }
    void B() {
      ++b;
      frame_b = nw::world().time().frame;
    }
  };
  auto& c = world.create("o").add<Chain>();
  c.delay("A", 0);
  frames(1);
  EXPECT_EQ(c.a, 1);
  EXPECT_EQ(c.b, 0) << "a zero delay made during the phase waits for the next phase";
  frames(1);
  EXPECT_EQ(c.b, 1);
  EXPECT_EQ(c.frame_b, c.frame_a + 1);
}

TEST_F(TimingTest, RepeatingCallCatchesUpEachDueTimeOnce) {
  auto& r = world.create("o").add<Recorder>();
  r.repeat("Hit", 0.1f, 0.1f);
  // Half way to the first due time, so nothing may fire yet.
  world.step_frame(0.05);
  EXPECT_EQ(r.hits, 0);
  world.step_frame(1.0 / 3.0 - 0.05 + 1e-9);  // game time 1/3: due at 0.1, 0.2, 0.3
  EXPECT_EQ(r.hits, 3);
  // Cancelling by name ends the repetition as well. The five frames below take game time from
  // about 0.33 to 0.83, which would otherwise add the calls due at 0.4, 0.5, 0.6, 0.7 and 0.8.
  r.cancel_delayed("Hit");
  EXPECT_FALSE(r.has_delayed("Hit"));
  frames(5);
  EXPECT_EQ(r.hits, 3);
}

TEST_F(TimingTest, CancelByNameLeavesOthers) {
  auto& r = world.create("o").add<Recorder>();
  r.delay("Hit", 0.1f);
  r.delay("HitWith", 0.1f);
  EXPECT_TRUE(r.has_delayed("Hit"));
  r.cancel_delayed("Hit");
  EXPECT_FALSE(r.has_delayed("Hit"));
  EXPECT_TRUE(r.has_delayed("HitWith"));
  // Without a name, every call still waiting on this behaviour is dropped. No frame is stepped in
  // this test, so the calls can only go by being cancelled.
  r.cancel_delayed();
  EXPECT_FALSE(r.has_delayed());
}

class Pinger : public nw::Behaviour {
  NW_COMPONENT(Pinger, nw::Behaviour)
 public:
  std::string label;
  static void reflect(nw::ClassBuilder<Pinger>& b) { b.op("Ping", &Pinger::Ping).op("Pong", &Pinger::Pong); }
  // The entry carries the owner's label, so one journal shows the order of calls across several
  // owners.
  void Ping() { journal().push_back(label + ".Ping"); }
  void Pong() { journal().push_back(label + ".Pong"); }
};

TEST_F(TimingTest, DelayedCallsOfManyOwnersCancelAndReuseTheirSlots) {
  // Three owners interleave calls; cancelling one owner's call by name, one
  // owner's all and letting the rest fire must leave every other call alone,
  // round after round on the same (reused) slots.
  auto& a = world.create("a").add<Pinger>();
  auto& b = world.create("b").add<Pinger>();
  auto& c = world.create("c").add<Pinger>();
  a.label = "a", b.label = "b", c.label = "c";
  for (int round = 0; round < 3; ++round) {
    // Emptied each round, so that the expected list below describes a single round.
    journal().clear();
    for (Pinger* p : {&a, &b, &c}) {
      p->delay("Ping", 0.1f);
      p->delay("Pong", 0.2f);
      p->delay("Ping", 0.3f);
    }
    // Removes both of b's Pings, the one due at 0.1 and the one due at 0.3, and must leave its
    // Pong between them.
    b.cancel_delayed("Ping");
    EXPECT_FALSE(b.has_delayed("Ping"));
    EXPECT_TRUE(b.has_delayed("Pong"));
    c.cancel_delayed();
    EXPECT_FALSE(c.has_delayed());
    frames(2);
    EXPECT_TRUE(a.has_delayed("Ping")) << "the second Ping is still due";
    EXPECT_FALSE(a.has_delayed("Pong"));
    frames(2);
    // The Pongs of a and b are due at the same time and run in the order they were queued. The
    // last entry is a's second Ping, which fires during the second pair of frames.
    const std::vector<std::string> want = {"a.Ping", "a.Pong", "b.Pong", "a.Ping"};
    EXPECT_EQ(journal(), want) << "round " << round;
    EXPECT_FALSE(a.has_delayed());
    EXPECT_FALSE(b.has_delayed());
  }
}

TEST_F(TimingTest, ACloneOwnsNoneOfTheOriginalsDelayedCalls) {
  auto& o = world.create("o");
  auto& r = o.add<Recorder>();
  r.delay("Hit", 0.2f);
  // The clone is taken while the original's call is still waiting, which is when a copied call
  // would show up.
  auto& copy = *world.clone(o).get<Recorder>();
  EXPECT_FALSE(copy.has_delayed());
  copy.cancel_delayed();
  frames(3);
  EXPECT_EQ(r.hits, 1) << "cancelling on the clone leaves the original's call";
}

// ---------------------------------------------------------------- routines

class Walker : public nw::Behaviour {
  NW_COMPONENT(Walker, nw::Behaviour)
 public:
  std::vector<std::string> steps;
  int mode = 0;
  bool flag = false;
  std::shared_ptr<nw::AsyncOperation> op;
  // Each wait is followed by its own entry, so the last entry in steps tells which wait the
  // routine has passed most recently.
  nw::Routine run() {
    steps.push_back("begin");
    co_await nw::next_frame();
    steps.push_back("frame");
    co_await nw::seconds(1.0);
    steps.push_back("game");
    co_await nw::real_seconds(1.0);
    steps.push_back("real");
    // The condition reads flag through this whenever it is checked, so a test can release the
    // routine by setting the member from outside.
    co_await nw::until([this] { return flag; });
    steps.push_back("until");
    co_await nw::end_of_frame();
    steps.push_back("eof");
  }
  nw::Routine child() {
    co_await nw::seconds(0.5);
    steps.push_back("child");
  }
  nw::Routine parent() {
    // The child is started as a routine of its own and runs up to its first wait before the parent
    // begins waiting on its handle.
    auto h = start_routine(child());
    co_await nw::finished(h);
    steps.push_back("parent");
  }
  nw::Routine waits_for_op() {
    co_await nw::finished(op);
    steps.push_back("op");
  }
};

TEST_F(TimingTest, RoutineWaitKinds) {
  auto& w = world.create("o").add<Walker>();
  w.start_routine(w.run());
  EXPECT_EQ(w.steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
  frames(1);
  EXPECT_EQ(w.steps.back(), "frame");
  world.set_time_scale(0);
  frames(20);  // game time frozen: still waiting
  EXPECT_EQ(w.steps.back(), "frame");
  world.set_time_scale(1);
  frames(10);
  EXPECT_EQ(w.steps.back(), "game");
  world.set_time_scale(0);
  // Eleven frames make 1.1 s of real time, a little more than the wait needs, while game time
  // stands still.
  frames(11);  // real time runs at scale 0
  EXPECT_EQ(w.steps.back(), "real");
  frames(3);
  EXPECT_EQ(w.steps.back(), "real");
  w.flag = true;
  frames(1);
  EXPECT_EQ(w.steps.back(), "eof") << "the end-of-frame wait resumes in the same frame";
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(TimingTest, RoutineWaitsForAnotherRoutineAndAnAsyncOperation) {
  auto& w = world.create("o").add<Walker>();
  w.start_routine(w.parent());
  frames(6);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"child", "parent"}));
  w.op = std::make_shared<nw::AsyncOperation>();
  // The operation must be set before this call: the routine runs at once up to its first wait and
  // reads op there.
  w.start_routine(w.waits_for_op());
  frames(3);
  EXPECT_EQ(w.steps.back(), "parent");
  w.op->done = true;
  frames(1);
  EXPECT_EQ(w.steps.back(), "op");
}

TEST_F(TimingTest, RoutinesStopOnDeactivationButNotOnDisable) {
  auto& o = world.create("o");
  auto& w = o.add<Walker>();
  w.start_routine(w.run());
  w.set_enabled(false);
  frames(1);
  EXPECT_EQ(w.steps.back(), "frame") << "disabling the behaviour alone does not stop it";
  // Switched off and on with no frame between, so the deactivation itself must end the routine and
  // reactivation must not revive it. Thirty frames are 3 s, well past the 1 s wait it would
  // otherwise have finished.
  o.set_active(false);
  o.set_active(true);
  frames(30);
  EXPECT_EQ(w.steps.back(), "frame");
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(TimingTest, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
  class SelfHider : public nw::Behaviour {
    NW_COMPONENT(SelfHider, nw::Behaviour)
   public:
    bool after = false;
    nw::Routine run() {
      co_await nw::end_of_frame();
      // This call returns into the routine it has just stopped, so the routine's frame must stay
      // alive until the next wait is reached. From that wait it is never resumed, and after stays
      // false.
      object().set_active(false);
      co_await nw::next_frame();
      after = true;
    }
  };
  auto& h = world.create("o").add<SelfHider>();
  h.start_routine(h.run());
  frames(3);
  EXPECT_FALSE(h.object().active_self());
  EXPECT_FALSE(h.after);
  EXPECT_EQ(world.routines().count(), 0u);
}

// ---------------------------------------------------------------- events

class Listener : public nw::Behaviour {
  NW_COMPONENT(Listener, nw::Behaviour)
 public:
  nw::Event* ev = nullptr;
  Listener* other = nullptr;
  int calls = 0;
  bool remove_other = false, add_self_again = false;
  // Changes the subscriber list from inside the raise that is calling it: first it may remove the
  // other listener, then add itself once more.
  void on_event(nw::Object*, const nw::EventArgs&) {
    ++calls;
    if (remove_other && other) ev->unsubscribe(*other, &Listener::on_event);
    if (add_self_again) ev->subscribe(*this, &Listener::on_event);
  }
};

TEST_F(TimingTest, EventRaiseUsesASnapshot) {
  nw::Event ev;
  auto& a = world.create("a").add<Listener>();
  auto& b = world.create("b").add<Listener>();
  a.ev = b.ev = &ev;
  a.other = &b;
  a.remove_other = true;
  b.add_self_again = true;
  ev.subscribe(a, &Listener::on_event);
  ev.subscribe(b, &Listener::on_event);
  // The list starts as a, b. The call to a removes b, but b is still called from the snapshot and
  // subscribes again, which leaves a, b for the next raise.
  ev.raise();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1) << "removed during the raise: still called in it";
  EXPECT_EQ(ev.size(), 2u) << "a stays; b removed once, then added once";
  a.remove_other = false;
  b.add_self_again = false;
  ev.raise();
  EXPECT_EQ(b.calls, 2) << "the handler added during the first raise runs in the next";
}

TEST_F(TimingTest, EventDuplicatesAndRemovalOfLastMatch) {
  nw::Event ev;
  auto& a = world.create("a").add<Listener>();
  ev.subscribe(a, &Listener::on_event);
  ev.subscribe(a, &Listener::on_event);
  ev.raise();
  EXPECT_EQ(a.calls, 2);
  // One unsubscribe takes away one of the two equal entries, so the next raise adds a single call:
  // 2 + 1 = 3.
  ev.unsubscribe(a, &Listener::on_event);
  ev.raise();
  EXPECT_EQ(a.calls, 3);
  ev.unsubscribe(a, &Listener::on_event);
  ev.unsubscribe(a, &Listener::on_event);  // absent: no-op
  ev.raise();
  EXPECT_EQ(a.calls, 3);
  EXPECT_TRUE(ev.empty());
}

TEST_F(TimingTest, EventSkipsAndDropsDestroyedTargets) {
  nw::Event ev;
  auto& o = world.create("a");
  auto& a = o.add<Listener>();
  ev.subscribe(a, &Listener::on_event);
  world.destroy(o);
  // Lets the destruction finish. The reference to the listener must not be used after this frame.
  frames(1);
  ev.raise();
  EXPECT_TRUE(ev.empty());
}

// Random scripts of subscribing, unsubscribing, clearing and raising (nested
// raises too), run by handlers inside raises as well, against a plain model of
// the rules: a raise calls a copy of the list taken when it starts.
class Scripted : public nw::Behaviour {
  NW_COMPONENT(Scripted, nw::Behaviour)
 public:
  struct Run;
  Run* run = nullptr;
  int id = 0;
  void first(nw::Object*, const nw::EventArgs&);
  void second(nw::Object*, const nw::EventArgs&);
};

// One side of the comparison, driving either the real event or the model through the same script.
// Both sides start from the same seed and draw numbers inside the handlers too, so one call too
// many or out of order shifts all later draws and shows up in the journals.
struct Scripted::Run {
  struct Model {
    std::vector<std::pair<int, int>> list;  // (listener, handler)
  };
  nw::Event* ev = nullptr;
  Model* model = nullptr;  // exactly one of the two is set
  std::vector<Scripted*> who;
  std::mt19937 rng;
  std::vector<std::string> journal;
  int depth = 0;

  void subscribe(int l, int h) {
    if (model) return model->list.push_back({l, h});
    h ? ev->subscribe(*who[size_t(l)], &Scripted::second) : ev->subscribe(*who[size_t(l)], &Scripted::first);
  }
  void unsubscribe(int l, int h) {
    if (model) {
      auto& v = model->list;
      // Searched from the back, because the latest equal entry is the one to go: removing (1,0)
      // from (1,0), (2,0), (1,0) leaves (1,0), (2,0). Removing the first would change the order of
      // calls.
      for (size_t i = v.size(); i-- > 0;)
        if (v[i] == std::pair{l, h}) return void(v.erase(v.begin() + long(i)));
      return;
    }
    h ? ev->unsubscribe(*who[size_t(l)], &Scripted::second) : ev->unsubscribe(*who[size_t(l)], &Scripted::first);
  }
  void raise() {
    ++depth;
    if (model) {
      const auto snapshot = model->list;
      for (auto [l, h] : snapshot) heard(l, h);
    } else {
      ev->raise();
    }
    --depth;
    journal.push_back("n" + std::to_string(size()));
  }
  size_t size() const { return model ? model->list.size() : ev->size(); }
  void clear() { model ? model->list.clear() : ev->clear(); }
  // One step of the script; inside a raise the steps lean to changes.
  void step() {
    // Listener and handler are drawn before the action is chosen, even when nothing comes of it.
    // Of a hundred rolls 45 subscribe, 35 unsubscribe, 2 clear, 3 may raise and 15 do nothing. The
    // depth limit stops raises from nesting more than two deep.
    const int l = int(rng() % who.size()), h = int(rng() % 2);
    const unsigned r = rng() % 100;
    if (r < 45) subscribe(l, h);
    else if (r < 80) unsubscribe(l, h);
    else if (r < 82) clear();
    else if (r < 85 && depth < 2) raise();
  }
  void heard(int l, int h) {
    // For example, "1:7b" means that listener 7 heard an outermost raise through its second
    // handler.
    journal.push_back(std::to_string(depth) + ":" + std::to_string(l) + (h ? "b" : "a"));
    if (rng() % 3 == 0) step();
  }
};

void Scripted::first(nw::Object*, const nw::EventArgs&) { run->heard(id, 0); }
void Scripted::second(nw::Object*, const nw::EventArgs&) { run->heard(id, 1); }

TEST_F(TimingTest, EventFollowsItsRulesThroughRandomScripts) {
  std::vector<Scripted*> who;
  for (int i = 0; i < 40; ++i) {
    who.push_back(&world.create("s").add<Scripted>());
    // The id must equal the index in who, since the journal names listeners by id and the script
    // picks them by index.
    who.back()->id = i;
  }
  for (unsigned seed = 1; seed <= 8; ++seed) {
    nw::Event ev;
    Scripted::Run::Model model;
    Scripted::Run real{&ev, nullptr, who, std::mt19937(seed)}, ref{nullptr, &model, who, std::mt19937(seed)};
    for (Scripted::Run* run : {&real, &ref}) {
      // The same listeners serve both runs and all seeds, so they are pointed at the current run
      // before its script starts.
      for (Scripted* s : who) s->run = run;
      for (int i = 0; i < 1200; ++i) {
        // Long stretches of growth and of shrinking exercise the squeezing.
        const bool grow = (i / 200) % 2 == 0;
        if (run->rng() % 10 == 0) {
          run->raise();
          continue;
        }
        const int l = int(run->rng() % 40), h = int(run->rng() % 2);
        run->subscribe(l, h);
        // In a shrinking stretch each pass adds one entry and tries to remove two, either of which
        // may be absent.
        if (!grow) {
          run->unsubscribe(int(run->rng() % 40), h);
          run->unsubscribe(l, 1 - h);
        }
      }
    }
    // Checked first, so that the loop below can index both journals by the length of one.
    ASSERT_EQ(real.journal.size(), ref.journal.size()) << "seed " << seed;
    for (size_t i = 0; i < real.journal.size(); ++i)
      ASSERT_EQ(real.journal[i], ref.journal[i]) << "seed " << seed << " at " << i;
  }
}

TEST_F(TimingTest, ManySubscribersLeaveInCreationOrder) {
  nw::Event ev;
  std::vector<Listener*> ls;
  for (int i = 0; i < 3000; ++i) {
    auto& l = world.create("l").add<Listener>();
    ev.subscribe(l, &Listener::on_event);
    ls.push_back(&l);
  }
  // Removes every second listener from all over the list, leaving the 1500 with odd indexes, each
  // to be called exactly once.
  for (size_t i = 0; i < ls.size(); i += 2) ev.unsubscribe(*ls[i], &Listener::on_event);
  ev.raise();
  int called = 0;
  for (size_t i = 0; i < ls.size(); ++i) {
    EXPECT_EQ(ls[i]->calls, i % 2 ? 1 : 0);
    called += ls[i]->calls;
  }
  EXPECT_EQ(called, 1500);
}

}  // namespace
