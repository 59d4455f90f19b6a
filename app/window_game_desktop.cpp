#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/boot.h"
#include "app/desktop/desktop_app.h"
#include "app/desktop/frame_times.h"
#include "app/desktop/url_opener.h"
#include "app/replay/replay_session.h"
#include "app/window_game.h"
#include "engine/appsvc/app_services.h"
#include "engine/core/world.h"
#include "engine/input/glfw_input_backend.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_renderer.h"

namespace nwa {
namespace {
using Clock = std::chrono::steady_clock;

// Ctrl+C or a termination request ends the window game the orderly way (the
// saved game flushed, a recording finished).
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
const Clock::time_point g_process_start = Clock::now();

// CPU time of the whole process (every thread, the driver's included).
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}
}  // namespace

int run_window(const Options& o) {
  int rc = 0;
  {
    Boot boot(o);
    nw::World& w = boot.world();
    nw::AppServices::set_url_opener(open_in_browser);  // the main menu's "more"
    std::unique_ptr<nw::GlfwInputBackend> backend;
    double first_frame_ms = -1, cpu_at_first = 0;
    int frames = 0;

    DesktopOptions d;
    d.width = o.window_width;
    d.height = o.window_height;
    d.fullscreen = o.fullscreen;
    d.screenshot_path = o.screenshot;
    d.screenshot_after = o.screenshot_after;
    d.headless_fallback = window_only_option(o) == nullptr;
    DesktopHooks hooks;
    ReplaySession* replay = ReplaySession::current();
    hooks.on_window = [&](GLFWwindow* win) {
      if (o.bench_warm)
        if (nw::GlRenderer* gl = nw::GlRenderer::current()) gl->compile_every_program();
      backend = std::make_unique<nw::GlfwInputBackend>(win);
      nw::Input::current().set_backend(replay ? replay->backend(backend.get()) : backend.get());
    };
    if (replay && replay->replaying()) hooks.frame_time = [replay](double) { return replay->next_dt(); };
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    hooks.before_frame = [&] {
      if (g_stop) return false;
      if (replay && replay->replaying() && !replay->has_frame()) return false;  // the recording is over
      // The frame before this one was the first drawn.
      if (++frames == 2) {
        first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - g_process_start).count();
        cpu_at_first = cpu_seconds();
      }
      return true;
    };
    hooks.on_close = [&] { nw::Input::current().set_backend(nullptr); };

    if (o.bench_render > 0) {
      d.vsync = false;
      std::vector<double> times;
      rc = run_desktop_bench(d, w, o.bench_render, o.bench_frames, times, hooks);
      if (rc != kDesktopUnavailable) {
        const FrameTimeSummary s = summarize_frame_times(times);
        const nw::GlRenderer* r = nw::GlRenderer::current();
        // Busy machines stretch wall time; CPU time per frame shows the work itself.
        const double cpu_ms = frames > 2 ? (cpu_seconds() - cpu_at_first) * 1000.0 / double(frames - 2) : 0;
        std::printf(
            "{\"frames\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"mean_ms\":%.3f,\"max_ms\":%.3f,"
            "\"cpu_ms_per_frame\":%.3f,\"draw_calls\":%d,\"triangles\":%d,\"first_frame_ms\":%.1f,"
            "\"width\":%d,\"height\":%d}\n",
            s.frames, s.median_ms, s.p99_ms, s.mean_ms, s.max_ms, cpu_ms, r ? int(r->stats().draw_calls) : -1,
            r ? int(r->stats().triangles) : -1, first_frame_ms, d.width, d.height);
        return rc;
      }
    } else {
      rc = run_desktop(d, w, hooks);
    }
  }
  if (rc != kDesktopUnavailable) return rc;
  if (window_only_option(o)) return 2;  // the line above said why; it cannot run headless
  Options headless = o;
  headless.headless = true;
  return run_headless(headless);
}

}  // namespace nwa
