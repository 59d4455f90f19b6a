#pragma once
// A recorded ride: what a run of the game started from (seed, frame time,
// the saved game as it was), every frame's real frame time, what the devices
// reported in it, the console requests between frames, and the state the run
// ended in. Written by --record, read and checked by --replay.
//
// The file is text, one item a line, so a person can read it and a diff can
// compare two of them:
//
//   nitroway-replay 1
//   mode automation|live                  console requests, or a window / headless run
//   seed N / frame-dt S / demo 0|1 / dev-keys 0|1 / screen W H DPI / window W H
//   settings TEXT                         the settings file as it was (% when none)
//   services OFFLINE NOFILL LATENCY CONSENT UPDATE NOSIGNIN   the command line's sandbox answers
//   pref int|float|string KEY VALUE       the saved game at the start
//   begin
//   f DT                                  one frame, its real frame time
//   k HEX | m HAS BUTTONS X Y | z W H | t N (ID X Y)... |
//   g N (ID BUTTONS A0..A5)... | j N NAME... | d N (NAME KIND ID)... |
//   a HAS X Y Z | s W H DPI               what changed in that frame's input
//   c REQUEST                             a console request before the next frame
//   end FRAMES
//   state NAME VALUE                      the state after the last frame
//
// Keys, names, requests and string values are written with %XX for every
// byte outside '!'..'~' and for '%' itself, so any bytes survive. Numbers
// are written so that they read back exactly.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/raw_input.h"
#include "engine/store/pref_store.h"

namespace nwa {

struct ReplayScreen {
  int width = 0, height = 0;
  float dpi = 0;
  bool operator==(const ReplayScreen&) const = default;
};

struct ReplayEvent {
  enum class Kind : uint8_t { kFrame, kRequest };
  Kind kind = Kind::kFrame;
  double dt = 0;        // a frame's real frame time
  int32_t input = -1;   // a frame: index into inputs (the devices as they were), -1: unchanged
  int32_t screen = -1;  // a frame: index into screens, -1: unchanged
  std::string request;  // a request line
};

struct ReplayFile {
  static constexpr int kVersion = 1;
  std::string mode = "live";  // "automation": frames come from console requests
  uint64_t seed = 1;
  double frame_dt = 1.0 / 60.0;
  bool demo = false, dev_keys = false;
  ReplayScreen screen;
  int window_width = 1280, window_height = 720;  // the window asked for (it sets the screen)
  std::string settings;                          // the settings file's text ("" when there was none)
  // The outside-service answers given on the command line.
  bool offline = false, no_ads_fill = false, update_available = false, no_sign_in = false;
  double ads_latency = -1;
  std::string consent_status;
  std::vector<std::pair<std::string, nw::PrefStore::Value>> store;
  std::vector<ReplayEvent> events;
  std::vector<nw::RawInput> inputs;
  std::vector<ReplayScreen> screens;
  std::vector<std::pair<std::string, std::string>> state;  // name, value text
  uint64_t frames = 0;
};

// Reads a whole file's text. False with a one-line reason ("line N: ...")
// for anything that is not a replay this game wrote: an unknown item, a
// number out of range, a truncated file (no "end" line).
bool parse_replay(std::string_view text, ReplayFile& out, std::string& error);

// Writing, one item at a time (the recorder streams them).
std::string replay_header(const ReplayFile& f);  // up to and with "begin"
std::string replay_frame_line(double dt);
// The lines for what changed from `before` to `now` (none when equal).
std::string replay_input_lines(const nw::RawInput& before, const nw::RawInput& now);
std::string replay_screen_line(const ReplayScreen& s);
std::string replay_request_line(std::string_view request);
std::string replay_end(uint64_t frames, const std::vector<std::pair<std::string, std::string>>& state);

// The whole text of a recording, as the recorder would have written it.
std::string replay_text(const ReplayFile& f);

// %XX for bytes outside '!'..'~' and for '%'; the empty string is "%".
std::string replay_escape(std::string_view s);
bool replay_unescape(std::string_view s, std::string& out);

}  // namespace nwa
