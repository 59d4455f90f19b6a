#pragma once
// Frame-time figures of a render benchmark (run_desktop_bench).
#include <cstddef>
#include <vector>

namespace nwa {

struct FrameTimeSummary {
  size_t frames = 0;
  double median_ms = 0;
  double p99_ms = 0;  // nearest rank: 99 % of frames took at most this
  double mean_ms = 0;
  double max_ms = 0;
};

// From frame times in seconds; all zero for none.
FrameTimeSummary summarize_frame_times(std::vector<double> seconds);

}  // namespace nwa
