#include "app/window_game.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/boot.h"
#include "app/desktop/desktop_app.h"
#include "app/desktop/frame_times.h"
#include "engine/core/world.h"
#include "engine/input/glfw_input_backend.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_renderer.h"

namespace nwa {
namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_process_start = Clock::now();
}  // namespace

int run_window(const Options& o) {
  int rc = 0;
  {
    Boot boot(o);
    nw::World& w = boot.world();
    std::unique_ptr<nw::GlfwInputBackend> backend;
    double first_frame_ms = -1;
    int frames = 0;

    DesktopOptions d;
    d.width = o.window_width;
    d.height = o.window_height;
    d.fullscreen = o.fullscreen;
    d.screenshot_path = o.screenshot;
    d.screenshot_after = o.screenshot_after;
    DesktopHooks hooks;
    hooks.on_window = [&](GLFWwindow* win) {
      backend = std::make_unique<nw::GlfwInputBackend>(win);
      nw::Input::current().set_backend(backend.get());
    };
    hooks.before_frame = [&] {
      // The frame before this one was the first drawn.
      if (++frames == 2)
        first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - g_process_start).count();
      return true;
    };
    hooks.on_close = [&] { nw::Input::current().set_backend(nullptr); };

    if (o.bench_render > 0) {
      d.vsync = false;
      std::vector<double> times;
      rc = run_desktop_bench(d, w, o.bench_render, times, hooks);
      if (rc != kDesktopUnavailable) {
        const FrameTimeSummary s = summarize_frame_times(times);
        const nw::GlRenderer* r = nw::GlRenderer::current();
        std::printf(
            "{\"frames\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"mean_ms\":%.3f,\"max_ms\":%.3f,"
            "\"draw_calls\":%d,\"triangles\":%d,\"first_frame_ms\":%.1f,\"width\":%d,\"height\":%d}\n",
            s.frames, s.median_ms, s.p99_ms, s.mean_ms, s.max_ms, r ? int(r->stats().draw_calls) : -1,
            r ? int(r->stats().triangles) : -1, first_frame_ms, d.width, d.height);
        return rc;
      }
    } else {
      rc = run_desktop(d, w, hooks);
    }
  }
  if (rc != kDesktopUnavailable) return rc;
  Options headless = o;
  headless.headless = true;
  return run_headless(headless);
}

}  // namespace nwa
