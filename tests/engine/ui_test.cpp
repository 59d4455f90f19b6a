/*
 * Tests widgets, rectangle layout, pointer handling and clip animation against a live World that
 * is built anew for each test. Widget tests call the components directly and read what a UiProbe
 * behaviour or a lambda recorded. Pointer tests script a pointer through the input module and step
 * frames so that the UI module acts on it, then read the same kind of record. Layout tests compare
 * rectangles with boxes worked out in pixels, while the animation test advances time by hand and
 * reads the transform. The screen size is shared static state, so the fixture resets it after each
 * test.
 */
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/render/screen.h"

namespace {

// A behaviour the widgets call by operation name.
class UiProbe : public nw::Behaviour {
  NW_COMPONENT(UiProbe, nw::Behaviour)
 public:
  // Log in call order with arguments written into the text, so comparing the whole list checks
  // order, argument and repeats at once.
  std::vector<std::string> calls;
  nw::SceneObject* last_pressed = nullptr;
  int control_type = 0;
  // The strings are the names handlers are bound by. The four operations differ in their parameter
  // (none, the pressed object, an int, a bool), which lets the tests check that binding accepts
  // only a signature the widget can supply.
  static void reflect(nw::ClassBuilder<UiProbe>& b) {
    b.op("Ping", &UiProbe::Ping)
        .op("OnClickGG", &UiProbe::OnClickGG)
        .op("SetControlType", &UiProbe::SetControlType)
        .op("ValueChanged", &UiProbe::ValueChanged);
  }
  void Ping() { calls.push_back("Ping"); }
  void OnClickGG(nw::SceneObject* pressed) {
    last_pressed = pressed;
    calls.push_back("OnClickGG:" + (pressed ? pressed->name : std::string("null")));
  }
  void SetControlType(int ct) {
    control_type = ct;
    calls.push_back("SetControlType:" + std::to_string(ct));
  }
  void ValueChanged(bool on) { calls.push_back(on ? "on" : "off"); }
};

class UiTest : public ::testing::Test {
 protected:
  void TearDown() override { nw::Screen::reset(); }

  void frame(double dt = 1.0 / 60) { world.step_frame(dt); }

  // Constant pixel size keeps one canvas unit equal to one screen pixel, so the positions given to
  // rect() can be used directly as pointer positions.
  nw::SceneObject& canvas(const char* name, int sort = 0) {
    auto& o = world.create(name);
    auto& c = o.add<nw::Canvas>();
    c.scale_mode = nw::CanvasScaleMode::ConstantPixelSize;
    c.sort_order = sort;
    return o;
  }
  // A rectangle centred on (x, y) pixels of a constant-pixel canvas.
  nw::SceneObject& rect(const char* name, nw::SceneObject& parent, glm::vec2 centre, glm::vec2 size) {
    auto& o = world.create(name, &parent);
    auto& r = o.add<nw::RectTransform>();
    // Anchoring to the parent's bottom-left corner makes the centre relative to that corner. For a
    // child of another rectangle the centre is therefore an offset inside the parent, not a screen
    // position.
    r.set_anchor({0, 0});
    r.set_size_delta(size);
    r.set_anchored_position(centre);
    return o;
  }

  nw::World world;
};

// ---------------------------------------------------------------- sliders

TEST_F(UiTest, SliderValueStaysInItsRange) {
  // Rows cover a value inside the range, writes past both ends, and rounding, where 4.5 goes up to
  // 5. With the ends reversed (5..1) the result is the given minimum, 5, and NAN also ends at the
  // minimum, so neither input can leave the slider without a usable value.
  struct Case {
    float min, max;
    bool whole;
    float write, expect;
  } cases[] = {
      {0, 100, false, 42.5f, 42.5f}, {0, 100, false, 130, 100}, {0, 100, false, -0.5f, 0}, {-1, 1, false, -3, -1},
      {0, 10, true, 4.5f, 5},        {0, 10, true, 9.7f, 10},   {5, 1, false, 3, 5},       {0, 1, false, NAN, 0},
  };
  auto& s = world.create("bar").add<nw::Slider>();
  for (const Case& c : cases) {
    // One slider serves all rows, so rounding and range are set before the write; otherwise the
    // value would be judged by the previous row's rules.
    s.whole_numbers = c.whole;
    s.set_range(c.min, c.max);
    s.set_value(c.write);
    EXPECT_FLOAT_EQ(s.value(), c.expect) << "range " << c.min << ".." << c.max << " write " << c.write;
  }

  s.whole_numbers = false;
  s.set_range(0, 100);
  s.set_value(80);
  // The value 80 was legal in 0..100. Narrowing to 0..50 has to pull it to 50 without another
  // write, which puts the normalized position at 50 / 50 = 1.
  s.set_range(0, 50);
  EXPECT_FLOAT_EQ(s.value(), 50) << "narrowing the range clamps the value";
  EXPECT_FLOAT_EQ(s.normalized(), 1);

  // A write through reflection (the automation console) reads clamped too.
  const nw::FieldInfo* f = s.class_info().find_field("value");
  ASSERT_NE(f, nullptr);
  // The generic setter must go through the same clamp as set_value: 400 written into 0..50 reads
  // back as 50, both from the getter and from the description below.
  ASSERT_TRUE(f->set(s, nw::Value(400.0)));
  EXPECT_FLOAT_EQ(s.value(), 50);
  nw::Description d;
  s.describe(d);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].first, "value");
  EXPECT_DOUBLE_EQ(d[0].second.number(), 50);

  auto& bar = world.create("progress").add<nw::ProgressBar>();
  bar.set_value(1.5f);
  EXPECT_FLOAT_EQ(bar.value(), 1) << "a progress bar runs 0..1 by default";
  EXPECT_TRUE(bar.class_info().is_a(nw::Slider::static_class()));
}

// ---------------------------------------------------------------- toggles

TEST_F(UiTest, ToggleRaisesHandlersOnEveryChangeOnly) {
  auto& o = world.create("vrTogglebtn");
  auto& t = o.add<nw::Toggle>();
  auto& probe = o.add<UiProbe>();
  std::vector<bool> seen;
  t.add_listener([&](bool on) { seen.push_back(on); });
  // The signature is checked when the handler is added, not when it is called. A wrong parameter
  // type or an unknown name is reported by a false return.
  ASSERT_TRUE(t.add_listener(probe, "ValueChanged"));
  EXPECT_FALSE(t.add_listener(probe, "Ping")) << "a value-changed handler must take a bool";
  EXPECT_FALSE(t.add_listener(probe, "NoSuchOp"));

  t.set_is_on(true);  // by code
  t.set_is_on(true);  // unchanged: nothing
  t.set_is_on(false);
  t.set_is_on(false);
  // Four writes, two real changes: the repeated true and the repeated false leave no entry. The
  // lambda and the named handler must agree on this.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"on", "off"}));

  // A tap turns it on; tapping an option that is already on changes nothing.
  EXPECT_TRUE(nw::UiModule::press(o));
  EXPECT_TRUE(t.is_on());
  EXPECT_TRUE(nw::UiModule::press(o));
  // Both presses return true because the toggle accepted them, yet only the first changed the
  // state, so the count goes from 2 to 3 and not to 4.
  EXPECT_EQ(seen.size(), 3u);

  // Not pressable: a tap does nothing, code still switches it and notifies.
  t.set_is_on(false);
  // Being non-interactable blocks presses only. The switch to off just before and the switch to on
  // below are both made by code, and they supply the fourth and fifth entries.
  t.set_interactable(false);
  EXPECT_FALSE(nw::UiModule::press(o));
  EXPECT_FALSE(t.is_on());
  t.set_is_on(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true}));

  // The silent write really turns the toggle off, so the later write to true is a genuine change.
  // The count staying at 5 shows both that the silent write notified nobody and that the removed
  // listeners are gone.
  t.set_is_on_silently(false);
  t.remove_all_listeners();
  t.set_is_on(true);
  EXPECT_EQ(seen.size(), 5u);

  nw::Description d;
  t.describe(d);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].first, "isOn");
  EXPECT_EQ(d[1].first, "interactable");
  EXPECT_FALSE(std::get<bool>(d[1].second.v));
}

// ---------------------------------------------------------------- buttons

TEST_F(UiTest, ButtonHandlerListCanBeClearedAndAddedTo) {
  auto& hud = world.create("HUD");
  auto& probe = hud.add<UiProbe>();
  auto& btn_obj = world.create("btnPause", &hud);
  auto& btn = btn_obj.add<nw::Button>();

  int lambda_calls = 0;
  btn.on_click().add([&] { ++lambda_calls; });
  ASSERT_TRUE(btn.on_click().add(probe, "OnClickGG"));
  // An int parameter has no natural value in a click, so it is fixed when the handler is added.
  // The pressed object in the line before is filled in by the button itself.
  ASSERT_TRUE(btn.on_click().add(probe, "SetControlType", nw::OpArg::of(2)));
  EXPECT_FALSE(btn.on_click().add(probe, "SetControlType")) << "an int argument needs a fixed value";
  EXPECT_FALSE(btn.on_click().add(probe, "ValueChanged", nw::OpArg::of(3)));
  EXPECT_FALSE(btn.on_click().add(probe, "Missing"));
  // Three adds succeeded and three were refused; a refused add must leave no empty entry behind.
  EXPECT_EQ(btn.on_click().size(), 3u);

  EXPECT_TRUE(btn.click());
  EXPECT_EQ(lambda_calls, 1);
  EXPECT_EQ(probe.last_pressed, &btn_obj) << "the handler receives the button's own object";
  // Handlers run in the order they were added, so the object handler is logged before the one with
  // the fixed 2.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnClickGG:btnPause", "SetControlType:2"}));

  btn.on_click().clear();
  ASSERT_TRUE(btn.on_click().add(probe, "Ping"));
  probe.calls.clear();
  btn.click();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping"}));
  EXPECT_EQ(lambda_calls, 1) << "cleared handlers are gone";

  // Not pressable, disabled or inactive: a click does nothing.
  probe.calls.clear();
  btn.set_interactable(false);
  EXPECT_FALSE(btn.click());
  EXPECT_FALSE(nw::UiModule::press(btn_obj));
  btn.set_interactable(true);
  btn.set_enabled(false);
  EXPECT_FALSE(btn.click());
  btn.set_enabled(true);
  // The button's own flags stay untouched here. Switching off its parent is enough to make the
  // click fail, because the whole branch becomes inactive.
  hud.set_active(false);
  EXPECT_FALSE(btn.click());
  hud.set_active(true);
  EXPECT_TRUE(probe.calls.empty());
  EXPECT_TRUE(nw::UiModule::press(btn_obj));
  // The log was emptied before the blocked attempts, so exactly one entry means that only the
  // final press got through.
  EXPECT_EQ(probe.calls.size(), 1u);
}

TEST_F(UiTest, HandlerEditingTheListTakesEffectOnTheNextClick) {
  auto& o = world.create("BtnVideo");
  auto& btn = o.add<nw::Button>();
  auto& probe = o.add<UiProbe>();
  // This handler empties the list it is being called from. The click must keep working from the
  // list as it stood at the start: Ping still runs, and the handler added here waits for the next
  // click.
  btn.on_click().add([&] {
    btn.on_click().clear();
    btn.on_click().add([&] { probe.calls.push_back("second"); });
  });
  btn.on_click().add(probe, "Ping");
  btn.click();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping"})) << "the click runs the list it started with";
  btn.click();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping", "second"}));

  // A destroyed target is skipped, the rest still run.
  auto& other = world.create("other");
  auto& gone = other.add<UiProbe>();
  btn.on_click().clear();
  btn.on_click().add(gone, "Ping");
  btn.on_click().add(probe, "Ping");
  world.destroy(other);
  // The frame lets the destruction finish before the click, so the list then holds an entry whose
  // target no longer exists. From here on the reference to that probe must not be used.
  frame();
  probe.calls.clear();
  btn.click();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(UiTest, CloneRemapsHandlerTargetsInsideTheCopy) {
  auto& outside = world.create("controller").add<UiProbe>();
  auto& templ = world.create("panel");
  auto& inside = templ.add<UiProbe>();
  auto& b = world.create("Close", &templ).add<nw::Button>();
  // One target lies inside the cloned tree and the other outside it. Cloning has to redirect the
  // first to its counterpart in the copy and leave the second pointing at the shared object.
  b.on_click().add(inside, "OnClickGG");
  b.on_click().add(outside, "Ping");
  auto& t = world.create("Option", &templ).add<nw::Toggle>();
  t.add_listener(inside, "ValueChanged");
  templ.set_active(false);

  nw::SceneObject& copy = world.clone(templ);
  // The template was made inactive before cloning, and a button in an inactive tree ignores
  // clicks, so the copy is switched on before it is used.
  copy.set_active(true);
  auto* copy_probe = copy.get<UiProbe>();
  auto* copy_button = copy.transform().find("Close")->object().get<nw::Button>();
  auto* copy_toggle = copy.transform().find("Option")->object().get<nw::Toggle>();
  ASSERT_TRUE(copy_probe && copy_button && copy_toggle);
  EXPECT_EQ(copy_button->on_click().size(), 2u);

  copy_button->click();
  EXPECT_EQ(copy_probe->calls, (std::vector<std::string>{"OnClickGG:Close"}));
  EXPECT_EQ(copy_probe->last_pressed, &copy_button->object()) << "the copy passes its own object";
  EXPECT_TRUE(inside.calls.empty()) << "the template's behaviour is not called by the copy";
  EXPECT_EQ(outside.calls, (std::vector<std::string>{"Ping"})) << "a target outside the copy stays";

  // Toggle listeners need the same redirection as button handlers: the copy's toggle must report
  // to the copy's probe while the template's log stays empty.
  copy_toggle->set_is_on(true);
  EXPECT_EQ(copy_probe->calls.back(), "on");
  EXPECT_TRUE(inside.calls.empty());
}

// ---------------------------------------------------------------- layout

// The banner's measurement, top-left origin, from what the rectangle reports.
struct BannerBox {
  float x, y, w, h;
};
// The reported position is the pivot point with y going up, so the left edge is p.x minus the part
// of the width left of the pivot, and the top is measured down from the screen height. For the
// first case below, w = 320 * 1.5 = 480, h = 50 * 1.5 = 75 and p = (960, 15), giving x = 960 - 240
// = 720 and y = 1080 - 15 - 75 = 990.
BannerBox banner_box(const nw::RectTransform& r, float screen_h) {
  const float w = r.width() * r.world_scale().x;
  const float h = r.height() * r.world_scale().y;
  const glm::vec2 p = r.position();
  return {p.x - w * r.pivot().x, screen_h - p.y - h * (1 - r.pivot().y), w, h};
}

TEST_F(UiTest, RectMeasuresInScreenPixelsWithPivotAndScale) {
  struct Case {
    const char* what;
    glm::vec2 screen;
    float canvas_factor_expect;
    BannerBox expect;
  };
  // Each case builds its own tree below.
  const Case cases[] = {
      {"bottom-centre banner on a 1.5x canvas", {1920, 1080}, 1.5f, {720, 990, 480, 75}},
      {"scaled child of a top-left panel", {1280, 720}, 1, {20, 120, 200, 80}},
      {"full-width strip on a height-matched canvas", {1280, 720}, 2, {0, 0, 1280, 180}},
  };
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    nw::Screen::set_size(int(c.screen.x), int(c.screen.y));
    auto& root = world.create("Canvas");
    auto& cv = root.add<nw::Canvas>();
    nw::RectTransform* r = nullptr;
    if (i == 0) {
      cv.reference_resolution = {1280, 720};  // scales with the width
      auto& o = world.create("Banner1", &root);
      r = &o.add<nw::RectTransform>();
      r->set_anchor({0.5f, 0});
      r->set_pivot({0.5f, 0});
      // With both anchors at one point the size delta is the size itself, in canvas units: 320 x
      // 50 units become 480 x 75 pixels at a factor of 1.5.
      r->set_size_delta({320, 50});
      r->set_anchored_position({0, 10});
    } else if (i == 1) {
      cv.scale_mode = nw::CanvasScaleMode::ConstantPixelSize;
      auto& panel = world.create("panel", &root);
      auto& pr = panel.add<nw::RectTransform>();
      pr.set_anchor({0, 1});
      pr.set_pivot({0, 1});
      pr.set_size_delta({400, 200});
      // The panel covers x 20..420 and y 500..700, counted from the bottom. Its child is
      // centre-anchored by default, so the child's pivot sits at (220, 600). Pivot {1, 1} and
      // scale 2 extend it 200 left and 80 down, which gives x = 20 and a top of 720 - 600 = 120.
      pr.set_anchored_position({20, -20});
      auto& o = world.create("child", &panel);
      o.transform().set_local_scale({2, 2, 1});
      r = &o.add<nw::RectTransform>();
      r->set_pivot({1, 1});
      r->set_size_delta({100, 40});
    } else {
      cv.reference_resolution = {640, 360};
      cv.match_width_or_height = 1;
      auto& o = world.create("strip", &root);
      r = &o.add<nw::RectTransform>();
      // The anchors span the full width, so the delta is added to the parent's width: 640 + 0
      // units, or 1280 pixels at 720 / 360 = 2. Vertically they coincide, so 90 is the plain
      // height and becomes 180 pixels.
      r->set_anchors({0, 1}, {1, 1});
      r->set_pivot({0.5f, 1});
      r->set_size_delta({0, 90});
    }
    EXPECT_FLOAT_EQ(cv.scale_factor(), c.canvas_factor_expect);
    const BannerBox b = banner_box(*r, c.screen.y);
    EXPECT_NEAR(b.x, c.expect.x, 1e-3);
    EXPECT_NEAR(b.y, c.expect.y, 1e-3);
    EXPECT_NEAR(b.w, c.expect.w, 1e-3);
    EXPECT_NEAR(b.h, c.expect.h, 1e-3);
    // The same box, bottom-left origin, as hit-testing sees it.
    const nw::ScreenRect sr = r->screen_rect();
    EXPECT_NEAR(sr.x, b.x, 1e-3);
    // Only the vertical axis is flipped between the two forms. In the first case the bottom edge
    // is 1080 - 990 - 75 = 15, which is the 10 unit offset times 1.5.
    EXPECT_NEAR(sr.y, c.screen.y - b.y - b.h, 1e-3);
    // The canvas is destroyed and a frame stepped so that the next case does not share the world
    // with it.
    world.destroy(root);
    frame();
  }
}

TEST_F(UiTest, MovingTheTransformMovesTheRect) {
  auto& root = world.create("Canvas");
  root.add<nw::Canvas>().reference_resolution = {640, 360};  // 2 px per unit on 1280x720
  auto& o = world.create("panel", &root);
  auto& r = o.add<nw::RectTransform>();
  r.set_size({100, 50});
  const glm::vec2 before = r.position();
  EXPECT_EQ(before, glm::vec2(640, 360)) << "centre-anchored by default";
  // The local offset is in canvas units, so (-20, 40) shows up as (-40, 80) pixels.
  o.transform().set_local_position(o.transform().local_position() + glm::vec3(-20, 40, 0));  // a slide tween's step
  EXPECT_EQ(r.position(), before + glm::vec2(-40, 80));
  // The rectangle is 200 pixels wide and now centred on x = 600, so its left edge is at 500. The
  // two probes at 501 and 499 sit one pixel on either side of it.
  EXPECT_TRUE(r.contains({640 - 40 - 99, 360 + 80}));
  EXPECT_FALSE(r.contains({640 - 40 - 101, 360 + 80}));
}

// ---------------------------------------------------------------- pointer

class UiPointerTest : public UiTest {
 protected:
  // The UI module reads the input facade's pointer, sampled before it.
  void SetUp() override {
    world.add_module<nw::InputModule>();
    world.add_module<nw::UiModule>();
  }
  // Works only once the input module has been added, which SetUp does before any test body runs.
  nw::ScriptedDevices& pointer() { return nw::Input::current().scripted(); }
  // Press, move and release each get a frame of their own, so the UI module sees every stage. The
  // additional frames while held and after the release would expose a click that fires more than
  // once.
  void tap(glm::vec2 at_down, glm::vec2 at_up) {
    pointer().pointer_down(at_down);
    frame();
    frame();
    pointer().pointer_move(at_up);
    frame();
    pointer().pointer_up(at_up);
    frame();
    frame();
  }
};

TEST_F(UiPointerTest, PressAndReleaseOverTheSameButtonClicksOnce) {
  auto& hud = canvas("HUD");
  auto& probe = hud.add<UiProbe>();
  // Covers x 60..140 and y 560..640, so the release at (110, 590) has moved but is still on the
  // button.
  auto& pause = rect("btnPause", hud, {100, 600}, {80, 80});
  pause.add<nw::Image>();
  pause.add<nw::Button>().on_click().add(probe, "OnClickGG");
  auto& resume = rect("Resume", hud, {300, 600}, {80, 80});
  resume.add<nw::Button>().on_click().add(probe, "OnClickGG");
  // A label on the left half of the button: pressing it reaches the button.
  auto& label = rect("caption", pause, {20, 40}, {30, 20});
  // As a raycast target the text takes the hit itself, and the press then has to climb to the
  // button that is its parent. The caption's centre is (60 + 20, 560 + 40) = (80, 600), and it
  // ends at x = 95.
  label.add<nw::Text>().raycast_target = true;

  tap({100, 600}, {110, 590});
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnClickGG:btnPause"}));

  probe.calls.clear();
  // A click needs the press and the release on the same button. Each of these three taps breaks
  // that in a different way, and none may reach a handler.
  tap({100, 600}, {300, 600});  // released over another button
  tap({300, 600}, {700, 100});  // released over nothing
  tap({700, 100}, {300, 600});  // pressed over nothing
  EXPECT_TRUE(probe.calls.empty());

  tap({80, 600}, {100, 600});  // down on the label, up on the button's picture
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnClickGG:btnPause"}));

  // The pressed flag is kept while the pointer is down over it.
  pointer().pointer_down({300, 600});
  // The flags follow the pointer only when a frame is stepped, so each scripted change needs one
  // before it can be read.
  frame();
  EXPECT_TRUE(resume.get<nw::Button>()->pressed());
  EXPECT_TRUE(resume.get<nw::Button>()->hovered());
  pointer().pointer_up({300, 600});
  frame();
  EXPECT_FALSE(resume.get<nw::Button>()->pressed());
}

TEST_F(UiPointerTest, TopMostWidgetTakesThePress) {
  auto& hud = canvas("HUD", 0);
  auto& under = rect("under", hud, {200, 200}, {100, 100});
  auto& under_btn = under.add<nw::Button>();
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &under_btn);
  // The button reaches from 150 to 250, so 251 is just outside.
  EXPECT_EQ(nw::UiModule::widget_at({251, 200}), nullptr);

  // A later sibling's picture covers it and swallows the press.
  auto& panel = rect("pausePanel", hud, {200, 200}, {400, 400});
  panel.add<nw::Image>();
  // The picture has no button, so nothing pressable is reported, but it still blocks the button
  // beneath. Null therefore means either empty space or a covered spot.
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), nullptr);
  // A button on the panel is on top of both.
  auto& on_panel = rect("btnResume", panel, {200, 200}, {50, 50});
  auto& resume = on_panel.add<nw::Button>();
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &resume);
  EXPECT_EQ(nw::UiModule::widget_at({160, 200}), nullptr) << "the panel still covers the rest";
  // Hiding the panel hands the spot back.
  panel.set_active(false);
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &under_btn);
  panel.set_active(true);

  // Across canvases the sort order decides, not the scene order.
  auto& overlay = canvas("Overlay", -1);
  auto& ob = rect("ob", overlay, {200, 200}, {50, 50}).add<nw::Button>();
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &resume) << "lower sort order stays beneath";
  // The new order counts at the very next query, without a frame in between.
  overlay.get<nw::Canvas>()->sort_order = 5;
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &ob);

  // A non-interactable widget on top takes the press and does nothing.
  ob.set_interactable(false);
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), nullptr);
  // A world-space canvas is never hit.
  overlay.get<nw::Canvas>()->mode = nw::CanvasMode::WorldSpace;
  EXPECT_EQ(nw::UiModule::widget_at({200, 200}), &resume);
}

TEST_F(UiPointerTest, TapOnAToggleTurnsItOn) {
  auto& menu = canvas("menu");
  auto& opt = rect("simpleToggleButton", menu, {500, 300}, {60, 60});
  auto& t = opt.add<nw::Toggle>();
  int changes = 0;
  t.add_listener([&](bool) { ++changes; });
  tap({500, 300}, {500, 300});
  EXPECT_TRUE(t.is_on());
  tap({500, 300}, {500, 300});
  EXPECT_TRUE(t.is_on()) << "a tap never switches an option off";
  EXPECT_EQ(changes, 1);
}

// ---------------------------------------------------------------- animation

TEST_F(UiTest, AnimationCrossFadeSwitchesClip) {
  auto& o = world.create("LevelSelection");
  o.transform().set_local_position({0, 5, 0});
  auto& anim = o.add<nw::AnimationPlayer>();
  // Both keyframe clips drive only the position. Idle holds zero and Run goes from x = 10 to 20
  // within a second, so any blend of the two can be worked out from x alone.
  anim.add_clip(nw::AnimationClip::keyframes("Idle", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}, nw::kPosePosition));
  anim.add_clip(nw::AnimationClip::keyframes("Run", {{0, {10, 0, 0}}, {1, {20, 0, 0}}}, nw::kPosePosition));
  anim.add_clip({"Pulse", 1, true, [](float t) {
                   nw::Pose p;
                   p.channels = nw::kPoseScale;
                   p.scale = glm::vec3(1 + t);
                   return p;
                 }});
  anim.default_clip = "Idle";
  // The default clip is chosen on enabling, so the player is switched off and on again after the
  // name has been set.
  anim.set_enabled(false);
  anim.set_enabled(true);
  EXPECT_EQ(anim.current(), "Idle") << "enabled with nothing playing: the default clip";

  frame(0.1);  // start, then the first step
  EXPECT_EQ(o.transform().local_position(), glm::vec3(0, 0, 0));

  ASSERT_TRUE(anim.cross_fade("Run", 0.4f));
  EXPECT_EQ(anim.current(), "Run");
  EXPECT_FLOAT_EQ(anim.fade_weight(), 0);
  // The weight is elapsed time over fade time, 0.1 / 0.4 = 0.25. Run advances during the fade as
  // well, so x = 0.75 * 0 + 0.25 * 11 = 2.75.
  frame(0.1);
  EXPECT_NEAR(anim.fade_weight(), 0.25f, 1e-5);
  // Idle holds 0, Run is at 11 after 0.1 s: a quarter of the way.
  EXPECT_NEAR(o.transform().local_position().x, 0.25f * 11, 1e-4);
  // The fade ends at 0.4 s in total. Run alone counts from then on, at x = 10 + 10 * 0.4 = 14.
  frame(0.3);
  EXPECT_FLOAT_EQ(anim.fade_weight(), 1);
  EXPECT_NEAR(o.transform().local_position().x, 14, 1e-4);

  // The clip already playing keeps running; unknown clips change nothing.
  EXPECT_TRUE(anim.cross_fade("Run", 0.4f));
  EXPECT_NEAR(anim.clip_time(), 0.4f, 1e-5);
  EXPECT_FALSE(anim.cross_fade("Walk", 0.2f));
  EXPECT_EQ(anim.current(), "Run");

  // A clip posing only the scale leaves the position at the rest pose.
  anim.play("Pulse");
  // Two steps bring the clip to 0.5 s and the scale to 1 + 0.5 = 1.5. The position keeps the 14
  // that Run last wrote.
  frame(0.25);
  frame(0.25);
  EXPECT_NEAR(o.transform().local_scale().x, 1.5f, 1e-5);
  EXPECT_EQ(o.transform().local_position(), glm::vec3(14, 0, 0)) << "a scale-only clip leaves the position";

  // Disabled, it holds still.
  anim.set_enabled(false);
  // A running clip would reach 0.75 s here and a scale of 1.75, so an unchanged 1.5 shows that
  // time has stopped for it.
  frame(0.25);
  EXPECT_NEAR(o.transform().local_scale().x, 1.5f, 1e-5);
  nw::Description d;
  anim.describe(d);
  EXPECT_EQ(*d[0].second.string(), "Pulse");
}

}  // namespace
