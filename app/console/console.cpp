/*
 * Turns request lines into one-line JSON answers. run() reads a line and passes it to
 * handle_line(), which splits it into words, finds the handler by the first one and calls it with
 * a Request and an Answer; the Answer then renders either its fields or its error. The constructor
 * fills the request table, and the quit flag is checked before each read.
 */
#include "app/console/console.h"

#include <exception>

#include "app/console/line_reader.h"
#include "app/console/requests.h"
#include "engine/core/world.h"

namespace nwa {

// body_ is declared before writer_, so it exists when the writer binds to it. The writer starts as
// if a member were already present, so the first field brings its own comma after "ok":true.
Answer::Answer() : writer_(JsonWriter::inside_object(body_)) {}

void Answer::fail(std::string error) {
  if (failed_) return;  // the first reason is the one worth reading
  failed_ = true;
  error_ = std::move(error);
  // A handler may go on writing fields after this; they land in body_, but line() leaves them out
  // once failed_ is set.
  body_.clear();
}

std::string Answer::line() const {
  std::string out;
  if (failed_) {
    out = "{\"ok\":false,\"error\":";
    append_json_string(out, error_);
    out += '}';
  } else {
    out = "{\"ok\":true";
    out += body_;
    out += '}';
  }
  return out;
}

bool check_argc(const Request& r, Answer& a, size_t min, size_t max, std::string_view usage) {
  if (r.argc() >= min && r.argc() <= max) return true;
  a.fail("usage: " + std::string(usage));
  return false;
}

Console::Console(nw::World& world, ConsoleConfig config) : world_(world), config_(config) {
  // Written as a negated range test so that NaN, which fails both comparisons, also falls back to
  // 1/60.
  if (!(config_.frame_dt >= ConsoleConfig::kMinFrameDt && config_.frame_dt <= ConsoleConfig::kMaxFrameDt))
    config_.frame_dt = 1.0 / 60.0;
  // Order matters: add_request overwrites an existing name, so the placeholders go in first and
  // the families after them win.
  add_placeholder_requests(*this);
  add_frame_requests(*this);
  add_value_requests(*this);
  add_object_requests(*this);
  add_pref_requests(*this);
  add_input_requests(*this);
  add_audio_requests(*this);
  add_ui_requests(*this);
  add_autopilot_requests(*this);
  add_ride_requests(*this);
  add_sdk_requests(*this);
}

void Console::add_request(std::string name, Handler h) { requests_[std::move(name)] = std::move(h); }

bool Console::has_request(std::string_view name) const { return requests_.find(name) != requests_.end(); }

void Console::add_value(std::string name, ConsoleValue v) { values_[std::move(name)] = std::move(v); }

const ConsoleValue* Console::find_value(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

void Console::step(uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) world_.step_frame(config_.frame_dt);
}

std::string Console::handle_line(std::string_view line) {
  Answer a;
  Tokens t = tokenize(line);
  if (!t.ok()) {
    a.fail(t.error);
    return a.line();
  }
  if (t.words.empty()) {
    a.fail("empty request");
    return a.line();
  }
  // Quoting is checked apart from the text, so "step" in quotes is refused even though the name
  // exists.
  if (t.words[0].quoted) {
    a.fail("a request name is a bare word");
    return a.line();
  }
  auto it = requests_.find(t.words[0].text);
  if (it == requests_.end()) {
    std::string shown;
    // Only the first 64 bytes are echoed, which keeps the answer short when the unknown word is
    // huge.
    append_json_string(shown, t.words[0].text.substr(0, 64));
    a.fail("unknown request " + shown);
    return a.line();
  }
  // A standard exception costs one failed answer, not the console. If the handler had already
  // called fail(), its own reason stays, because the first one is kept.
  try {
    it->second(Request(*this, t.words), a);
  } catch (const std::exception& e) { a.fail(std::string("internal error: ") + e.what()); }
  return a.line();
}

std::string Console::too_long_answer() const {
  Answer a;
  a.fail("request longer than " + std::to_string(config_.max_line) + " bytes");
  return a.line();
}

int Console::run(std::FILE* in, std::FILE* out) {
  LineReader reader(in, config_.max_line);
  std::string line;
  while (!quit_) {
    const LineReader::Status s = reader.next(line);
    if (s == LineReader::Status::End) break;
    // A line that was too long is not passed on: the reader has already dropped its text.
    if (s != LineReader::Status::TooLong && config_.on_request) config_.on_request(line);
    std::string answer = s == LineReader::Status::TooLong ? too_long_answer() : handle_line(line);
    answer += '\n';
    // Flushed each time so that a client waiting for this answer before it sends the next request
    // is not left hanging.
    if (std::fwrite(answer.data(), 1, answer.size(), out) != answer.size() || std::fflush(out) != 0)
      break;  // nobody is listening any more
  }
  return 0;
}

}  // namespace nwa
