#pragma once
// The automation console: one request per line in, one line of JSON out.
// Requests are looked up by their first word in a table that other parts of
// the app fill with add_request(); named values (`get` / `set`) are looked up
// first among the console's own (add_value: time.scale and the like), then
// among the game's process-wide values (nw::ProcessValues), then as a field
// of the first live instance of a class (see requests_values.cpp).
//
// A handler checks every word before it changes anything, so a bad request
// answers ok:false and leaves the game as it was.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/json.h"
#include "app/console/tokenizer.h"
#include "engine/core/value.h"

namespace nw {
class World;
}

namespace nwa {

class Console;

// The words of one request; arg(0) is the first word after the request name.
class Request {
 public:
  Request(Console& c, const std::vector<Word>& words) : console_(c), words_(words) {}
  Console& console() const { return console_; }
  const std::string& name() const { return words_[0].text; }
  size_t argc() const { return words_.size() - 1; }
  const std::string& arg(size_t i) const { return words_[i + 1].text; }
  bool quoted(size_t i) const { return words_[i + 1].quoted; }
  const std::vector<Word>& words() const { return words_; }

 private:
  Console& console_;
  const std::vector<Word>& words_;
};

// One answer: ok with fields, or failed with a one-line error. After fail()
// the fields written so far are dropped.
class Answer {
 public:
  Answer();
  Answer(const Answer&) = delete;  // the writer points into this answer
  Answer& operator=(const Answer&) = delete;
  JsonWriter& json() { return writer_; }  // add fields: json().key("frame").number(n)
  void fail(std::string error);
  bool ok() const { return !failed_; }
  const std::string& error() const { return error_; }
  std::string line() const;  // without the newline

 private:
  std::string body_;
  JsonWriter writer_;
  bool failed_ = false;
  std::string error_;
};

using Handler = std::function<void(const Request&, Answer&)>;

// A value the console itself names. `set` may be empty (read-only); it
// returns an empty string on success or says what was wrong, and must leave
// the value unchanged on failure.
struct ConsoleValue {
  std::function<nw::Value()> get;
  std::function<std::string(const nw::Value&)> set;
};

struct ConsoleConfig {
  // Frame times a console steps by; outside them a request could run for days.
  static constexpr double kMinFrameDt = 0.001, kMaxFrameDt = 1;
  double frame_dt = 1.0 / 60.0;  // real time of one stepped frame (default when out of range)
  size_t max_line = 64 * 1024;   // longer lines are consumed and refused
  // Sees each request run() reads, before it runs (--record keeps them).
  std::function<void(std::string_view)> on_request;
};

class Console {
 public:
  // Registers the requests of every family built into the app.
  explicit Console(nw::World& world, ConsoleConfig config = {});
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Adds or replaces a request.
  void add_request(std::string name, Handler h);
  bool has_request(std::string_view name) const;
  // Adds or replaces a console-named value.
  void add_value(std::string name, ConsoleValue v);
  const ConsoleValue* find_value(std::string_view name) const;

  // One request line (no newline) -> one answer line (no newline).
  std::string handle_line(std::string_view line);
  // Reads requests until end of input or `quit`, answering each on `out`
  // (flushed per answer). Returns the process exit status.
  int run(std::FILE* in, std::FILE* out);

  nw::World& world() const { return world_; }
  double frame_dt() const { return config_.frame_dt; }
  const ConsoleConfig& config() const { return config_; }
  // Runs n frames of frame_dt each.
  void step(uint64_t n);
  void request_quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }

  // An answer for a line that was too long (still one line of JSON).
  std::string too_long_answer() const;

 private:
  nw::World& world_;
  ConsoleConfig config_;
  std::map<std::string, Handler, std::less<>> requests_;
  std::map<std::string, ConsoleValue, std::less<>> values_;
  bool quit_ = false;
};

}  // namespace nwa
