/*
 * Gives its own facade the backend and the frame's real time, installs it as current on
 * construction and puts the previous one back on destruction.
 */
#include "engine/input/input_module.h"

namespace nw {

InputModule::InputModule(InputBackend* backend) {
  input_.set_backend(backend);
  previous_ = Input::set_current(&input_);
}

InputModule::~InputModule() {
  // Skipped when another facade has become current since, so destroying this module does not
  // displace it.
  if (&Input::current() == &input_) Input::set_current(previous_);
}

InputModule& InputModule::install(World& w, InputBackend* backend) { return w.add_module<InputModule>(backend); }

void InputModule::input_phase() { input_.sample(unscaled_delta_time()); }

}  // namespace nw
