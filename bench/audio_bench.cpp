// Per-frame audio cost: the end-of-frame sweep over enabled sources, and the
// braking pattern (a one-shot and a volume change every frame).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

nw::ClipPtr bench_clip(const char* name, double seconds) {
  return nw::make_clip(name, 22050, std::vector<float>(size_t(seconds * 22050), 0.1f));
}

void BM_AudioFrameEnd(benchmark::State& state) {
  nw::World w;
  auto& audio = w.add_module<nw::AudioModule>(std::make_unique<nw::RecordingBackend>());
  auto loop = bench_clip("loop", 1.0), shot = bench_clip("shot", 10.0);  // the world never steps here, so nothing ends
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = w.create("src" + std::to_string(i)).add<nw::AudioSource>();
    s.set_clip(loop);
    s.set_loop(true);
    s.play();
    s.play_one_shot(shot);
    s.play_one_shot(shot);
  }
  audio.drain_events();
  for (auto _ : state) audio.frame_end();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioFrameEnd)->Arg(8)->Arg(64);

void BM_BrakeOneShotEveryFrame(benchmark::State& state) {
  nw::World w;
  auto& audio = w.add_module<nw::AudioModule>(std::make_unique<nw::RecordingBackend>());
  auto& s = w.create("source2").add<nw::AudioSource>();
  auto brake = bench_clip("brake", 0.6);
  float vol = 1;
  int frame = 0;
  for (auto _ : state) {
    s.play_one_shot(brake);
    vol = vol < 0 ? 1 : vol - 0.05f;
    s.set_volume(vol);
    audio.frame_end();
    if (++frame % 1024 == 0) audio.drain_events();  // what the console does
  }
}
BENCHMARK(BM_BrakeOneShotEveryFrame);

}  // namespace
