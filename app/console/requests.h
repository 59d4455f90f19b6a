#pragma once
// The request families built into the app, one file each. The console's
// constructor adds them all; later parts of the app replace the placeholders
// with add_request().
#include <string_view>

#include "app/console/console.h"

namespace nwa {

void add_placeholder_requests(Console& c);  // hold release autopilot (+ the wired ones)
void add_frame_requests(Console& c);        // step run wait scene load seed log quit
void add_value_requests(Console& c);        // get set, time.*
void add_object_requests(Console& c);       // object objects count
void add_pref_requests(Console& c);         // pref
void add_input_requests(Console& c);        // key pointer axis accel gamepad
void add_audio_requests(Console& c);        // audio, audio.listenerVolume
void add_ui_requests(Console& c);           // press (interface controls)
void add_autopilot_requests(Console& c);    // autopilot
void add_ride_requests(Console& c);         // press (3D and long-press controls) hold release
void add_sdk_requests(Console& c);          // sdk (the outside-service sandboxes)

// Checks the number of words after the request name; on a mismatch fails
// the answer with the usage line and returns false.
bool check_argc(const Request& r, Answer& a, size_t min, size_t max, std::string_view usage);

}  // namespace nwa
