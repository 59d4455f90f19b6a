#pragma once
// The page's canvas as the game's screen: a WebGL 2 context on it, and a
// drawing size that follows the canvas's size on the page (rotation, window
// resizes) times the screen's pixel ratio, within a budget of pixels.
#include <string>

namespace nw {
class WebInputBackend;
}

namespace nwa {

class WebCanvas {
 public:
  // The sharpest the game draws: at most this many device pixels per CSS
  // pixel, and at most this many pixels on the long side.
  static constexpr double kMaxPixelRatio = 2;
  static constexpr int kMaxLongSide = 2560;

  // `selector`: the canvas's CSS selector ("#canvas"). False (with why())
  // when the browser gives no WebGL 2 context.
  bool open(const char* selector);
  const std::string& why() const { return why_; }

  // Once per frame: sizes the drawing buffer to the canvas, sets nw::Screen
  // and tells the input backend where the canvas lies.
  void update(nw::WebInputBackend* input);

 private:
  std::string selector_;
  std::string why_;
  int width_ = 0, height_ = 0;
};

}  // namespace nwa
