// nitroway in a web page: boots the game as the desktop does, draws into the
// page's canvas with WebGL 2 and steps one frame per animation frame.
//
// The page's address takes the command line's options as its query
// (index.html?demo&seed=3); the page reaches the automation console through
// nw_console (app/web/page/index.html: window.nitroway.console("get ...")).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/console/console.h"
#include "app/options.h"
#include "app/web/web_canvas.h"
#include "app/web/web_page.h"
#include "app/web/web_services.h"
#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/web_input_backend.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/screen.h"

namespace nwa {
namespace {

constexpr const char* kCanvas = "#canvas";
// Frame time of the first frame (nothing ran before it) and of every
// benchmark frame, so every run draws the same frames.
constexpr double kFixedStep = 1.0 / 60.0;

struct WebGame {
  Options options;
  std::unique_ptr<Boot> boot;
  std::unique_ptr<Console> console;
  std::unique_ptr<nw::WebInputBackend> input;
  WebCanvas canvas;
  WebServices services;
  double last_ms = 0;
  uint64_t frames = 0;
  std::vector<double> bench_ms;  // time between frames while benchmarking
  std::string answer;            // the console's last answer, kept for the page to copy
};

WebGame* g_game = nullptr;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void finish_bench(WebGame& g) {
  emscripten_cancel_main_loop();
  const std::vector<double>& t = g.bench_ms;
  std::vector<double> sorted = t;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
  const nw::GlRenderer* r = nw::GlRenderer::current();
  char json[256];
  std::snprintf(json, sizeof json,
                "{\"frames\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"draw_calls\":%d,\"triangles\":%d,"
                "\"width\":%d,\"height\":%d}",
                t.size(), median(t), p99, r ? r->stats().draw_calls : -1, r ? r->stats().triangles : -1,
                nw::Screen::width(), nw::Screen::height());
  page_event("bench", json);
}

void frame() {
  WebGame& g = *g_game;
  const double now = emscripten_get_now();
  const bool bench = g.options.bench_render > 0;
  if (bench && g.frames > 0) g.bench_ms.push_back(now - g.last_ms);
  const double dt = g.frames == 0 || bench ? kFixedStep : (now - g.last_ms) / 1000.0;
  g.last_ms = now;

  g.canvas.update(g.input.get());
  g.services.update();
  g.boot->world().step_frame(dt);
  if (++g.frames == 1) page_event("first-frame", "");

  if (bench) {
    const double seconds = double(g.bench_ms.size()) * kFixedStep;
    const bool by_frames = g.options.bench_frames > 0 && g.bench_ms.size() >= g.options.bench_frames;
    if (by_frames || seconds >= g.options.bench_render) finish_bench(g);
  }
}

nw::Value acceleration_value() {
  const glm::vec3 a = nw::Input::current().acceleration();
  return nw::Value(nw::Value::Array{nw::Value(a.x), nw::Value(a.y), nw::Value(a.z)});
}

// The kinds of the attached devices, "Keyboard,Mouse,Touchscreen,...".
nw::Value device_kinds_value() {
  std::string kinds;
  for (const nw::InputDevice& d : nw::Input::current().devices()) {
    if (!kinds.empty()) kinds += ',';
    kinds += nw::device_kind_name(d.kind);
  }
  return nw::Value(kinds);
}

nw::Value reachability_value() {
  switch (nw::AppServices::reachability()) {
    case nw::Reachability::NotReachable: return nw::Value("NotReachable");
    case nw::Reachability::ViaCarrier: return nw::Value("ViaCarrier");
    case nw::Reachability::ViaLocalNetwork: return nw::Value("ViaLocalNetwork");
  }
  return nw::Value();
}

// What the browser cannot do of the command line.
std::string unsupported(const Options& o) {
  if (o.automation) return "--automation reads standard input, which a page has not (use nitroway.console)";
  if (o.headless) return "--headless: a page always draws";
  if (!o.screenshot.empty()) return "--screenshot: take screenshots with the browser";
  if (o.help || o.version) return std::string(kVersionText) + ": the options are those of the desktop game";
  return "";
}

int start() {
  std::vector<std::string> args{"nitroway"};
  for (std::string& w : page_arguments()) args.push_back(std::move(w));
  const ParsedOptions parsed = parse_options(args);
  std::string error = parsed.ok() ? unsupported(parsed.options) : parsed.error;
  if (!error.empty()) {
    page_event("error", error);
    return 2;
  }

  g_game = new WebGame;  // lives as long as the page
  WebGame& g = *g_game;
  g.options = parsed.options;
  if (!g.canvas.open(kCanvas)) {
    page_event("error", g.canvas.why());
    return 1;
  }
  g.services.install();
  g.boot = std::make_unique<Boot>(g.options);
  nw::World& w = g.boot->world();
  nw::GlRenderer& gl = w.add_module<nw::GlRenderer>();
  if (!gl.ready()) {
    page_event("error", "this browser's WebGL 2 rejects the game's shaders");
    return 1;
  }
  g.input = std::make_unique<nw::WebInputBackend>(kCanvas);
  nw::Input::current().set_backend(g.input.get());
  g.canvas.update(g.input.get());
  g.console = std::make_unique<Console>(w);
  // What the page's own devices and services report, for the browser test.
  g.console->add_value("input.acceleration", {acceleration_value, {}});
  g.console->add_value("input.devices", {device_kinds_value, {}});
  g.console->add_value("app.reachability", {reachability_value, {}});
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}

}  // namespace
}  // namespace nwa

// One automation console request from the page; the answer (one line of
// JSON) stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nw_console(const char* line) {
  if (!nwa::g_game || !nwa::g_game->console) return "{\"ok\":false,\"error\":\"the game has not started\"}";
  nwa::g_game->answer = nwa::g_game->console->handle_line(line ? line : "");
  return nwa::g_game->answer.c_str();
}

int main() { return nwa::start(); }
