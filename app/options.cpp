/*
 * Turns the argument words into Options in one pass and then checks which options may go together.
 * Each word is matched against a chain of names; small lambdas set a flag or fetch a value, and
 * the parsers at the top check its range. The first problem fills error and ends the parsing, so
 * the options of a failed result may be half filled in. Checks that involve two options wait until
 * the loop is over, which makes their order on the command line irrelevant.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/console/console.h"
#include "app/console/value_text.h"

namespace nwa {
namespace {

// Splits at the first small 'x', so "1280x720" gives 1280 and 720. w and h are written only when
// both sides pass.
bool parse_size(const std::string& s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t a, b;
  if (!parse_int64(s.substr(0, x), a) || !parse_int64(s.substr(x + 1), b)) return false;
  // A plus sign is refused on either side. When 'x' is the last character, s[x + 1] is the
  // string's terminating null.
  if (s[0] == '+' || s[x + 1] == '+') return false;
  // The window line of a recording must keep to the same 1 to 16384 range when it is read back.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = int(a);
  h = int(b);
  return true;
}

// Takes at most one day, 86400 seconds, and leaves out alone when it refuses.
bool parse_seconds(const std::string& s, double& out, bool allow_zero) {
  double d;
  if (!parse_double(s, d) || d < 0 || (!allow_zero && d == 0) || d > 24 * 3600) return false;
  out = d;
  return true;
}

// What the error line repeats of an option: enough to recognise it, never
// a whole pasted file, cut at a character boundary, and control characters
// shown as '?' so the line stays one line.
constexpr size_t kShownBytes = 60;
std::string shown(const std::string& s) {
  size_t n = s.size();
  if (n > kShownBytes) {
    // For 100 bytes n starts at 60 and steps back while s[n], the first byte dropped, is a UTF-8
    // continuation byte. A character that straddles the cut is thus dropped whole.
    n = kShownBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  }
  std::string out = s.substr(0, n);
  // Where char is signed, UTF-8 bytes above 0x7f are negative; without the cast they would count
  // as control characters.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (n < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

}  // namespace

// With both options given, --screenshot is the one named.
const char* window_only_option(const Options& o) {
  if (!o.screenshot.empty()) return "--screenshot";
  if (o.bench_render > 0) return "--bench-render";
  return nullptr;
}

// The defaults quoted here repeat the initialisers in Options and have to change with them.
std::string usage_text() {
  return "usage: nitroway [options]\n"
         "\n"
         "  --automation        read console requests on standard input, answer JSON lines\n"
         "                      on standard output (implies --headless)\n"
         "  --headless          no window and no audio device; fixed frame time\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --data-dir DIR      keep the preference store and settings in DIR\n"
         "  --fresh             start with an empty preference store\n"
         "  --frame-dt S        real time of one headless frame (default 1/60 s)\n"
         "  --window WxH        window size in pixels (default 1280x720)\n"
         "  --fullscreen        full-screen window\n"
         "  --dev-keys          developer shortcut keys\n"
         "  --demo              let the bot ride\n"
         "  --screenshot FILE   save one frame as an image, then quit\n"
         "  --after S           seconds of play before the screenshot (default 0)\n"
         "  --bench-render S    render for S seconds and report frame times\n"
         "  --bench-frames N    with --bench-render: stop after N frames if sooner\n"
         "  --bench-warm        with --bench-render: compile every shader first, so no\n"
         "                      compile lands among the measured frames\n"
         "  --settings FILE     read the settings from FILE instead of the usual settings.toml\n"
         "  --offline           the network is not reachable (no ads, no consent update, no sign-in)\n"
         "  --no-ads-fill       the ad network has no ad for any request\n"
         "  --ads-latency S     seconds an ad takes to load\n"
         "  --consent STATUS    the consent service's answer: undetermined, notrequired, required, obtained\n"
         "  --update-available  the store offers an update (the immediate-update screen at start-up)\n"
         "  --no-sign-in        signing in to the games services fails\n"
         "  --record FILE       write the run (start, frame times, input, console requests,\n"
         "                      the state at the end) to FILE\n"
         "  --replay FILE       run a recording again (in the window, or headless with\n"
         "                      --headless) and check it ends in the same state\n"
         "  --help              this text\n"
         "  --version           the version\n";
}

// --help and --version are plain flags here: parsing goes on, so a bad word after them still gives
// an error.
ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  // These remember that the option was typed. The value cannot tell, since "--seed 1" leaves the
  // same number as the default.
  bool after_given = false, seed_given = false, frame_dt_given = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_inline = false;
    // Tests for the prefix at position 0 only. Just the first '=' splits, so "--data-dir=a=b"
    // gives the value "a=b".
    if (name.rfind("--", 0) == 0) {
      const size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        // Kept apart from value so that "--seed=" counts as an empty value and does not swallow
        // the next word.
        has_inline = true;
      }
    } else if (name != "-h") {
      r.error = "unexpected argument \"" + shown(name) + "\" (see --help)";
      return r;
    }
    // Flags take no value; the rest take exactly one.
    const auto flag = [&](bool& b) {
      if (has_inline) {
        r.error = shown(name) + " takes no value";
        return false;
      }
      b = true;
      return true;
    };
    // Moves the loop's own index past the value. The next word is taken whatever it looks like:
    // "--screenshot --demo" names a file "--demo".
    const auto take = [&](const char* what) {
      if (has_inline) return true;
      if (i + 1 >= args.size()) {
        r.error = shown(name) + " needs " + what;
        return false;
      }
      value = args[++i];
      return true;
    };
    // Returns false every time so it can end an || chain: the message is set only when the check
    // before it failed.
    const auto bad = [&](const char* what) {
      r.error = shown(name) + " needs " + what + ", not \"" + shown(value) + "\"";
      return false;
    };
    bool ok = true;
    if (name == "--automation") ok = flag(o.automation);
    else if (name == "--headless") ok = flag(o.headless);
    else if (name == "--fresh") ok = flag(o.fresh);
    else if (name == "--fullscreen") ok = flag(o.fullscreen);
    else if (name == "--dev-keys") ok = flag(o.dev_keys);
    else if (name == "--demo") ok = flag(o.demo);
    else if (name == "--bench-warm") ok = flag(o.bench_warm);
    else if (name == "--offline") ok = flag(o.offline);
    else if (name == "--no-ads-fill") ok = flag(o.no_ads_fill);
    else if (name == "--update-available") ok = flag(o.update_available);
    else if (name == "--no-sign-in") ok = flag(o.no_sign_in);
    else if (name == "--help" || name == "-h") ok = flag(o.help);
    else if (name == "--version") ok = flag(o.version);
    else if (name == "--seed") {
      ok = take("a whole number") && (parse_uint64(value, o.seed) || bad("a whole number of 0 or more"));
      seed_given = true;
    } else if (name == "--data-dir") {
      ok = take("a directory") && (!value.empty() || bad("a directory"));
      if (ok) o.data_dir = value;
    } else if (name == "--frame-dt") {
      // The bounds are tested on the stored number, so o.frame_dt may hold a refused value when an
      // error is returned.
      ok = take("seconds") && ((parse_seconds(value, o.frame_dt, false) && o.frame_dt >= ConsoleConfig::kMinFrameDt &&
                                o.frame_dt <= ConsoleConfig::kMaxFrameDt) ||
                               bad("seconds from 0.001 to 1"));
      frame_dt_given = true;
    } else if (name == "--window") {
      ok = take("a size WxH") &&
           (parse_size(value, o.window_width, o.window_height) || bad("a size WxH such as 1280x720"));
      o.window_set = ok;
    } else if (name == "--screenshot") {
      ok = take("a file name") && (!value.empty() || bad("a file name"));
      if (ok) o.screenshot = value;
    } else if (name == "--after") {
      ok = take("seconds") && (parse_seconds(value, o.screenshot_after, true) || bad("seconds of 0 or more"));
      after_given = true;
    } else if (name == "--bench-render") {
      ok = take("seconds") && (parse_seconds(value, o.bench_render, false) || bad("seconds above 0"));
    } else if (name == "--settings") {
      ok = take("a file name") && (!value.empty() || bad("a file name"));
      if (ok) o.settings_file = value;
    } else if (name == "--ads-latency") {
      // Zero is a real latency. A negative number, which means "use the setting", cannot be typed
      // because parse_seconds refuses it.
      ok = take("seconds") && (parse_seconds(value, o.ads_latency, true) || bad("seconds of 0 or more"));
    } else if (name == "--consent") {
      ok = take("a consent status") &&
           ((value == "undetermined" || value == "notrequired" || value == "required" || value == "obtained") ||
            bad("undetermined, notrequired, required or obtained"));
      if (ok) o.consent_status = value;
    } else if (name == "--record" || name == "--replay") {
      std::string& file = name == "--record" ? o.record : o.replay;
      ok = take("a file name") && (!value.empty() || bad("a file name"));
      if (ok) file = value;
    } else if (name == "--bench-frames") {
      // Zero is refused because bench_frames uses it for "no limit".
      ok = take("a whole number") &&
           ((parse_uint64(value, o.bench_frames) && o.bench_frames > 0) || bad("a whole number above 0"));
    } else {
      r.error = "unknown option " + shown(name) + " (see --help)";
      return r;
    }
    if (!ok) return r;
  }
  // bench_render is still 0 unless the option was given, since a typed 0 has been refused above.
  if (o.bench_warm && o.bench_render <= 0) {
    r.error = "--bench-warm goes with --bench-render S";
    return r;
  }
  if (o.bench_frames > 0 && o.bench_render <= 0) {
    r.error = "--bench-frames goes with --bench-render S";
    return r;
  }
  if (after_given && o.screenshot.empty()) {
    r.error = "--after goes with --screenshot FILE";
    return r;
  }
  // The table is searched in order and the first clash is reported. --headless, --window and
  // --fullscreen are not in it, so they may go with a replay. ads_latency is compared with 0
  // because its unset value is -1.
  if (!o.replay.empty()) {
    // A replay runs with what the recording says; these would change it.
    const std::pair<bool, const char*> clash[] = {
        {!o.record.empty(), "--record"},
        {o.automation, "--automation"},
        {o.fresh, "--fresh"},
        {seed_given, "--seed"},
        {frame_dt_given, "--frame-dt"},
        {o.demo, "--demo"},
        {o.dev_keys, "--dev-keys"},
        {!o.data_dir.empty(), "--data-dir"},
        {!o.screenshot.empty(), "--screenshot"},
        {o.bench_render > 0, "--bench-render"},
        {!o.settings_file.empty(), "--settings"},
        {o.offline, "--offline"},
        {o.no_ads_fill, "--no-ads-fill"},
        {o.ads_latency >= 0, "--ads-latency"},
        {!o.consent_status.empty(), "--consent"},
        {o.update_available, "--update-available"},
        {o.no_sign_in, "--no-sign-in"},
    };
    for (const auto& [given, what] : clash)
      if (given) {
        r.error = std::string(what) + " cannot go with --replay: the recording says how the run starts";
        return r;
      }
  }
  // Runs before automation switches headless on, and asks for both, so the message can name
  // --automation when that was the option typed.
  if (const char* needs = window_only_option(o); needs && (o.headless || o.automation)) {
    r.error =
        std::string(needs) + " needs a window; it cannot go with " + (o.automation ? "--automation" : "--headless");
    return r;
  }
  if (o.automation) o.headless = true;
  return r;
}

// The program name stays in the list because the other overload starts at index 1.
ParsedOptions parse_options(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return parse_options(args);
}

}  // namespace nwa
