#pragma once
// One GLFW window with a current OpenGL ES 3.0 context (EGL). Owns GLFW's
// set-up: glfwInit on open, glfwTerminate on close.
#include <string>

struct GLFWwindow;

namespace nwa {

struct DesktopOptions;

class DesktopWindow {
 public:
  DesktopWindow() = default;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow() { close(); }

  // False when there is no display or no GL ES 3 context; why() says which.
  // Tries the platform's native context first, then EGL.
  bool open(const DesktopOptions& o);
  void close();
  bool is_open() const { return window_ != nullptr; }
  const std::string& why() const { return why_; }
  GLFWwindow* handle() const { return window_; }

  // Framebuffer size in pixels (what GL draws), window size in screen units.
  void framebuffer_size(int& w, int& h) const;
  // Pixels per inch of the framebuffer: the monitor's physical size when it
  // reports a sane one, else 96 times the content scale.
  float dpi() const;
  // Sets nw::Screen from the framebuffer (a minimised window keeps the last size).
  void update_screen() const;

  void toggle_fullscreen();
  bool fullscreen() const { return fullscreen_; }

 private:
  bool open_with(const DesktopOptions& o, int context_api);
  static void on_key(GLFWwindow* w, int key, int scancode, int action, int mods);
  GLFWwindow* window_ = nullptr;
  bool vsync_ = true;
  bool fullscreen_ = false;
  int windowed_[4] = {0, 0, 1280, 720};  // x, y, width, height before fullscreen
  mutable int last_w_ = 0, last_h_ = 0;
  mutable float last_dpi_ = 0;
  void (*previous_key_)(GLFWwindow*, int, int, int, int) = nullptr;
  std::string why_;
};

}  // namespace nwa
