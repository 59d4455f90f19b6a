/*
 * Keeps one process-wide screen state, starting from the defaults, behind static accessors.
 */
#include "engine/render/screen.h"

namespace nw {
namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};
ScreenState& state() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }

void Screen::set(int width, int height, float dpi) {
  set_size(width, height);
  // A NaN also fails this test and keeps the old value.
  if (dpi > 0) state().dpi = dpi;
}

void Screen::set_size(int width, int height) {
  // A size of 0 by -5 becomes 1 by 1, so dividing by the height is defined.
  state().width = width < 1 ? 1 : width;
  state().height = height < 1 ? 1 : height;
}

void Screen::reset() { state() = ScreenState{}; }

}  // namespace nw
