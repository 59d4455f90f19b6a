/*
 * Finishing steps that work in place on a buffer of samples: edge fades, peak scaling and the
 * blend that closes a loop.
 */
#include "content/sounds/synth.h"

#include <algorithm>

#include "engine/math/math.h"

namespace nwc::synth {

void fade_edges(std::vector<float>& s, double in_seconds, double out_seconds) {
  const size_t n = s.size();
  const size_t fin = std::min(n, samples_for(in_seconds));
  const size_t fout = std::min(n, samples_for(out_seconds));
  for (size_t i = 0; i < fin; ++i) s[i] *= float(i) / float(fin);
  for (size_t i = 0; i < fout; ++i) s[n - 1 - i] *= float(i) / float(fout);
}

void normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  // An all-zero or empty buffer has no peak, and dividing by it would fill the samples with
  // infinities or NaNs.
  if (m <= 0) return;
  const float k = peak / m;
  for (float& x : s) x *= k;
}

void loop_crossfade(std::vector<float>& s, size_t n, size_t fade, bool equal_power) {
  if (s.size() < n + fade) s.resize(n + fade, 0.0f);
  for (size_t i = 0; i < fade; ++i) {
    const float t = (float(i) + 0.5f) / float(fade);
    float head, tail;
    // Squared sine and cosine sum to 1, which holds the power of unrelated noise steady; linear
    // weights would halve it at t = 0.5.
    if (equal_power) {
      head = std::sin(0.5f * nw::kPi * t);
      tail = std::cos(0.5f * nw::kPi * t);
    } else {
      head = t;
      tail = 1.0f - t;
    }
    // Sample n + i follows sample n - 1 + i seamlessly, so blending it into
    // the head makes the wrap from n - 1 to 0 continuous.
    s[i] = s[i] * head + s[n + i] * tail;
  }
  s.resize(n);
}

}  // namespace nwc::synth
