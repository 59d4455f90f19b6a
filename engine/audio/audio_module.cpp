/*
 * Connects audio sources to one sound output and keeps both in step with the world's frames. A
 * source attaches itself, starts voices through start_voice(), and is synced from frame_end()
 * until it detaches. The module holds plain pointers to its sources, so each must detach before it
 * dies; the destructor cuts off those still attached.
 */
#include "engine/audio/audio_module.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace nw {

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<RecordingBackend>();
  sources_.reserve(64);
  backend_->set_listener_volume(listener_volume_);
}

AudioModule::~AudioModule() {
  // Sources that outlive the module (they normally leave first, when the
  // world tears down its objects) must not reach the dead backend.
  for (AudioSource* s : sources_) s->module_gone();
}

std::unique_ptr<AudioBackend> AudioModule::create_backend(bool want_device) {
  if (want_device) {
    std::string why;
    if (auto b = open_openal_backend(&why)) return b;
    log_printf("audio: %s; sounds are recorded, not played", why.c_str());
  }
  return std::make_unique<RecordingBackend>();
}

AudioModule& AudioModule::install(World& w, bool want_device) {
  return w.add_module<AudioModule>(create_backend(want_device));
}

AudioModule* AudioModule::current() {
  World* w = World::current_or_null();
  return w ? w->module<AudioModule>() : nullptr;
}

void AudioModule::set_listener_volume(float v) {
  listener_volume_ = v;
  backend_->set_listener_volume(clamp_gain(v));
}

std::vector<AudioEvent> AudioModule::drain_events() {
  if (auto* r = backend_->as_recording()) return r->drain();
  return {};
}

VoiceId AudioModule::start_voice(const ClipPtr& clip, VoiceParams p) {
  if (World* w = World::current_or_null()) {
    p.frame = w->time().frame;
    p.time = w->time().real;
  }
  return backend_->start(clip, p);
}

// The backend must advance first: it retires voices that ran out, and the syncs that follow then
// drop their ids in the same frame.
void AudioModule::frame_end() {
  World* w = World::current_or_null();
  backend_->update(w ? w->time().unscaled_delta : 0.0f);
  // Index loop: a sync never attaches or detaches, but keep it cheap and safe.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->sync();
}

void AudioModule::attach(AudioSource& s) {
  s.module_index_ = sources_.size();
  sources_.push_back(&s);
}

// Removal without a search: the last source moves into the gap and learns its new index. Detaching
// A from [A, B, C] leaves [C, B], with C at 0. The guard turns a second detach into a no-op.
void AudioModule::detach(AudioSource& s) {
  const size_t i = s.module_index_;
  if (i >= sources_.size() || sources_[i] != &s) return;
  sources_[i] = sources_.back();
  sources_[i]->module_index_ = i;
  sources_.pop_back();
}

}  // namespace nw
