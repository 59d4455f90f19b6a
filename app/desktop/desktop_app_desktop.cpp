/*
 * Runs the world in a window, one step and one buffer swap per pass. run_desktop and
 * run_desktop_bench both go through run_loop, which opens the window, adds the GL renderer to the
 * world and loops until something asks it to stop. The order at both ends matters: the renderer
 * needs the current context that the window brings, and must release its GL objects before the
 * window closes.
 */
#include <cstdio>

#include "app/desktop/desktop_app.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/desktop/desktop_window.h"
#include "app/desktop/png_writer.h"
#include "engine/appsvc/app_services.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/screen.h"

namespace nwa {
namespace {

int run_loop(const DesktopOptions& o, nw::World& world, const DesktopHooks& hooks, double bench_seconds,
             uint64_t bench_frames, std::vector<double>* frame_seconds) {
  DesktopWindow win;
  if (!win.open(o)) {
    std::fprintf(stderr, "nitroway: %s%s\n", win.why().c_str(), o.headless_fallback ? "; running headless" : "");
    return kDesktopUnavailable;
  }
  nw::GlRenderer& gl = world.add_module<nw::GlRenderer>();
  if (!gl.ready()) {
    std::fprintf(stderr, "nitroway: the OpenGL ES 3 driver rejects the renderer's shaders%s\n",
                 o.headless_fallback ? "; running headless" : "");
    win.close();
    return kDesktopUnavailable;
  }
  win.update_screen();
  if (hooks.on_window) hooks.on_window(win.handle());

  int status = 0;
  std::vector<uint8_t> pixels;
  const double start = glfwGetTime();
  double last = start, last_swap = start;
  // The first frame has no earlier one to measure from, so it is stepped by 1/60 s.
  bool first = true;
  while (!glfwWindowShouldClose(win.handle()) && !nw::AppServices::quit_requested()) {
    glfwPollEvents();
    // Resizes arrive during the poll, so the size is read after it and this frame already uses the
    // new one.
    win.update_screen();
    if (hooks.before_frame && !hooks.before_frame()) break;
    const double now = glfwGetTime();
    // The benchmark steps the ride by a fixed 1/60 s so every run draws
    // the same frames, however fast they come.
    const double measured = first || bench_seconds > 0 ? 1.0 / 60.0 : now - last;
    world.step_frame(hooks.frame_time ? hooks.frame_time(measured) : measured);
    last = now;
    first = false;

    if (!o.screenshot_path.empty() && now - start >= o.screenshot_after) {
      const int w = nw::Screen::width(), h = nw::Screen::height();
      // Read before the swap, after which the contents of the back buffer are undefined.
      nw::read_pixels(0, 0, 0, w, h, pixels);
      if (!write_png(o.screenshot_path, w, h, pixels)) {
        std::fprintf(stderr, "nitroway: cannot write the screenshot %s\n", o.screenshot_path.c_str());
        status = 1;
      }
      break;
    }
    glfwSwapBuffers(win.handle());
    const double swapped = glfwGetTime();
    // A sample spans a whole pass, so polling, hooks and the world step count as well as drawing.
    if (frame_seconds) frame_seconds->push_back(swapped - last_swap);
    last_swap = swapped;
    if (bench_seconds > 0 && swapped - start >= bench_seconds) break;
    if (bench_frames > 0 && frame_seconds && frame_seconds->size() >= bench_frames) break;
  }

  if (hooks.on_close) hooks.on_close();
  gl.release();
  win.close();
  return status;
}

}  // namespace

// The zero limits and the null list switch off the fixed step and both benchmark exits.
int run_desktop(const DesktopOptions& o, nw::World& world, const DesktopHooks& hooks) {
  return run_loop(o, world, hooks, 0, 0, nullptr);
}

int run_desktop_bench(const DesktopOptions& o, nw::World& world, double seconds, uint64_t max_frames,
                      std::vector<double>& frame_seconds, const DesktopHooks& hooks) {
  frame_seconds.clear();
  frame_seconds.reserve(4096);  // the loop itself should not allocate
  // Zero would take run_loop out of benchmark mode, so zero or less becomes 1e-9, which ends the
  // run after the first swap.
  return run_loop(o, world, hooks, seconds > 0 ? seconds : 1e-9, max_frames, &frame_seconds);
}

}  // namespace nwa
