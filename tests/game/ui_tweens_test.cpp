// The panel slide-ins and their timed hiding (the HUD's close-call message
// among them), the tilt tutorial's ride start and the developer rock key.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/text.h"
#include "game/presentation/hud/dev_rock_key.h"
#include "game/presentation/hud/panel_slide.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/tilt_tutorial.h"
#include "game/ride/gameplay_controller.h"

namespace glm {
// Readable positions in failure messages.
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace {

using Tb = tweens::Tweenbuttons;
constexpr double kFrame = 1.0 / 60;
const glm::vec3 kRest{5, 7, 0};  // where the scene places the panels

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_module<nw::TweenModule>();
    canvas = &world.create("Canvas");
    canvas->transform().set_position({100, 50, 0});  // local and world differ
  }
  // A hidden panel resting at kRest under the canvas.
  tweens& panel(Tb kind, bool autoHide = false, float turnZ = 0) {
    auto& o = world.create("Panel", canvas);
    o.set_active(false);
    o.transform().set_local_position(kRest);
    o.transform().set_local_rotation(nw::euler(0, 0, turnZ));
    auto& t = o.add<tweens>();
    t.buttonTween = kind;
    t.canDisableOnComplete = autoHide;
    return t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  static glm::vec3 at(const tweens& t) { return t.transform().local_position(); }

  nw::World world;
  nw::SceneObject* canvas = nullptr;
};

TEST_F(PanelTest, SlidesInFromItsSideAndSettles) {
  struct Case {
    const char* what;
    Tb kind;
    float turnZ;
    glm::vec3 from, to;
    bool tweened;
  } cases[] = {
      {"end scroller goes to the origin", Tb::inGameEndScroller, 0, kRest, {0, 0, 0}, true},
      {"left", Tb::slideToLeftSide, 0, kRest + glm::vec3(-20, 0, 0), kRest, true},
      {"right", Tb::slideToRightSide, 0, kRest + glm::vec3(20, 0, 0), kRest, true},
      {"top", Tb::bringToTop, 0, kRest + glm::vec3(0, 40, 0), kRest, true},
      {"down", Tb::bringToDown, 0, kRest + glm::vec3(0, -40, 0), kRest, true},
      {"left along the panel's own axes", Tb::slideToLeftSide, 90, kRest + glm::vec3(0, -20, 0), kRest, true},
      {"value outside the table: no tween", Tb(7), 0, kRest, kRest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tweens& t = panel(c.kind, false, c.turnZ);
    t.object().set_active(true);
    EXPECT_EQ(t.startPos, kRest);
    EXPECT_TRUE(near(at(t), c.from));
    EXPECT_EQ(nw::tween::count(t.object(), nw::TweenKind::Move), c.tweened ? 1 : 0);

    // In-out back overshoots: the path leaves the straight segment from start to target.
    bool overshot = false;
    const glm::vec3 lo = glm::min(c.from, c.to) - 1e-3f, hi = glm::max(c.from, c.to) + 1e-3f;
    for (int i = 0; i < 30; ++i) {
      world.step_frame(kFrame);
      const glm::vec3 p = at(t);
      overshot = overshot || glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi));
    }
    EXPECT_EQ(overshot, c.tweened) << "in-out back easing";
    frames(31);  // a little over 1 s in all
    EXPECT_TRUE(near(at(t), c.to, 1e-5f));
    frames(300);
    EXPECT_TRUE(t.object().active_self()) << "panels without auto-hide stay";

    t.object().set_active(false);
    EXPECT_EQ(at(t), kRest) << "hiding puts the panel back where it was shown";
    world.destroy(t.object());
    frames(1);
  }
}

TEST_F(PanelTest, ShownAgainSlidesFromTheSamePlace) {
  tweens& t = panel(Tb::slideToLeftSide);
  const glm::vec3 from = kRest + glm::vec3(-20, 0, 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    t.object().set_active(true);
    EXPECT_TRUE(near(at(t), from));
    // Hidden mid-slide in the first round, after arriving in the others.
    frames(round == 0 ? 20 : 70);
    t.object().set_active(false);
    EXPECT_EQ(at(t), kRest);
    EXPECT_EQ(t.startPos, kRest);
  }
  frames(100);  // a stale slide must not move the hidden panel
  EXPECT_EQ(at(t), kRest);
}

// Game time at which the panel hides itself, or -1 if it stays up for `limit` seconds.
double hides_at(nw::World& w, const tweens& t, double limit) {
  while (nw::game_time() < limit) {
    w.step_frame(kFrame);
    if (!t.object().active_self()) return nw::game_time();
  }
  return -1;
}

TEST_F(PanelTest, AutoHideComesOneAndAHalfSecondsAfterArrival) {
  tweens& t = panel(Tb::bringToTop, true);
  const double shown = nw::game_time();
  t.object().set_active(true);
  const double hidden = hides_at(world, t, 10);
  ASSERT_GT(hidden, 0);
  EXPECT_NEAR(hidden - shown, 1.0 + 1.5, 1.5 * kFrame);
  EXPECT_EQ(at(t), kRest);
}

TEST_F(PanelTest, AutoHideWaitsWhilePaused) {
  tweens& t = panel(Tb::slideToRightSide, true);
  t.object().set_active(true);
  frames(30);
  const glm::vec3 mid = at(t);
  world.set_time_scale(0);
  frames(120);
  EXPECT_EQ(at(t), mid) << "the slide stands still";
  world.set_time_scale(1);
  frames(40);  // arrived; the hide is now pending
  ASSERT_TRUE(t.has_delayed("lateDisable"));
  world.set_time_scale(0);
  frames(600);
  EXPECT_TRUE(t.object().active_self()) << "10 s of pause do not count";
  world.set_time_scale(1);
  frames(78);  // 88 frames after arrival: not yet 1.5 s
  EXPECT_TRUE(t.object().active_self());
  frames(4);
  EXPECT_FALSE(t.object().active_self());
  EXPECT_EQ(at(t), kRest);
}

// The HUD's close-call message: shown by a close call, it slides in and hides
// itself, so the next close call counts again.
TEST_F(PanelTest, CloseCallMessageHidesItselfForTheNextCloseCall) {
  auto& hudObj = world.create("HUD");
  hudObj.set_active(false);  // only its operation takes part
  auto& hud = hudObj.add<UIControl>();
  tweens& msg = panel(Tb::bringToTop, true);
  hud.messageParent = &msg.object();
  hud.coinMessageText = &msg.object().add<nw::Text>();

  hud.showCoinAwardMessage();
  EXPECT_EQ(GamePlayController::overTakes, 1);
  EXPECT_TRUE(near(at(msg), kRest + glm::vec3(0, 40, 0)));
  frames(90);
  hud.showCoinAwardMessage();
  EXPECT_EQ(GamePlayController::overTakes, 1) << "the message still shows";
  const double hidden = hides_at(world, msg, 10);
  EXPECT_NEAR(hidden, 2.5, 1.5 * kFrame);

  hud.showCoinAwardMessage();
  EXPECT_EQ(GamePlayController::overTakes, 2);
  EXPECT_EQ(hud.coinMessageText->text(), "2");
  EXPECT_TRUE(near(at(msg), kRest + glm::vec3(0, 40, 0))) << "slides in from the same place";
}

TEST(TiltTutoTest, StartsTheRideSpawnersOnce) {
  nw::World w;
  auto& ctrlObj = w.create("Controller");
  ctrlObj.set_active(false);  // its own steps stay out; the repeats still run
  auto& ctrl = ctrlObj.add<GamePlayController>();
  auto& tuto = w.create("TiltTutorial").add<TiltTuto>();
  tuto.controller = &ctrl;
  w.create("NoController").add<TiltTuto>();
  EXPECT_FALSE(ctrl.has_delayed("generateTrafficBIKEs"));
  w.step_frame(kFrame);
  EXPECT_TRUE(ctrl.has_delayed("generateTrafficBIKEs"));
  EXPECT_TRUE(ctrl.has_delayed("FuelAlertManagement"));
}

TEST(DevRockKey, UpArrowRocksForwardAndBack) {
  nw::World w;
  nw::InputModule::install(w);
  w.add_module<nw::TweenModule>();
  auto& rocker = w.create("Rocker");
  auto& dev = w.create("DevKey").add<test>();
  dev.gb = &rocker;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) w.step_frame(0.05);
  };
  const glm::quat forward = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0));

  frames(5);
  EXPECT_EQ(nw::tween::count(rocker), 0) << "nothing without the key";
  nw::Input::current().scripted().key_down(nw::Key::Up);
  frames(1);
  EXPECT_EQ(nw::tween::count(rocker, nw::TweenKind::Rotate), 1);
  frames(5);  // still held: only the press counts, the rock is not restarted
  nw::Input::current().scripted().key_up(nw::Key::Up);
  frames(4);  // 0.5 s after the press: forward, and the way back has begun
  EXPECT_LT(nw::angle_between(rocker.transform().rotation(), forward), 1.0f);
  EXPECT_EQ(nw::tween::count(rocker, nw::TweenKind::Rotate), 1) << "normalPosition reached the dev key's object";
  frames(11);
  EXPECT_LT(nw::angle_between(rocker.transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
  EXPECT_EQ(nw::tween::count(rocker), 0);
  for (const std::string& line : nw::drain_log())
    EXPECT_EQ(line.find("StateChange"), std::string::npos) << "the unanswered callback is silent: " << line;
}

}  // namespace
