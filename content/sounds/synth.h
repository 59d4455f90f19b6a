#pragma once
// Small building blocks for the game's generated sounds: a seeded noise
// source, one-pole filters, envelopes and the finishing steps (edge fades,
// loop crossfades, peak normalising). Everything is deterministic.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nwc::synth {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530717958647692f;

inline size_t samples_for(double seconds) { return size_t(seconds * kRate + 0.5); }
inline float time_of(size_t i) { return float(double(i) / kRate); }

// xorshift32: the same noise on every platform for a given seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  float white() {  // uniform in [-1, 1)
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  float uniform() { return 0.5f * (white() + 1.0f); }  // [0, 1)

 private:
  uint32_t s_;
};

class LowPass {
 public:
  explicit LowPass(float cutoff_hz = 1000) { set(cutoff_hz); }
  void set(float cutoff_hz) { a_ = 1.0f - std::exp(-kTwoPi * cutoff_hz / kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 0, y_ = 0;
};

class HighPass {
 public:
  explicit HighPass(float cutoff_hz = 100) : lp_(cutoff_hz) {}
  void set(float cutoff_hz) { lp_.set(cutoff_hz); }
  float operator()(float x) { return x - lp_(x); }

 private:
  LowPass lp_;
};

// Linear attack to 1, then exponential decay with time constant `decay`.
inline float env_ad(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Sine oscillator that keeps its phase when the frequency changes.
class Osc {
 public:
  float sine(float hz) { return std::sin(advance(hz)); }
  float advance(float hz) {
    const float p = phase_;
    phase_ += kTwoPi * hz / kRate;
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
    return p;
  }

 private:
  float phase_ = 0;
};

// A fixed-frequency sine by rotating a unit vector: exact pitch over long
// buffers at a fraction of the cost of calling sin per sample.
class Phasor {
 public:
  explicit Phasor(double hz, double phase = 0)
      : c_(std::cos(phase)),
        s_(std::sin(phase)),
        dc_(std::cos(kTwoPiD * hz / kRate)),
        ds_(std::sin(kTwoPiD * hz / kRate)) {}
  float sine() { return float(step()); }
  double step() {
    const double s = s_;
    const double c = c_;
    c_ = c * dc_ - s * ds_;
    s_ = s * dc_ + c * ds_;
    return s;
  }

 private:
  static constexpr double kTwoPiD = 6.28318530717958647692;
  double c_, s_, dc_, ds_;
};

// Ramps the first and last samples so a one-shot starts and stops silently.
void fade_edges(std::vector<float>& s, double in_seconds, double out_seconds);
// Scales so the largest magnitude is `peak`.
void normalize(std::vector<float>& s, float peak);
// Turns n + fade samples into a seamless loop of n: the extra tail fades
// into the head. equal_power suits noise; linear suits periodic content.
void loop_crossfade(std::vector<float>& s, size_t n, size_t fade, bool equal_power);
// Gentle saturation with unity slope at 0.
inline float soft_clip(float x, float drive) { return std::tanh(x * drive) / drive; }

}  // namespace nwc::synth
