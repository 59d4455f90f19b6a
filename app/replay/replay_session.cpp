/*
 * Records a run of the game to a text file as it happens, or plays such a file back and checks
 * that the run ends the same. Recorder and Player stand in as the input backend, so one poll is
 * one frame in both directions. When replaying, Player::poll() and next_request() move the same
 * cursor, next_, through the events in file order, and a mismatch goes to diverge(). The calls
 * come in a fixed order: start_recording() or load_replay(), begin(), the frames and requests,
 * end() after the last frame, then finish() for the verdict and exit status.
 */
#include "app/replay/replay_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/settings/settings_file.h"
#include "engine/core/world.h"
#include "engine/input/raw_input.h"
#include "engine/render/screen.h"
#include "engine/store/memory_store.h"

namespace nwa {
namespace {

// Not owned: the destructor clears it, so current() does not return a session that has been
// destroyed.
ReplaySession* g_current = nullptr;

ReplayScreen screen_now() { return {nw::Screen::width(), nw::Screen::height(), nw::Screen::dpi()}; }

}  // namespace

// Wraps the real backend: each poll is a frame; writes its real frame time
// and what changed in the devices and the screen since the frame before.
class ReplaySession::Recorder final : public nw::InputBackend {
 public:
  explicit Recorder(ReplaySession& s) : s_(s) {}
  void set_real(nw::InputBackend* real) { real_ = real; }
  // Sets what the first frame is compared with. Blank devices make that frame write whatever
  // differs from a default RawInput, and the screen is the one begin() puts in the header.
  void restart() {
    last_ = nw::RawInput{};
    screen_ = screen_now();
  }
  void poll(nw::RawInput& out) override {
    if (real_) real_->poll(out);
    // The frame line goes first: the input and screen lines after it describe the frame it opens.
    std::string lines = replay_frame_line(nw::world().time().real_delta);
    lines += replay_input_lines(last_, out);
    const ReplayScreen now = screen_now();
    if (!(now == screen_)) lines += replay_screen_line(now);
    screen_ = now;
    last_ = out;
    ++s_.frames_;
    s_.write(lines);
  }

 private:
  ReplaySession& s_;
  nw::InputBackend* real_ = nullptr;
  nw::RawInput last_;
  ReplayScreen screen_;
};

// Plays the recorded devices back, one frame per poll, and notes the first
// place where the run leaves the recording.
class ReplaySession::Player final : public nw::InputBackend {
 public:
  explicit Player(ReplaySession& s) : s_(s) {}
  void poll(nw::RawInput& out) override {
    const ReplayFile& f = *s_.replay_;
    const double dt = nw::world().time().real_delta;
    // A request where a frame should be counts as a mismatch too. The cursor then stays put and
    // the game gets the last devices again.
    if (s_.next_ >= f.events.size() || f.events[s_.next_].kind != ReplayEvent::Kind::kFrame) {
      s_.diverge("the replay ran a frame the recording does not have (after frame " + std::to_string(frame_) + ")");
    } else {
      const ReplayEvent& e = f.events[s_.next_++];
      ++frame_;
      // Exact comparison is intended: the file's numbers read back to the same double, so a
      // difference means the run was stepped differently.
      if (e.dt != dt)
        s_.diverge("frame " + std::to_string(frame_) + " ran " + std::to_string(dt) + " s, the recording " +
                   std::to_string(e.dt) + " s");
      // An index of -1 keeps what the last frame had. With inputs 0, -1, -1, 1 the first three
      // frames get inputs[0] and the fourth gets inputs[1].
      if (e.input >= 0) input_ = f.inputs[size_t(e.input)];
      if (e.screen >= 0) screen_ = f.screens[size_t(e.screen)];
    }
    out = input_;
    // The window sets the screen from its framebuffer before each frame; the
    // recorded one is what the game saw.
    nw::Screen::set(screen_.width, screen_.height, screen_.dpi);
  }
  // Sets the recorded screen before the first poll, so code that runs ahead of it already sees the
  // recorded size.
  void start() {
    screen_ = s_.replay_->screen;
    nw::Screen::set(screen_.width, screen_.height, screen_.dpi);
  }

 private:
  ReplaySession& s_;
  nw::RawInput input_;
  ReplayScreen screen_;
  uint64_t frame_ = 0;
};

// Defined here, not in the header, because the unique_ptr members need Recorder and Player to be
// complete types.
ReplaySession::ReplaySession() = default;

ReplaySession::~ReplaySession() {
  if (g_current == this) g_current = nullptr;
  if (out_) std::fclose(out_);
}

ReplaySession* ReplaySession::current() { return g_current; }
void ReplaySession::set_current(ReplaySession* s) { g_current = s; }

// Opening with "w" empties an existing file at once. The header waits for begin(), which has the
// options and the opened store.
bool ReplaySession::start_recording(const std::string& path, std::string& why) {
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    why = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  recorder_ = std::make_unique<Recorder>(*this);
  return true;
}

bool ReplaySession::load_replay(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Parsed into a separate object and moved into replay_ only on success, so replaying() stays
  // false after a bad file.
  auto f = std::make_unique<ReplayFile>();
  std::string error;
  if (!parse_replay(text.str(), *f, error)) {
    why = path + " is not a recording this game can replay (" + error + ")";
    return false;
  }
  path_ = path;
  replay_ = std::move(f);
  player_ = std::make_unique<Player>(*this);
  return true;
}

void ReplaySession::apply_to(Options& o) const {
  if (!replay_) return;
  o.seed = replay_->seed;
  o.frame_dt = replay_->frame_dt;
  o.demo = replay_->demo;
  o.dev_keys = replay_->dev_keys;
  // An empty store would defeat the replay, which starts from the recorded saved game.
  o.fresh = false;
  o.offline = replay_->offline;
  o.no_ads_fill = replay_->no_ads_fill;
  o.ads_latency = replay_->ads_latency;
  o.consent_status = replay_->consent_status;
  o.update_available = replay_->update_available;
  o.no_sign_in = replay_->no_sign_in;
  // The window of the recorded run: its size decides the interface's layout.
  if (!o.window_set) {
    o.window_width = replay_->window_width;
    o.window_height = replay_->window_height;
  }
}

// Needs a loaded replay: replay_ is used without a check. Each value keeps its recorded type.
std::unique_ptr<nw::PrefStore> ReplaySession::make_store() const {
  auto s = std::make_unique<nw::MemoryStore>();
  for (const auto& [key, value] : replay_->store) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) s->set_int(key, *i);
    else if (const float* f = std::get_if<float>(&value)) s->set_float(key, *f);
    else s->set_string(key, std::get<std::string>(value));
  }
  return s;
}

// The first short write sets write_failed_ and later text is dropped; finish() reports it once.
void ReplaySession::write(const std::string& text) {
  if (!out_ || write_failed_) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) write_failed_ = true;
}

// Keeps the first reason only, since later mismatches often just follow from it.
void ReplaySession::diverge(std::string why) {
  if (diverged_.empty()) diverged_ = std::move(why);
}

void ReplaySession::begin(const Options& o, const nw::PrefStore& store) {
  if (replaying()) {
    next_ = 0;
    player_->start();
    return;
  }
  if (!recording()) return;
  // rewind() flushes buffered text before the file is cut to nothing; the other way round, old
  // text could land in the emptied file. Without the cut, a shorter second run would leave the
  // tail of the first.
  std::rewind(out_);
  if (::ftruncate(::fileno(out_), 0) != 0) write_failed_ = true;
  frames_ = 0;
  recorder_->restart();
  ReplayFile head;
  head.mode = o.automation ? "automation" : "live";
  head.seed = o.seed;
  head.frame_dt = o.frame_dt;
  head.demo = o.demo;
  head.dev_keys = o.dev_keys;
  head.screen = screen_now();
  head.window_width = o.window_width;
  head.window_height = o.window_height;
  {
    std::ifstream in(o.settings_file.empty() ? settings_path(o.data_dir) : o.settings_file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    head.settings = text.str();
  }
  head.offline = o.offline;
  head.no_ads_fill = o.no_ads_fill;
  head.ads_latency = o.ads_latency;
  head.consent_status = o.consent_status;
  head.update_available = o.update_available;
  head.no_sign_in = o.no_sign_in;
  store.each([&](const std::string& key, const nw::PrefStore::Value& v) { head.store.emplace_back(key, v); });
  write(replay_header(head));
}

nw::InputBackend* ReplaySession::backend(nw::InputBackend* real) {
  if (replaying()) return player_.get();
  if (recording()) {
    recorder_->set_real(real);
    return recorder_.get();
  }
  return real;
}

// Copies the state out while the world still exists; finish() works from the copy alone.
void ReplaySession::end(nw::World& world, const nw::PrefStore& store) {
  end_state_ = capture_state(world, store);
  ended_ = true;
}

void ReplaySession::on_request(std::string_view line) {
  if (recording()) write(replay_request_line(line));
}

// Running out of events is a normal end and returns false quietly. A frame at the cursor means the
// run skipped it, which is noted as a divergence.
bool ReplaySession::next_request(std::string& line) {
  if (!replaying() || next_ >= replay_->events.size()) return false;
  const ReplayEvent& e = replay_->events[next_];
  if (e.kind != ReplayEvent::Kind::kRequest) {
    diverge("the replay ran fewer frames than the recording before request " + std::to_string(next_));
    return false;
  }
  line = e.request;
  ++next_;
  return true;
}

bool ReplaySession::has_frame() const {
  return replaying() && next_ < replay_->events.size() && replay_->events[next_].kind == ReplayEvent::Kind::kFrame;
}

double ReplaySession::next_dt() const { return has_frame() ? replay_->events[next_].dt : 0; }

int ReplaySession::finish(int status) {
  if (recording()) {
    write(replay_end(frames_, end_state_));
    // Flushing comes first because text still in the buffer may fail only now. A failure turns
    // status 0 into 1 but keeps a non-zero status.
    if (std::fflush(out_) != 0 || write_failed_) {
      std::fprintf(stderr, "nitroway: the recording %s could not be written in full\n", path_.c_str());
      return status ? status : 1;
    }
    std::fprintf(stderr, "nitroway: recorded %llu frames to %s\n", static_cast<unsigned long long>(frames_),
                 path_.c_str());
    return status;
  }
  if (!replaying()) return status;
  // Leftover events count only when nothing went wrong earlier. With 500 events and the cursor at
  // 480, the message says 20 are still to go.
  if (diverged_.empty() && next_ < replay_->events.size())
    diverged_ = "the replay stopped with " + std::to_string(replay_->events.size() - next_) + " events still to go";
  if (!diverged_.empty()) {
    std::fprintf(stderr, "nitroway: the replay left the recording: %s\n", diverged_.c_str());
    return 1;
  }
  // Reached only when the events matched. A run that never called end() fails here even if the
  // lists show no difference.
  const auto diffs = state_differences(replay_->state, end_state_);
  if (!ended_ || !diffs.empty()) {
    std::fprintf(stderr, "nitroway: the replay ended differently from the recording in %zu values\n", diffs.size());
    for (size_t i = 0; i < diffs.size() && i < 10; ++i) std::fprintf(stderr, "  %s\n", diffs[i].c_str());
    return 1;
  }
  std::fprintf(stderr, "nitroway: the replay ended as recorded: %llu frames, %zu values the same\n",
               static_cast<unsigned long long>(replay_->frames), end_state_.size());
  return status;
}

}  // namespace nwa
