#pragma once
// Keyboard, mouse and gamepads of a GLFW window. Needs glfwInit() done; the
// window may come later (set_window). Only one instance listens for joystick
// connections at a time (GLFW's callback is process-wide); the newest wins.
//
// Desktop GLFW (3.3+) reads pads through its gamepad mappings; the browser's
// GLFW (3.2) has none, so there the "standard" browser layout is mapped onto
// the same button numbers.
#include <array>
#include <glm/vec2.hpp>
#include <string>

#include "engine/input/raw_input.h"

struct GLFWwindow;

namespace nw {

// GLFW's cursor is in window coordinates from the top-left; the game wants
// framebuffer pixels from the bottom-left. The framebuffer/window ratio is
// the content scale on high-density screens.
glm::vec2 cursor_to_screen(double cx, double cy, int window_w, int window_h, int fb_w, int fb_h);

class GlfwInputBackend final : public InputBackend {
 public:
  explicit GlfwInputBackend(GLFWwindow* window = nullptr);
  ~GlfwInputBackend() override;
  GlfwInputBackend(const GlfwInputBackend&) = delete;
  GlfwInputBackend& operator=(const GlfwInputBackend&) = delete;

  void set_window(GLFWwindow* window);
  void poll(RawInput& out) override;

 private:
  static constexpr int kSlots = 16;  // GLFW_JOYSTICK_LAST + 1
  static void on_joystick(int jid, int event);
  void refresh_joysticks();
  void read_pad(int slot, RawGamepad& pad);

  GLFWwindow* window_ = nullptr;
  std::array<int, kKeyCount> codes_{};
  struct Slot {
    bool present = false;
    bool gamepad = false;
    std::string name;
  };
  std::array<Slot, kSlots> slots_;
  bool joysticks_dirty_ = true;
  void (*previous_callback_)(int, int) = nullptr;
};

}  // namespace nw
