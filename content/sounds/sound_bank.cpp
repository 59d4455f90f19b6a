#include "content/sounds/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sounds/synth.h"
#include "engine/math/math.h"

namespace nwc {
namespace {

using namespace synth;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

std::vector<float> buffer(double seconds) { return std::vector<float>(samples_for(seconds), 0.0f); }

nw::ClipPtr one_shot(const char* name, std::vector<float> s, float peak, double fade_in = 0.002,
                     double fade_out = 0.02) {
  fade_edges(s, fade_in, fade_out);
  normalize(s, peak);
  return nw::make_clip(name, kRate, std::move(s));
}

nw::ClipPtr loop(const char* name, std::vector<float> s, float peak) {
  normalize(s, peak);
  return nw::make_clip(name, kRate, std::move(s));
}

// A bell-like note: fundamental, a quickly fading octave and a faint twelfth.
void add_chime(std::vector<float>& s, double start, double hz, double decay, float amp) {
  Phasor p1(hz), p2(2 * hz), p3(3 * hz);
  const size_t end = std::min(s.size(), samples_for(start + 0.005 + 10 * decay));
  for (size_t i = samples_for(start); i < end; ++i) {
    const double t = double(i) / kRate - start;
    const double e = env_ad(float(t), 0.005f, float(decay));
    s[i] += float(amp * e * (p1.step() + 0.25 * p2.step() * std::exp(-t / (0.5 * decay)) + 0.06 * p3.step()));
  }
}

// Motor hum: a harmonic series whose every partial completes whole cycles in
// one second, so the tone repeats exactly; the firing pulse and a little
// low rumble give it life. Pitched up by the rider with the throttle.
nw::ClipPtr make_engine_loop() {
  const size_t n = samples_for(1.0), fade = samples_for(0.1), pre = samples_for(0.2);
  struct Partial {
    double mult, amp, phase;
  };
  const Partial series[] = {{1, 1.0, 0.0},  {2, 0.55, 0.7}, {3, 0.42, 1.9}, {4, 0.26, 2.6},
                            {5, 0.18, 0.4}, {6, 0.12, 4.1}, {8, 0.06, 3.3}};
  const double f0 = 72, f_detuned = 73;  // a faint second voice beats slowly against the first
  std::vector<Phasor> osc;
  std::vector<double> amp;
  for (const Partial& p : series) {
    osc.emplace_back(p.mult * f0, p.phase);
    amp.push_back(p.amp);
  }
  for (int k = 0; k < 4; ++k) {
    osc.emplace_back(series[k].mult * f_detuned, 1.3 * k);
    amp.push_back(0.2 * series[k].amp);
  }
  Phasor firing(36, kPi / 2), wobble(2);  // one firing every other turn
  Noise nz(11);
  LowPass rumble1(260), rumble2(400), tone_lp(2200);
  std::vector<float> s(n + fade);
  for (size_t j = 0; j < pre + n + fade; ++j) {
    double tone = 0;
    for (size_t k = 0; k < osc.size(); ++k) tone += amp[k] * osc[k].step();
    const double pulse = 0.5 + 0.5 * firing.step();
    const double am = (0.7 + 0.3 * pulse * pulse) * (0.95 + 0.05 * wobble.step());
    float x = soft_clip(float(tone * am * 0.45), 1.5f);
    x = tone_lp(x) + rumble2(rumble1(nz.white())) * float(0.8 + 0.8 * pulse);
    if (j >= pre) s[j - pre] = x;
  }
  loop_crossfade(s, n, fade, false);
  return loop("engineLoop", std::move(s), 0.55f);
}

nw::ClipPtr make_click() {
  auto s = buffer(0.05);
  Noise nz(21);
  HighPass hp(3000);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    s[i] = float(0.8 * std::sin(kTau * 1900 * t) * std::exp(-t / 0.005) +
                 0.4 * std::sin(kTau * 620 * t) * std::exp(-t / 0.012) + 0.35 * hp(nz.white()) * std::exp(-t / 0.0015));
  }
  return one_shot("click", std::move(s), 0.45f, 0.0008, 0.01);
}

nw::ClipPtr make_coin() {
  auto s = buffer(0.75);
  add_chime(s, 0.0, 987.77, 0.05, 0.8);    // B5
  add_chime(s, 0.07, 1318.51, 0.22, 1.0);  // E6
  return one_shot("coin", std::move(s), 0.55f);
}

// Rising major arpeggio with a soft triangle-like tone; the last note rings
// with a little vibrato.
nw::ClipPtr make_power_up() {
  auto s = buffer(0.8);
  const double notes[] = {523.25, 659.26, 783.99, 1046.50};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    const double start = 0.06 * k, decay = last ? 0.28 : 0.09, hz = notes[k];
    const size_t end = std::min(s.size(), samples_for(start + 0.004 + 10 * decay));
    for (size_t i = samples_for(start); i < end; ++i) {
      const double t = double(i) / kRate - start;
      const double depth = last ? 0.006 : 0.0, rate = 6;
      const double w = kTau * hz * t - (hz * depth / rate) * (std::cos(kTau * rate * t) - 1);
      const double tri = std::sin(w) - std::sin(3 * w) / 9 + std::sin(5 * w) / 25;
      s[i] += float(0.8 * env_ad(float(t), 0.004f, float(decay)) * tri);
    }
  }
  return one_shot("powerUp", std::move(s), 0.55f);
}

// Explosion: a noise burst whose brightness drops fast, a falling low thump,
// a rumbling tail and a few crackles.
nw::ClipPtr make_dynamite() {
  auto s = buffer(1.5);
  Noise nz(31);
  LowPass lp1, lp2, tail(140);
  HighPass crack_hp(2500);
  Osc thump;
  float crack_env = 0, crack_amp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = time_of(i);
    if (i % 16 == 0) {
      const float cutoff = 300 + 5200 * std::exp(-t / 0.12f);
      lp1.set(cutoff);
      lp2.set(cutoff);
    }
    const float burst = lp2(lp1(nz.white())) * env_ad(t, 0.002f, 0.22f) * 1.6f;
    const float boom = thump.sine(38 + 80 * std::exp(-t / 0.09f)) * env_ad(t, 0.003f, 0.25f);
    const float rumble = tail(nz.white()) * env_ad(t, 0.02f, 0.55f) * 2.5f;
    if (t > 0.05f && t < 1.2f && nz.uniform() < 0.0009f * std::exp(-t / 0.35f)) {
      crack_env = 1;
      crack_amp = 0.2f + 0.4f * nz.uniform();
    }
    crack_env *= 0.985f;
    const float crack = crack_hp(nz.white()) * crack_env * crack_amp;
    s[i] = soft_clip(burst + boom + rumble + crack, 1.2f);
  }
  return one_shot("dynamite", std::move(s), 0.78f, 0.001, 0.05);
}

// Fuel can: a few rising bubbles over a short pour, then a two-note chime.
nw::ClipPtr make_fuel() {
  auto s = buffer(1.0);
  struct Bubble {
    double start, hz, amp;
  };
  const Bubble bubbles[] = {{0.0, 220, 0.8}, {0.085, 260, 0.7}, {0.17, 200, 0.75}, {0.24, 240, 0.6}};
  for (const Bubble& b : bubbles) {
    Osc o;
    for (size_t i = samples_for(b.start); i < std::min(s.size(), samples_for(b.start + 0.09)); ++i) {
      const float t = float(double(i) / kRate - b.start);
      s[i] += float(b.amp) * env_ad(t, 0.004f, 0.025f) * o.sine(float(b.hz * std::pow(2.2, t / 0.075)));
    }
  }
  Noise nz(41);
  LowPass pour(700), pour2(1200);
  for (size_t i = 0; i < samples_for(0.32); ++i) {
    const double w = std::sin(kPi * (double(i) / kRate) / 0.32);
    s[i] += float(0.9 * w * w) * pour2(pour(nz.white()));
  }
  add_chime(s, 0.34, 783.99, 0.12, 0.6);   // G5
  add_chime(s, 0.42, 1174.66, 0.35, 0.8);  // D6
  return one_shot("fuel", std::move(s), 0.6f);
}

// Metal clang: inharmonic partials, each with its own decay, plus a slightly
// detuned copy so the ring beats.
void add_clang(std::vector<float>& s, double start, double base, double decay_scale, float amp) {
  const double ratio[] = {1.0, 2.41, 3.93, 5.37, 7.19, 9.02};
  const double level[] = {1.0, 0.75, 0.55, 0.4, 0.28, 0.18};
  const double decay[] = {0.55, 0.42, 0.33, 0.25, 0.18, 0.13};
  std::vector<Phasor> a, b;
  double env[6], fall[6];
  for (int k = 0; k < 6; ++k) {
    a.emplace_back(base * ratio[k], k);
    b.emplace_back(base * ratio[k] * 1.004, 2 * k);
    env[k] = level[k];
    fall[k] = std::exp(-1.0 / (decay[k] * decay_scale * kRate));
  }
  const size_t first = samples_for(start), attack = samples_for(0.001);
  for (size_t i = first; i < s.size(); ++i) {
    double x = 0;
    for (int k = 0; k < 6; ++k) {
      x += env[k] * (a[size_t(k)].step() + 0.5 * b[size_t(k)].step());
      env[k] *= fall[k];
    }
    s[i] += amp * float(x) * std::min(1.0f, float(i - first) / float(attack));
  }
}

nw::ClipPtr make_crash() {
  auto s = buffer(1.4);
  add_clang(s, 0.008, 287, 1.0, 0.35f);
  add_clang(s, 0.18, 410, 0.6, 0.15f);  // the bike bounces once
  Noise nz(51);
  LowPass impact_lp(3200), impact_lp2(4500), bounce_lp(2500), scrape_lp(4500), scrape_lp2(6000), grit_lp(25);
  HighPass scrape_hp(900);
  Osc thump;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = time_of(i);
    const float impact = impact_lp2(impact_lp(nz.white())) * env_ad(t, 0.001f, 0.12f) * 1.4f;
    const float bounce = bounce_lp(nz.white()) * env_ad(t - 0.18f, 0.001f, 0.07f) * 0.6f;
    const float grit = 0.4f + 0.6f * std::min(1.0f, std::fabs(grit_lp(nz.white()) * 8));
    const float scrape = scrape_lp2(scrape_lp(scrape_hp(nz.white()))) * env_ad(t, 0.01f, 0.35f) * grit * 0.8f;
    const float boom = thump.sine(45 + 60 * std::exp(-t / 0.06f)) * env_ad(t, 0.002f, 0.14f) * 0.9f;
    s[i] = soft_clip(s[i] + impact + bounce + scrape + boom, 1.3f);
  }
  return one_shot("crash", std::move(s), 0.78f, 0.001, 0.08);
}

// Three falling notes (G4, E-flat 4, C4), mellow and a little sad; the last
// one is held with vibrato.
nw::ClipPtr make_game_over() {
  auto s = buffer(1.7);
  struct Note {
    double start, hz, dur, decay;
  };
  const Note notes[] = {{0.0, 392.00, 0.32, 0.5}, {0.3, 311.13, 0.32, 0.5}, {0.6, 261.63, 1.05, 0.9}};
  for (const Note& nt : notes) {
    const bool held = nt.dur > 1;
    for (size_t i = samples_for(nt.start); i < std::min(s.size(), samples_for(nt.start + nt.dur)); ++i) {
      const double t = double(i) / kRate - nt.start;
      const double depth = held ? 0.005 * std::min(1.0, std::max(0.0, (t - 0.25) / 0.2)) : 0.0;
      const double w = kTau * nt.hz * t - (nt.hz * depth / 5) * (std::cos(kTau * 5 * t) - 1);
      const double wave = std::sin(w) + 0.25 * std::sin(2 * w) + 0.3 * std::sin(3 * w) + 0.12 * std::sin(5 * w);
      const double release = std::min(1.0, (nt.dur - t) / 0.08);
      s[i] += float(0.5 * env_ad(float(t), 0.012f, float(nt.decay)) * release * wave);
    }
  }
  LowPass soften(1800);
  for (float& x : s) x = soften(x);
  return one_shot("gameOver", std::move(s), 0.6f);
}

// Tyre screech: band-limited noise under a fluttering high tone that sags a
// little. Quiet on purpose: the rider retriggers it every braking frame.
nw::ClipPtr make_brake() {
  auto s = buffer(0.6);
  Noise nz(61);
  HighPass hp1(1400), hp2(1400);
  LowPass lp1(5200), lp2(5200), flutter_lp(18);
  Osc tone, overtone;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = time_of(i);
    const float band = lp2(lp1(hp2(hp1(nz.white())))) * 1.8f;
    const float flutter = std::clamp(1 + 6 * flutter_lp(nz.white()), 0.5f, 1.5f);
    const float hz = 2250 - 150 * t / 0.6f + 25 * std::sin(kTwoPi * 11 * t);
    const float tonal = (tone.sine(hz) + 0.3f * overtone.sine(2 * hz)) * 0.45f * flutter;
    float env = std::min(1.0f, t / 0.025f);
    if (t > 0.4f) env *= 0.5f + 0.5f * std::cos(nw::kPi * (t - 0.4f) / 0.2f);
    s[i] = (band * 0.8f + tonal) * env;
  }
  return one_shot("brake", std::move(s), 0.3f, 0.002, 0.01);
}

// Beep, beep, pause: silent at both ends, so it wraps cleanly.
nw::ClipPtr make_low_fuel_beep() {
  auto s = buffer(1.0);
  const double beeps[][2] = {{0.0, 0.11}, {0.16, 0.27}};
  for (const auto& b : beeps)
    for (size_t i = samples_for(b[0]); i < samples_for(b[1]); ++i) {
      const double t = double(i) / kRate - b[0], len = b[1] - b[0];
      const double edge = std::min({1.0, t / 0.004, (len - t) / 0.02});
      const double w = kTau * 880 * t;
      s[i] = float(edge * (std::sin(w) + 0.12 * std::sin(3 * w)));
    }
  return loop("lowFuelBeep", std::move(s), 0.42f);
}

// Nitrous: an endlessly rising tone (octave-spaced partials under a fixed
// bell-shaped loudness curve, each rising one octave per loop) over a
// sweeping noise whoosh and a low roar. The loop length makes every
// partial's phase land on a whole cycle, so the tone wraps exactly.
nw::ClipPtr make_boost_loop() {
  const double base = 110, length = 317 * std::log(2.0) / base;  // ~2 s
  const size_t n = samples_for(length), fade = samples_for(0.25), pre = samples_for(0.3);
  std::vector<float> tonal(n + fade), noisy(n + fade);
  Noise nz(71);
  HighPass hp(350);
  LowPass sweep, top(3000), roar(180);
  double amp[7] = {}, cycles[7];
  for (int k = 0; k < 7; ++k) cycles[k] = kTau * base * std::exp2(k) * length / std::log(2.0);
  for (size_t j = 0; j < pre + n + fade; ++j) {
    const double t = (double(j) - double(pre)) / kRate;
    if (j % 32 == 0) sweep.set(float(1400 + 900 * std::sin(kTau * 2 * t / length)));
    const float whoosh = top(sweep(hp(nz.white()))) * float(0.75 + 0.25 * std::sin(kTau * 2 * t / length + 1));
    const float low = roar(nz.white()) * 2.0f;
    if (j < pre) continue;
    if ((j - pre) % 64 == 0)
      for (int k = 0; k < 7; ++k) {
        const double pos = k + t / length;  // octaves above the base
        amp[k] = std::exp(-0.5 * std::pow((pos - 3.5) / 1.1, 2));
      }
    const double rise = std::exp2(t / length) - 1;
    double x = 0;
    for (int k = 0; k < 7; ++k) x += amp[k] * std::sin(cycles[k] * rise);
    tonal[j - pre] = float(0.3 * x);
    noisy[j - pre] = whoosh * 1.3f + low;
  }
  loop_crossfade(tonal, n, fade, false);
  loop_crossfade(noisy, n, fade, true);
  for (size_t i = 0; i < n; ++i) tonal[i] += noisy[i];
  return loop("boostLoop", std::move(tonal), 0.5f);
}

// Background: gusting wind over a soft road rumble. All modulation completes
// whole cycles in the loop's four seconds.
nw::ClipPtr make_ambience() {
  const double length = 4.0;
  const size_t n = samples_for(length), fade = samples_for(0.6), pre = samples_for(0.5);
  std::vector<float> s(n + fade);
  Noise nz(81);
  LowPass r1(90), r2(160), wind_sweep, wind_top(1600);
  HighPass wind_hp(250), air(4000);
  for (size_t j = 0; j < pre + n + fade; ++j) {
    const double t = (double(j) - double(pre)) / kRate;
    const float rumble = r2(r1(nz.white())) * 6.0f * float(0.85 + 0.15 * std::sin(kTau * 0.5 * t));
    if (j % 32 == 0) wind_sweep.set(float(700 + 350 * std::sin(kTau * 0.25 * t)));
    const double gust = 0.55 + 0.3 * std::sin(kTau * 0.25 * t - 0.6) + 0.15 * std::sin(kTau * 0.75 * t + 1.3);
    const float wind = wind_top(wind_sweep(wind_hp(nz.white()))) * float(gust) * 1.2f;
    const float hiss = air(nz.white()) * 0.03f;
    if (j >= pre) s[j - pre] = rumble * 0.9f + wind + hiss;
  }
  loop_crossfade(s, n, fade, true);
  return loop("ambience", std::move(s), 0.3f);
}

SoundBank build() {
  SoundBank b;
  b.engine_loop = make_engine_loop();
  b.click = make_click();
  b.coin = make_coin();
  b.power_up = make_power_up();
  b.dynamite = make_dynamite();
  b.fuel = make_fuel();
  b.crash = make_crash();
  b.game_over = make_game_over();
  b.brake = make_brake();
  b.low_fuel_beep = make_low_fuel_beep();
  b.boost_loop = make_boost_loop();
  b.ambience = make_ambience();
  return b;
}

}  // namespace

const SoundBank& sound_bank() {
  static const SoundBank bank = build();
  return bank;
}

bool is_loop_clip(const nw::AudioClip& c) {
  const SoundBank& b = sound_bank();
  return &c == b.engine_loop.get() || &c == b.low_fuel_beep.get() || &c == b.boost_loop.get() || &c == b.ambience.get();
}

}  // namespace nwc
