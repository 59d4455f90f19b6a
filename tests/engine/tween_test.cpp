// Tweens through the real frame loop: easing curves, argument reading,
// timing on both clocks, callbacks, replacement and the ends of a tween.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace {

using glm::vec3;
using nw::Ease;

// Records what tween callbacks send it.
class TweenProbe : public nw::Behaviour {
  // Tweens reach this component by operation name, so the tests see callbacks as a receiver in a
  // scene would: through the strings bound in reflect, not through a direct call.
  NW_COMPONENT(TweenProbe, nw::Behaviour)
 public:
  // One entry per onupdate call, in call order, so the size gives the number of updated frames and
  // back() the last value sent.
  std::vector<float> updates;
  int done = 0;
  // Kept apart from done so a test with two tweens on one object can tell which of them completed.
  int first_done = 0;
  // The strings here are what the tests pass as "onupdate" and "oncomplete". A renamed operation
  // must change in both places, because a name without a receiver is passed over with no log
  // entry.
  static void reflect(nw::ClassBuilder<TweenProbe>& b) {
    b.op("Updated", &TweenProbe::Updated).op("Done", &TweenProbe::Done).op("FirstDone", &TweenProbe::FirstDone);
    b.op("Chain", &TweenProbe::Chain).op("Vanish", &TweenProbe::Vanish);
  }
  // Takes the object away from inside the frame. The target test schedules it with delay() to hit
  // the very frame in which a tween would end.
  void Vanish() { nw::world().destroy(object()); }
  void Updated(float v) { updates.push_back(v); }
  void Done() { ++done; }
  void FirstDone() { ++first_done; }
  // Requests the next tween from inside a callback, as count-up chains do.
  void Chain() {
    // Counts the call itself, so a test can tell that the first tween completed even though done
    // belongs to the chained one.
    ++first_done;
    // Runs while the completing tween is still being handled, so the module's storage may grow in
    // the middle of its own callback. The from and to values are integers here, where other tests
    // pass floats.
    nw::tween::value_to(object(), {{"from", 0},
                                   {"to", 5},
                                   {"time", 0.5},
                                   {"easetype", Ease::Linear},
                                   {"onupdate", "Updated"},
                                   {"oncomplete", "Done"}});
  }
};

// A fadeable component that is nothing but a number, so a test can set the alpha a fade starts
// from and read back exactly what the tween wrote.
class FadeProbe : public nw::Behaviour, public nw::Fadeable {
  NW_COMPONENT(FadeProbe, nw::Behaviour)
 public:
  float a = 0;
  float alpha() const override { return a; }
  void set_alpha(float v) override { a = v; }
};

// Sixty steps make one second, which is where the frame counts below come from: a 0.5 s tween ends
// on frame 30, a 0.25 s one on frame 15, and the default of 1 s on frame 60.
constexpr double kFrame = 1.0 / 60;

// Each test gets its own world with a tween module in it. Tests step that world by whole frames,
// so tweens advance in their normal place among delayed calls and destruction, not by a direct
// call to the module.
class TweenTest : public ::testing::Test {
 protected:
  // Several tests count log entries or expect none, so whatever was logged before has to be
  // emptied out first.
  void SetUp() override { nw::drain_log(); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.step_frame(dt);
  }
  // The world owns the object; the reference is good until the object is destroyed.
  nw::SceneObject& probe_object(const char* name = "o") {
    auto& o = w.create(name);
    o.add<TweenProbe>();
    return o;
  }
  // Dereferences without a check, so the object must have come from probe_object or have had a
  // TweenProbe added.
  static TweenProbe& probe(nw::SceneObject& o) { return *o.get<TweenProbe>(); }

  nw::World w;
  // Must stay below w: members are initialised in declaration order, and this one calls
  // w.add_module.
  nw::TweenModule& tweens = w.add_module<nw::TweenModule>();
};

// Compares axis by axis, so a failure shows which component is off, with the text in what to name
// the frame or case.
void expect_vec_near(const vec3& a, const vec3& b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A quaternion and its negative are the same rotation, hence the outer abs on the dot product.
// Both arguments must have unit length. The dot is the cosine of half the angle between them, so
// the default tolerance of 1e-4 lets through about 1.6 degrees.
bool same_rotation(const glm::quat& a, const glm::quat& b, float tol = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1) < tol;
}

// ------------------------------------------------------------------ easing

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
  // Walks the enum up to Count, so a curve added before Count is covered without touching the
  // test.
  for (int i = 0; i < int(Ease::Count); ++i) {
    const Ease e = Ease(i);
    const char* name = nw::enum_names(e)[size_t(i)];
    // Exact comparison on purpose: a tween that lands exactly on its target needs the curve to
    // give exactly 0 and 1, not something close.
    EXPECT_EQ(nw::ease(e, 0), 0.0f) << name;
    EXPECT_EQ(nw::ease(e, 1), 1.0f) << name;
    // The formula itself must meet the ends (out-expo and the elastics only
    // within 2^-10 of them, the circles with their steep ends).
    EXPECT_NEAR(nw::ease(e, 1e-6f), 0.0f, 2e-3f) << name;
    EXPECT_NEAR(nw::ease(e, 1 - 1e-6f), 1.0f, 2e-3f) << name;
  }
}

TEST(Ease, FamiliesAreMirrorImages) {
  // out(t) = 1 - in(1 - t); in-out is point-symmetric about (0.5, 0.5).
  for (int fam = int(Ease::InQuad); fam < int(Ease::Count); fam += 3) {
    // Relies on the enum order: from InQuad on, each family takes three consecutive values, in,
    // out, in-out. A curve inserted out of that pattern would pair members of different families.
    const Ease in = Ease(fam), out = Ease(fam + 1), inout = Ease(fam + 2);
    const char* name = nw::enum_names(in)[size_t(fam)];
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.95f}) {
      // For the quadratic family at t = 0.3 this asks out(0.3) to be 1 - in(0.7) = 1 - 0.49 =
      // 0.51.
      EXPECT_NEAR(nw::ease(out, t), 1 - nw::ease(in, 1 - t), 1e-5f) << name << " t=" << t;
      EXPECT_NEAR(nw::ease(inout, 1 - t), 1 - nw::ease(inout, t), 1e-5f) << name << " t=" << t;
    }
    // At the midpoint the symmetry reads e = 1 - e, which leaves 0.5 as the one possible value.
    EXPECT_NEAR(nw::ease(inout, 0.5f), 0.5f, 1e-6f) << name;
  }
}

TEST(Ease, KnownValuesOfTheStandardFormulas) {
  struct Case {
    Ease e;
    float t, expected;
  };
  // The values follow from the usual formulas. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at
  // 0.75 its mirror 0.9375. InOutBounce at 0.25 is half of the in-bounce at 0.5: (1 - 0.765625) /
  // 2 = 0.1171875. InOutBack uses the overshoot 1.70158 * 1.525, so at 0.25 it gives 0.125 *
  // (3.59491 * 0.5 - 2.59491) = -0.09968.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InOutCubic, 0.1f, 0.004f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.1f, 0.03f},
      {Ease::InOutBounce, 0.6f, 0.65125f},
      {Ease::InOutBack, 0.25f, -0.09968184f},  // overshoots below the start...
      {Ease::InOutBack, 0.1f, -0.03751855f},
      {Ease::InOutBack, 0.9f, 1.03751855f},  // ...and past the end
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InElastic, 0.5f, -0.015625f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(nw::ease(c.e, c.t), c.expected, 1e-5f) << nw::enum_names(c.e)[size_t(c.e)] << " t=" << c.t;
  // Tests that pass no easetype, such as the frame-by-frame move, depend on this default.
  EXPECT_EQ(nw::kDefaultEase, Ease::OutExpo);
}

TEST(Ease, NamesParseWithoutRegardToCaseOrPrefix) {
  struct Case {
    const char* text;
    Ease expected;
  };
  for (Case c : {Case{"easeInOutCubic", Ease::InOutCubic}, Case{"inOutCubic", Ease::InOutCubic},
                 Case{"INOUTBOUNCE", Ease::InOutBounce}, Case{"in_out_back", Ease::InOutBack},
                 Case{"easeOutExponential", Ease::OutExpo}, Case{"linear", Ease::Linear},
                 Case{"OutElastic", Ease::OutElastic}}) {
    Ease e = Ease::Linear;
    EXPECT_TRUE(nw::parse_ease(c.text, e)) << c.text;
    EXPECT_EQ(e, c.expected) << c.text;
  }
  // Preset to a value neither text could mean, so the last check proves that a failed parse leaves
  // the output untouched. The bare prefix "ease" names no curve and has to fail as well.
  Ease e = Ease::InQuad;
  EXPECT_FALSE(nw::parse_ease("wobble", e));
  EXPECT_FALSE(nw::parse_ease("ease", e));
  EXPECT_EQ(e, Ease::InQuad);
}

// ------------------------------------------------------------ move, rotate

TEST_F(TweenTest, MoveFollowsTheDefaultCurveFrameByFrameAndLandsExactly) {
  auto& o = probe_object();
  o.transform().set_position({0, 1, 0});
  // No time is given, so the default of one second applies and the move ends on frame 60.
  ASSERT_TRUE(nw::tween::move_to(o, {{"position", vec3(10, 1, -4)}, {"oncomplete", "Done"}}));
  for (int k = 1; k < 60; ++k) {
    frames(1);
    // The start is (0, 1, 0), so x is 10p and z is -4p while y holds at 1. On frame 30 p is
    // 0.96875 and x is 9.6875.
    const float p = nw::ease(Ease::OutExpo, float(k) / 60);
    expect_vec_near(o.transform().position(), vec3(10 * p, 1, -4 * p), 1e-3f, "frame " + std::to_string(k));
  }
  EXPECT_EQ(probe(o).done, 0);
  frames(1);
  // Compared exactly: the last step has to put the object on the target itself, without leftover
  // rounding from the curve.
  EXPECT_EQ(o.transform().position(), vec3(10, 1, -4));
  EXPECT_EQ(probe(o).done, 1);
  // Half a second past the end shows that a finished tween doesn't call back again.
  frames(30);
  EXPECT_EQ(probe(o).done, 1);
  EXPECT_EQ(nw::tween::count(o), 0);
}

TEST_F(TweenTest, KeysMatchWithoutRegardToCase) {
  // A child under a moved parent tells a local move from a world one.
  for (const char* key : {"isLocal", "islocal", "ISLOCAL"}) {
    // Emptied per key, so a warning about one spelling is not blamed on the next.
    nw::drain_log();
    auto& parent = w.create("parent");
    parent.transform().set_position({100, 0, 0});
    auto& child = w.create("child", &parent);
    nw::tween::move_to(child,
                       {{"Position", vec3(1, 2, 3)}, {"TIME", 0.5f}, {key, true}, {"EaseType", Ease::InOutBack}});
    frames(30);
    EXPECT_EQ(child.transform().local_position(), vec3(1, 2, 3)) << key;
    // The parent stands at x = 100, so local (1, 2, 3) is world (101, 2, 3). Had the key been
    // ignored, the child would have ended at world x = 1.
    expect_vec_near(child.transform().position(), vec3(101, 2, 3), 1e-4f, key);
    EXPECT_TRUE(nw::drain_log().empty()) << key;
    w.destroy(parent);
    // Destruction is carried out in the frame's destroy phase, so one step clears the old pair
    // before the next round creates its own.
    frames(1);
  }
  auto& parent = w.create("parent");
  parent.transform().set_position({100, 0, 0});
  auto& child = w.create("child", &parent);
  nw::tween::move_to(child, {{"position", vec3(1, 2, 3)}, {"time", 0.5f}});  // world by default
  frames(30);
  expect_vec_near(child.transform().position(), vec3(1, 2, 3), 1e-4f, "world");
}

TEST(TweenArgs, KeepsEveryArgumentInOrderWithItsText) {
  // Texts of either side of the inline size, more arguments than fit inline,
  // a replaced key and copies: each reads back as given.
  struct Case {
    size_t count;
    size_t text_length;
  };
  for (Case c : {Case{1, 0}, Case{3, 31}, Case{12, 32}, Case{13, 5}, Case{40, 200}}) {
    nw::TweenArgs args;
    auto key = [](size_t i) { return "key" + std::to_string(i); };
    // The letter changes with the index, so entries that got swapped or overwritten show up in the
    // comparison, except in the case with empty texts.
    auto text = [&](size_t i) { return std::string(c.text_length, char('a' + i % 26)); };
    for (size_t i = 0; i < c.count; ++i) args.set(key(i), text(i));
    // Replacement must keep the entry in its first place and leave the count alone, which is why
    // index 0 is expected to read text(1) below.
    args.set(key(0), text(1));  // the same spelling replaces
    const nw::TweenArgs copy = args;
    // Starts out holding another key, so the size check also shows that assignment drops what was
    // there before.
    nw::TweenArgs assigned{{"x", 1.0f}};
    assigned = args;
    for (const nw::TweenArgs* a :
         {static_cast<const nw::TweenArgs*>(&args), &copy, static_cast<const nw::TweenArgs*>(&assigned)}) {
      // The casts above give all three pointers one type, since a braced list in a range-for can't
      // mix const and non-const pointers.
      const auto entries = a->entries();
      ASSERT_EQ(entries.size(), c.count);
      for (size_t i = 0; i < c.count; ++i) {
        EXPECT_EQ(entries[i].key.view(), key(i));
        ASSERT_NE(entries[i].value.text(), nullptr);
        EXPECT_EQ(entries[i].value.text()->view(), text(i == 0 ? 1 : i)) << c.count << " args, " << i;
        // Reads up to the terminating zero, so a missing or misplaced terminator shows here even
        // when view() is right.
        EXPECT_EQ(std::string(entries[i].value.text()->c_str()), text(i == 0 ? 1 : i));
      }
    }
  }
}

TEST_F(TweenTest, RotationTakesTheShorterWayPerAngleAndEndsExactly) {
  struct Case {
    vec3 from, to;
    vec3 halfway;  // Euler angles at half time with a linear curve
  };
  // In the first case the plain difference is 10 - 350 = -340 degrees; the shorter way is +20, so
  // the halfway angle is 360, the same as 0.
  const Case cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},  // through 360, not back through 180
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 0, 0}, {-90, 0, 0}, {-45, 0, 0}},
      {{0, 0, 0}, {0, 0, 70}, {0, 0, 35}},
      {{0, 0, 0}, {0, -180, 0}, {0, -90, 0}},  // exactly half a turn keeps the sign asked for
      {{0, 0, 0}, {0, 180, 0}, {0, 90, 0}},
  };
  for (const Case& c : cases) {
    auto& o = w.create("r");
    o.transform().set_euler_angles(c.from);
    nw::tween::rotate_to(o, {{"rotation", c.to}, {"time", 1.0f}, {"easetype", Ease::Linear}});
    frames(30);
    EXPECT_TRUE(same_rotation(o.transform().rotation(), nw::euler(c.halfway)))
        << "to " << c.to.x << "," << c.to.y << "," << c.to.z;
    frames(30);
    // Exact, including the quaternion's sign, unlike same_rotation above. The end must therefore
    // be built from the angles as asked for: an equivalent angle a full turn away gives the
    // negated quaternion and fails here.
    EXPECT_EQ(o.transform().rotation(), glm::normalize(nw::euler(c.to)));
    w.destroy(o);
  }
}

TEST_F(TweenTest, LocalRotationIsUnderTheParent) {
  auto& parent = w.create("parent");
  parent.transform().set_euler_angles({0, 90, 0});
  auto& child = w.create("child", &parent);
  nw::tween::rotate_to(child, {{"rotation", vec3(-30, 0, 0)}, {"time", 0.5f}, {"islocal", true}});
  frames(30);
  EXPECT_TRUE(same_rotation(child.transform().local_rotation(), nw::euler(-30, 0, 0)));
  // World rotation is the parent's times the local one, in that order; the product does not
  // commute.
  EXPECT_TRUE(same_rotation(child.transform().rotation(), nw::euler(0, 90, 0) * nw::euler(-30, 0, 0)));
}

// ----------------------------------------------------- arguments, warnings

TEST_F(TweenTest, BadArgumentWarnsOnceAndTheDefaultIsUsed) {
  // A value tween from 0 to 10 with one bad argument must run exactly as the
  // same request without it.
  struct Case {
    const char* key;
    nw::TweenValue value;
  };
  const Case cases[] = {
      {"speed", 2.0f},              // unknown key
      {"time", "fast"},             // wrong type: default 1 s
      {"easetype", "wobbly"},       // unknown easing name: default curve
      {"easetype", 3.0f},           // wrong type for the curve
      {"from", vec3(1, 1, 1)},      // wrong type: default 0
      {"delay", true},              // wrong type: no delay
      {"position", vec3(1, 2, 3)},  // a key the value kind does not use
      {"oncompletetarget", 1.0f},   // wrong type: the tweened object
  };
  // Runs the same request with or without one extra argument and returns the updates followed by
  // the completion count, so a single vector comparison covers both.
  auto run = [&](const Case* extra) {
    auto& o = probe_object();
    nw::TweenArgs args{{"to", 10.0f}, {"onupdate", "Updated"}, {"oncomplete", "Done"}};
    if (extra) args.set(extra->key, extra->value);
    nw::tween::value_to(o, args);
    // Ten frames more than the default second, to catch a late or repeated completion. A delay
    // read from true as one second would also show, as only about ten updates would fit.
    frames(70);
    auto& p = probe(o);
    // Copied, because the probe goes away with the object below.
    std::vector<float> seen = p.updates;
    seen.push_back(float(p.done));
    w.destroy(o);
    frames(1);
    return seen;
  };
  const std::vector<float> reference = run(nullptr);
  ASSERT_EQ(reference.size(), 61u);  // 60 updates and one completion
  ASSERT_TRUE(nw::drain_log().empty());
  for (const Case& c : cases) {
    const std::vector<float> seen = run(&c);
    const auto log = nw::drain_log();
    // Stops the test here if the log is empty, since log[0] is read next.
    ASSERT_EQ(log.size(), 1u) << c.key;
    EXPECT_NE(log[0].find(c.key), std::string::npos) << log[0];
    // Exact float comparison works because both runs take identical steps from the same start.
    EXPECT_EQ(seen, reference) << c.key;
  }
}

TEST_F(TweenTest, EaseNamedByText) {
  auto& o = probe_object();
  nw::tween::value_to(o, {{"to", 1.0f}, {"easetype", "easeInOutCubic"}, {"onupdate", "Updated"}});
  frames(15);
  ASSERT_EQ(probe(o).updates.size(), 15u);
  // Fifteen frames of sixty is t = 0.25, where this curve gives 4 * 0.25^3 = 0.0625.
  EXPECT_NEAR(probe(o).updates.back(), 0.0625f, 1e-4f);
  EXPECT_TRUE(nw::drain_log().empty());
}

TEST_F(TweenTest, FluentArgumentsReadLikeTheTable) {
  auto& parent = w.create("parent");
  parent.transform().set_position({0, 5, 0});
  auto& o = probe_object();
  o.transform().set_parent(&parent.transform(), false);
  nw::tween::move_to(o, nw::TweenArgs().position({0, 0, 3}).time(0.5f).local().ease(Ease::Linear).on_complete("Done"));
  frames(15);
  EXPECT_NEAR(o.transform().local_position().z, 1.5f, 1e-3f);
  frames(15);
  // World position: local (0, 0, 3) under a parent at y = 5. The local target alone would read y =
  // 0.
  EXPECT_EQ(o.transform().position(), vec3(0, 5, 3));
  EXPECT_EQ(probe(o).done, 1);
}

// ----------------------------------------------------------------- targets

TEST_F(TweenTest, MissingOrDestroyedTargetEndsQuietly) {
  // The cast gives the null a pointer type for overload resolution. Both an empty pointer and an
  // empty Ref must return false and log nothing.
  EXPECT_FALSE(nw::tween::move_to(static_cast<nw::SceneObject*>(nullptr), {{"position", vec3(1)}}));
  EXPECT_FALSE(nw::tween::value_to(nw::Ref<nw::SceneObject>(), {{"to", 1.0f}}));

  // Stays alive throughout, so a completion sent by mistake after its tween's object is gone would
  // be recorded.
  auto& watcher = probe_object("watcher");
  auto& doomed = w.create("doomed");
  nw::tween::move_to(doomed, {{"position", vec3(5)}, {"oncomplete", "Done"}, {"oncompletetarget", &watcher}});
  auto& later = w.create("later");
  nw::tween::value_to(later, {{"to", 1.0f}, {"delay", 0.5f}, {"oncomplete", "Done"}, {"oncompletetarget", &watcher}});
  frames(10);
  // A tween still waiting out its delay counts as an entry too.
  EXPECT_EQ(tweens.size(), 2);
  w.destroy(doomed);
  w.destroy(later);  // still waiting out its delay
  // Goes on to frame 90, where the delayed tween would have ended: 30 frames of delay and 60 of
  // running.
  frames(80);
  EXPECT_EQ(probe(watcher).done, 0);
  EXPECT_EQ(tweens.size(), 0);

  // Destroyed in the frame it would end: the tween phase comes before the
  // destroy phase, and a dying object gets no last step.
  auto& dying = probe_object("dying");
  // 29 frames make 0.483 s and 30 make 0.5 s, so a 0.49 s delay falls due on frame 30, the same
  // frame in which the tween would complete.
  probe(dying).delay("Vanish", 0.49f);  // delayed calls run just before the tweens
  nw::tween::move_to(dying,
                     {{"position", vec3(5)}, {"time", 0.5f}, {"oncomplete", "Done"}, {"oncompletetarget", &watcher}});
  frames(30);
  EXPECT_EQ(probe(watcher).done, 0);
  EXPECT_TRUE(nw::drain_log().empty());
}

TEST_F(TweenTest, CallbacksGoToTheCompleteTargetAndAGoneOneIsSkipped) {
  auto& o = probe_object("tweened");
  auto& other = probe_object("other");
  nw::tween::value_to(
      o,
      {{"to", 2.0f}, {"time", 0.25f}, {"onupdate", "Updated"}, {"oncomplete", "Done"}, {"oncompletetarget", &other}});
  frames(20);
  EXPECT_EQ(probe(other).done, 1);
  // The complete target takes the place of the tweened object as receiver; it isn't an addition to
  // it.
  EXPECT_EQ(probe(o).done, 0);
  EXPECT_EQ(probe(o).updates.back(), 2.0f);  // updates stay with the tweened object
  EXPECT_TRUE(probe(other).updates.empty());

  // The receiver goes away before the end: the tween still lands, silently.
  auto& gone = probe_object("gone");
  auto& mover = w.create("mover");
  nw::tween::move_to(
      mover, {{"position", vec3(0, 0, 9)}, {"time", 0.5f}, {"oncomplete", "Done"}, {"oncompletetarget", &gone}});
  frames(10);
  w.destroy(gone);
  frames(30);
  EXPECT_EQ(mover.transform().position(), vec3(0, 0, 9));
  // An operation nobody has is not an error either (messages need no receiver).
  nw::tween::value_to(mover, {{"to", 1.0f}, {"time", 0.1f}, {"oncomplete", "StateChange"}});
  frames(10);
  EXPECT_TRUE(nw::drain_log().empty());
}

TEST_F(TweenTest, InactiveObjectWaitsUntilActiveAgain) {
  auto& o = probe_object();
  nw::tween::value_to(o, {{"to", 1.0f}, {"easetype", Ease::Linear}, {"onupdate", "Updated"}});
  frames(30);
  o.set_active(false);
  frames(60);
  // The 60 frames spent inactive add no updates, and the tween then runs its remaining 30 frames
  // instead of jumping ahead.
  EXPECT_EQ(probe(o).updates.size(), 30u);
  o.set_active(true);
  frames(30);
  EXPECT_EQ(probe(o).updates.size(), 60u);
  EXPECT_EQ(probe(o).updates.back(), 1.0f);
}

// ------------------------------------------------- replacement and stopping

TEST_F(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOne) {
  auto& o = probe_object();
  nw::tween::move_to(o, {{"position", vec3(10, 0, 0)}, {"oncomplete", "FirstDone"}});
  nw::tween::rotate_to(o, {{"rotation", vec3(0, 90, 0)}});
  frames(30);
  // Read back instead of computed, as the replacing tween must start from wherever the object
  // really is, about x = 9.69 under the default curve.
  const vec3 halfway = o.transform().position();
  nw::tween::move_to(o, {{"position", vec3(0, 0, 10)}, {"easetype", Ease::Linear}, {"oncomplete", "Done"}});
  // Checked before any frame runs: without a delay, the replacement happens in the request itself.
  EXPECT_EQ(nw::tween::count(o, nw::TweenKind::Move), 1);
  EXPECT_EQ(nw::tween::count(o), 2);  // the rotation is another kind and goes on
  frames(30);
  // The new tween starts from where the old one left the object.
  expect_vec_near(o.transform().position(), halfway + (vec3(0, 0, 10) - halfway) * 0.5f, 1e-3f, "half of the new");
  frames(30);
  EXPECT_EQ(o.transform().position(), vec3(0, 0, 10));
  // A replaced tween ends without its completion callback, even though it was well on its way.
  EXPECT_EQ(probe(o).first_done, 0);
  EXPECT_EQ(probe(o).done, 1);
  EXPECT_EQ(o.transform().rotation(), glm::normalize(nw::euler(0, 90, 0)));
}

TEST_F(TweenTest, DelayedTweenTakesOverWhenItStarts) {
  // Two moves chained with a delay: the second waits, then starts where the
  // first ended (its start values are read when it starts).
  auto& o = probe_object();
  nw::tween::move_to(o, {{"position", vec3(4, 0, 0)}, {"time", 0.5f}, {"oncomplete", "FirstDone"}});
  nw::tween::move_to(o, {{"position", vec3(4, 8, 0)},
                         {"time", 0.5f},
                         {"delay", 0.5f},
                         {"easetype", Ease::Linear},
                         {"oncomplete", "Done"}});
  // With a delay, the new move doesn't push out the running one at the request, so both are
  // counted until the first ends.
  EXPECT_EQ(nw::tween::count(o), 2);
  frames(30);
  EXPECT_EQ(probe(o).first_done, 1);
  EXPECT_EQ(o.transform().position(), vec3(4, 0, 0));
  frames(15);
  expect_vec_near(o.transform().position(), vec3(4, 4, 0), 1e-3f, "second at half");
  frames(15);
  EXPECT_EQ(o.transform().position(), vec3(4, 8, 0));
  EXPECT_EQ(probe(o).done, 1);
}

TEST_F(TweenTest, StopEndsTweensWithoutCallbacks) {
  auto& o = probe_object();
  nw::tween::move_to(o, {{"position", vec3(1)}, {"oncomplete", "Done"}});
  nw::tween::value_to(o, {{"to", 1.0f}, {"onupdate", "Updated"}, {"oncomplete", "Done"}});
  frames(5);
  nw::tween::stop(o, nw::TweenKind::Value);
  EXPECT_EQ(nw::tween::count(o), 1);
  EXPECT_EQ(nw::tween::count(o, nw::TweenKind::Move), 1);
  nw::tween::stop(o);
  EXPECT_EQ(nw::tween::count(o), 0);
  const vec3 stopped_at = o.transform().position();
  // Well past the 60 frames either tween needed, so a completion or movement after the stop would
  // be seen.
  frames(90);
  EXPECT_EQ(probe(o).done, 0);
  EXPECT_EQ(probe(o).updates.size(), 5u);
  EXPECT_EQ(o.transform().position(), stopped_at);
}

// ------------------------------------------------------------------ timing

TEST_F(TweenTest, DelayCountsBeforeTheTime) {
  auto& o = probe_object();
  nw::tween::value_to(o, {{"from", 1.0f},
                          {"to", 3.0f},
                          {"time", 0.5f},
                          {"delay", 0.5f},
                          {"easetype", Ease::Linear},
                          {"onupdate", "Updated"},
                          {"oncomplete", "Done"}});
  frames(30);
  EXPECT_TRUE(probe(o).updates.empty());
  frames(15);
  ASSERT_EQ(probe(o).updates.size(), 15u);
  EXPECT_NEAR(probe(o).updates.back(), 2.0f, 1e-3f);
  // The first update after the delay already carries one frame of progress, 1 + 2/30; the start
  // value itself isn't reported.
  EXPECT_NEAR(probe(o).updates.front(), 1.0f + 2.0f / 30, 1e-3f);
  frames(14);
  // Frame 59 of 60, one step before the delay and the time have both run out.
  EXPECT_EQ(probe(o).done, 0);
  frames(1);
  EXPECT_EQ(probe(o).done, 1);
  EXPECT_EQ(probe(o).updates.back(), 3.0f);
}

TEST_F(TweenTest, GameTimeFollowsTheScaleAndRealTimeIgnoresIt) {
  struct Case {
    float scale;
    bool real;
    int frames_to_finish;  // -1: never, at this scale
  };
  // Delay and time add up to 1 s. At scale 0.5 each frame gives 1/120 s of game time, so that
  // takes 120 frames; on the real clock it is 60 at any of these scales, and both delay and time
  // follow the chosen clock.
  for (Case c :
       {Case{1, false, 60}, Case{0.5f, false, 120}, Case{0, false, -1}, Case{0, true, 60}, Case{0.5f, true, 60}}) {
    // A fresh world per case, so neither the time scale nor the clocks carry over.
    nw::World world;
    world.add_module<nw::TweenModule>();
    auto& o = world.create("o");
    auto& p = o.add<TweenProbe>();
    world.set_time_scale(c.scale);
    nw::tween::value_to(o, {{"to", 1.0f},
                            {"delay", 0.25f},
                            {"time", 0.75f},
                            {"ignoretimescale", c.real},
                            {"onupdate", "Updated"},
                            {"oncomplete", "Done"}});
    const int limit = c.frames_to_finish < 0 ? 300 : c.frames_to_finish;
    // Stops one frame short, so the two checks around the last step pin the completion to that
    // exact frame.
    for (int i = 0; i < limit - 1; ++i) world.step_frame(kFrame);
    EXPECT_EQ(p.done, 0) << "scale " << c.scale << " real " << c.real;
    world.step_frame(kFrame);
    EXPECT_EQ(p.done, c.frames_to_finish < 0 ? 0 : 1) << "scale " << c.scale << " real " << c.real;
    if (c.frames_to_finish < 0) { EXPECT_TRUE(p.updates.empty()) << "a frozen clock sends no updates"; }
  }
}

TEST_F(TweenTest, ValueReportsEveryFrameThenCompletesOnce) {
  auto& o = probe_object();
  nw::tween::value_to(
      o, {{"from", 0.0f}, {"to", 100.0f}, {"easetype", Ease::Linear}, {"onupdate", "Updated"}, {"oncomplete", "Done"}});
  frames(120);
  const auto& u = probe(o).updates;
  ASSERT_EQ(u.size(), 60u);
  // Leaves out the last element, which is checked exactly below. The first update is 100 / 60 =
  // 1.667, not 0.
  for (size_t k = 0; k + 1 < u.size(); ++k) EXPECT_NEAR(u[k], 100.0f * float(k + 1) / 60, 1e-3f) << k;
  EXPECT_EQ(u.back(), 100.0f);
  EXPECT_EQ(probe(o).done, 1);
}

TEST_F(TweenTest, CallbackMayRequestTheNextTween) {
  auto& o = probe_object();
  nw::tween::value_to(o, {{"to", 1.0f}, {"time", 0.5f}, {"oncomplete", "Chain"}});
  // Enough tweens running after it that the chained request needs a new block of entries.
  for (int i = 0; i < 63; ++i) nw::tween::move_to(w.create("filler"), {{"position", vec3(float(i))}, {"time", 5.0f}});
  frames(30);
  EXPECT_EQ(probe(o).first_done, 1);
  EXPECT_TRUE(probe(o).updates.empty());  // the chained tween starts next frame
  // The chained tween lasts 0.5 s, so these 30 frames hold its 30 updates and its completion.
  frames(30);
  ASSERT_EQ(probe(o).updates.size(), 30u);
  EXPECT_EQ(probe(o).updates.back(), 5.0f);
  EXPECT_EQ(probe(o).done, 1);
}

// ------------------------------------------------------------ shake, fade

TEST_F(TweenTest, ShakeStaysWithinTheShrinkingAmountAndReturnsToTheStart) {
  auto& cam = w.create("camera");
  const vec3 start(5, 2, -7), amount(1, 2, 0.5f);
  cam.transform().set_position(start);
  // 1.6 s is 96 frames, the divisor used for the shrinking limit below.
  nw::tween::shake_position(cam, {{"amount", amount}, {"time", 1.6f}});
  bool moved = false;
  for (int k = 1; k < 96; ++k) {
    frames(1);
    const vec3 off = cam.transform().position() - start;
    // The allowed offset falls linearly to zero. At frame 48 half is left, so y may be at most 2 *
    // 0.5 = 1 from the start.
    const float left = 1 - float(k) / 96;
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(off[i]), amount[i] * left + 1e-3f) << "frame " << k << " axis " << i;
    moved = moved || glm::length(off) > 0.05f;
  }
  // The limits alone would also pass for a camera that stands still.
  EXPECT_TRUE(moved);
  frames(1);
  EXPECT_EQ(cam.transform().position(), start);
  EXPECT_EQ(nw::tween::count(cam), 0);
}

TEST_F(TweenTest, FadeDrivesFadeableComponentsToTheAlpha) {
  auto& logo = w.create("logo");
  auto& own = logo.add<FadeProbe>();
  auto& child = w.create("caption", &logo).add<FadeProbe>();
  child.a = 0.5f;
  nw::tween::fade_to(logo, {{"alpha", 1.0f}, {"time", 1.0f}, {"easetype", Ease::Linear}});
  frames(30);
  EXPECT_NEAR(own.a, 0.5f, 1e-3f);
  // The child goes from 0.5 to 1, so halfway it is at 0.75, while the logo's own component, which
  // began at 0, is at 0.5.
  EXPECT_NEAR(child.a, 0.75f, 1e-3f);  // each from its own start
  frames(30);
  EXPECT_EQ(own.a, 1.0f);
  EXPECT_EQ(child.a, 1.0f);

  nw::tween::fade_to(logo, {{"time", 0.5f}, {"includechildren", false}});  // alpha defaults to 0
  frames(30);
  EXPECT_EQ(own.a, 0.0f);
  // With includechildren off, the child keeps the alpha the first fade left it with.
  EXPECT_EQ(child.a, 1.0f);

  auto& bare = w.create("bare");
  nw::tween::fade_to(bare, {{"alpha", 1.0f}});
  // The log was not emptied within this test, so a count of one also shows that the two fades
  // above logged nothing.
  EXPECT_EQ(nw::drain_log().size(), 1u);  // nothing there can fade
}

// ----------------------------------------------------------------- scenes

TEST_F(TweenTest, SceneChangeDropsTweensOfObjectsItDestroys) {
  // Scenes are numbered in the order they are added, which makes this one index 0 below.
  w.add_scene({"one", {}, [](nw::World& wd) { wd.create("in scene"); }});
  w.add_scene({"two", {}, [](nw::World&) {}});
  w.load_scene_now(0);
  auto& kept = w.create("kept");
  w.keep_across_scenes(kept);
  // Not marked itself; it has to survive the change because its parent is kept.
  auto& kept_child = w.create("kept child", &kept);
  nw::tween::move_to(kept_child, {{"position", vec3(3)}, {"time", 1.0f}, {"islocal", true}});
  nw::tween::move_to(w.find_by_name("in scene"), {{"position", vec3(3)}});
  EXPECT_EQ(tweens.size(), 2);
  w.load_scene("two");
  // The change takes effect within the next frame and removes "in scene" along with its tween,
  // leaving the kept child's.
  frames(1);
  EXPECT_EQ(tweens.size(), 1);
  // With the frame above that is 61, one more than the one-second tween needs, so it ran on
  // through the scene change.
  frames(60);
  EXPECT_EQ(kept_child.transform().local_position(), vec3(3));
}

}  // namespace
