// What the core does with values no game would set: time scales that are
// huge, infinite or not a number, and numbers a field's type cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "core_test_support.h"
#include "engine/core/value.h"

using namespace nwtest;

namespace {

TEST(TimeScaleLimits, NonNumbersAreIgnoredAndHugeScalesCapped) {
  struct Case {
    float set;
    float expect;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.5f, 0.5f},
      {-3.0f, 0.0f},
      {1e30f, nw::Time::kMaxScale},
      {inf, nw::Time::kMaxScale},
      {-inf, 0.0f},
      {2147483647.0f, nw::Time::kMaxScale},
  };
  for (const Case& c : cases) {
    nw::World w;
    w.set_time_scale(c.set);
    EXPECT_EQ(w.time().scale, c.expect) << c.set;
  }
  nw::World w;
  w.set_time_scale(0.5f);
  w.set_time_scale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(w.time().scale, 0.5f) << "NaN leaves the scale as it was";
}

// A frame at the largest scale and the longest frame would hold 1,667
// physics steps; the frame runs only the steps a capped frame holds at scale
// 1 and drops the rest, so it always returns promptly.
TEST(TimeScaleLimits, PhysicsStepsPerFrameAreCappedAfterScaling) {
  journal().clear();
  nw::World w;
  w.create("o").add<Recorder>();
  w.set_time_scale(nw::Time::kMaxScale);
  w.step_frame(10.0);
  EXPECT_EQ(count("r.fixed"), nw::Time::kMaxFixedSteps);
  EXPECT_NEAR(w.time().game, nw::Time::kMaxFrame * nw::Time::kMaxScale, 1e-3);
  // Nothing of the dropped time is left over for the next frame.
  journal().clear();
  w.set_time_scale(1);
  w.step_frame(0.01);
  EXPECT_EQ(count("r.fixed"), 0);
  // At scale 1 the longest frame still gets all of its steps (17 with the
  // 0.01 s held over from the frame before).
  w.step_frame(10.0);
  EXPECT_EQ(count("r.fixed"), 17);
}

enum class Gear { Low, High };
std::span<const char* const> enum_names(Gear) {
  static constexpr const char* names[] = {"Low", "High"};
  return names;
}

class Holder : public nw::Behaviour {
  NW_COMPONENT(Holder, nw::Behaviour)
 public:
  int32_t i32 = 7;
  uint8_t u8 = 7;
  int64_t i64 = 7;
  float f = 7;
  glm::vec3 v{7, 7, 7};
  Gear gear = Gear::Low;
  static void reflect(nw::ClassBuilder<Holder>& b) {
    b.field("i32", &Holder::i32).field("u8", &Holder::u8).field("i64", &Holder::i64).field("f", &Holder::f);
    b.field("v", &Holder::v).field("gear", &Holder::gear);
  }
};
TEST(FieldConversion, NumbersTheFieldCannotHoldAreRefusedAndLeaveItAlone) {
  using V = nw::Value;
  struct Case {
    const char* field;
    V value;
    bool fits;
  };
  const Case cases[] = {
      {"i32", V(int64_t(2147483647)), true},
      {"i32", V(int64_t(-2147483648LL)), true},
      {"i32", V(int64_t(2147483648LL)), false},
      {"i32", V(-2147483649.0), false},
      {"i32", V(1e18), false},
      {"i32", V(2147483648.0), false},
      {"i32", V(-2147483648.0), true},
      {"u8", V(int64_t(255)), true},
      {"u8", V(int64_t(256)), false},
      {"u8", V(int64_t(-1)), false},
      {"u8", V(-0.5), false},
      {"i64", V(int64_t(9223372036854775807LL)), true},
      {"i64", V(9223372036854775808.0), false},
      {"i64", V(-9223372036854775808.0), true},
      {"f", V(3.0e38), true},
      {"f", V(1e39), false},
      {"f", V(-1e39), false},
      {"v", V(V::Array{V(1.0), V(1e39), V(2.0)}), false},
      {"v", V(V::Array{V(1.0), V(2.0), V(3.0)}), true},
      {"gear", V(int64_t(1)), true},
      {"gear", V(int64_t(2)), false},
      {"gear", V(int64_t(-1)), false},
      {"gear", V(1e18), false},
  };
  nw::World w;
  for (const Case& c : cases) {
    Holder& h = w.create("h").add<Holder>();
    const nw::FieldInfo* field = Holder::static_class().find_field(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    const auto snapshot = [&h] { return std::make_tuple(h.i32, h.u8, h.i64, h.f, h.v, h.gear); };
    const auto before = snapshot();
    EXPECT_EQ(field->set(h, c.value), c.fits) << c.field << " <- " << c.value.number();
    if (!c.fits) { EXPECT_TRUE(snapshot() == before) << c.field << ": a refused value changes nothing"; }
  }
}

}  // namespace
