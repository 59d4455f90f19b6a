// The input facade, sampled by hand (no world) except for the module test.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/glfw_input_backend.h"
#include "engine/input/input_module.h"

using nw::Axis;
using nw::Input;
using nw::Key;

namespace {

// Keyboard axes move 3 per second, so one such frame is a step of 0.05. The frame counts below
// build on this: 10 frames make 0.5 and 20 make 1.
constexpr float kFrame = 1.0f / 60;

// Reports whatever the test last put in state, so a device change shows at the next sample. The
// input is handed a pointer to it, so the backend has to live as long as sampling goes on.
struct FakeBackend : nw::InputBackend {
  nw::RawInput state;
  void poll(nw::RawInput& out) override { out = state; }
};

class InputTest : public ::testing::Test {
 protected:
  Input in;
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) in.sample(dt);
  }
};

// Compares within 1e-5 for each component, since ramped values are sums of rounded steps.
void expect_vec(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

// --- key names ---

TEST(KeyNames, ConsoleWords) {
  struct Case {
    const char* word;
    std::optional<Key> key;
  };
  // Case is ignored, a bare digit and its Num form give the same key, and "Esc" and "Enter" are
  // second words for Escape and Return. A near miss must give nothing instead of the closest key:
  // "Upp", "Num10" and "F13" are all refused.
  const Case cases[] = {
      {"A", Key::A},
      {"a", Key::A},
      {"z", Key::Z},
      {"0", Key::Num0},
      {"7", Key::Num7},
      {"Num7", Key::Num7},
      {"Escape", Key::Escape},
      {"escape", Key::Escape},
      {"Esc", Key::Escape},
      {"Space", Key::Space},
      {"Up", Key::Up},
      {"Down", Key::Down},
      {"Left", Key::Left},
      {"Right", Key::Right},
      {"Return", Key::Return},
      {"Enter", Key::Return},
      {"F1", Key::F1},
      {"F12", Key::F12},
      {"leftshift", Key::LeftShift},
      {"", std::nullopt},
      {"AB", std::nullopt},
      {"F13", std::nullopt},
      {"Num", std::nullopt},
      {"Num10", std::nullopt},
      {"?", std::nullopt},
      {"Upp", std::nullopt},
      {"Count", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(nw::key_from_name(c.word), c.key) << '"' << c.word << '"';
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
  // Goes through the keys by number, so a key without a name, or one whose name reads back as
  // another key, fails here.
  for (size_t i = 0; i < nw::kKeyCount; ++i) {
    Key k = Key(i);
    ASSERT_FALSE(nw::key_name(k).empty()) << i;
    EXPECT_EQ(nw::key_from_name(nw::key_name(k)), k) << nw::key_name(k);
  }
}

// --- held / pressed / released ---

// Every three-state control of the facade, driven through the scripted twin.
struct Control {
  const char* name;
  // These only script a change; the queries below do not show it until the next sample.
  std::function<void(Input&)> press, release;
  std::function<bool(const Input&)> held, down, up;
};

// Puts a key, the pointer, a touch and a gamepad button behind the same six functions, so the two
// tests that follow hold all four to the same frame timing.
std::vector<Control> controls() {
  return {
      {"key", [](Input& in) { in.scripted().key_down(Key::N); }, [](Input& in) { in.scripted().key_up(Key::N); },
       [](const Input& in) { return in.key(Key::N); }, [](const Input& in) { return in.key_down(Key::N); },
       [](const Input& in) { return in.key_up(Key::N); }},
      {"pointer",
       [](Input& in) {
         in.scripted().pointer_down({5, 5});
       },
       [](Input& in) {
         in.scripted().pointer_up({5, 5});
       },
       [](const Input& in) { return in.pointer_held(); }, [](const Input& in) { return in.pointer_pressed(); },
       [](const Input& in) { return in.pointer_released(); }},
      {"touch",
       [](Input& in) {
         // Read back through the pointer queries, because a lone touch acts as the primary
         // pointer.
         in.scripted().touch_down(3, {5, 5});
       },
       [](Input& in) { in.scripted().touch_up(3); }, [](const Input& in) { return in.pointer_held(); },
       [](const Input& in) { return in.pointer_pressed(); }, [](const Input& in) { return in.pointer_released(); }},
      {"gamepad button",
       [](Input& in) {
         // A scripted button is refused while no scripted pad is connected, so the pad has to come
         // first.
         in.scripted().gamepad_connect("Pad");
         in.scripted().gamepad_button(4, true);
       },
       [](Input& in) { in.scripted().gamepad_button(4, false); }, [](const Input& in) { return in.gamepad_button(4); },
       [](const Input& in) { return in.gamepad_button_down(4); },
       [](const Input& in) { return in.gamepad_button_up(4); }},
  };
}

TEST_F(InputTest, PressedAndReleasedLastExactlyOneFrame) {
  for (const Control& c : controls()) {
    // Hides the fixture's input on purpose of a clean start: no control sees state left by the one
    // before it.
    Input in;
    c.press(in);
    EXPECT_FALSE(c.held(in)) << c.name << ": nothing changes before the next sample";
    in.sample(kFrame);
    EXPECT_TRUE(c.held(in) && c.down(in) && !c.up(in)) << c.name << " pressed";
    in.sample(kFrame);
    EXPECT_TRUE(c.held(in) && !c.down(in) && !c.up(in)) << c.name << " still held";
    c.release(in);
    in.sample(kFrame);
    EXPECT_TRUE(!c.held(in) && !c.down(in) && c.up(in)) << c.name << " released";
    in.sample(kFrame);
    EXPECT_TRUE(!c.held(in) && !c.down(in) && !c.up(in)) << c.name << " idle";
  }
}

TEST_F(InputTest, PressAndReleaseBetweenSamplesIsATap) {
  for (const Control& c : controls()) {
    Input in;
    c.press(in);
    // Both changes arrive before a single sample. Looking only at the final state would lose the
    // tap, so the press is shown for one frame and the release is held back until the next.
    c.release(in);
    in.sample(kFrame);
    EXPECT_TRUE(c.held(in) && c.down(in)) << c.name << " seen pressed for one frame";
    in.sample(kFrame);
    EXPECT_TRUE(!c.held(in) && c.up(in)) << c.name << " then released";
    in.sample(kFrame);
    EXPECT_FALSE(c.up(in)) << c.name;
  }
  // From here on the fixture's own input is used; tap gives the same two frames from one call.
  in.scripted().tap(Key::Escape);
  frames(1);
  EXPECT_TRUE(in.key_down(Key::Escape));
  frames(1);
  EXPECT_TRUE(in.key_up(Key::Escape));
  EXPECT_FALSE(in.key(Key::Escape));
}

TEST_F(InputTest, GamepadButtonsNeedAPadAndCombineAcrossPads) {
  EXPECT_FALSE(in.scripted().gamepad_button(4, true)) << "no scripted pad connected";
  frames(1);
  EXPECT_FALSE(in.gamepad_button(4));

  // Stands in for a real pad, to be combined with the scripted one.
  FakeBackend b;
  b.state.gamepads.resize(1);
  b.state.gamepads[0].buttons[4] = true;
  in.set_backend(&b);
  frames(1);
  EXPECT_TRUE(in.gamepad_button_down(4));
  in.scripted().gamepad_connect("Pad");
  EXPECT_TRUE(in.scripted().gamepad_button(4, true));
  // The device lets go while the scripted pad holds on. A button counts as held if either pad
  // holds it, so no release may be reported here.
  b.state.gamepads[0].buttons[4] = false;
  frames(1);
  EXPECT_TRUE(in.gamepad_button(4)) << "the scripted pad still holds it";
  EXPECT_FALSE(in.gamepad_button_up(4));
  // An index outside the button range reads as not held, and a scripted press of one is refused.
  EXPECT_FALSE(in.gamepad_button(-1));
  EXPECT_FALSE(in.gamepad_button(40));
  EXPECT_FALSE(in.scripted().gamepad_button(nw::kGamepadButtonCount, true));
}

// --- axes ---

TEST_F(InputTest, KeyboardAxisRampsUpAndFallsBackAtThreePerSecond) {
  struct Case {
    Key key;
    Axis axis;
    float sign;
  };
  const Case cases[] = {{Key::Right, Axis::Horizontal, 1}, {Key::D, Axis::Horizontal, 1},
                        {Key::Left, Axis::Horizontal, -1}, {Key::A, Axis::Horizontal, -1},
                        {Key::Up, Axis::Vertical, 1},      {Key::W, Axis::Vertical, 1},
                        {Key::Down, Axis::Vertical, -1},   {Key::S, Axis::Vertical, -1}};
  for (const Case& c : cases) {
    Input in;
    std::string what(nw::key_name(c.key));
    Axis other = c.axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
    in.scripted().key_down(c.key);
    for (int i = 0; i < 10; ++i) in.sample(kFrame);
    EXPECT_NEAR(in.axis(c.axis), 0.5f * c.sign, 1e-5) << what << " after 1/6 s";
    // The key must move its own axis only.
    EXPECT_EQ(in.axis(other), 0) << what;
    for (int i = 0; i < 10; ++i) in.sample(kFrame);
    EXPECT_NEAR(in.axis(c.axis), c.sign, 1e-5) << what << " after 1/3 s";
    // Twenty rounded steps of 0.05 may end a hair below 1. One more is stopped at the limit, which
    // allows the exact comparison.
    in.sample(kFrame);
    EXPECT_EQ(in.axis(c.axis), c.sign) << what << " stops at full";
    in.scripted().key_up(c.key);
    for (int i = 0; i < 10; ++i) in.sample(kFrame);
    EXPECT_NEAR(in.axis(c.axis), 0.5f * c.sign, 1e-5) << what << " falling back";
    // Ten steps cover the remaining 0.5 and the eleventh takes up rounding; the fall stops at 0
    // and does not swing to the other side.
    for (int i = 0; i < 11; ++i) in.sample(kFrame);
    EXPECT_EQ(in.axis(c.axis), 0) << what << " back at rest";
  }
  // One long frame lands on full, never beyond.
  in.scripted().key_down(Key::Right);
  // 0.5 s at 3 per second would be 1.5, so this lands on the limit.
  in.sample(0.5f);
  EXPECT_EQ(in.axis("Horizontal"), 1);
}

TEST_F(InputTest, KeyboardAxisSnapsToZeroWhenReversedAndCancelsWhenBothHeld) {
  in.scripted().key_down(Key::Right);
  frames(10);
  ASSERT_NEAR(in.axis(Axis::Horizontal), 0.5f, 1e-5);
  in.scripted().key_up(Key::Right);
  // Both changes fall into one sample, so the axis goes from right to left with no idle frame
  // between. Without the snap it would read 0.45 after the next frame and not -0.05.
  in.scripted().key_down(Key::Left);
  frames(1);
  EXPECT_NEAR(in.axis(Axis::Horizontal), -0.05f, 1e-5) << "snapped to 0, then one step left";
  frames(9);
  in.scripted().key_down(Key::D);  // right again, with Left still held
  // The axis stood at -0.5 after ten frames to the left. With both directions held it falls back
  // like a released key, and five steps of 0.05 leave -0.25.
  frames(5);
  EXPECT_NEAR(in.axis(Axis::Horizontal), -0.25f, 1e-5) << "opposite keys cancel: gravity pulls it back";
}

TEST_F(InputTest, GamepadStickHasADeadZoneAndVerticalPointsUp) {
  struct Case {
    float lx, ly;  // as the pad reports: y down
    float h, v;
  };
  // Deflections up to 0.15 read as 0, and the rest is stretched over the full range so that it
  // starts from 0 without a jump: (0.575 - 0.15) / 0.85 = 0.5. The vertical sign is flipped, so -1
  // from the pad reads as 1.
  const Case cases[] = {{0.1f, -0.14f, 0, 0}, {0.15f, 0.15f, 0, 0}, {1, -1, 1, 1}, {-0.575f, 0.575f, -0.5f, -0.5f}};
  for (const Case& c : cases) {
    Input in;
    FakeBackend b;
    b.state.gamepads.resize(1);
    b.state.gamepads[0].axes[nw::kPadLeftX] = c.lx;
    b.state.gamepads[0].axes[nw::kPadLeftY] = c.ly;
    in.set_backend(&b);
    in.sample(kFrame);
    EXPECT_NEAR(in.axis(Axis::Horizontal), c.h, 1e-5) << c.lx;
    EXPECT_NEAR(in.axis(Axis::Vertical), c.v, 1e-5) << c.ly;
  }
}

TEST_F(InputTest, AxisSourcesCombineByMagnitudeAndAScriptedHoldBeatsThemAll) {
  FakeBackend b;
  b.state.gamepads.resize(1);
  b.state.gamepads[0].axes[nw::kPadLeftX] = -0.575f;  // -0.5 past the dead zone
  in.set_backend(&b);
  frames(1);
  in.set_virtual_axis("Horizontal", 0.4f);
  EXPECT_NEAR(in.axis("Horizontal"), -0.5f, 1e-5) << "the stick is further out";
  in.set_virtual_axis("Horizontal", 0.9f);
  EXPECT_NEAR(in.axis("Horizontal"), 0.9f, 1e-5) << "the virtual axis reads live, without a sample";
  // Clearing takes effect without a sample too, and the stick is again the furthest out.
  in.clear_virtual_axis("Horizontal");
  EXPECT_NEAR(in.axis("Horizontal"), -0.5f, 1e-5);

  in.scripted().key_down(Key::Right);
  // Twenty steps and one spare bring the keys to exactly 1, further out than the stick's -0.5.
  frames(21);
  EXPECT_EQ(in.axis("Horizontal"), 1) << "keys at full beat the stick";

  EXPECT_TRUE(in.scripted().hold_axis("Horizontal", 0.25f));
  EXPECT_EQ(in.axis("Horizontal"), 1) << "the hold starts at the next sample";
  frames(1);
  in.set_virtual_axis("Horizontal", -1);
  EXPECT_EQ(in.axis("Horizontal"), 0.25f) << "a scripted hold wins even when smaller";
  // Replaces the earlier hold, again from the next sample on.
  in.scripted().hold_axis("Horizontal", 3);
  frames(1);
  EXPECT_EQ(in.axis("Horizontal"), 1) << "held values are clamped";
  // Axis names match whatever their case. One frame later the axis is at 1 at once, so the key had
  // not lost its ramp beneath the hold.
  EXPECT_TRUE(in.scripted().release_axis("horizontal"));
  frames(1);
  EXPECT_EQ(in.axis("Horizontal"), 1) << "ties go to the keys; the virtual -1 is as large";
  in.scripted().key_up(Key::Right);
  // As soon as the keys drop below full, the virtual -1 has the larger magnitude and wins over the
  // stick's -0.5 as well.
  frames(21);
  EXPECT_EQ(in.axis("Horizontal"), -1) << "back to the devices";

  // An unknown axis is refused by the scripted calls; setting it as a virtual axis has no effect
  // and it reads 0.
  EXPECT_FALSE(in.scripted().hold_axis("Throttle", 1));
  EXPECT_FALSE(in.scripted().release_axis("Throttle"));
  in.set_virtual_axis("Throttle", 1);
  EXPECT_EQ(in.axis("Throttle"), 0);
}

// --- pointer and touches ---

TEST(CursorToScreen, TopLeftWindowCoordinatesBecomeBottomLeftPixels) {
  struct Case {
    double cx, cy;
    int ww, wh, fw, fh;
    glm::vec2 want;
  };
  // The cursor is scaled by framebuffer size over window size, then y is flipped. For (320, 90) in
  // a 640x360 window on 1280x720 pixels the scale is 2, giving x = 640 and y = 720 - 180 = 540.
  const Case cases[] = {
      {0, 0, 1280, 720, 1280, 720, {0, 720}},
      {1280, 720, 1280, 720, 1280, 720, {1280, 0}},
      {320, 90, 640, 360, 1280, 720, {640, 540}},  // framebuffer twice the window (high density)
      {10, 10, 0, 0, 0, 0, {10, -10}},             // minimised: no scale, no crash
  };
  for (const Case& c : cases) {
    glm::vec2 p = nw::cursor_to_screen(c.cx, c.cy, c.ww, c.wh, c.fw, c.fh);
    EXPECT_FLOAT_EQ(p.x, c.want.x) << c.cx << "," << c.cy;
    EXPECT_FLOAT_EQ(p.y, c.want.y) << c.cx << "," << c.cy;
  }
}

TEST_F(InputTest, PointerPositionFollowsThePointerUsedLast) {
  FakeBackend b;
  b.state.has_mouse = true;
  b.state.mouse_position = {10, 20};
  in.set_backend(&b);
  frames(1);
  EXPECT_EQ(in.pointer_position(), glm::vec2(10, 20));

  // Using the scripted pointer takes the position over from the mouse, which stays where it was.
  in.scripted().pointer_down({500, 300});
  frames(1);
  EXPECT_TRUE(in.pointer_pressed());
  EXPECT_EQ(in.pointer_position(), glm::vec2(500, 300));
  in.scripted().pointer_up({510, 300});
  frames(1);
  EXPECT_TRUE(in.pointer_released());
  EXPECT_EQ(in.pointer_position(), glm::vec2(510, 300)) << "released where it was lifted";
  frames(1);
  EXPECT_EQ(in.pointer_position(), glm::vec2(510, 300)) << "a still mouse does not take it back";

  // One pixel of movement is enough for the mouse to become the pointer used last.
  b.state.mouse_position = {11, 20};
  frames(1);
  EXPECT_EQ(in.pointer_position(), glm::vec2(11, 20));
  b.state.mouse_buttons[nw::kMouseLeft] = true;
  frames(1);
  EXPECT_TRUE(in.pointer_pressed());
}

TEST_F(InputTest, TouchesCarryPhasesAndTheOldestIsThePrimaryPointer) {
  using P = Input::Touch;
  // Keeps the order in which touches are listed, so the checks below cover the order as well as
  // the phases.
  auto phases = [&] {
    std::vector<std::pair<int, P::Phase>> v;
    for (const P& t : in.touches()) v.push_back({t.id, t.phase});
    return v;
  };
  using V = std::vector<std::pair<int, P::Phase>>;
  auto& s = in.scripted();

  s.touch_down(1, {100, 100});
  frames(1);
  EXPECT_EQ(phases(), (V{{1, P::Began}}));
  EXPECT_TRUE(in.pointer_pressed());
  EXPECT_EQ(in.pointer_position(), glm::vec2(100, 100));

  s.touch_down(2, {900, 100});  // the pedal while steering
  s.touch_move(1, {120, 100});
  frames(1);
  EXPECT_EQ(phases(), (V{{1, P::Moved}, {2, P::Began}}));
  // The second finger makes no new press, because the pointer was already held by the first.
  EXPECT_FALSE(in.pointer_pressed());
  EXPECT_EQ(in.pointer_position(), glm::vec2(120, 100));

  s.touch_up(1);
  frames(1);
  // Touches still down come first and ended ones after them, though touch 1 is the older.
  EXPECT_EQ(phases(), (V{{2, P::Stationary}, {1, P::Ended}}));
  EXPECT_EQ(in.touches()[1].position, glm::vec2(120, 100)) << "an ended touch keeps its last place";
  EXPECT_TRUE(in.pointer_held()) << "the other finger is still down";
  EXPECT_FALSE(in.pointer_released());
  // With touch 1 gone the primary pointer passes to touch 2, jumping from x = 120 to 900 with no
  // release in between.
  EXPECT_EQ(in.pointer_position(), glm::vec2(900, 100));

  frames(1);
  EXPECT_EQ(phases(), (V{{2, P::Stationary}}));
  s.touch_up(2);
  frames(1);
  EXPECT_EQ(phases(), (V{{2, P::Ended}}));
  EXPECT_TRUE(in.pointer_released());
  EXPECT_EQ(in.pointer_position(), glm::vec2(900, 100));
  // An ended touch is listed for a single frame, then dropped.
  frames(1);
  EXPECT_TRUE(in.touches().empty());
}

// --- devices ---

struct Heard {
  std::string name;
  nw::DeviceKind kind;
  bool added;
  bool operator==(const Heard&) const = default;
};

// Googletest prints a failed comparison with this: "+" for a device that came, "-" for one that
// went.
std::ostream& operator<<(std::ostream& o, const Heard& h) {
  return o << (h.added ? "+" : "-") << h.name << "(" << nw::device_kind_name(h.kind) << ")";
}

class DeviceTest : public InputTest {
 protected:
  // Must stay declared before listener, whose initialiser hands out a callback that writes here;
  // members are initialised in declaration order. The input itself belongs to the base class and
  // exists already.
  std::vector<Heard> heard;
  int listener = in.subscribe_devices([this](const nw::InputDevice& d, bool added) {
    heard.push_back({d.name, d.kind, added});
  });
  // Hands over the news and empties the list, so each check sees only what came since the one
  // before.
  std::vector<Heard> take() {
    auto h = heard;
    heard.clear();
    return h;
  }
};

TEST_F(DeviceTest, ScriptedGamepadComesAndGoesWithNotifications) {
  using G = nw::DeviceKind;
  in.scripted().gamepad_connect("Pad One");
  EXPECT_TRUE(take().empty()) << "nothing before the next sample";
  frames(1);
  EXPECT_EQ(take(), (std::vector<Heard>{{"Pad One", G::Gamepad, true}}));
  ASSERT_EQ(in.devices().size(), 1u);
  EXPECT_EQ(in.devices()[0].kind, G::Gamepad);
  EXPECT_EQ(in.joystick_names(), (std::vector<std::string>{"Pad One"}));
  frames(1);
  EXPECT_TRUE(take().empty()) << "no change, no news";

  // There is one scripted pad, so connecting under another name replaces it: the old one is
  // reported gone before the new one is reported added.
  in.scripted().gamepad_connect("Pad Two");
  frames(1);
  EXPECT_EQ(take(), (std::vector<Heard>{{"Pad One", G::Gamepad, false}, {"Pad Two", G::Gamepad, true}}));

  in.scripted().gamepad_disconnect();
  frames(1);
  EXPECT_EQ(take(), (std::vector<Heard>{{"Pad Two", G::Gamepad, false}}));
  EXPECT_TRUE(in.devices().empty());
  EXPECT_TRUE(in.joystick_names().empty());

  in.scripted().gamepad_connect("Brief");
  in.scripted().gamepad_disconnect();
  frames(1);
  EXPECT_TRUE(take().empty()) << "plugged and pulled between two frames";

  // After this the next pad still connects, but the callback must stay silent.
  in.unsubscribe_devices(listener);
  in.scripted().gamepad_connect("Pad");
  frames(1);
  EXPECT_TRUE(take().empty());
}

TEST_F(DeviceTest, BackendDevicesComeFirstAndEmptySlotsStayInTheNameList) {
  using G = nw::DeviceKind;
  FakeBackend b;
  b.state.devices = {{"Keyboard", G::Keyboard, nw::kKeyboardDeviceId},
                     {"Mouse", G::Mouse, nw::kMouseDeviceId},
                     {"Wheel", G::Joystick, nw::kFirstJoystickDeviceId + 1}};
  // The empty name keeps slot 0 in place, so "Wheel" stays at index 1, in line with its device id
  // above.
  b.state.joystick_names = {"", "Wheel"};
  in.set_backend(&b);
  frames(1);
  EXPECT_EQ(take(), (std::vector<Heard>{
                        {"Keyboard", G::Keyboard, true}, {"Mouse", G::Mouse, true}, {"Wheel", G::Joystick, true}}));

  in.scripted().gamepad_connect("Pad");
  frames(1);
  EXPECT_EQ(in.joystick_names(), (std::vector<std::string>{"", "Wheel", "Pad"}));
  ASSERT_EQ(in.devices().size(), 4u);
  EXPECT_EQ(in.devices()[3].kind, G::Gamepad);
  // Discards the news of the scripted pad, so the next check holds the removal alone.
  take();

  b.state.devices.pop_back();
  b.state.joystick_names.clear();
  frames(1);
  EXPECT_EQ(take(), (std::vector<Heard>{{"Wheel", G::Joystick, false}})) << "only the unplugged one";
  EXPECT_EQ(in.joystick_names(), (std::vector<std::string>{"Pad"}));
}

// --- acceleration ---

TEST_F(InputTest, AccelerationPrefersScriptedThenEmulatorThenDevice) {
  expect_vec(in.acceleration(), {0, 0, -1}, "flat on a table before any sample");
  frames(1);
  expect_vec(in.acceleration(), {0, 0, -1}, "flat with no device");

  FakeBackend b;
  b.state.has_accelerometer = true;
  b.state.acceleration = {0.1f, -0.9f, 0.2f};
  in.set_backend(&b);
  frames(1);
  expect_vec(in.acceleration(), {0.1f, -0.9f, 0.2f}, "the device");

  // A scripted value and a tilt key are set for the same sample to show which one wins.
  in.scripted().set_acceleration({0.5f, 0, 0.25f});
  in.scripted().key_down(nw::AccelEmulator::kTiltLeft);
  frames(1);
  expect_vec(in.acceleration(), {0.5f, 0, 0.25f}, "scripted beats the emulator");
  // The tilt key is still down, so the emulator takes over as soon as the scripted value is gone.
  in.scripted().release_acceleration();
  frames(1);
  EXPECT_LT(in.acceleration().x, 0) << "the emulator, tilting left";
  in.scripted().key_up(nw::AccelEmulator::kTiltLeft);
  // Letting go of the key is not enough: the emulator would go on reporting an upright device, so
  // it has to be stopped before the real sensor shows again.
  in.scripted().tap(nw::AccelEmulator::kStop);
  frames(1);
  expect_vec(in.acceleration(), {0.1f, -0.9f, 0.2f}, "emulation stopped: the device again");
}

TEST_F(InputTest, TiltEmulatorRampsOnKeysAndFollowsTheMouse) {
  using E = nw::AccelEmulator;
  in.scripted().key_down(E::kTiltRight);
  // Full tilt is 0.7 and takes 20 frames, so ten give 0.35. The y component follows from keeping
  // the vector at length 1.
  frames(10);
  expect_vec(in.acceleration(), {0.35f, -std::sqrt(1 - 0.35f * 0.35f), 0}, "half way right");
  frames(11);
  expect_vec(in.acceleration(), {0.7f, -std::sqrt(1 - 0.49f), 0}, "full right");
  in.scripted().key_up(E::kTiltRight);
  frames(21);
  expect_vec(in.acceleration(), {0, -1, 0}, "released: held upright, not flat");

  in.scripted().key_down(E::kTiltForward);
  frames(21);
  EXPECT_GT(in.acceleration().z, 0.4f) << "far enough for the headset's nitrous";
  in.scripted().key_up(E::kTiltForward);
  in.scripted().key_down(E::kTiltBack);
  // Twice 21 frames: enough to come back from full forward and then go all the way back.
  frames(42);
  EXPECT_LT(in.acceleration().z, -0.6f) << "far enough for the headset's brake";
  in.scripted().key_up(E::kTiltBack);

  FakeBackend b;
  b.state.has_mouse = true;
  b.state.screen_size = {1280, 720};
  // The mouse steers the tilt in this part while its right button is held.
  b.state.mouse_buttons[nw::kMouseRight] = true;
  b.state.mouse_position = {1280, 720};  // top-right corner
  in.set_backend(&b);
  frames(1);
  // Both directions are at their full 0.7, which leaves 1 - 0.49 - 0.49 = 0.02 under the root for
  // y.
  expect_vec(in.acceleration(), {0.7f, -std::sqrt(1 - 0.98f), 0.7f}, "mouse in the corner");
  // Half way from the centre at 640 to the left edge, so half of 0.7 to the left; 360 is the
  // middle of the height and gives no forward tilt.
  b.state.mouse_position = {320, 360};
  frames(1);
  expect_vec(in.acceleration(), {-0.35f, -std::sqrt(1 - 0.35f * 0.35f), 0}, "mouse left of centre");

  // The mouse button is still held, but a disabled emulator is passed over, and with no
  // accelerometer the flat default remains.
  in.accel_emulator().set_enabled(false);
  frames(1);
  expect_vec(in.acceleration(), {0, 0, -1}, "disabled: flat");
}

// --- the world's input phase ---

class InputPhaseProbe : public nw::Behaviour {
  NW_COMPONENT(InputPhaseProbe, nw::Behaviour)
 public:
  std::vector<std::string> seen;
  void update() override {
    // Asks the current input, as the module test expects installing to have made the module's own
    // input current.
    if (Input::current().key_down(Key::Space)) seen.push_back("update");
  }
  void late_update() override {
    if (Input::current().key_down(Key::Space)) seen.push_back("late");
  }
};

TEST(InputModule, SamplesAtTheInputPhaseWithRealTime) {
  // Kept to check that the end of the world's scope below puts the former input back.
  Input* before = &Input::current();
  {
    nw::World w;
    auto& m = nw::InputModule::install(w);
    ASSERT_EQ(&Input::current(), &m.input());
    auto& probe = w.create("probe").add<InputPhaseProbe>();
    m.input().scripted().tap(Key::Space);
    // The sample has to come before update in the frame; taken later, update would miss the press
    // and the two records would not match.
    w.step_frame(kFrame);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"update", "late"})) << "pressed for the whole frame";
    w.step_frame(kFrame);
    EXPECT_EQ(probe.seen.size(), 2u) << "and only that frame";

    w.set_time_scale(0);
    // Ten frames at 1/60 s of real time move the axis by 0.5; on scaled time it would stay at 0.
    m.input().scripted().key_down(Key::Right);
    for (int i = 0; i < 10; ++i) w.step_frame(kFrame);
    EXPECT_NEAR(Input::current().axis("Horizontal"), 0.5f, 1e-5) << "ramps run on real time, even paused";
  }
  EXPECT_EQ(&Input::current(), before);
  // The key was held on the module's input alone, so the restored one knows nothing of it.
  EXPECT_FALSE(Input::current().key(Key::Right));
}

}  // namespace
