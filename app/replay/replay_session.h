#pragma once
// --record FILE and --replay FILE for one run of the game.
//
// Recording writes the start (seed, frame time, the saved game as it was),
// then for every frame its real frame time and what the devices reported,
// and every console request, and at the end the state the run ended in
// (replay_state.h). Replaying starts from the recorded saved game (in
// memory: the player's own is never touched), feeds the same frame times,
// device input and requests, and compares the state at the end: the run
// passes when every counter, position and stored value is the same.
//
// The boot, the console and the frame loops reach the session through
// current(); without --record or --replay there is none.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/replay/replay_file.h"
#include "app/replay/replay_state.h"

namespace nw {
class InputBackend;
class PrefStore;
class World;
}  // namespace nw

namespace nwa {

struct Options;

class ReplaySession {
 public:
  ReplaySession();
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  static ReplaySession* current();
  static void set_current(ReplaySession* s);

  // False with a one-line reason when the file cannot be written / read.
  bool start_recording(const std::string& path, std::string& why);
  bool load_replay(const std::string& path, std::string& why);
  bool recording() const { return out_ != nullptr; }
  bool replaying() const { return replay_ != nullptr; }
  const ReplayFile& replay() const { return *replay_; }
  // The options a replay runs with: the recording's seed, frame time, demo
  // and developer keys, and its screen size for the window.
  void apply_to(Options& o) const;

  // --- boot ---
  // Replaying: a store in memory holding the recorded saved game.
  std::unique_ptr<nw::PrefStore> make_store() const;
  // The saved game is open and nothing has run yet. Recording writes the
  // start of the file (again from the top if the run starts over, as when
  // the window could not open and the game goes on headless).
  void begin(const Options& o, const nw::PrefStore& store);
  // The backend the input facade should poll: recording wraps the real one
  // (which may be null), replaying plays the file back instead.
  nw::InputBackend* backend(nw::InputBackend* real);
  // The last frame has run: keeps the state for finish().
  void end(nw::World& world, const nw::PrefStore& store);

  // --- the console ---
  void on_request(std::string_view line);
  // Replaying a console run: the next request, false when there is none.
  bool next_request(std::string& line);

  // --- the frame loops of a replay ---
  bool has_frame() const;
  double next_dt() const;  // of the frame has_frame() said is next

  // After the run. Recording: writes the end and the state, returns
  // `status` (1 if the file could not be written). Replaying: compares,
  // says so in one line on stderr (and the first differences), returns 0
  // when all is the same, else 1.
  int finish(int status);

 private:
  class Recorder;
  class Player;
  friend class Recorder;
  friend class Player;
  void write(const std::string& text);
  void diverge(std::string why);

  std::string path_;
  std::FILE* out_ = nullptr;
  bool write_failed_ = false;
  uint64_t frames_ = 0;
  std::unique_ptr<Recorder> recorder_;

  std::unique_ptr<ReplayFile> replay_;
  size_t next_ = 0;  // the next event of the replay
  std::string diverged_;
  std::unique_ptr<Player> player_;

  StateLines end_state_;
  bool ended_ = false;
};

}  // namespace nwa
