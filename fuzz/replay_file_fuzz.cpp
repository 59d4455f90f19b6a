// The replay reader on any file: never crashes, and what it accepts writes
// back as text that reads to the same recording.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/replay_file.h"
#include "fuzz/fuzz_target.h"

NW_FUZZ_TARGET(replay_file_fuzz) {
  nwa::ReplayFile f;
  std::string error;
  if (!nwa::parse_replay(std::string_view(reinterpret_cast<const char*>(data), size), f, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::string text = nwa::replay_text(f);
  nwa::ReplayFile again;
  if (!nwa::parse_replay(text, again, error)) std::abort();
  if (nwa::replay_text(again) != text) std::abort();
  return 0;
}
