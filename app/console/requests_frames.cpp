// Time and scenes: step, run, wait, scene, load, seed, log, quit.
#include <cmath>

#include "app/console/requests.h"
#include "app/console/value_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/number_text.h"

namespace nwa {
namespace {

// Caps that keep one request from hanging the console for days.
constexpr uint64_t kMaxSteps = 10'000'000;
// 86400 seconds, checked by read_seconds before any frame count is worked out. kMaxSteps still
// applies afterwards: at a frame time of 0.02 s a full day is 4,320,000 frames and passes, at
// 0.005 s it is 17,280,000 and is refused.
constexpr double kMaxSeconds = 24 * 3600;
constexpr double kDefaultWaitMax = 60;

void write_frame_time(Answer& a, const nw::World& w) {
  a.json().key("frame").number(uint64_t(w.time().frame));
  a.json().key("time").number(w.time().real);
}

// Frames that cover `seconds` of frame time (a partial frame counts whole).
// The frame time has a floor (ConsoleConfig), so this always fits.
uint64_t frames_for(double seconds, double dt) {
  // The tiny subtraction absorbs rounding in the division: a quotient of 3.0000000000000004 gives
  // 3 frames, not 4, while 2.5 still rounds up to 3.
  const double n = std::ceil(seconds / dt - 1e-9);
  // Zero seconds leaves a value just below zero before the rounding, so this test also keeps a
  // negative number out of the unsigned cast.
  return n <= 0 ? 0 : uint64_t(n);
}

// The same cap as `step N`, for requests given in seconds.
bool within_step_cap(uint64_t frames, double seconds, Answer& a) {
  if (frames <= kMaxSteps) return true;
  a.fail(nw::general_text(seconds) + " s is " + std::to_string(frames) + " frames, more than the " +
         std::to_string(kMaxSteps) + " one request may run");
  return false;
}

// Both ends of the range are accepted. On false the answer has already failed, so callers just
// return, and `out` must not be used because it may hold the rejected number.
bool read_seconds(const std::string& word, Answer& a, double& out) {
  if (!parse_double(word, out) || out < 0 || out > kMaxSeconds) {
    a.fail("seconds must be a number from 0 to " + nw::general_text(kMaxSeconds));
    return false;
  }
  return true;
}

void on_step(const Request& r, Answer& a) {
  if (!check_argc(r, a, 0, 1, "step [N]")) return;
  uint64_t n = 1;
  // With no word n stays 1, so a bare `step` runs one frame. `step 0` is allowed: it runs none and
  // reports where the world stands.
  if (r.argc() == 1 && (!parse_uint64(r.arg(0), n) || n > kMaxSteps)) {
    a.fail("N must be a whole number from 0 to " + std::to_string(kMaxSteps));
    return;
  }
  r.console().step(n);
  write_frame_time(a, r.console().world());
}

// The request is limited twice, first in seconds and then in frames, and nothing is stepped until
// both pass. At a frame time of 0.02 s, `run 2.5` steps 125 frames.
void on_run(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "run SECONDS")) return;
  double s;
  if (!read_seconds(r.arg(0), a, s)) return;
  const uint64_t n = frames_for(s, r.console().frame_dt());
  if (!within_step_cap(n, s, a)) return;
  r.console().step(n);
  write_frame_time(a, r.console().world());
}

// wait scene NAME [max S] / wait active OBJECT [max S]
void on_wait(const Request& r, Answer& a) {
  constexpr const char* usage = "wait scene NAME [max S] | wait active OBJECT [max S]";
  // Three words fit the 2 to 4 range but mean a `max` without its number, so they are refused
  // here. The ok() test avoids failing an answer that check_argc has already failed.
  if (!check_argc(r, a, 2, 4, usage) || r.argc() == 3) {
    if (a.ok()) a.fail(std::string("usage: ") + usage);
    return;
  }
  const std::string& what = r.arg(0);
  const std::string& target = r.arg(1);
  double max = kDefaultWaitMax;
  if (r.argc() == 4) {
    if (r.arg(2) != "max") {
      a.fail(std::string("usage: ") + usage);
      return;
    }
    if (!read_seconds(r.arg(3), a, max)) return;
  }
  Console& c = r.console();
  nw::World& w = c.world();
  std::function<bool()> done;
  // The name is resolved once, up front, so an unknown scene fails at once instead of using up the
  // whole wait.
  if (what == "scene") {
    const int index = w.scene_index(target);
    if (index < 0) {
      a.fail("no scene named \"" + target + "\"");
      return;
    }
    done = [&w, index] { return w.current_scene() == index; };
  } else if (what == "active") {
    // A missing object is no error here, since it may be created or activated later. The name is
    // looked up again on each pass for that reason.
    done = [&w, &target] { return w.find_by_name(target) != nullptr; };
  } else {
    a.fail(std::string("usage: ") + usage);
    return;
  }
  const uint64_t limit = frames_for(max, c.frame_dt());
  if (!within_step_cap(limit, max, a)) return;
  uint64_t stepped = 0;
  // The condition is tested before the first step and again after the last one. With a limit of 3
  // there are up to four tests and three steps, and a condition that already holds answers with
  // `waited` 0. A wait that times out leaves the world advanced by the frames it ran.
  while (!done()) {
    if (stepped >= limit) {
      a.fail("still waiting for " + what + " \"" + target + "\" after " + std::to_string(stepped) + " frames (max " +
             nw::general_text(max) + " s)");
      return;
    }
    c.step(1);
    ++stepped;
  }
  a.json().key("frame").number(uint64_t(w.time().frame));
  a.json().key("waited").number(double(stepped) * c.frame_dt());
}

void on_scene(const Request& r, Answer& a) {
  if (!check_argc(r, a, 0, 0, "scene")) return;
  const nw::World& w = r.console().world();
  a.json().key("name").string(w.current_scene_name());
  a.json().key("index").number(w.current_scene());
}

void on_load(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "load NAME|INDEX")) return;
  nw::World& w = r.console().world();
  int64_t index;
  // A bare number is an index and a quoted one a name, so `load 2` and `load "2"` can pick
  // different scenes. A bare word that doesn't parse as a number falls through to the name lookup.
  if (!r.quoted(0) && parse_int64(r.arg(0), index)) {
    if (index < 0 || index >= w.scene_count()) {
      a.fail("no scene with index " + r.arg(0) + " (the build has " + std::to_string(w.scene_count()) + ")");
      return;
    }
  } else {
    index = w.scene_index(r.arg(0));
    if (index < 0) {
      a.fail("no scene named \"" + r.arg(0) + "\"");
      return;
    }
  }
  // Both branches have refused negative values, and the numeric one also values past the scene
  // count, before this narrowing to int. No frame is stepped here; `wait scene NAME` does that.
  w.load_scene(int(index));
}

void on_seed(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "seed N")) return;
  uint64_t seed;
  if (!parse_uint64(r.arg(0), seed)) {
    a.fail("the seed must be a whole number from 0 to 18446744073709551615");
    return;
  }
  r.console().world().random().reseed(seed);
}

void on_log(const Request& r, Answer& a) {
  if (!check_argc(r, a, 0, 0, "log")) return;
  auto lines = nw::drain_log();
  // The array is opened and closed even when there are no lines, so `lines` is present in the
  // answer either way.
  a.json().key("lines").begin_array();
  for (auto& l : lines) a.json().string(l);
  a.json().end_array();
}

void on_quit(const Request& r, Answer& a) {
  if (!check_argc(r, a, 0, 0, "quit")) return;
  r.console().request_quit();
}

}  // namespace

void add_frame_requests(Console& c) {
  c.add_request("step", on_step);
  c.add_request("run", on_run);
  c.add_request("wait", on_wait);
  c.add_request("scene", on_scene);
  c.add_request("load", on_load);
  c.add_request("seed", on_seed);
  c.add_request("log", on_log);
  c.add_request("quit", on_quit);
}

void add_placeholder_requests(Console& c) {
  // One handler serves all the names because it reads the name from the request. Some of them,
  // such as press and gamepad, are also registered by other add_ functions, so check the order of
  // those calls before moving one.
  for (const char* name : {"press", "hold", "release", "audio", "autopilot", "gamepad"})
    c.add_request(name, [](const Request& r, Answer& a) { a.fail(r.name() + ": not available yet"); });
}

}  // namespace nwa
