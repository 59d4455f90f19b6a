#pragma once
// Every process-wide value of the game, registered by "Class.field" for the
// automation console; reset puts them back to their process-start values.
namespace nwg {

void register_process_values();
void reset_process_values();

}  // namespace nwg
