#pragma once
// The process-wide screen: size in pixels and dots per inch. The window (or
// the headless harness) sets it; cameras read it for their aspect and pixel
// viewport. Headless runs keep the default 1280x720 at 160 dpi unless told.
namespace nw {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 160;

  static int width();
  static int height();
  static float dpi();
  // Sizes below one pixel are taken as one; a dpi <= 0 keeps the old value.
  static void set(int width, int height, float dpi);
  static void set_size(int width, int height);
  // Back to the defaults (tests).
  static void reset();
};

}  // namespace nw
