/*
 * Opens and closes the GLFW window that carries the GL ES 3 context. open calls open_with for one
 * context API after the other; each attempt brings GLFW up and, when no usable window comes of it,
 * down again, leaving the reason in why_. While the window is open, update_screen passes its
 * framebuffer size and dpi to nw::Screen, and on_key finds the object through the window's user
 * pointer to switch fullscreen. That pointer requires the object to outlive the window, which the
 * destructor ensures by closing it.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/desktop/desktop_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/desktop/desktop_app.h"
#include "engine/render/gl/gl.h"
#include "engine/render/screen.h"

namespace nwa {
namespace {

// GLFW's error callback carries no user pointer, so the latest text waits in a global until
// open_with builds why_ from it. It is copied because GLFW's own string does not last beyond the
// callback.
std::string g_glfw_error;
void on_glfw_error(int, const char* text) { g_glfw_error = text ? text : "unknown error"; }

GLFWmonitor* monitor_of(GLFWwindow* w) {
  // Null for a window that is not fullscreen, which is why its position has to be searched for
  // below.
  if (GLFWmonitor* m = glfwGetWindowMonitor(w)) return m;
  // The monitor holding the window's centre, else the primary one.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  glfwGetWindowPos(w, &wx, &wy);
  glfwGetWindowSize(w, &ww, &wh);
  const int cx = wx + ww / 2, cy = wy + wh / 2;
  int n = 0;
  GLFWmonitor** all = glfwGetMonitors(&n);
  for (int i = 0; i < n; ++i) {
    int mx = 0, my = 0;
    glfwGetMonitorPos(all[i], &mx, &my);
    const GLFWvidmode* mode = glfwGetVideoMode(all[i]);
    // The right and bottom edges are excluded so neighbours do not overlap: with two monitors 1920
    // wide side by side, a centre at x = 1920 belongs to the second.
    if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) return all[i];
  }
  return glfwGetPrimaryMonitor();
}

}  // namespace

bool DesktopWindow::open(const DesktopOptions& o) {
  close();
  why_.clear();
  // The platform's own context first: on X11 that is GLX, which hands
  // frames to the server through shared memory; Mesa's EGL on X11 sends
  // every pixel down the socket, which a software rasteriser on two cores
  // feels as milliseconds a frame. EGL when the native one gives no GL ES 3.
  for (const int api : {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API})
    if (open_with(o, api)) return true;
  // why_ now holds the second attempt's reason, which has replaced the first one's.
  return false;
}

bool DesktopWindow::open_with(const DesktopOptions& o, int context_api) {
  g_glfw_error.clear();
  glfwSetErrorCallback(on_glfw_error);
  if (!glfwInit()) {
    why_ = "no display (" + (g_glfw_error.empty() ? std::string("GLFW does not start") : g_glfw_error) + ")";
    return false;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, context_api);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);

  GLFWmonitor* mon = o.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  const GLFWvidmode* mode = mon ? glfwGetVideoMode(mon) : nullptr;
  // If no monitor or mode is found, a fullscreen request falls back to a window of the requested
  // size, at least 64 by 64.
  const int w = mode ? mode->width : std::max(o.width, 64), h = mode ? mode->height : std::max(o.height, 64);
  window_ = glfwCreateWindow(w, h, o.title.c_str(), mode ? mon : nullptr, nullptr);
  if (!window_) {
    why_ =
        "no OpenGL ES 3.0 context (" + (g_glfw_error.empty() ? std::string("window not created") : g_glfw_error) + ")";
    glfwTerminate();
    return false;
  }
  glfwMakeContextCurrent(window_);
  // Checks what the driver really gives, which needs the context to be current already. Only the
  // first 11 characters are compared, so 3.1 and 3.2 pass as well as 3.0.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
    why_ = std::string("no OpenGL ES 3.0 context (the driver gives ") + (version ? version : "nothing") + ")";
    close();
    return false;
  }
  vsync_ = o.vsync;
  glfwSwapInterval(vsync_ ? 1 : 0);
  fullscreen_ = mode != nullptr;
  // A window that opens in fullscreen has no earlier size to save, so the requested one is kept
  // for leaving it.
  windowed_[2] = std::max(o.width, 64);
  windowed_[3] = std::max(o.height, 64);
  glfwSetWindowUserPointer(window_, this);
  previous_key_ = glfwSetKeyCallback(window_, &DesktopWindow::on_key);
  return true;
}

void DesktopWindow::close() {
  if (!window_) return;
  glfwMakeContextCurrent(nullptr);
  glfwDestroyWindow(window_);
  // Marks the window as closed, so the destructor's call after an explicit close returns at once
  // and does not terminate GLFW again.
  window_ = nullptr;
  glfwTerminate();
}

void DesktopWindow::on_key(GLFWwindow* w, int key, int scancode, int action, int mods) {
  auto* self = static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
  if (self && key == GLFW_KEY_F11 && action == GLFW_PRESS) self->toggle_fullscreen();
  // F11 is passed on too, so a callback that was there before this one still sees every key.
  if (self && self->previous_key_) self->previous_key_(w, key, scancode, action, mods);
}

void DesktopWindow::toggle_fullscreen() {
  if (!window_) return;
  if (!fullscreen_) {
    // Saved before the switch, because afterwards GLFW reports the fullscreen geometry.
    glfwGetWindowPos(window_, &windowed_[0], &windowed_[1]);
    glfwGetWindowSize(window_, &windowed_[2], &windowed_[3]);
    GLFWmonitor* m = monitor_of(window_);
    const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr;
    // Leaves before anything has changed, so the window and fullscreen_ still agree.
    if (!mode) return;
    glfwSetWindowMonitor(window_, m, 0, 0, mode->width, mode->height, mode->refreshRate);
    fullscreen_ = true;
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowed_[0], windowed_[1], windowed_[2], windowed_[3], 0);
    fullscreen_ = false;
  }
  glfwSwapInterval(vsync_ ? 1 : 0);  // some systems drop it with the mode change
}

void DesktopWindow::framebuffer_size(int& w, int& h) const {
  // Zero by zero stands for no window, and update_screen then leaves nw::Screen alone.
  w = h = 0;
  if (window_) glfwGetFramebufferSize(window_, &w, &h);
}

float DesktopWindow::dpi() const {
  if (!window_) return nw::Screen::kDefaultDpi;
  float sx = 1, sy = 1;
  glfwGetWindowContentScale(window_, &sx, &sy);
  int fw = 0, fh = 0, ww = 0, wh = 0;
  glfwGetFramebufferSize(window_, &fw, &fh);
  glfwGetWindowSize(window_, &ww, &wh);
  GLFWmonitor* m = monitor_of(window_);
  int mm_w = 0, mm_h = 0;
  if (m) glfwGetMonitorPhysicalSize(m, &mm_w, &mm_h);
  const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr;
  // For example, 1920 pixels across 527 mm make about 92.5 per inch; a framebuffer twice as wide
  // as the window doubles that to 185.
  if (mode && mm_w > 0 && ww > 0) {
    // Monitor pixels per inch, times framebuffer pixels per window unit.
    const float d = float(mode->width) / (float(mm_w) / 25.4f) * (float(fw) / float(ww));
    // A monitor can report a physical size that is plainly wrong; a result outside this range
    // gives way to the estimate from the content scale.
    if (d >= 50 && d <= 1000) return d;
  }
  // A scale of 1.5 gives 144, and the floor of 0.5 keeps the result at 48 or more.
  return 96.0f * std::max(sx, 0.5f);
}

void DesktopWindow::update_screen() const {
  int w = 0, h = 0;
  framebuffer_size(w, h);
  if (w <= 0 || h <= 0) return;
  // The dpi only changes with the size (a move to another monitor resizes too).
  if (w != last_w_ || h != last_h_) {
    last_w_ = w;
    last_h_ = h;
    // Kept between calls because run_loop updates the screen every frame and dpi() has to query
    // the window and its monitor.
    last_dpi_ = dpi();
  }
  nw::Screen::set(w, h, last_dpi_);
}

}  // namespace nwa
