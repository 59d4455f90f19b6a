#pragma once
// Plugs the input facade into the world's frame: samples it at the input
// phase with the real frame time. The module owns a fresh facade and makes
// it current for its lifetime, so every world starts with nothing held.
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace nw {

class InputModule final : public Module {
 public:
  explicit InputModule(InputBackend* backend = nullptr);
  ~InputModule() override;
  static InputModule& install(World& w, InputBackend* backend = nullptr);

  Input& input() { return input_; }
  void input_phase() override;

 private:
  Input input_;
  Input* previous_ = nullptr;
};

}  // namespace nw
