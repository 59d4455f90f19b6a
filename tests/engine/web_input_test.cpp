// The platform-neutral parts of the browser's input: the motion sensor's
// frame, the keyboard's key codes and the standard gamepad layout.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/input/device_motion.h"
#include "engine/input/dom_keys.h"
#include "engine/input/standard_gamepad.h"

namespace nw {
namespace {

constexpr float kG = DeviceMotionConverter::kGravity;

void expect_near(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(DeviceMotion, ReadingsTurnWithTheScreenAndPointAlongGravity) {
  // The browser reports the push that holds the phone up, in the phone's
  // own portrait frame; the game wants gravity in the shown screen's frame.
  struct Case {
    const char* what;
    glm::vec3 reading;
    int angle;
    glm::vec3 want;
  };
  const Case cases[] = {
      {"flat on a table", {0, 0, kG}, 90, {0, 0, -1}},
      {"upright in portrait", {0, kG, 0}, 0, {0, -1, 0}},
      // Landscape with the top of the phone to the left (turned
      // counter-clockwise): the phone's x axis now points up the screen.
      {"upright in landscape", {kG, 0, 0}, 90, {0, -1, 0}},
      {"landscape, tipped right", {kG * 0.8f, kG * 0.6f, 0}, 90, {0.6f, -0.8f, 0}},
      {"landscape, tipped back", {kG * 0.8f, 0, kG * 0.6f}, 90, {0, -0.8f, -0.6f}},
      {"the other landscape, tipped right", {-kG * 0.8f, -kG * 0.6f, 0}, 270, {0.6f, -0.8f, 0}},
      {"window.orientation's -90", {-kG * 0.8f, -kG * 0.6f, 0}, -90, {0.6f, -0.8f, 0}},
      {"upside down", {0, -kG, 0}, 180, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    DeviceMotionConverter conv;
    expect_near(conv.convert(c.reading, c.angle), c.want, c.what);
    EXPECT_FALSE(conv.inverted()) << c.what;
  }
}

TEST(DeviceMotion, ABrowserWithTheOppositeSignIsFollowed) {
  DeviceMotionConverter conv;
  // Flat readings cannot tell the conventions apart.
  expect_near(conv.convert({0, 0, -kG}, 90), {0, 0, 1}, "flat, either way up");
  EXPECT_FALSE(conv.inverted());
  // Upright in landscape, reported with gravity's own sign.
  expect_near(conv.convert({-kG, 0, 0}, 90), {0, -1, 0}, "upright, other sign");
  EXPECT_TRUE(conv.inverted());
  // From then on every reading is taken that way, tilts included.
  expect_near(conv.convert({-kG * 0.8f, -kG * 0.6f, 0}, 90), {0.6f, -0.8f, 0}, "tipped right, other sign");
  expect_near(conv.convert({0, 0, -kG}, 90), {0, 0, -1}, "flat, other sign");
  EXPECT_TRUE(conv.inverted());
  // A tilt short of the threshold never flips it.
  DeviceMotionConverter mild;
  mild.convert({-kG * 0.5f, 0, kG * 0.86f}, 90);
  EXPECT_FALSE(mild.inverted());
}

TEST(DomKeys, KeysAreReadByTheirPlaceOnTheKeyboard) {
  const std::pair<const char*, Key> cases[] = {
      {"KeyA", Key::A},
      {"KeyZ", Key::Z},
      {"Digit0", Key::Num0},
      {"Digit9", Key::Num9},
      {"ArrowUp", Key::Up},
      {"ArrowLeft", Key::Left},
      {"Space", Key::Space},
      {"Escape", Key::Escape},
      {"Enter", Key::Return},
      {"F1", Key::F1},
      {"F11", Key::F11},
      {"F12", Key::F12},
      {"ShiftLeft", Key::LeftShift},
      {"Backquote", Key::Grave},
      {"NumpadEnter", Key::Return},
  };
  for (const auto& [code, key] : cases) {
    const std::optional<Key> got = key_from_dom_code(code);
    ASSERT_TRUE(got.has_value()) << code;
    EXPECT_EQ(*got, key) << code;
  }
  for (const char* code :
       {"", "Key", "KeyAA", "Keya", "Digit", "Digit10", "F0", "F13", "F1x", "Numpad5", "Unidentified"})
    EXPECT_FALSE(key_from_dom_code(code).has_value()) << code;
}

TEST(StandardGamepad, TheBrowserLayoutLandsOnTheGameNumbering) {
  bool pressed[17] = {};
  double values[17] = {};
  pressed[0] = true;   // south
  pressed[9] = true;   // start
  pressed[12] = true;  // d-pad up
  pressed[16] = true;  // guide
  values[6] = 0.25;    // left trigger part way
  pressed[7] = true;   // right trigger fully
  values[7] = 1;
  const double axes[4] = {-0.5, 1, 0.25, -1};
  RawGamepad pad;
  read_standard_gamepad(pressed, values, 17, axes, 4, pad);
  EXPECT_TRUE(pad.buttons[kPadSouth]);
  EXPECT_TRUE(pad.buttons[kPadStart]);
  EXPECT_TRUE(pad.buttons[kPadDpadUp]);
  EXPECT_TRUE(pad.buttons[kPadGuide]);
  EXPECT_FALSE(pad.buttons[kPadEast]);
  EXPECT_FALSE(pad.buttons[kPadBack]);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftX], -0.5f);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftY], 1);
  EXPECT_FLOAT_EQ(pad.axes[kPadRightY], -1);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftTrigger], -0.5f);
  EXPECT_FLOAT_EQ(pad.axes[kPadRightTrigger], 1);

  // A pad with fewer buttons and axes: the rest reads released and centred,
  // whatever the pad held before.
  const double one_axis[1] = {0.5};
  read_standard_gamepad(pressed, nullptr, 4, one_axis, 1, pad);
  EXPECT_TRUE(pad.buttons[kPadSouth]);
  EXPECT_FALSE(pad.buttons[kPadStart]);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftX], 0.5f);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftY], 0);
  EXPECT_FLOAT_EQ(pad.axes[kPadLeftTrigger], -1);
}

}  // namespace
}  // namespace nw
