#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/visibility/visibility_module.h"

namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

// Writes "<object>:in" / "<object>:out" for every notification it gets.
class VisWatcher : public nw::Behaviour {
  NW_COMPONENT(VisWatcher, nw::Behaviour)
 public:
  // Optional hook that lets a test change the scene from inside the notification. The event is
  // logged first, so the log shows the notification ahead of anything the hook causes.
  std::function<void(VisWatcher&)> on_out;
  void on_became_visible() override { events().push_back(object().name + ":in"); }
  void on_became_invisible() override {
    events().push_back(object().name + ":out");
    if (on_out) on_out(*this);
  }
};

using Events = std::vector<std::string>;

// A camera at the origin looking along +z (60 degrees, 1280x720): a unit box
// at z 10 is in view, one at z -10 or x 100 is not.
class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::Screen::reset();
    events().clear();
  }

  nw::Camera& make_camera(const glm::vec3& pos, const char* name = "cam") {
    auto& o = world.create(name);
    o.transform().set_position(pos);
    return o.add<nw::Camera>();
  }
  // The position is in world space even under a parent, since it is set through set_position after
  // parenting. The watcher sits on the same object as the renderer and so hears about that
  // renderer.
  nw::Renderer& make_prop(const std::string& name, const glm::vec3& pos, nw::SceneObject* parent = nullptr) {
    auto& o = world.create(name, parent);
    o.transform().set_position(pos);
    o.add<VisWatcher>();
    auto& r = o.add<nw::Renderer>();
    r.set_mesh(box_);
    return r;
  }
  // One frame's notifications.
  Events frame() {
    // Clearing first also discards anything logged between frames, so the result holds this step's
    // events alone.
    events().clear();
    world.step_frame(1.0 / 60);
    return events();
  }
  static bool sees(const nw::Camera& c, const nw::Renderer& r) {
    const auto& v = nw::VisibilityModule::current()->visible(c);
    return std::find(v.begin(), v.end(), &r) != v.end();
  }

  nw::World world;
  // Declared after the world because its initializer adds the module to it; swapping the two
  // members would use the world before it is constructed.
  nw::VisibilityModule& vis = world.add_module<nw::VisibilityModule>();
  nw::MeshRef box_ = nw::Mesh::box();
};

TEST_F(VisibilityTest, NotifiesOnEnteringAndLeavingOnly) {
  auto& cam = make_camera({0, 0, 0});
  auto& seen = make_prop("seen", {0, 0, 10});
  auto& never = make_prop("never", {0, 0, -10});
  EXPECT_EQ(frame(), (Events{"seen:in"}));
  EXPECT_TRUE(seen.is_visible());
  EXPECT_FALSE(never.is_visible());
  EXPECT_TRUE(sees(cam, seen));
  EXPECT_EQ(frame(), Events{}) << "staying in view says nothing";

  // At z 10 the view reaches only about 10.26 to the side, so x = 100 is far outside.
  seen.transform().set_position({100, 0, 10});
  EXPECT_EQ(frame(), (Events{"seen:out"}));
  EXPECT_EQ(frame(), Events{});
  EXPECT_FALSE(sees(cam, seen));
  seen.transform().set_position({0, 0, 20});
  EXPECT_EQ(frame(), (Events{"seen:in"})) << "a moved renderer updates its bounds";

  // A renderer never in view hears nothing, whatever happens to it.
  never.set_enabled(false);
  EXPECT_EQ(frame(), Events{});
  never.set_enabled(true);
  world.destroy(never);
  EXPECT_EQ(frame(), Events{});
  // Only the first prop is left: destroying a renderer that was never in view must still remove it
  // from tracking.
  EXPECT_EQ(vis.tracked_count(), 1u);
}

TEST_F(VisibilityTest, ChildrenMoveWithTheirParentAndBoundsEditsCount) {
  make_camera({0, 0, 0});
  auto& car = world.create("car");
  car.transform().set_position({0, 0, -30});
  auto& wheel = make_prop("wheel", {0.5f, 0, -30}, &car);
  auto& sign = make_prop("sign", {40, 0, 10});
  EXPECT_EQ(frame(), Events{});

  // The wheel's own local position does not change. Its world z goes from -30 to 10, so its bounds
  // must be refreshed because of the parent.
  car.transform().translate({0, 0, 40});  // only the parent moves
  EXPECT_EQ(frame(), (Events{"wheel:in"}));
  EXPECT_TRUE(wheel.is_visible());

  // A large enough box reaches into the view without moving the sign.
  sign.set_local_bounds({glm::vec3(-40, -1, -1), glm::vec3(1, 1, 1)});
  EXPECT_EQ(frame(), (Events{"sign:in"}));
  sign.set_mesh(box_);
  sign.clear_local_bounds();
  EXPECT_EQ(frame(), (Events{"sign:out"}));
}

TEST_F(VisibilityTest, LeavingByDisableDeactivateOrDestroy) {
  // Each row is one way of leaving the view, with the events of the following phase. An empty list
  // can mean that nothing changed or that the watcher was no longer able to hear; the second sort
  // still has to produce a fresh "in" on return.
  struct Case {
    const char* name;
    std::function<void(nw::Renderer&)> leave;
    Events heard;                             // next phase
    std::function<void(nw::Renderer&)> back;  // null: nothing to undo
    Events heard_back;
  };
  const Case cases[] = {
      {"renderer disabled",
       [](nw::Renderer& r) { r.set_enabled(false); },
       {"p:out"},
       [](nw::Renderer& r) { r.set_enabled(true); },
       {"p:in"}},
      // The object's behaviours are inactive when the phase comes.
      {"object deactivated",
       [](nw::Renderer& r) { r.object().set_active(false); },
       {},
       [](nw::Renderer& r) { r.object().set_active(true); },
       {"p:in"}},
      {"disabled and re-enabled before the phase",
       [](nw::Renderer& r) {
         // The phase compares only the state it finds with the state it left, so a change undone
         // in between goes unnoticed.
         r.set_enabled(false);
         r.set_enabled(true);
       },
       {},
       nullptr,
       {}},
      {"renderer destroyed", [](nw::Renderer& r) { nw::world().destroy(r); }, {"p:out"}, nullptr, {}},
      {"object destroyed", [](nw::Renderer& r) { nw::world().destroy(r.object()); }, {}, nullptr, {}},
  };
  auto& cam = make_camera({0, 0, 0});
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto& r = make_prop("p", {0, 0, 10});
    ASSERT_EQ(frame(), (Events{"p:in"}));
    k.leave(r);
    EXPECT_EQ(frame(), k.heard);
    for (nw::Renderer* v : cam.visible_renderers()) EXPECT_TRUE(v->is_visible());
    // In the destroy rows the reference no longer points at a live renderer. Those rows have no
    // way back, so the reference is touched only inside this branch.
    if (k.back) {
      EXPECT_FALSE(r.is_visible());
      EXPECT_FALSE(sees(cam, r));
      k.back(r);
      EXPECT_EQ(frame(), k.heard_back);
      EXPECT_EQ(frame(), Events{});
    }
    // The object is gone already in the last row but remains when only the renderer was destroyed,
    // hence the null check. Removing it keeps the name "p" unique for the next row.
    if (auto* o = world.find_any_by_name("p")) world.destroy(*o);
    frame();
  }
}

// Destroys its target in the physics step (flushed right after it) and reads
// the camera's list in the per-frame step, before the next visibility phase.
class ListProbe : public nw::Behaviour {
  NW_COMPONENT(ListProbe, nw::Behaviour)
 public:
  nw::Camera* cam = nullptr;
  // A checked reference: once the object is destroyed get() returns null, so later physics steps
  // do not try to destroy it again.
  nw::Ref<nw::SceneObject> target;
  std::vector<nw::Renderer*> seen_in_update;
  void fixed_update() override {
    if (auto* t = target.get()) nw::world().destroy(*t);
  }
  void update() override { seen_in_update = cam->visible_renderers(); }
};

TEST_F(VisibilityTest, DestroyedRendererLeavesTheCameraListAtOnce) {
  auto& cam = make_camera({0, 0, 0});
  auto& a = make_prop("a", {0, 0, 10});
  auto& b = make_prop("b", {1, 0, 10});
  auto& probe = world.create("probe").add<ListProbe>();
  probe.cam = &cam;
  frame();
  ASSERT_EQ(cam.visible_renderers().size(), 2u);
  // Set only after the first frame has filled the camera's list with both renderers, so there is
  // an entry to remove.
  probe.target = &a.object();
  world.step_frame(0.02);  // exactly one physics step
  // The update step runs before this frame's visibility phase could rebuild the list, so "a" can
  // be missing only if its destruction removed it directly.
  EXPECT_EQ(probe.seen_in_update, (std::vector<nw::Renderer*>{&b}));
}

// The bike moves in the physics steps and turns every frame: a frame that
// turns it without moving it must not throw away the box's look ahead, or
// the leaf goes back into the tree every frame. The held box always covers
// the renderer, through a jump as well.
TEST_F(VisibilityTest, AStepwiseRiderKeepsItsTreeBoxForFramesAtATime) {
  make_camera({0, 0, 0});
  auto& bike = make_prop("bike", {0, 0, 10});
  frame();
  int changes = 0;
  std::optional<nw::Aabb> before = vis.held_box(bike);
  for (int i = 0; i < 120; ++i) {
    auto& t = bike.transform();
    t.set_rotation(glm::angleAxis(0.01f * float(i % 7), glm::vec3(0, 0, 1)));
    if (i % 2 == 0) t.translate({0, 0, 0.44f});
    if (i == 60) t.translate({0, 0, 500});
    frame();
    const std::optional<nw::Aabb> now = vis.held_box(bike);
    ASSERT_TRUE(now.has_value());
    ASSERT_TRUE(now->contains(bike.world_bounds())) << "frame " << i;
    if (now->min != before->min || now->max != before->max) ++changes;
    before = now;
  }
  EXPECT_LE(changes, 20);
}

TEST_F(VisibilityTest, CullingMaskSelectsLayers) {
  auto& cam = make_camera({0, 0, 0});
  auto& ui = make_prop("ui", {0, 0, 10});
  ui.object().layer = 5;
  make_prop("road", {0, 0, 12});
  // All bits except bit 5: the road on its default layer passes and the prop on layer 5 does not.
  // The later mask is the exact inverse and swaps them within a single phase.
  cam.culling_mask = ~(1u << 5);
  EXPECT_EQ(frame(), (Events{"road:in"}));
  EXPECT_FALSE(sees(cam, ui));
  cam.culling_mask = 1u << 5;
  EXPECT_EQ(frame(), (Events{"ui:in", "road:out"})) << "scene order";
  ui.object().layer = 6;
  EXPECT_EQ(frame(), (Events{"ui:out"})) << "the layer is read every phase";
  // Nothing is in view by now, so dropping every layer has nobody left to notify.
  cam.culling_mask = 0;
  EXPECT_EQ(frame(), Events{});
}

TEST_F(VisibilityTest, AnyOneCameraKeepsARendererInView) {
  auto& front = make_camera({0, 0, 0}, "front");
  auto& side = make_camera({50, 0, 10}, "side");
  // Turned to look along -x from x = 50, this camera has the car 50 units ahead. At z -5 the car
  // is 15 to the side, still well inside a view that is about 51 wide on each side at that
  // distance.
  side.transform().set_rotation(nw::look_rotation({-1, 0, 0}));
  auto& car = make_prop("car", {0, 0, 10});  // both see it
  EXPECT_EQ(frame(), (Events{"car:in"})) << "once, not once per camera";
  EXPECT_TRUE(sees(front, car));
  EXPECT_TRUE(sees(side, car));

  car.transform().set_position({0, 0, -5});  // behind the front camera, still in the side one's view
  EXPECT_EQ(frame(), Events{});
  EXPECT_FALSE(sees(front, car));
  EXPECT_TRUE(sees(side, car));

  side.set_enabled(false);  // the last camera that saw it goes away
  EXPECT_EQ(frame(), (Events{"car:out"}));
  EXPECT_TRUE(side.visible_renderers().empty());
  side.set_enabled(true);
  EXPECT_EQ(frame(), (Events{"car:in"}));
  front.object().set_active(false);
  // The car is still at z -5, where only this camera sees it, so emptying the mask removes the
  // last view of it although the camera stays enabled.
  side.culling_mask = 0;
  EXPECT_EQ(frame(), (Events{"car:out"}));
}

TEST_F(VisibilityTest, ScreenShapeDecidesWhatIsAtTheEdge) {
  make_camera({0, 0, 0});
  // At z 10 the 16:9 view reaches x = 10.26; a 4:3 one only x = 7.7.
  make_prop("edge", {9, 0, 10});
  EXPECT_EQ(frame(), (Events{"edge:in"}));
  // Half the view height at z 10 is 10 * tan(30 degrees) = 5.77, and the width follows from the
  // screen's shape: times 16/9 it is 10.26, times 4/3 it is 7.7. The box covers x 8.5..9.5, so it
  // lies wholly inside the first and wholly outside the second.
  nw::Screen::set(1024, 768, 160);
  EXPECT_EQ(frame(), (Events{"edge:out"}));
  nw::Screen::reset();
}

TEST_F(VisibilityTest, NotificationsMayChangeRenderers) {
  make_camera({0, 0, 0});
  auto& a = make_prop("a", {0, 0, 10});
  auto& b = make_prop("b", {0, 0, 12});
  frame();
  // Leaving the view, "a" destroys itself and hides "b"; both stay consistent.
  a.object().get<VisWatcher>()->on_out = [&b](VisWatcher& w) {
    // Both changes happen while the phase is still delivering notifications. "b" is reported in
    // the next phase and not in the middle of this one, and "a" gets no second event for being
    // destroyed.
    nw::world().destroy(w.object());
    b.set_enabled(false);
  };
  a.transform().set_position({0, 0, -10});
  EXPECT_EQ(frame(), (Events{"a:out"}));
  EXPECT_EQ(frame(), (Events{"b:out"}));
  EXPECT_EQ(vis.in_view_count(), 0u);
  EXPECT_EQ(frame(), Events{});
}

// A scene load rebuilds the tree and renumbers every renderer; what survives
// the load keeps its state.
TEST_F(VisibilityTest, SceneLoadKeepsTheStateOfWhatSurvives) {
  world.add_scene({"first", {}, nullptr});
  world.add_scene({"second", {}, [this](nw::World&) {
                     // The x positions are -20, -12, -4, 4, 12 and 20. With the view ending near
                     // 10.26, only numbers 2 and 3 are inside.
                     for (int i = 0; i < 6; ++i) make_prop("new" + std::to_string(i), {float(i) * 8 - 20, 0, 10});
                   }});
  auto& cam = make_camera({0, 0, 0});
  world.keep_across_scenes(cam.object());
  auto& leaving = make_prop("leaving", {0, 0, 900});
  auto& staying = make_prop("staying", {0, 5, 800});
  world.keep_across_scenes(leaving.object());
  world.keep_across_scenes(staying.object());
  make_prop("dropped", {0, 0, 15});
  EXPECT_EQ(frame(), (Events{"leaving:in", "staying:in", "dropped:in"}));
  world.load_scene_now(1);
  // Two kept props plus six new ones; the dropped prop has left the count before any frame is
  // stepped.
  EXPECT_EQ(vis.tracked_count(), 8u);
  EXPECT_TRUE(staying.is_visible());
  leaving.transform().set_position({0, 0, -10});
  // State must follow the renderer and not its number: "leaving" is still known to have been in
  // view and so reports its exit, while "staying" has nothing new to report.
  EXPECT_EQ(frame(), (Events{"leaving:out", "new2:in", "new3:in"})) << "no repeat for what stays in view";
  EXPECT_TRUE(sees(cam, staying));
  auto* n3 = world.find_by_name("new3");
  ASSERT_NE(n3, nullptr);
  n3->get<nw::Renderer>()->set_enabled(false);
  EXPECT_EQ(frame(), (Events{"new3:out"}));
}

// Uses no fixture because the fixture adds the module at construction, and here the renderer has
// to exist first. That is also why the screen and the event list are reset by hand.
TEST(VisibilityModuleTest, RenderersMadeBeforeTheModuleJoinIt) {
  nw::Screen::reset();
  events().clear();
  nw::World w;
  auto& cam_obj = w.create("cam");
  cam_obj.add<nw::Camera>();
  auto& o = w.create("early");
  o.transform().set_position({0, 0, 10});
  o.add<VisWatcher>();
  o.add<nw::Renderer>().set_mesh(nw::Mesh::box());
  w.step_frame(0);
  EXPECT_TRUE(events().empty()) << "no module, no notifications";
  auto& vis = w.add_module<nw::VisibilityModule>();
  EXPECT_EQ(vis.tracked_count(), 1u);
  // A step of zero time still runs the visibility phase, so the renderer picked up on joining is
  // reported at once.
  w.step_frame(0);
  EXPECT_EQ(events(), (Events{"early:in"}));
}

// Every camera's list holds exactly the renderers whose bounds meet its
// frustum, through a long ride's worth of camera moves and turns (forward,
// looking back, going back), and renderers that move, leave, come back and go.
TEST_F(VisibilityTest, ListsMatchAFrustumTestOfEveryRenderer) {
  std::mt19937 rng(11);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto& front = make_camera({0, 3, 0}, "front");
  auto& side = make_camera({0, 3, 0}, "side");
  side.far_clip = 150;
  side.culling_mask = ~(1u << 3);
  std::vector<nw::Renderer*> props;
  int made = 0;
  auto add = [&](float z) {
    auto& r = make_prop("p" + std::to_string(made++), {uniform(-30, 30), uniform(0, 5), z});
    if (made % 5 == 0) r.object().layer = 3;
    props.push_back(&r);
  };
  for (int i = 0; i < 300; ++i) add(uniform(-400, 2400));
  for (int f = 0; f < 700; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // The front camera rides on; now and then it looks back or goes back.
    glm::vec3 at = front.transform().position() + glm::vec3(0, 0, 4);
    if (f % 211 == 210) at.z -= 600;
    front.transform().set_position(at);
    front.transform().set_rotation(f % 97 < 3 ? nw::look_rotation({0.3f, -0.1f, -1})
                                              : nw::look_rotation({0, -0.1f, 1}));
    side.transform().set_position(at);
    if (f % 50 == 0)
      side.transform().set_rotation(nw::look_rotation({uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)}));
    if (f % 70 == 0) side.set_enabled(!side.enabled());
    for (int op = 0; op < 3; ++op) {
      nw::Renderer& r = *props[rng() % props.size()];
      switch (rng() % 7) {
        case 0: r.transform().translate({uniform(-1, 1), 0, uniform(-1, 1)}); break;
        case 1: r.transform().set_position({uniform(-30, 30), 1, at.z + uniform(-800, 800)}); break;
        case 2: r.set_enabled(!r.enabled()); break;
        case 3: r.object().set_active(!r.object().active_self()); break;
        case 4: r.set_local_bounds({glm::vec3(-1), glm::vec3(1, 1, uniform(1, 400))}); break;
        case 5: {
          auto it = std::find(props.begin(), props.end(), &r);
          world.destroy(r.object());
          props.erase(it);
          add(at.z + uniform(-600, 1500));
          break;
        }
        default: break;
      }
    }
    world.step_frame(1.0 / 60);
    std::set<const nw::Renderer*> in_some_list;
    for (nw::Camera* cam : {&front, &side}) {
      if (!cam->is_active_and_enabled()) continue;
      const nw::Frustum fr = cam->frustum();
      std::set<const nw::Renderer*> expect, got(vis.visible(*cam).begin(), vis.visible(*cam).end());
      for (nw::Renderer* r : props)
        if (r->is_active_and_enabled() && cam->draws_layer(r->object().layer) && fr.intersects(r->world_bounds()))
          expect.insert(r);
      ASSERT_EQ(got, expect) << cam->object().name;
      in_some_list.insert(got.begin(), got.end());
    }
    for (nw::Renderer* r : props) ASSERT_EQ(r->is_visible(), in_some_list.count(r) == 1) << r->object().name;
  }
}

}  // namespace
