/*
 * Keeps the WebGL 2 drawing buffer, the game's screen size and the input surface in step with the
 * canvas on the page. open() comes first: it stores the selector that update() finds the canvas
 * by, and makes the context current for the GL calls that follow. Each update() then measures the
 * canvas anew and derives one pixel size for all three.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/web/web_canvas.h"
#include "engine/input/web_input_backend.h"
#include "engine/render/screen.h"

namespace nwa {
namespace {

// The canvas's place on the page in CSS pixels: left, top, width, height.
// clang-format off
EM_JS(void, nw_canvas_rect, (const char* selector, double* out), {
  var c = document.querySelector(UTF8ToString(selector));
  var r = c ? c.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

// A phone's CSS pixel is larger than a desktop monitor's.
EM_JS(int, nw_coarse_pointer, (), { return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0; });
// clang-format on

}  // namespace

bool WebCanvas::open(const char* selector) {
  selector_ = selector;
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.premultipliedAlpha = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &a);
  if (ctx <= 0) {
    why_ = "this browser gives no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(ctx);
  return true;
}

void WebCanvas::update(nw::WebInputBackend* input) {
  double r[4];
  nw_canvas_rect(selector_.c_str(), r);
  const double css_w = std::max(r[2], 1.0), css_h = std::max(r[3], 1.0);
  double ratio = std::min(std::max(emscripten_get_device_pixel_ratio(), 1.0), kMaxPixelRatio);
  // The long side's cap wins over the pixel ratio and may push it below 1: 1920x1080 CSS pixels at
  // ratio 2 drop to 1.333, which draws 2560x1440.
  ratio = std::min(ratio, double(kMaxLongSide) / std::max(css_w, css_h));
  const int w = std::max(1, int(std::lround(css_w * ratio))), h = std::max(1, int(std::lround(css_h * ratio)));
  // Setting a canvas's size clears its drawing buffer even when the size is the same, so only a
  // real change gets through.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
  }
  const float css_dpi = nw_coarse_pointer() ? 160.0f : 96.0f;
  nw::Screen::set(w, h, float(css_dpi * ratio));
  if (input) input->set_surface(w, h, r[0], r[1], css_w, css_h);
}

}  // namespace nwa
