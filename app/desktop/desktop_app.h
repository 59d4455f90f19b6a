#pragma once
// The game in a desktop window: GLFW with an OpenGL ES 3.0 context (EGL),
// resizable, F11 for fullscreen, vertical sync, and the real-time loop that
// steps the world once per displayed frame. The GL renderer joins the world
// as a module when the window opens; nw::Screen follows the framebuffer size
// (pixels, not window units, on high-density screens) with a dpi estimate,
// and the interface lays out against it.
//
// No display, no GL ES 3 context or shaders the driver rejects: one line on
// stderr and kDesktopUnavailable, so the caller can run headless instead.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace nw {
class World;
}

namespace nwa {

inline constexpr int kDesktopUnavailable = 3;

struct DesktopOptions {
  std::string title = "Nitroway";
  int width = 1280, height = 720;  // window size in screen units
  bool fullscreen = false;
  bool vsync = true;    // off for render benchmarks
  bool visible = true;  // false: a hidden window (tests, benchmarks)
  // Non-empty: once `screenshot_after` seconds of real time have run, write
  // that frame as a PNG here and quit (status 1 if it cannot be written).
  std::string screenshot_path;
  double screenshot_after = 0;
  // Whether the caller runs headless when the window cannot open (said in
  // the one line that reports it).
  bool headless_fallback = true;
};

struct DesktopHooks {
  // The window and renderer exist; the first frame is next. Give the
  // window to the input backend here (GlfwInputBackend::set_window).
  std::function<void(GLFWwindow*)> on_window;
  // Before each frame; false quits (an automation console, for instance).
  std::function<bool()> before_frame;
  // The window is about to close; the world is still whole. Detach what
  // on_window attached.
  std::function<void()> on_close;
  // The real time a frame is stepped by, given the measured one (a replay
  // gives the recorded one).
  std::function<double(double measured)> frame_time;
};

// Runs until the window closes, nw::AppServices::quit() is asked for, a hook
// says stop or the screenshot is written. Returns 0, 1 (screenshot not
// written) or kDesktopUnavailable. GLFW is set up and torn down inside.
int run_desktop(const DesktopOptions& o, nw::World& world, const DesktopHooks& hooks = {});

// The same loop for `seconds` of real time, or max_frames frames when that
// comes sooner (0: no limit), or until the window closes; each frame's time,
// from one buffer swap to the next, goes to frame_seconds. Use vsync = false
// to measure the renderer rather than the display.
int run_desktop_bench(const DesktopOptions& o, nw::World& world, double seconds, uint64_t max_frames,
                      std::vector<double>& frame_seconds, const DesktopHooks& hooks = {});

}  // namespace nwa
