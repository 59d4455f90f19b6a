/*
 * Sorts one run's frame times so the median, 99th percentile and maximum can be read by position.
 */
#include "app/desktop/frame_times.h"

#include <algorithm>
#include <cmath>

namespace nwa {

FrameTimeSummary summarize_frame_times(std::vector<double> s) {
  FrameTimeSummary r;
  r.frames = s.size();
  if (s.empty()) return r;
  std::sort(s.begin(), s.end());
  const size_t n = s.size();
  r.median_ms = (n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) * 0.5) * 1000.0;
  // For 50 frames the rank is ceil(49.5) = 50, index 49: the slowest frame.
  const auto rank = size_t(std::ceil(0.99 * double(n)));
  r.p99_ms = s[std::max<size_t>(rank, 1) - 1] * 1000.0;
  double sum = 0;
  for (double v : s) sum += v;
  r.mean_ms = sum / double(n) * 1000.0;
  r.max_ms = s.back() * 1000.0;
  return r;
}

}  // namespace nwa
